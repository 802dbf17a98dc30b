#include "flow/TranscriptWriter.h"

#include "base/Localized.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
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

} // namespace

TranscriptWriter::TranscriptWriter(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent), now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
{
    state_.start = now_();
}

TranscriptWriter::~TranscriptWriter()
{
    queue_.async([this] { closeAll(); });
}

QString TranscriptWriter::failureHint(const QString& folder)
{
    return Localized::text("无法写入记录文件夹：%1", folder);
}

QString TranscriptWriter::diskFullHint(const QString& folder)
{
    return Localized::text("磁盘已满，记录暂停写入，腾出空间后自动继续：%1", folder);
}

QString TranscriptWriter::resumedHint(const QString& folder)
{
    return Localized::text("记录已恢复写入：%1", folder);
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
    for (int n = 1; n <= 1000 && fd < 0; ++n) {
        const QString candidate = n == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (taken(candidate))
            continue;
        base = dir.absoluteFilePath(candidate);
        mdPath = base + QStringLiteral(".md");
        fd = createNew(mdPath);
        if (fd < 0 && errno != EEXIST)
            return std::nullopt;
    }
    if (fd < 0)
        return std::nullopt;
    if (!writeAll(fd, header.toUtf8()) || ::lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        QFile::remove(mdPath);
        return std::nullopt;
    }

    const qint64 headerSize = header.toUtf8().size();
    queue_.async([this, fd, mdPath, base, start, headerSize] {
        closeAll();
        File md;
        md.fd = fd;
        md.path = mdPath;
        md.whole = headerSize;
        state_.md = std::move(md);
        state_.base = base;
        state_.start = start;
    });
    return mdPath;
}

void TranscriptWriter::append(const QString& markdown, const SrtItems& srtItems, const QDateTime& time,
                              double duration)
{
    queue_.async([this, markdown, srtItems, time, duration] {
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
    queue_.async([this] {
        if (state_.md && state_.md->stopped)
            flush(*state_.md);
        for (File& file : state_.srt)
            if (file.stopped)
                flush(file);
    });
}

void TranscriptWriter::closeAll()
{
    // Held records get a last chance; what still cannot be written is lost
    // with the transcript.
    const auto close = [this](File& file) {
        if (!file.held.empty())
            flush(file);
        closeFd(file.fd);
    };
    if (state_.md)
        close(*state_.md);
    for (File& file : state_.srt)
        close(file);
    state_.md.reset();
    state_.srt.clear();
    state_.base.reset();
    state_.stoppedFiles = 0;
}

void TranscriptWriter::put(File& file, QByteArray record)
{
    file.heldBytes += record.size();
    file.held.push_back(std::move(record));
    flush(file);
    // The oldest records give way when too much waits; the Markdown file
    // notes how many.
    while (file.heldBytes > kHeldBytes && file.held.size() > 1) {
        file.heldBytes -= file.held.front().size();
        file.held.pop_front();
        ++file.dropped;
    }
}

void TranscriptWriter::flush(File& file)
{
    if (file.fd < 0) {
        // A file not created yet (an SRT file): made with its first record.
        file.fd = createNew(file.path);
        if (file.fd < 0) {
            setStopped(file, true, errno);
            return;
        }
    }
    if (file.dropped > 0 && !file.numbered) {
        if (!writeRecord(file, gapNote(file.dropped).toUtf8()))
            return;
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
    const bool diskFull = error == ENOSPC || error == EDQUOT;
    QMetaObject::invokeMethod(
        this,
        [this, path, stopped, diskFull] {
            if (stopped && onFailure)
                onFailure(path, diskFull);
            else if (!stopped && onResumed)
                onResumed(path);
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
