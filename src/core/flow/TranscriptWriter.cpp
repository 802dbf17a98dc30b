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
    if (!writeAll(fd, header.toUtf8())) {
        ::close(fd);
        QFile::remove(mdPath);
        return std::nullopt;
    }

    queue_.async([this, fd, mdPath, base, start] {
        closeAll();
        state_.md = fd;
        state_.mdPath = mdPath;
        state_.base = base;
        state_.start = start;
    });
    return mdPath;
}

void TranscriptWriter::append(const QString& markdown, const SrtItems& srtItems, const QDateTime& time,
                              double duration)
{
    queue_.async([this, markdown, srtItems, time, duration] {
        if (state_.md < 0)
            return;
        writeTo(state_.md, state_.mdPath, markdown.toUtf8());
        if (srtItems.isEmpty() || !state_.base)
            return;

        const Cue cue = cueTimes(double(state_.start.msecsTo(time)) / 1000.0, duration);
        const QString span = ts(cue.start) + QStringLiteral(" --> ") + ts(cue.end);
        for (const auto& [key, text] : srtItems) {
            const QString path = *state_.base + u'.' + key + QStringLiteral(".srt");
            auto handle = state_.srt.constFind(key);
            if (handle == state_.srt.constEnd()) {
                const int fd = createNew(path);
                if (fd < 0) {
                    reportFailure(path);
                    continue;   // no number used; the next entry tries again
                }
                handle = state_.srt.insert(key, fd);
            }
            const int n = state_.srtIndex.value(key, 0) + 1;
            state_.srtIndex.insert(key, n);
            writeTo(*handle, path, (QString::number(n) + u'\n' + span + u'\n' + text + QStringLiteral("\n\n")).toUtf8());
        }
    });
}

void TranscriptWriter::end()
{
    queue_.async([this] { closeAll(); });
}

void TranscriptWriter::closeAll()
{
    closeFd(state_.md);
    for (const int fd : std::as_const(state_.srt))
        closeFd(fd);
    state_.md = -1;
    state_.mdPath.clear();
    state_.srt.clear();
    state_.srtIndex.clear();
    state_.base.reset();
    state_.reported.clear();
}

void TranscriptWriter::writeTo(int fd, const QString& path, const QByteArray& bytes)
{
    if (!writeAll(fd, bytes))
        reportFailure(path);
}

void TranscriptWriter::reportFailure(const QString& path)
{
    if (state_.reported.contains(path))
        return;
    state_.reported.insert(path);
    QMetaObject::invokeMethod(
        this, [this, path] {
            if (onFailure)
                onFailure(path);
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
