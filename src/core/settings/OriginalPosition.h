#pragma once

#include <QList>
#include <QString>

#include <optional>

// Where a screen shows the original-language line.
enum class OriginalPosition { top, bottom, hidden };

namespace OriginalPositions {

const QList<OriginalPosition>& allCases();                // top, bottom, hidden
QString rawValue(OriginalPosition position);              // "top", "bottom", "hidden"
std::optional<OriginalPosition> fromRaw(const QString& raw);
QString title(OriginalPosition position);                 // localised

} // namespace OriginalPositions
