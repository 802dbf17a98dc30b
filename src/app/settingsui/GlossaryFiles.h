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

// The largest glossary file an import reads.
inline constexpr qint64 maxImportBytes = 16 * 1024 * 1024;
inline constexpr int maxImportMiB = int(maxImportBytes / (1024 * 1024));

// An import file read and decoded, or why not. Callable from any thread.
struct Loaded {
    enum class Failure { none, unreadable, tooLarge, encoding };
    std::optional<QString> text;
    Failure failure = Failure::none;
    QString error;   // the system's description when unreadable
};
// Reads at most maxImportBytes of the file at `path` (a larger file fails
// without being read) and decodes them with decode().
Loaded load(const QString& path);

// Replaces the file at `path` with `bytes`, only when written whole; the
// error's description when it fails, else nothing.
std::optional<QString> write(const QString& path, const QByteArray& bytes);

// A UTF-8 byte-order mark followed by the UTF-8 of `text`.
QByteArray withByteOrderMark(const QString& text);

} // namespace GlossaryFiles
