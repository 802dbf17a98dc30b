#pragma once

#include "brand/CloudRegion.h"
#include "language/TargetLang.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Small rules of the recognition and translation tabs.
namespace TranslationPieces {

// "m:ss" of the whole seconds from `startMs` to `nowMs` (never below 0);
// minutes are not wrapped into hours.
QString elapsed(qint64 startMs, qint64 nowMs);

// The label of a cloud region in the region picker: its name; with the
// "（连不上）" suffix when measured unreachable; with "（N ms）" when measured.
QString regionLabel(const CloudRegion& region, const QHash<QString, std::optional<int>>& latency);

// The catalogue languages beyond the listed targets, by title in the
// locale's order (letter case ignored, digit runs by value), stable.
QList<TargetLang> moreLangs();

// The value a speaking-language picker item stores: the part before the
// first "-" when that is a speaking-mode code, else the code unchanged.
QString speakingCode(const QString& code);

// `base` at the same size with digits of equal width (the fixed-pitch system font).
QFont digitsFont(const QFont& base);

} // namespace TranslationPieces
