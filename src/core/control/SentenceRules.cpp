/*
 * Small text and list rules without any state, which SentenceFlow uses for language codes,
 * translation targets and Traditional Chinese.
 */
#include "control/SentenceRules.h"

namespace SentenceRules {

QString shortCode(const QString& code)
{
    const qsizetype dash = code.indexOf(u'-');
    return dash < 0 ? code : code.left(dash);
}

QString cloudASRCode(const QString& code)
{
    if (code == u"auto" || code == u"yue")
        return QString();
    return shortCode(code);
}

QList<TargetLang> activeTargets(const QList<TargetLang>& targets, const QSet<TargetLang>& active)
{
    QList<TargetLang> out;
    // Walking the list and not the set keeps the configured order, which a QSet does not have.
    for (const TargetLang& target : targets)
        if (active.contains(target))
            out.append(target);
    return out;
}

QString traditionalWithTerms(const QString& text, const QList<GlossaryTerm>& terms)
{
    QString out = toTraditional(text);
    for (const GlossaryTerm& term : terms) {
        const QString hant = term.translations.value(QStringLiteral("zh-Hant"));
        const QString hans = term.translations.value(QStringLiteral("zh-Hans"));
        if (hant.isEmpty() || hans.isEmpty())
            continue;
        // `out` is already Traditional, so the Simplified spelling is converted too before it is
        // searched for.
        out.replace(toTraditional(hans), hant, Qt::CaseSensitive);
    }
    return out;
}

} // namespace SentenceRules
