#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace FileWrite {

// Replaces the file at `path` with `bytes` in one step: the earlier file
// stays as it was unless every byte was written. The data goes out
// unbuffered, so that a short write (disk full, file size limit) is seen
// before the new file takes the old one's place — a buffered write only
// shows it when the file is committed, which would then replace the earlier
// file with the part that got written. `permissions`, when given, are set on
// the new file. Returns why the file could not be written; empty when it was.
QString replace(const QString& path, const QByteArray& bytes,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The file name a save dialog offers for something called `title`: the title
// with `extension` (".png"), as one name of at most 255 bytes. A "/" becomes
// "-" (a dialog takes what stands before it for a folder), and a long title
// is cut between its characters.
QString offeredName(QString title, const QString& extension);

} // namespace FileWrite
