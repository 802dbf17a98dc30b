/*
 * Builds the style preview from a fixed table that holds one greeting in five languages, keyed by
 * target code.
 */
#include "flow/SubtitleEntry.h"

QList<SubtitleEntry> SubtitleEntry::sample(const QList<TargetLang>& targets, const QDateTime& now)
{
    static const QMap<QString, QString> preview{
        {QStringLiteral("zh-Hans"), QStringLiteral("欢迎来到今天的发布会，我们马上开始。")},
        {QStringLiteral("zh-Hant"), QStringLiteral("歡迎來到今天的發佈會，我們馬上開始。")},
        {QStringLiteral("en"), QStringLiteral("Welcome to today's launch event. We'll begin shortly.")},
        {QStringLiteral("ja"), QStringLiteral("本日の発表会へようこそ。まもなく始まります。")},
        {QStringLiteral("ko"), QStringLiteral("오늘 발표회에 오신 것을 환영합니다. 곧 시작하겠습니다.")},
    };

    SubtitleEntry entry;
    entry.id = QUuid::createUuid();
    entry.time = now;
    entry.lang = QStringLiteral("ja");
    entry.original = preview.value(QStringLiteral("ja"));
    entry.duration = 3;
    for (const TargetLang& target : targets) {
        // A target missing from the table is skipped, without a pending mark. A Japanese target
        // does get a translation, equal to the original, so targets ja and en give two.
        const auto it = preview.constFind(target.rawValue());
        if (it != preview.constEnd())
            entry.translations.insert(target.rawValue(), *it);
    }
    return {entry};
}
