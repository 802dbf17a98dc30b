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

// Creates a file that must not exist yet, to add to its end; -1 when it
// exists or cannot be made. Every write goes at the file's end as it is
// then, whatever another program made of it meanwhile.
int createNew(const QString& path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens the file that holds a name, to add to its end; -1 with errno set
// when it cannot be opened or is no plain file (a folder, a FIFO), which
// takes no records. A FIFO is not even opened, so that its reader sees
// nothing of it.
int openToAppend(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    int fd = -1;
    for (const int access : {O_RDWR, O_WRONLY}) { // read only to see how it ends
        do {
            fd = ::open(name.constData(), access | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EACCES)
            break;
    }
    if (fd < 0)
        return -1;
    // It may have been replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_APPEND); // writes wait for room again
    return fd;
}

qint64 modifiedNs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// The bytes of an open file from `from` up to `to`; nothing when it cannot
// be read.
std::optional<QByteArray> readSpan(int fd, qint64 from, qint64 to)
{
    QByteArray bytes(std::max<qint64>(to - from, 0), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(bytes.size() - got), off_t(from + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// The number of the last cue an SRT text holds; 0 when it holds none.
int lastCueNumber(const QByteArray& srt)
{
    QString text = QString::fromUtf8(srt);
    text.remove(u'\r');
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = lines.size() - 2; i >= 0; --i) {
        if (!lines[i + 1].contains(QStringLiteral("-->")) || (i > 0 && !lines[i - 1].trimmed().isEmpty()))
            continue;
        bool number = false;
        const int n = lines[i].trimmed().toInt(&number);
        if (number && n >= 0)
            return n;
    }
    return 0;
}

// What a record needs before it, after a file's last bytes `tail`, to begin
// after an empty line as every record does: nothing in an empty file.
QByteArray blankLineAfter(QByteArray tail)
{
    tail.replace("\r", "");
    if (tail.isEmpty())
        return {};
    qsizetype breaks = 0;
    while (breaks < 2 && breaks < tail.size() && tail[tail.size() - 1 - breaks] == '\n')
        ++breaks;
    return QByteArray(2 - breaks, '\n');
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

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool sameFolder(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sameFile(sa, sb);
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

QString TranscriptWriter::editedHint(const QString& path)
{
    return Localized::text("记录文件已被其他程序修改并保存，之后的记录接着写在保存后的文件末尾：%1",
                           QDir::toNativeSeparators(path));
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

    const quint64 transcript = ++begun_;
    queue_.async([this, fd, mdPath, base, start, head, headerHeld, transcript] {
        closeAll();
        File md;
        md.fd = fd;
        md.path = mdPath;
        md.headerHeld = headerHeld;
        md.header = head;
        if (headerHeld) {
            md.held.push_back(head);
            md.heldBytes = head.size();
        }
        state_.md = std::move(md);
        remember(*state_.md);
        state_.base = base;
        state_.start = start;
        state_.transcript = transcript;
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
    // An SRT file left without a single cue is no SRT file: players refuse
    // it. Only one made here and left empty goes, and only while it holds
    // its name.
    if (file.fd >= 0 && file.numbered && file.cues == 0 && !file.theirs) {
        struct stat own;
        struct stat named;
        if (::fstat(file.fd, &own) == 0 && own.st_size == 0
            && ::stat(QFile::encodeName(file.path).constData(), &named) == 0 && sameFile(own, named))
            QFile::remove(file.path);
    }
    closeFd(file.fd);
    file.fd = -1;
    if (file.stopped) {
        file.stopped = false;
        --state_.stoppedFiles;
    }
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
    // Two folders are no news once their transcript is over.
    state_.notices.removeIf([](const Notice& notice) { return notice.kind == Notice::Kind::split; });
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
    file.cues = 0;
    if (!file.numbered && !file.headerHeld) {
        file.held.push_front(file.header);
        file.heldBytes += file.header.size();
        file.headerHeld = true;
    }
    file.begunAgain = true;
}

void TranscriptWriter::follow(File& file)
{
    struct stat own;
    if (::fstat(file.fd, &own) != 0)
        return;
    struct stat named;
    const bool there = ::stat(QFile::encodeName(file.path).constData(), &named) == 0;
    if (there && sameFile(own, named)) {
        // Written again in place by another program.
        if (own.st_size != file.size || modifiedNs(own) != file.modified)
            takeOver(file);
        return;
    }
    // Still named elsewhere: moved with its folder, where it goes on, or
    // renamed in its folder with nothing in its place.
    if (own.st_nlink > 0
        && (!there
            || !sameFolder(QFileInfo(pathOf(file.fd)).absolutePath(), QFileInfo(file.path).absolutePath())))
        return;
    // Removed, or another file in its place (saved over it, or it was kept
    // aside as an editor's backup): the name is written again.
    beginAgain(file);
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
    // Something holds the name already: a file saved there is the user's.
    if (file.fd < 0 && errno == EEXIST)
        return adopt(file);
    if (file.fd < 0) {
        setStopped(file, true, errno);
        return false;
    }
    file.theirs = false;
    file.joinTail = false;
    remember(file);
    if (std::exchange(file.begunAgain, false))
        say(Notice::Kind::gone, file.path);
    checkSplit(file);
    return true;
}

bool TranscriptWriter::adopt(File& file)
{
    file.fd = openToAppend(file.path);
    if (file.fd < 0) {
        setStopped(file, true, errno);
        return false;
    }
    // The file has its own beginning: no second header.
    if (std::exchange(file.begunAgain, false) && file.headerHeld) {
        file.heldBytes -= file.held.front().size();
        file.held.pop_front();
        file.headerHeld = false;
    }
    takeOver(file);
    checkSplit(file);
    return true;
}

void TranscriptWriter::takeOver(File& file)
{
    file.theirs = true;
    file.joinTail = true;
    if (file.numbered) {
        // Its cues go on from the last one it holds.
        struct stat st;
        if (::fstat(file.fd, &st) == 0)
            if (const auto text = readSpan(file.fd, 0, st.st_size))
                file.cues = lastCueNumber(*text);
    }
    remember(file);
    say(Notice::Kind::edited, file.path);
}

void TranscriptWriter::remember(File& file)
{
    struct stat st;
    if (file.fd >= 0 && ::fstat(file.fd, &st) == 0) {
        file.size = st.st_size;
        file.modified = modifiedNs(st);
    }
}

void TranscriptWriter::say(Notice::Kind kind, const QString& path, const QString& folder)
{
    const Notice notice{kind, path, folder, state_.transcript};
    // Not while writing is stopped: the stop stays what the operator hears
    // until every file takes records again.
    if (state_.stoppedFiles > 0) {
        state_.notices << notice;
        return;
    }
    QMetaObject::invokeMethod(this, [this, notice] { deliver({notice}); }, Qt::QueuedConnection);
}

void TranscriptWriter::deliver(const QList<Notice>& notices)
{
    for (const Notice& notice : notices) {
        switch (notice.kind) {
        case Notice::Kind::gone:
            if (onGone)
                onGone(notice.path);
            break;
        case Notice::Kind::edited:
            if (onEdited)
                onEdited(notice.path);
            break;
        case Notice::Kind::split:
            // Not once another transcript has begun.
            if (notice.transcript == begun_ && onSplit)
                onSplit(notice.path, notice.folder);
            break;
        }
    }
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
    say(Notice::Kind::split, moved, folder);
}

void TranscriptWriter::flush(File& file)
{
    if (file.fd >= 0)
        follow(file);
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
    struct stat st;
    const qint64 at = ::fstat(file.fd, &st) == 0 ? qint64(st.st_size) : -1;
    QByteArray bytes;
    if (file.joinTail && at > 0)
        bytes = blankLineAfter(readSpan(file.fd, std::max<qint64>(at - 4, 0), at).value_or(QByteArray()));
    if (file.numbered)
        bytes += QByteArray::number(file.cues + 1) + '\n';
    bytes += record;
    if (writeAll(file.fd, bytes)) {
        if (file.numbered)
            ++file.cues;
        file.joinTail = false;
        remember(file);
        return true;
    }
    // Whatever part of the record reached the file is taken back, and no
    // more: what was there before it stays.
    const int error = errno;
    if (at >= 0 && ::fstat(file.fd, &st) == 0 && st.st_size > at) {
        int rc;
        do {
            rc = ::ftruncate(file.fd, off_t(at));
        } while (rc < 0 && errno == EINTR);
    }
    remember(file);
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
    const QList<Notice> notices = stopped ? QList<Notice>() : std::exchange(state_.notices, {});
    QMetaObject::invokeMethod(
        this,
        [this, path, stopped, diskFull, lost, notices] {
            if (stopped) {
                if (onFailure)
                    onFailure(path, diskFull);
                return;
            }
            // What is told last stays in the status line: a loss, else what
            // happened to the files meanwhile.
            if (!lost.isEmpty())
                deliver(notices);
            if (onResumed)
                onResumed(path, lost);
            if (lost.isEmpty())
                deliver(notices);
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
