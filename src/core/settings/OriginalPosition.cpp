/*
 * Maps each position to its stored text and its localised title, and finds a position again from
 * the stored text.
 */
#include "settings/OriginalPosition.h"

#include "base/Localized.h"

namespace OriginalPositions {

const QList<OriginalPosition>& allCases()
{
    static const QList<OriginalPosition> all{OriginalPosition::top, OriginalPosition::bottom, OriginalPosition::hidden};
    return all;
}

QString rawValue(OriginalPosition position)
{
    switch (position) {
    case OriginalPosition::top:
        return QStringLiteral("top");
    case OriginalPosition::bottom:
        return QStringLiteral("bottom");
    case OriginalPosition::hidden:
        return QStringLiteral("hidden");
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return QStringLiteral("top");
}

std::optional<OriginalPosition> fromRaw(const QString& raw)
{
    // Searching through rawValue() keeps writing and reading in step. An enumerator left out of
    // allCases() would be written but never read back.
    for (OriginalPosition p : allCases())
        if (rawValue(p) == raw)
            return p;
    return std::nullopt;
}

QString title(OriginalPosition position)
{
    switch (position) {
    case OriginalPosition::top:
        return Localized::text("原文在上");
    case OriginalPosition::bottom:
        return Localized::text("原文在下");
    case OriginalPosition::hidden:
        return Localized::text("不显示原文");
    }
    return {};
}

} // namespace OriginalPositions
