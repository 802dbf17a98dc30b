#include "settings/DefaultsStore.h"

#include "base/FileWrite.h"
#include "base/Json.h"
#include "base/SerialQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

const QString kBytesKey = QStringLiteral("$bytes");

bool allFinite(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Double:
        return std::isfinite(v.toDouble());
    case QJsonValue::Array:
        for (const QJsonValue& item : v.toArray())
            if (!allFinite(item))
                return false;
        return true;
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allFinite(it.value()))
                return false;
        return true;
    }
    default:
        return true;
    }
}

bool textIsTrue(const QString& s)
{
    for (QChar c : s) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
    }
    return false;
}

// One line per key, in key order; each value's text is kept from its
// assignment, so a change of one key does not encode the others again.
QByteArray document(const QMap<QString, QByteArray>& texts)
{
    QByteArray out("{");
    qsizetype size = 2;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
        size += it.key().size() + it.value().size() + 8;
    out.reserve(size);
    bool first = true;
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += Json::quoted(it.key());
        out += ": ";
        out += it.value();
    }
    out += "\n}\n";
    return out;
}

// The text of each member of the JSON object `doc` (already known to parse),
// by its key, as it stands in the file: a value nobody changes is written
// back as it was read, never encoded again. A key met twice is left out
// (its value is encoded from what the parser kept) and named in `twice`. A
// byte order mark before the object, which the parser takes too, is passed
// over.
QMap<QString, QByteArray> memberTexts(const QByteArray& doc, QStringList& twice)
{
    const char* p = doc.constData();
    const char* const end = p + doc.size();
    if (doc.startsWith("\xEF\xBB\xBF"))
        p += 3;
    const auto space = [&] {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    };
    // Past the string that begins at p (on its opening quote).
    const auto skipString = [&] {
        for (++p; p < end && *p != '"'; ++p)
            if (*p == '\\')
                ++p;
        ++p;
    };
    QMap<QString, QByteArray> texts;
    space();
    if (p >= end || *p != '{')
        return {};
    ++p;
    for (;;) {
        space();
        if (p >= end || *p != '"')
            break;   // the end of an empty object
        const char* keyStart = p;
        skipString();
        const QJsonDocument key = QJsonDocument::fromJson(QByteArray("[") + QByteArray(keyStart, p - keyStart) + ']');
        space();
        if (p >= end || *p != ':')
            return {};
        ++p;
        space();
        const char* valueStart = p;
        int depth = 0;
        while (p < end) {
            const char c = *p;
            if (c == '"') {
                skipString();
                if (depth == 0)
                    break;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;   // a scalar's end at the object's end
                if (--depth == 0) {
                    ++p;
                    break;
                }
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
                break;
            }
            ++p;
        }
        if (p > end || !key.isArray() || key.array().size() != 1)
            return {};
        const QString name = key.array().at(0).toString();
        if (texts.contains(name) && !twice.contains(name))
            twice.append(name);
        texts.insert(name, QByteArray(valueStart, p - valueStart));
        space();
        if (p < end && *p == ',')
            ++p;
    }
    for (const QString& name : std::as_const(twice))
        texts.remove(name);
    return texts;
}

// Replaces the file atomically with `bytes`, readable by the owner only;
// the reason when that failed.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return FileWrite::replace(path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

enum class Aside { move, copy };

// Writes what the open file `in` holds into a new file `to`, created
// exclusively (a name already taken is never replaced), readable by the owner
// only, and synced; 0, or the error (EEXIST when the name is taken). A part
// written before an error is removed again.
int copyInto(int in, const QByteArray& to)
{
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return errno;
    int error = 0;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; error == 0;) {
        const ssize_t n = ::pread(in, buffer.data(), buffer.size(), at);
        if (n < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n && error == 0;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w >= 0)
                done += w;
            else if (errno != EINTR)
                error = errno;
        }
        at += n;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(to.constData());
    return error;
}

// Keeps the file (or folder) at `from` under a name of its own beside it:
// `<name>.bad`, else `<name>.bad.2`, `<name>.bad.3` and so on; a name already
// taken is never replaced. `move` renames it (whatever it is: a symbolic link
// moves as the link); that needs no space, so it works on a full disk too.
// `copy` leaves it in place and keeps the bytes of the file it leads to
// (through symbolic links): as a second link of that file where its file
// system allows one there (no space needed; the writer replaces the file by a
// new one, so the second link keeps these bytes), else as a copy of them.
struct Kept {
    QString name;          // the new name; empty when nothing was kept
    QString why;           // why not
    int error = 0;         // and its errno
    bool nothing = false;  // `copy`: no file is there (a link leads to none)
};

Kept keepAside(const QString& from, Aside how)
{
    const QByteArray source = QFile::encodeName(from);
    QByteArray real;
    int in = -1;
    Kept kept;
    const auto done = [&in, &kept] {
        if (in >= 0)
            ::close(in);
        if (kept.name.isEmpty() && kept.error != 0 && kept.why.isEmpty())
            kept.why = QString::fromLocal8Bit(std::strerror(kept.error));
        return kept;
    };
    if (how == Aside::copy) {
        char* resolved = ::realpath(source.constData(), nullptr);
        if (resolved)
            real = resolved;
        std::free(resolved);
        if (real.isEmpty()) {
            kept.error = errno;
            kept.nothing = errno == ENOENT || errno == ELOOP || errno == ENOTDIR;
            return done();
        }
    }
    bool linkable = true;
    for (int n = 1; n <= 10'000; ++n) {
        const QString to = from + (n == 1 ? QStringLiteral(".bad") : QStringLiteral(".bad.%1").arg(n));
        const QByteArray target = QFile::encodeName(to);
        int rc = 0;
        if (how == Aside::copy) {
            rc = linkable ? ::linkat(AT_FDCWD, real.constData(), AT_FDCWD, target.constData(), 0) : -1;
            if (rc != 0 && (!linkable || errno != EEXIST)) {
                // No second link here (a file system without them, or the
                // file is on another one): the bytes are copied.
                linkable = false;
                if (in < 0)
                    in = ::open(real.constData(), O_RDONLY | O_CLOEXEC);
                errno = in < 0 ? errno : copyInto(in, target);
                rc = errno == 0 ? 0 : -1;
            }
        } else {
            rc = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // A file system that cannot be asked not to replace: look first.
                if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
                    errno = EEXIST;
                } else {
                    rc = ::rename(source.constData(), target.constData());
                }
            }
        }
        if (rc == 0) {
            kept.name = to;
            return done();
        }
        if (errno != EEXIST) {
            kept.error = errno;
            return done();
        }
    }
    kept.why = QStringLiteral("no free name");
    return done();
}

// Where the symbolic link at `path` leads, when that is no file: `sound` for
// a path that is no link, or a link to something that is there.
DefaultsStore::Link linkEnd(const QString& path)
{
    QByteArray at = QFile::encodeName(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0) {
            if (hops == 0)
                return DefaultsStore::Link::sound;
            if (errno == ELOOP)
                return DefaultsStore::Link::loop;
            if (errno != ENOENT)
                return DefaultsStore::Link::nowhere;
            // The file is not there: is the folder it would be made in?
            const qsizetype slash = at.lastIndexOf('/');
            const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : at.left(slash);
            struct stat dir {};
            return ::stat(folder.constData(), &dir) == 0 && S_ISDIR(dir.st_mode) ? DefaultsStore::Link::toMissingFile
                                                                                : DefaultsStore::Link::nowhere;
        }
        if (!S_ISLNK(st.st_mode))
            return DefaultsStore::Link::sound;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.constData(), target.data(), size_t(target.size()));
        if (n <= 0)
            return DefaultsStore::Link::nowhere;
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = at.lastIndexOf('/');
            target = (slash < 0 ? QByteArray() : at.left(slash + 1)) + target;
        }
        at = target;
    }
    return DefaultsStore::Link::loop;
}

} // namespace

// A deferred value: made and encoded once, on whichever thread needs its
// text first.
struct DefaultsStore::Deferred {
    explicit Deferred(std::function<Json::Value()> make) : make(std::move(make)) {}
    const std::function<Json::Value()> make;
    std::once_flag once;
    QByteArray text;
};

const QByteArray& DefaultsStore::Encoded::bytes() const
{
    if (!deferred)
        return text;
    Deferred& d = *deferred;
    // Keys sorted, as an assigned value's object keeps them.
    std::call_once(d.once, [&d] { d.text = Json::write(d.make(), Json::Format::Compact, true); });
    return d.text;
}

// The writing thread and what passes between it and the store: the latest
// document not yet taken, and the results of the writes done.
struct DefaultsStore::Writer {
    struct Document {
        quint64 number = 0;
        QMap<QString, Encoded> encoded;
    };
    struct Result {
        quint64 number = 0;
        QString error;
    };

    explicit Writer(QString path) : path(std::move(path)) {}

    // On the queue: writes the latest document handed over; false when
    // there was none (a later task, or flush(), took it).
    bool writeLatest()
    {
        std::optional<Document> doc;
        {
            std::lock_guard lock(mutex);
            doc.swap(next);
            scheduled = false;
            if (std::exchange(forget, false))
                onDisk.reset();
        }
        if (!doc)
            return false;
        QMap<QString, QByteArray> texts;
        for (auto it = doc->encoded.constBegin(); it != doc->encoded.constEnd(); ++it)
            texts.insert(it.key(), it.value().bytes());
        QString error;
        // A document of the very values the file holds leaves it as it is
        // (in the layout it has, which may be another writer's).
        if (!onDisk || *onDisk != texts) {
            error = writeFile(path, document(texts));
            onDisk.reset();
            if (error.isEmpty())
                onDisk = std::move(texts);
        }
        std::lock_guard lock(mutex);
        results.push_back({doc->number, std::move(error)});
        return true;
    }

    const QString path;
    // The text of each value the file holds, as last read or written; unknown
    // when it was not read whole or a write failed. Used on the queue only
    // (once it runs).
    std::optional<QMap<QString, QByteArray>> onDisk;
    std::mutex mutex;
    // The file the path led to is gone or was moved aside: what onDisk says
    // is no longer there.
    bool forget = false;
    std::optional<Document> next;
    bool scheduled = false;   // a task that will take `next` is queued
    std::vector<Result> results;
    std::optional<SerialQueue> queue;   // made at the first write; last, so its thread ends first
};

DefaultsStore::DefaultsStore(const QString& filePath, QObject* parent, Clock& clock)
    : QObject(parent), path_(filePath), clock_(clock), writer_(std::make_unique<Writer>(filePath))
{
    load();
}

DefaultsStore::~DefaultsStore()
{
    flush();
}

QString DefaultsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tavrino/defaults.json");
}

void DefaultsStore::load()
{
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // A symbolic link to no file (a dotfiles folder set up before the
        // first start, or one that leads nowhere): nothing was damaged and
        // there is nothing to read. The first write deals with the link.
        if (linkEnd(path_) != Link::sound)
            return;
        loadError_ = file.errorString().isEmpty() ? QStringLiteral("cannot be opened") : file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError && doc.isObject()) {
            values_ = doc.object();
            // Written back as they were read until they are assigned.
            const QMap<QString, QByteArray> texts = memberTexts(bytes, twice_);
            for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
                if (values_.contains(it.key()))
                    encoded_.insert(it.key(), Encoded{it.value(), {}, true});
            textsLost_ = encoded_.size() != values_.size();
            if (textsLost_ && twice_.isEmpty())
                for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
                    if (!encoded_.contains(it.key()))
                        twice_.append(it.key());
            if (!textsLost_)
                writer_->onDisk = texts;
            return;
        }
        loadError_ = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object");
    }
    // Left as it is until something is to be saved: a start that only reads
    // (one that hands over to the running instance) changes nothing.
    damaged_ = true;
    qWarning().noquote() << "defaults: cannot read" << path_ << "(" << loadError_ << "); starting from the defaults";
}

void DefaultsStore::keepDamaged()
{
    if (!std::exchange(damaged_, false))
        return;
    // The user's link to the file stays a link (the writer writes through
    // it): only the damaged bytes are kept aside.
    const Kept kept = keepAside(path_, QFileInfo(path_).isSymLink() ? Aside::copy : Aside::move);
    keptAside_ = kept.name;
    if (!keptAside_.isEmpty()) {
        qWarning().noquote() << "defaults: the damaged" << path_ << "is kept as" << keptAside_;
        return;
    }
    if (kept.nothing) {
        // Its link leads to no file any more: there is nothing left to keep.
        qWarning().noquote() << "defaults: the damaged" << path_ << "is gone; there is nothing to keep";
        return;
    }
    damagedInPlace_ = true;
    qWarning().noquote() << "defaults: the damaged" << path_ << "cannot be moved aside (" << kept.why
                         << "); it is left as it is and nothing is saved in this run";
}

void DefaultsStore::keepUnread(const QString& key)
{
    if (unread_.contains(key))
        return;
    unread_.append(key);
    qWarning().noquote() << "defaults: the value of" << key << "in" << path_
                         << "cannot be read; the default is used, and the file is kept aside before it is replaced";
    Q_EMIT keptChanged();
}

void DefaultsStore::keepUnreadBefore(const QString& key)
{
    if (!unread_.contains(key) || unreadReplaced_)
        return;
    unreadReplaced_ = true;
    keepCopyBefore(key + QStringLiteral(" is replaced"));
}

bool DefaultsStore::keepCopyBefore(const QString& what)
{
    if (!unreadKeptAside_.isEmpty() || nothingToKeep_)
        return true;
    // Every write so far carried the values as they were loaded, so the file
    // as it is now holds them all.
    const Kept kept = keepAside(path_, Aside::copy);
    unreadKeptAside_ = kept.name;
    if (!unreadKeptAside_.isEmpty()) {
        qWarning().noquote() << "defaults: before" << what + u',' << path_ << "is kept as" << unreadKeptAside_;
    } else if (kept.nothing) {
        // The file was removed (or its link leads to none) since it was
        // read: no value of it is left to keep, so nothing stands in the way.
        nothingToKeep_ = true;
        {
            std::lock_guard lock(writer_->mutex);
            writer_->forget = true;
        }
        qWarning().noquote() << "defaults: before" << what + u',' << path_
                             << "was to be kept aside, but it is gone; there is nothing to keep";
    } else {
        keepFailed(kept.error, kept.why, what);
        return false;
    }
    keepFailed(0, {}, {});
    Q_EMIT keptChanged();
    return true;
}

void DefaultsStore::keepFailed(int error, const QString& why, const QString& what)
{
    if (error == 0 && why.isEmpty()) {
        if (keepError_.isEmpty())
            return;
        keepError_.clear();
        keepErrno_ = 0;
        qWarning().noquote() << "defaults:" << path_ << "could be kept aside; saving goes on";
        Q_EMIT keptChanged();
        return;
    }
    const bool first = keepError_.isEmpty();
    keepError_ = why;
    keepErrno_ = error;
    if (first)
        qWarning().noquote() << "defaults:" << path_ << "cannot be kept aside before" << what << "(" << why
                             << "); nothing is saved until it can be, which is tried again at the next change";
    Q_EMIT keptChanged();
}

bool DefaultsStore::keepBrokenLink()
{
    const Link end = linkEnd(path_);
    if (end != Link::nowhere && end != Link::loop)
        return true;
    // A link that leads nowhere, or round in a loop: no file can be written
    // through it. It is kept as it is, and the settings go into a plain file.
    const QString what = end == Link::loop ? QStringLiteral("a link that loops is replaced")
                                           : QStringLiteral("a link that leads nowhere is replaced");
    const Kept kept = keepAside(path_, Aside::move);
    if (kept.name.isEmpty()) {
        keepFailed(kept.error, kept.why, what);
        return false;
    }
    brokenLink_ = end;
    linkKeptAside_ = kept.name;
    {
        std::lock_guard lock(writer_->mutex);
        writer_->forget = true;
    }
    qWarning().noquote() << "defaults: before" << what + u',' << path_ << "is kept as" << linkKeptAside_
                         << "and the settings are saved in a plain file";
    keepFailed(0, {}, {});
    Q_EMIT keptChanged();
    return true;
}

void DefaultsStore::changed()
{
    // The damaged file's bytes are kept before anything can replace them.
    keepDamaged();
    if (damagedInPlace_)
        return;
    dirty_ = true;
    if (timer_ == 0)
        timer_ = clock_.schedule(this, kWriteDelayMs, [this] {
            timer_ = 0;
            handOver();
        });
}

void DefaultsStore::handOver()
{
    if (!dirty_ || damagedInPlace_)
        return;
    // What is to be kept aside first: the file before an unread value is
    // replaced, or before a loaded value whose text was not kept is encoded
    // anew. Where that cannot be done now, nothing is written; it is tried
    // again at the next change.
    if (unreadReplaced_ && !keepCopyBefore(QStringLiteral("an unread value is replaced")))
        return;
    if (textsLost_ && !keepCopyBefore(QStringLiteral("values are written in a form of their own")))
        return;
    textsLost_ = false;
    if (!keepBrokenLink())
        return;
    dirty_ = false;
    // Encoded by the writer, off this thread (only those without the text
    // they were read with).
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
        if (!encoded_.contains(it.key()))
            encoded_.insert(it.key(),
                            Encoded{{}, std::make_shared<Deferred>([v = QJsonValue(it.value())] { return Json::Value::fromQt(v); }), true});
    // The map is shared with the writer, not copied: the next assignment
    // copies only its index of keys.
    Writer::Document doc{++handed_, encoded_};
    bool queue = false;
    {
        std::lock_guard lock(writer_->mutex);
        writer_->next = std::move(doc);
        queue = !std::exchange(writer_->scheduled, true);
    }
    if (queue) {
        Writer* writer = writer_.get();
        if (!writer->queue)
            writer->queue.emplace(QStringLiteral("defaults-write"));
        writer->queue->async([this, writer] {
            // The store waits for its queue before it goes, so it is still there.
            if (writer->writeLatest())
                QMetaObject::invokeMethod(this, [this] { takeResults(); }, Qt::QueuedConnection);
        });
    }
}

void DefaultsStore::flush()
{
    if (timer_ != 0) {
        clock_.cancel(timer_);
        timer_ = 0;
    }
    handOver();
    if (writer_->queue)
        writer_->queue->drain();
    takeResults();
}

void DefaultsStore::takeResults()
{
    std::vector<Writer::Result> results;
    {
        std::lock_guard lock(writer_->mutex);
        results.swap(writer_->results);
    }
    for (const Writer::Result& result : results) {
        if (result.number <= applied_)
            continue;
        applied_ = result.number;
        if (result.error.isEmpty()) {
            if (!std::exchange(writeError_, QString()).isEmpty())
                Q_EMIT writeRecovered();
            continue;
        }
        const bool first = writeError_.isEmpty();
        writeError_ = QStringLiteral("%1: %2").arg(path_, result.error);
        if (first) {
            qWarning().noquote() << "defaults: cannot write" << writeError_;
            Q_EMIT writeFailed(writeError_);
        }
    }
}

const DefaultsStore::Deferred* DefaultsStore::deferred(const QString& key) const
{
    const auto it = encoded_.constFind(key);
    return it == encoded_.constEnd() || it->inValues ? nullptr : it->deferred.get();
}

QStringList DefaultsStore::keys() const
{
    QStringList all = values_.keys();
    for (auto it = encoded_.constBegin(); it != encoded_.constEnd(); ++it)
        if (it->deferred && !it->inValues)
            all.append(it.key());
    all.sort();
    return all;
}

std::optional<QJsonValue> DefaultsStore::value(const QString& key) const
{
    if (const Deferred* d = deferred(key))
        return d->make().toQt();
    const auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return std::nullopt;
    return it.value();
}

bool DefaultsStore::boolValue(const QString& key) const
{
    const QJsonValue v = value(key).value_or(QJsonValue());
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double:
        return v.toDouble() != 0;
    case QJsonValue::String:
        return textIsTrue(v.toString());
    default:
        return false;
    }
}

qint64 DefaultsStore::integerValue(const QString& key) const
{
    const QJsonValue v = value(key).value_or(QJsonValue());
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    case QJsonValue::Double: {
        const double d = std::trunc(v.toDouble());
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18)
            return 0;
        return qint64(d);
    }
    case QJsonValue::String: {
        const QString s = v.toString().trimmed();
        qsizetype end = 0;
        if (end < s.size() && (s[end] == u'-' || s[end] == u'+'))
            ++end;
        while (end < s.size() && s[end].isDigit() && s[end].unicode() < 128)
            ++end;
        bool ok = false;
        const qint64 n = s.left(end).toLongLong(&ok);
        return ok ? n : 0;
    }
    default:
        return 0;
    }
}

std::optional<QByteArray> DefaultsStore::bytes(const QString& key) const
{
    const QJsonValue v = value(key).value_or(QJsonValue());
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    if (o.size() != 1 || !o.value(kBytesKey).isString())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(o.value(kBytesKey).toString().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool DefaultsStore::setDouble(const QString& key, double v)
{
    return setValue(key, QJsonValue(v));
}

void DefaultsStore::setStringList(const QString& key, const QStringList& v)
{
    setValue(key, QJsonArray::fromStringList(v));
}

void DefaultsStore::setBytes(const QString& key, const QByteArray& v)
{
    setValue(key, QJsonObject{{kBytesKey, QString::fromLatin1(v.toBase64())}});
}

bool DefaultsStore::setValue(const QString& key, const QJsonValue& v)
{
    if (!allFinite(v))
        return false;
    if (v.isUndefined()) {
        remove(key);
        return true;
    }
    // The value it already holds keeps the text it has (as it was read).
    const auto it = encoded_.constFind(key);
    if (it == encoded_.constEnd() || !it->inValues || values_.value(key) != v) {
        keepUnreadBefore(key);
        values_.insert(key, v);
        // Encoded by the writer, once per burst of changes.
        encoded_.remove(key);
    }
    changed();
    return true;
}

void DefaultsStore::setDeferred(const QString& key, std::function<Json::Value()> make)
{
    keepUnreadBefore(key);
    values_.remove(key);
    std::shared_ptr<Deferred> replaced;
    if (const auto it = encoded_.constFind(key); it != encoded_.constEnd())
        replaced = it->deferred;
    encoded_.insert(key, Encoded{{}, std::make_shared<Deferred>(std::move(make))});
    // The value replaced (a large value and its JSON text) is let go on the
    // writing thread when nothing else holds it: handing its memory back
    // costs the caller as much as making it.
    if (replaced && replaced.use_count() == 1) {
        if (!writer_->queue)
            writer_->queue.emplace(QStringLiteral("defaults-write"));
        writer_->queue->async([held = std::move(replaced)]() mutable { held.reset(); });
    }
    changed();
}

void DefaultsStore::remove(const QString& key)
{
    keepUnreadBefore(key);
    values_.remove(key);
    encoded_.remove(key);
    changed();
}
