#include "flow/TranscriptWriter.h"

#include "base/Localized.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

namespace {

// Creates a file that must not exist yet; -1 when it exists or cannot be made.
int createNew(const QString& path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) { // no progress and no reason: nothing more fits
            errno = ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

void closeFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool noSpace(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// An open file whose every name is gone (it, or its folder, was removed):
// what is written to it is lost.
bool removed(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_nlink == 0;
}

// Where an open file's name is now: it moves with its folder.
QString pathOf(int fd)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

bool sameFolder(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

TranscriptWriter::TranscriptWriter(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
{
    state_.start = now_();
}

TranscriptWriter::~TranscriptWriter()
{
    queue_.async([this] { lastChance(); });
}

QString TranscriptWriter::failureHint(const QString& folder)
{
    return Localized::text("无法写入记录文件夹：%1", folder);
}

QString TranscriptWriter::diskFullHint(const QString& folder)
{
    return Localized::text("磁盘已满，记录暂停写入，腾出空间后自动继续：%1", folder);
}

QString TranscriptWriter::stoppedHint(const QString& folder)
{
    return Localized::text("无法写入记录文件夹，记录暂停写入，可以写入后自动继续：%1", folder);
}

QString TranscriptWriter::resumedHint(const QString& folder, const QStringList& lost)
{
    if (lost.isEmpty())
        return Localized::text("记录已恢复写入：%1", folder);
    // Files in that folder by name, others (an earlier transcript's
    // elsewhere) by their whole path.
    QStringList names;
    for (const QString& path : lost) {
        const QFileInfo file(path);
        names << (file.absolutePath() == QFileInfo(folder).absoluteFilePath() ? file.fileName()
                                                                               : QDir::toNativeSeparators(path));
    }
    return Localized::text("记录已恢复写入：%1；部分内容未能写入，已丢失：%2", folder,
                           names.join(QStringLiteral("、")));
}

QString TranscriptWriter::lostHint(const QString& path)
{
    return Localized::text("部分字幕未能写入，已丢失：%1", QDir::toNativeSeparators(path));
}

QString TranscriptWriter::goneHint(const QString& folder)
{
    return Localized::text("记录文件已被删除，已在文件夹中重新开始写入：%1", folder);
}

QString TranscriptWriter::splitHint(const QString& moved, const QString& folder)
{
    return Localized::text("记录文件夹已被移动，本次记录现分两处写入：%1 和 %2", QDir::toNativeSeparators(moved),
                           QDir::toNativeSeparators(folder));
}

QString TranscriptWriter::gapNote(int count)
{
    return Localized::text("（此处有 %1 句未能写入记录）", count) + QStringLiteral("\n\n");
}

QString TranscriptWriter::baseName(const QDateTime& time)
{
    return QStringLiteral("字幕记录 ") + time.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

std::optional<QString> TranscriptWriter::begin(const QString& folder, const QString& header)
{
    QDir dir(folder);
    if (folder.isEmpty() || !dir.mkpath(QStringLiteral(".")))
        return std::nullopt;

    const QDateTime start = now_();
    const QString name = baseName(start);

    // A name is free when neither its Markdown file nor any file of its
    // family (its SRT files) exists; the second transcript of one second
    // gets " (2)", and so on.
    const QStringList existing = dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    const auto taken = [&existing](const QString& candidate) {
        const QString family = candidate + u'.';
        for (const QString& f : existing)
            if (f.startsWith(family))
                return true;
        return false;
    };

    QString base;
    QString mdPath;
    int fd = -1;
    // On a full disk the transcript begins all the same: the header waits
    // with the records and goes first once space returns.
    bool headerHeld = false;
    for (int n = 1; n <= 1000 && fd < 0 && !headerHeld; ++n) {
        const QString candidate = n == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (taken(candidate))
            continue;
        base = dir.absoluteFilePath(candidate);
        mdPath = base + QStringLiteral(".md");
        fd = createNew(mdPath);
        if (fd < 0 && errno != EEXIST) {
            if (!noSpace(errno))
                return std::nullopt;
            headerHeld = true; // not even an empty file fits: made with the header
        }
    }
    if (fd < 0 && !headerHeld)
        return std::nullopt;
    const QByteArray head = header.toUtf8();
    if (fd >= 0 && !writeAll(fd, head)) {
        const int error = errno;
        if (!noSpace(error)) {
            ::close(fd);
            QFile::remove(mdPath);
            return std::nullopt;
        }
        // Whatever part of the header got in is taken back.
        int rc;
        do {
            rc = ::ftruncate(fd, 0);
        } while (rc < 0 && errno == EINTR);
        headerHeld = true;
    }
    if (fd >= 0 && ::lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        QFile::remove(mdPath);
        return std::nullopt;
    }

    queue_.async([this, fd, mdPath, base, start, head, headerHeld] {
        closeAll();
        File md;
        md.fd = fd;
        md.path = mdPath;
        md.whole = headerHeld ? 0 : head.size();
        md.headerHeld = headerHeld;
        md.header = head;
        if (headerHeld) {
            md.held.push_back(head);
            md.heldBytes = head.size();
        }
        state_.md = std::move(md);
        state_.base = base;
        state_.start = start;
        if (headerHeld)
            flush(*state_.md);
    });
    return mdPath;
}

void TranscriptWriter::append(const QString& markdown, const SrtItems& srtItems, const QDateTime& time,
                              double duration)
{
    queue_.async([this, markdown, srtItems, time, duration] {
        flushEnded();
        if (!state_.md)
            return;
        put(*state_.md, markdown.toUtf8());
        if (srtItems.isEmpty() || !state_.base)
            return;

        const Cue cue = cueTimes(double(state_.start.msecsTo(time)) / 1000.0, duration);
        const QString span = ts(cue.start) + QStringLiteral(" --> ") + ts(cue.end);
        for (const auto& [key, text] : srtItems) {
            auto file = state_.srt.find(key);
            if (file == state_.srt.end()) {
                File srt;
                srt.path = *state_.base + u'.' + key + QStringLiteral(".srt");
                srt.numbered = true;
                file = state_.srt.insert(key, std::move(srt));
            }
            put(*file, (span + u'\n' + text + QStringLiteral("\n\n")).toUtf8());
        }
    });
}

void TranscriptWriter::end()
{
    queue_.async([this] { closeAll(); });
}

void TranscriptWriter::retry()
{
    // Every open file is looked at, not only the stopped ones: one that was
    // removed is begun again.
    queue_.async([this] {
        if (state_.md)
            flush(*state_.md);
        for (File& file : state_.srt)
            flush(file);
        flushEnded();
    });
}

bool TranscriptWriter::owes(const File& file)
{
    return !file.held.empty() || (file.dropped > 0 && !file.numbered);
}

void TranscriptWriter::closeFile(File& file)
{
    const bool created = file.fd >= 0;
    closeFd(file.fd);
    file.fd = -1;
    if (file.stopped) {
        file.stopped = false;
        --state_.stoppedFiles;
    }
    // An SRT file left without a single cue is no SRT file: players refuse it.
    if (created && file.numbered && file.cues == 0)
        QFile::remove(file.path);
}

void TranscriptWriter::closeAll()
{
    // Records still held stay with their files, which are written as soon as
    // they take them again (see flushEnded).
    const auto close = [this](File& file) {
        if (owes(file))
            flush(file);
        if (owes(file))
            state_.ended.push_back(std::move(file));
        else
            closeFile(file);
    };
    if (state_.md)
        close(*state_.md);
    for (File& file : state_.srt)
        close(file);
    state_.md.reset();
    state_.srt.clear();
    state_.base.reset();
    state_.splitFrom.clear();
    limitEnded();
    flushEnded();
}

void TranscriptWriter::flushEnded()
{
    for (auto file = state_.ended.begin(); file != state_.ended.end();) {
        if (owes(*file))
            flush(*file);
        if (owes(*file)) {
            ++file;
            continue;
        }
        closeFile(*file);
        file = state_.ended.erase(file);
    }
}

void TranscriptWriter::limitEnded()
{
    qsizetype heldBytes = 0;
    for (const File& file : state_.ended)
        heldBytes += file.heldBytes;
    if (state_.md)
        heldBytes += state_.md->heldBytes;
    for (const File& file : state_.srt)
        heldBytes += file.heldBytes;
    // The oldest records of the oldest ended transcript give way first: a
    // Markdown file notes them at their place, an SRT file cannot, so its
    // loss is told.
    for (File& file : state_.ended) {
        if (heldBytes <= kHeldTotalBytes)
            break;
        bool lost = false;
        while (heldBytes > kHeldTotalBytes) {
            const qsizetype dropped = dropOldest(file);
            if (dropped == 0)
                break;
            heldBytes -= dropped;
            lost = true;
        }
        if (lost)
            noteLoss(file);
    }
}

void TranscriptWriter::noteLoss(const File& file)
{
    // Told once per file until writing resumes, and then with the
    // resumption, so that the operator never hears "resumed" alone after a
    // loss. A Markdown file notes its loss itself; an SRT file's is told now.
    if (state_.lost.contains(file.path))
        return;
    state_.lost << file.path;
    if (file.numbered)
        tell(&TranscriptWriter::onLost, file.path);
}

void TranscriptWriter::tell(std::function<void(const QString&)> TranscriptWriter::*callback, const QString& path)
{
    QMetaObject::invokeMethod(
        this,
        [this, callback, path] {
            if (this->*callback)
                (this->*callback)(path);
        },
        Qt::QueuedConnection);
}

void TranscriptWriter::lastChance()
{
    closeAll();
    flushEnded();
    // What still cannot be written is noted in its Markdown file if that
    // takes the note.
    for (File& file : state_.ended) {
        if (!file.numbered) {
            while (dropOldest(file) > 0) { }
            flush(file);
        }
        closeFile(file);
    }
    state_.ended.clear();
}

void TranscriptWriter::put(File& file, QByteArray record)
{
    file.heldBytes += record.size();
    file.held.push_back(std::move(record));
    flush(file);
    // The oldest records give way when too much waits; the Markdown file
    // notes how many.
    bool lost = false;
    while (file.heldBytes > kHeldBytes && file.held.size() > (file.headerHeld ? 2u : 1u))
        lost = dropOldest(file) > 0 || lost;
    if (lost)
        noteLoss(file);
    if (!state_.ended.empty())
        limitEnded();
}

qsizetype TranscriptWriter::dropOldest(File& file)
{
    // A header waiting for its file never gives way: it is the first record.
    const std::size_t at = file.headerHeld ? 1 : 0;
    if (file.held.size() <= at)
        return 0;
    const auto record = file.held.begin() + qsizetype(at);
    const qsizetype bytes = record->size();
    file.held.erase(record);
    file.heldBytes -= bytes;
    ++file.dropped;
    return bytes;
}

void TranscriptWriter::beginAgain(File& file)
{
    closeFd(file.fd);
    file.fd = -1;
    file.whole = 0;
    file.cues = 0;
    if (!file.numbered && !file.headerHeld) {
        file.held.push_front(file.header);
        file.heldBytes += file.header.size();
        file.headerHeld = true;
    }
    file.begunAgain = true;
}

bool TranscriptWriter::create(File& file)
{
    file.fd = createNew(file.path);
    if (file.fd < 0 && errno == ENOENT) {
        // The folder went away: it is made again.
        const QString folder = QFileInfo(file.path).absolutePath();
        if (!QDir().mkpath(folder)) {
            setStopped(file, true, errno);
            return false;
        }
        file.fd = createNew(file.path);
    }
    if (file.fd < 0) {
        setStopped(file, true, errno);
        return false;
    }
    if (std::exchange(file.begunAgain, false))
        madeAgain(file);
    checkSplit(file);
    return true;
}

void TranscriptWriter::madeAgain(const File& file)
{
    // "Begun again" is only said of a file that exists again, and not while
    // writing is stopped: the stop stays what the operator hears until every
    // file takes records again.
    if (state_.stoppedFiles == 0)
        tell(&TranscriptWriter::onGone, file.path);
    else
        state_.gone << file.path;
}

void TranscriptWriter::checkSplit(const File& file)
{
    // Only a file of the open transcript beside its Markdown file counts.
    const auto open =
        std::find_if(state_.srt.cbegin(), state_.srt.cend(), [&file](const File& srt) { return &srt == &file; });
    if (open == state_.srt.cend() || !state_.md || state_.md->fd < 0 || removed(state_.md->fd))
        return;
    const QString moved = QFileInfo(pathOf(state_.md->fd)).absolutePath();
    const QString folder = QFileInfo(file.path).absolutePath();
    if (moved.isEmpty() || sameFolder(moved, folder) || moved == state_.splitFrom)
        return;
    state_.splitFrom = moved;
    QMetaObject::invokeMethod(
        this,
        [this, moved, folder] {
            if (onSplit)
                onSplit(moved, folder);
        },
        Qt::QueuedConnection);
}

void TranscriptWriter::flush(File& file)
{
    if (file.fd >= 0 && removed(file.fd))
        beginAgain(file);
    // A file not created yet (an SRT file, or one begun again): made with its
    // first record.
    if (file.fd < 0 && (!owes(file) || !create(file)))
        return;
    if (file.headerHeld) {
        if (!writeRecord(file, file.held.front()))
            return;
        file.heldBytes -= file.held.front().size();
        file.held.pop_front();
        file.headerHeld = false;
    }
    if (file.dropped > 0 && !file.numbered) {
        // The note goes in with the first record after the gap: alone it
        // could fit where that record does not, and the next loss would then
        // leave a second note beside it instead of joining its count.
        QByteArray bytes = gapNote(file.dropped).toUtf8();
        if (!file.held.empty())
            bytes += file.held.front();
        if (!writeRecord(file, bytes))
            return;
        if (!file.held.empty()) {
            file.heldBytes -= file.held.front().size();
            file.held.pop_front();
        }
    }
    file.dropped = 0;
    while (!file.held.empty()) {
        if (!writeRecord(file, file.held.front()))
            return;
        file.heldBytes -= file.held.front().size();
        file.held.pop_front();
    }
    setStopped(file, false, 0);
}

bool TranscriptWriter::writeRecord(File& file, const QByteArray& record)
{
    const QByteArray bytes = file.numbered ? QByteArray::number(file.cues + 1) + '\n' + record : record;
    if (writeAll(file.fd, bytes)) {
        file.whole += bytes.size();
        if (file.numbered)
            ++file.cues;
        return true;
    }
    // Whatever part of the record reached the file is taken back.
    const int error = errno;
    int rc;
    do {
        rc = ::ftruncate(file.fd, off_t(file.whole));
    } while (rc < 0 && errno == EINTR);
    ::lseek(file.fd, off_t(file.whole), SEEK_SET);
    setStopped(file, true, error);
    return false;
}

void TranscriptWriter::setStopped(File& file, bool stopped, int error)
{
    if (file.stopped == stopped)
        return;
    file.stopped = stopped;
    state_.stoppedFiles += stopped ? 1 : -1;
    // Told when the first file stops and when the last one takes records again.
    if (stopped ? state_.stoppedFiles != 1 : state_.stoppedFiles != 0)
        return;
    const QString path = file.path;
    const bool diskFull = noSpace(error);
    const QStringList lost = stopped ? QStringList() : std::exchange(state_.lost, {});
    const QStringList gone = stopped ? QStringList() : std::exchange(state_.gone, {});
    QMetaObject::invokeMethod(
        this,
        [this, path, stopped, diskFull, lost, gone] {
            if (stopped) {
                if (onFailure)
                    onFailure(path, diskFull);
                return;
            }
            // What is told last stays in the status line: a loss, else the
            // files begun anew.
            const auto tellGone = [this, &gone] {
                for (const QString& file : gone)
                    if (onGone)
                        onGone(file);
            };
            if (!lost.isEmpty())
                tellGone();
            if (onResumed)
                onResumed(path, lost);
            if (lost.isEmpty())
                tellGone();
        },
        Qt::QueuedConnection);
}

TranscriptWriter::Cue TranscriptWriter::cueTimes(double sinceStart, double duration)
{
    const double e = sinceStart - 0.6;
    if (!(e >= 0) || !std::isfinite(e))
        return {0, 1.2};
    const double lead = std::isfinite(duration) ? std::max(duration, 0.8) : 0.8;
    return {std::max(0.0, e - lead), e + 1.2};
}

QString TranscriptWriter::ts(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const qint64 m = qint64(std::llround(std::min(seconds, 1e15) * 1000.0));
    const qint64 hours = m / 3'600'000;
    const qint64 minutes = m / 60'000 - hours * 60;
    const qint64 secs = m / 1000 - (m / 60'000) * 60;
    const qint64 millis = m % 1000;
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", hours, minutes, secs, millis);
}
