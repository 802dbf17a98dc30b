#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The glossary files of the glossary tab: the fixed CSV template, the text of
// an imported file, and writing a file behind a UTF-8 byte-order mark.
namespace GlossaryFiles {

// The template as written: a UTF-8 byte-order mark and twelve lines, each
// ended by a line feed; the same in every interface language.
QByteArray templateBytes();

// The text of an imported file: UTF-8 when the bytes are valid UTF-8, else
// Shift-JIS when they are valid Shift-JIS, else nothing. Both decoders stop
// at the first invalid byte instead of substituting. A leading byte-order
// mark is kept in the text.
std::optional<QString> decode(const QByteArray& bytes);

// Replaces the file at `path` with `bytes`, only when written whole; the
// error's description when it fails, else nothing.
std::optional<QString> write(const QString& path, const QByteArray& bytes);

// A UTF-8 byte-order mark followed by the UTF-8 of `text`.
QByteArray withByteOrderMark(const QString& text);

} // namespace GlossaryFiles
