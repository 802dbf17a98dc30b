#pragma once

#include <QString>

#include <optional>

namespace FileDigest {

// SHA-256 of a file, read in chunks of `chunkBytes`, as 64 lower-case
// hexadecimal digits; nothing (and `error` set) when it cannot be read.
inline constexpr qint64 chunkBytes = 4 << 20;
std::optional<QString> sha256(const QString& path, QString* error = nullptr);

// A digest of a large file that several cores compute together: the SHA-256
// of the SHA-256 digests of its pieces of `pieceBytes`, the pieces hashed on
// up to `threads` threads; nothing when the file cannot be read. Not the
// file's SHA-256: for recognising a file again only.
inline constexpr qint64 pieceBytes = 16 << 20;
std::optional<QString> pieceDigest(const QString& path, int threads);

} // namespace FileDigest
