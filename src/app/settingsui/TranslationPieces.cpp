/*
 * Small stateless helpers that turn times, region delays and language codes into what the
 * translation settings show, and supply the sorted list of further languages and a fixed-width
 * font.
 */
#include "settingsui/TranslationPieces.h"

#include "base/Localized.h"
#include "language/SourceMode.h"

#include <QCollator>
#include <QFontDatabase>

#include <algorithm>

namespace TranslationPieces {

QString elapsed(qint64 startMs, qint64 nowMs)
{
    // A clock set back below the start counts as 0. Minutes are not split into hours: 125400 ms
    // gives "2:05" and 3725000 ms gives "62:05".
    const qint64 seconds = std::max<qint64>(0, (nowMs - startMs) / 1000);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString regionLabel(const CloudRegion& region, const QHash<QString, std::optional<int>>& latency)
{
    // Three cases: no entry leaves the plain name, an entry without a value means the region could
    // not be reached, and a value is the delay in ms.
    const auto it = latency.constFind(region.id);
    if (it == latency.cend())
        return region.name;
    if (!it->has_value())
        return Localized::text("%1（连不上）", region.name);
    return region.name + QStringLiteral("（") + QString::number(**it) + QStringLiteral(" ms）");
}

QList<TargetLang> moreLangs()
{
    const QList<TargetLang>& listed = TargetLang::allCases();
    QList<TargetLang> more;
    for (const TargetLang& lang : TargetLang::allKnown())
        if (!listed.contains(lang))
            more << lang;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Languages whose titles compare equal keep their order from allKnown().
    std::stable_sort(more.begin(), more.end(), [&collator](const TargetLang& a, const TargetLang& b) {
        return collator.compare(a.title(), b.title()) < 0;
    });
    return more;
}

// Shortens a code such as "en-US" to "en" only if a source mode has exactly that value; otherwise
// the full code is returned.
QString speakingCode(const QString& code)
{
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return code;
    const QString head = code.left(dash);
    for (const SourceMode& mode : SourceMode::allCases())
        if (mode.rawValue() == head)
            return head;
    return code;
}

QFont digitsFont(const QFont& base)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Takes only the size from base, which must be set in points; a font sized in pixels reports
    // -1 here.
    font.setPointSizeF(base.pointSizeF());
    return font;
}

} // namespace TranslationPieces
