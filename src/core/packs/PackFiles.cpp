/*
 * Works on the path itself through lstat, so that a link is seen as a link, and takes the reason
 * for a failed system call from errno. makeFreshFolder() and sync() turn that reason into text and
 * return an empty string on success, while reclaimableBytes() walks a folder tree without changing
 * it. The functions share no state apart from errno.
 */
#include "packs/PackFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PackFiles {

namespace {

bool linkStat(const QString& path, struct stat* st)
{
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

// Reads errno, so it must run before any other call can change it.
QString errorText(const QString& path)
{
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

bool isRealFolder(const QString& path)
{
    struct stat st { };
    return linkStat(path, &st) && S_ISDIR(st.st_mode);
}

bool isLink(const QString& path)
{
    struct stat st { };
    return linkStat(path, &st) && S_ISLNK(st.st_mode);
}

bool removeEntry(const QString& path)
{
    struct stat st { };
    if (!linkStat(path, &st))
        return errno == ENOENT;
    // QDir::removeRecursively removes links inside the folder as links; only
    // the path it starts from must not be one.
    if (S_ISDIR(st.st_mode))
        return QDir(path).removeRecursively();
    // ENOENT here means that something else removed the entry after lstat saw it.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

namespace {

qint64 reclaimableOn(const QString& path, dev_t volume)
{
    struct stat st { };
    if (!linkStat(path, &st) || st.st_dev != volume)
        return 0;
    qint64 bytes = 0;
    if (S_ISDIR(st.st_mode)) {
        // st_blocks counts units of 512 bytes whatever the file system's block size, so 8 blocks
        // are 4096 bytes.
        bytes += qint64(st.st_blocks) * 512;
        const QStringList entries =
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : entries)
            bytes += reclaimableOn(path + QLatin1Char('/') + name, volume);
    } else if (st.st_nlink <= 1) {
        bytes += qint64(st.st_blocks) * 512;
    }
    return bytes;
}

} // namespace

qint64 reclaimableBytes(const QString& path)
{
    struct stat st { };
    if (!linkStat(path, &st))
        return 0;
    return reclaimableOn(path, st.st_dev);
}

QString makeFreshFolder(const QString& path)
{
    removeEntry(path);
    // removeEntry() leaves ENOENT behind when nothing was there; cleared, it cannot be mistaken
    // for the reason mkpath() failed.
    errno = 0;
    if (!QDir().mkpath(path) || !isRealFolder(path))
        return errno ? errorText(path) : QStringLiteral("%1: not a folder").arg(path);
    return {};
}

QString sync(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errorText(path);
    const bool ok = ::fsync(fd) == 0;
    // The text is made before close(), which may overwrite errno.
    const QString error = ok ? QString() : errorText(path);
    ::close(fd);
    return error;
}

} // namespace PackFiles
