#pragma once

#include <QString>
#include <QStringList>

// Unicode text helpers shared by every subsystem (ICU underneath).
// All functions are safe to call from any thread.
namespace Text {

// User-perceived characters (extended grapheme clusters).
int graphemeCount(const QString& s);

// Lower-casing with the root locale (no Turkish dotless i and the like).
QString lower(const QString& s);
QString upper(const QString& s);

// Removes ASCII spaces and tabs (only those) at both ends: the optional white
// space of protocols such as HTTP. Text that people type or configure is
// trimmed with TextSpace::trimHorizontal (every Unicode space) instead.
QString trimSpaces(const QString& s);

// Removes white space and line breaks (Unicode White_Space) at both ends.
QString trimWhitespace(const QString& s);

// The texts trimmed as trimWhitespace does, in order, without the empty ones
// and without repeats (exact comparison; the first stays).
QStringList distinctTrimmed(const QStringList& texts);

// Canonical composition.
QString nfc(const QString& s);

// Applies an ICU transform by id: "Hans-Hant", "Hant-Hans", "Han-Latin",
// "Any-Latin", or a compound id such as "Any-Latin; Latin-ASCII". Transforms are
// built once per id and shared; an unknown id returns the text unchanged.
QString transform(const QString& id, const QString& s);

// Removes combining marks (diacritics): "Zhōng" → "Zhong".
QString stripMarks(const QString& s);

// Replaces ill-formed UTF-16 (lone surrogates) with U+FFFD.
QString sanitized(const QString& s);

} // namespace Text
