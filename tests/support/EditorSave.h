#pragma once

#include "support/TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

#include <sys/stat.h>

// Files saved the ways editors save them, while a program has them open.
namespace EditorSave {

enum class Way {
    rename, // a new file written beside it and renamed over the name
    inPlace, // the same file truncated and written again
};

inline const char* name(Way way)
{
    return way == Way::rename ? "saved by rename" : "saved in place";
}

inline qint64 modifiedNs(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// Waits until a file changed now gets a later time than `path` has: a person
// saves well after the program's last write, whatever the file system's
// clock granularity.
inline bool waitPastLastChange(const QString& path)
{
    const qint64 last = modifiedNs(path);
    const QString probe = path + QStringLiteral(".clock~");
    const bool passed = TestSupport::waitUntil([&] {
        return TestSupport::writeFile(probe, "t") && modifiedNs(probe) > last;
    });
    QFile::remove(probe);
    return passed;
}

// Saves `bytes` as the file at `path`, as an editor does.
inline bool save(const QString& path, const QByteArray& bytes, Way way)
{
    if (way == Way::inPlace)
        return waitPastLastChange(path) && TestSupport::writeFile(path, bytes);
    const QString fresh = QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName()
        + QStringLiteral(".new~");
    return TestSupport::writeFile(fresh, bytes)
        && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
}

// A FIFO made at `path`.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

} // namespace EditorSave
