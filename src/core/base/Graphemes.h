#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Splitting text into user-perceived characters (extended grapheme clusters,
// ICU rules). Safe to call from any thread.
namespace Graphemes {

// The characters of `s` in order; "" gives an empty list.
QStringList split(const QString& s);

// The UTF-16 offsets at which the characters of `s` start, followed by
// s.size(): character i is s.mid(b[i], b[i + 1] - b[i]). "" gives {0}.
QList<qsizetype> boundaries(const QString& s);

} // namespace Graphemes
