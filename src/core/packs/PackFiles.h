#pragma once

#include <QString>

// File-system steps of the pack stores that never follow a symbolic link at
// the path they are given: a link is removed as a link, and a folder that is
// really a link does not count as a folder.
namespace PackFiles {

// Whether `path` itself (not what it may link to) is a folder.
bool isRealFolder(const QString& path);
// Whether `path` itself is a symbolic link.
bool isLink(const QString& path);
// Removes whatever lies at `path`: a link or a file as such, a folder with its
// contents (links inside it removed as links). True when nothing is left
// there, also when there was nothing.
bool removeEntry(const QString& path);
// Makes `path` a new, empty folder of its own: whatever lay there goes first,
// then the folder is made with intermediate folders. Empty on success, else
// why it could not be made.
QString makeFreshFolder(const QString& path);

// The bytes removeEntry(path) would give back to the volume `path` lies on:
// the blocks of every file, folder and link at or under `path` that nothing
// else holds (a file with another hard name counts nothing, nor does
// anything on another volume). 0 when nothing is there.
qint64 reclaimableBytes(const QString& path);

// Writes the data and attributes of a file, or the entries of a folder, to
// the disk (fsync); a link is not followed. Empty on success, else why not.
QString sync(const QString& path);

} // namespace PackFiles
