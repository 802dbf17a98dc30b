/*
 * Formats the text of a transcript: a header for the session, then a block for each sentence, and
 * separately the items and start time for subtitle cues. The functions keep no state and write
 * nothing themselves. The string from speakingLanguages() fits the header's parameter of that
 * name, and both ways of output take translations from the entry in the order of the given
 * targets.
 */
#include "control/MarkdownTranscript.h"

#include "base/Localized.h"
#include "control/SpeechRules.h"
#include "language/SourceMode.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace MarkdownTranscript {

QString languageTitle(const QString& code)
{
    if (const std::optional<SourceMode> mode = SourceMode::fromRawValue(code))
        return mode->title();
    if (const std::optional<TargetLang> lang = TargetLang::matchAny(code))
        return lang->title();
    // An unknown code is shown as it stands, so the language is never left blank.
    return code;
}

// Without extra tracks the result is just the language title; otherwise each speaker is followed
// by a title in full-width brackets, the main one first. A missing main speaker leaves only the
// brackets.
QString speakingLanguages(const QString& mainLanguage, const std::optional<QString>& mainSpeaker,
                          const QList<InputTrack>& activeExtraTracks)
{
    if (activeExtraTracks.isEmpty())
        return languageTitle(mainLanguage);
    const auto pair = [](const QString& speaker, const QString& code) {
        return speaker + QStringLiteral("（") + languageTitle(code) + QStringLiteral("）");
    };
    QStringList pairs{pair(mainSpeaker.value_or(QString()), mainLanguage)};
    // The index counts within the active extra tracks from 0, not among all configured tracks.
    for (int i = 0; i < activeExtraTracks.size(); ++i)
        pairs.append(pair(SpeechRules::trackSpeaker(activeExtraTracks[i], i), activeExtraTracks[i].language));
    return pairs.join(QStringLiteral("、"));
}

QString header(const QString& appName, const QDateTime& start, const QString& deviceName,
               const QString& speakingLanguages, const QList<TargetLang>& targets)
{
    QStringList titles;
    for (const TargetLang& target : targets)
        titles.append(target.title());
    const QStringList lines{
        Localized::text("# %1 字幕记录", appName),
        QString(),
        Localized::text("- 开始时间：%1", start.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
        Localized::text("- 输入设备：%1", deviceName),
        Localized::text("- 说话语言：%1", speakingLanguages),
        Localized::text("- 翻译语言：%1", titles.join(QStringLiteral("、"))),
        QString(),
        QStringLiteral("---"),
        QString(),
        QString(),
    };
    // The two empty strings at the end plus this newline leave two blank lines after the rule.
    return lines.join(u'\n') + u'\n';
}

QString block(const SubtitleEntry& entry, const QList<TargetLang>& targets)
{
    const QChar wideSpace(0x3000);
    QString text = QStringLiteral("**") + entry.time.toLocalTime().toString(QStringLiteral("HH:mm:ss"))
        + QStringLiteral("**") + wideSpace;
    if (entry.speaker)
        text += *entry.speaker + wideSpace;
    text += QStringLiteral("［") + sourceLabel(entry.lang) + QStringLiteral("］") + entry.original + u'\n';
    for (const TargetLang& target : targets) {
        // A target that matches the spoken language would only repeat the original.
        if (target.isIdentity(entry.lang))
            continue;
        if (const std::optional<QString> translation = entry.translation(target))
            text += QStringLiteral("- ") + target.title() + QStringLiteral("：") + *translation + u'\n';
    }
    // The extra newline leaves a blank line that separates this block from the next.
    return text + u'\n';
}

// Unlike block(), this does not skip a target matching the spoken language. Targets without a
// translation yield no item, and the list is empty when `srt` is off.
TranscriptWriter::SrtItems srtItems(const SubtitleEntry& entry, const QList<TargetLang>& targets, bool srt)
{
    TranscriptWriter::SrtItems items;
    if (!srt)
        return items;
    items.append({Localized::text("原文"), entry.original});
    for (const TargetLang& target : targets) {
        if (const std::optional<QString> translation = entry.translation(target))
            items.append({target.rawValue(), *translation});
    }
    return items;
}

QDateTime cueTime(const SubtitleEntry& entry)
{
    // Written as a negated comparison so that NaN also returns the entry's own time.
    if (!(entry.lateBy > 0) || !std::isfinite(entry.lateBy))
        return entry.time;
    // Seconds become milliseconds: 2.5 moves the cue 2500 ms earlier. Capping before the
    // multiplication keeps the rounded value at most 1e12, well within qint64.
    return entry.time.addMSecs(-qint64(std::llround(std::min(entry.lateBy, 1e9) * 1000.0)));
}

} // namespace MarkdownTranscript
