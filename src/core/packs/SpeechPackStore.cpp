/*
 * Downloads speech packs one at a time, verifies them and moves them into place below one root
 * folder, which is the record of what is installed. download() queues a Job and pump() starts the
 * next when none is running; the job then goes through manifest, free space, fetch and digest
 * check per file, an optional final check and install(). These steps are chained by callbacks, and
 * a started job must finish in endJob(), which frees the running slot and schedules pump();
 * without that the queue stands still. tasks_ holds the job that currently owns an id, while
 * states_ is what observers see.
 */
#include "packs/SpeechPackStore.h"

#include "base/BackgroundWork.h"
#include "base/FileDigest.h"
#include "base/Localized.h"
#include "net/HttpClient.h"
#include "packs/PackFiles.h"
#include "packs/ProgressThrottle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>

namespace {

// Written as the last file of a pack. rescan() ignores a version folder without it.
const QString completeMarker = QStringLiteral(".complete");

// "asia" at version 1 gives "asia-v1". rescan() takes this form apart again and
// removePackEntries() relies on its prefix, so the three must change together.
QString packFolderName(const QString& id, qint64 version)
{
    return id + QStringLiteral("-v") + QString::number(version);
}

// A decimal integer with an optional sign, nothing else.
std::optional<qint64> parseVersion(const QString& text)
{
    // The pattern turns away names such as "1.partial" and "1.old", so staging folders and folders
    // moved aside are not taken for versions. A number too large for 64 bits matches but fails in
    // the conversion below.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

bool isDigest(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return hex.match(text).hasMatch();
}

// Reads errno, so it has to be called straight after the failed operation, before another call can
// overwrite the value.
QString fileSystemError()
{
    return qt_error_string(errno);
}

} // namespace

// One requested download, shared by the queue, tasks_, running_ and the callbacks under way. It
// can outlive its entry in tasks_: after a cancel the same id may get a new Job while this one is
// still winding down.
struct SpeechPackStore::Job {
    SpeechPackInfo info;
    // Set by cancel() and read at later steps, since a digest or check already running in the
    // background is not interrupted.
    bool cancelled = false;
    SpeechPackManifest::Pack pack;
    // Resolved addresses, index for index with pack.files.
    QList<QUrl> sources;
    QString staging;
    int fileIndex = 0;
    // Sum of the files already verified; the current file's bytes are added to it for the
    // progress.
    qint64 finishedBytes = 0;
    qint64 totalBytes = 0;
    // 0 while no transfer is under way, for example during a digest check.
    PackDownloader::Id transfer = 0;
    std::unique_ptr<ProgressThrottle> throttle;
};

SpeechPackStore::MeteredReason SpeechPackStore::reasonFor(const NetworkPath& path)
{
    // The order of the tests decides. Wi-Fi or cable in use comes first, so an expensive,
    // constrained Wi-Fi path is lowDataMode and an unconstrained one is hotspot. Cellular with
    // Wi-Fi merely available is wifiNoInternet, and constrained cellular without it stays
    // cellular.
    if (!isExpensive(path))
        return MeteredReason::none;
    if (path.wifi || path.wired)
        return path.constrained ? MeteredReason::lowDataMode : MeteredReason::hotspot;
    if (path.cellular && path.wifiAvailable)
        return MeteredReason::wifiNoInternet;
    if (!path.cellular && path.constrained)
        return MeteredReason::lowDataMode;
    return MeteredReason::cellular;
}

QString SpeechPackStore::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/SpeechPacks");
}

SpeechPackStore::SpeechPackStore(const QString& baseURL, HttpClient& http, Clock& clock, const QString& root,
                                 QObject* parent)
    : QObject(parent), http_(http), clock_(clock), downloader_(http, clock, this), root_(root)
{
    // Free space and syncing go through replaceable function members, which start out with the
    // real implementations.
    availableBytes = &SpeechPackStore::volumeAvailableBytes;
    syncPath = &PackFiles::sync;
    QString base = baseURL.trimmed();
    if (!base.isEmpty()) {
        // resolved() replaces whatever follows the last slash. Without the added one, a base path
        // of "/packs" would turn "manifest.json" into "/manifest.json" instead of
        // "/packs/manifest.json".
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        const QUrl url(base, QUrl::StrictMode);
        // A relative or malformed address leaves baseURL_ unset, and fetchManifest() then uses the
        // built-in manifest as if none were configured.
        if (url.isValid() && !url.isRelative())
            baseURL_ = url;
    }
    QDir().mkpath(root_);
    rescan();
}

SpeechPackStore::~SpeechPackStore() = default;

void SpeechPackStore::watchNetwork(std::unique_ptr<NetworkPathMonitor> monitor)
{
    // A monitor passed earlier is destroyed here; passing null just ends the watching.
    monitor_ = std::move(monitor);
    if (monitor_)
        monitor_->start([this](const NetworkPath& path) { applyNetworkPath(path); });
}

void SpeechPackStore::applyNetworkPath(const NetworkPath& path)
{
    const bool expensive = isExpensive(path);
    const MeteredReason reason = reasonFor(path);
    const bool differs = expensive != isExpensiveNetwork_ || reason != meteredReason_;
    isExpensiveNetwork_ = expensive;
    meteredReason_ = reason;
    // These two signals go out at every update, even an identical one. Only changed() is held back
    // until a value differs.
    Q_EMIT isExpensiveNetworkChanged();
    Q_EMIT meteredReasonChanged();
    if (differs)
        Q_EMIT changed();
}

void SpeechPackStore::setStates(QHash<QString, State> states)
{
    // An equal map emits nothing, so rescan() may be called freely. The new map is in place before
    // the signals, so a slot that reads state() sees the new values.
    if (states == states_)
        return;
    states_ = std::move(states);
    Q_EMIT statesChanged();
    Q_EMIT changed();
}

void SpeechPackStore::setState(const QString& id, const State& state)
{
    QHash<QString, State> next = states_;
    next.insert(id, state);
    setStates(std::move(next));
}

void SpeechPackStore::setQueued(QSet<QString> queued)
{
    if (queued == queued_)
        return;
    queued_ = std::move(queued);
    Q_EMIT queuedChanged();
    Q_EMIT changed();
}

// Rebuilds the whole state map from three sources in falling priority: complete folders on disk,
// jobs in tasks_, and earlier failures. A downloading state whose job has left tasks_ is not
// carried over, which is how cancel() clears it.
void SpeechPackStore::rescan()
{
    QHash<QString, State> found;
    const QStringList entries = QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        // The last "-v" splits the name, so an id may itself contain "-v".
        const qsizetype split = name.lastIndexOf(QStringLiteral("-v"));
        if (split < 0)
            continue;
        const QString id = name.left(split);
        const auto version = parseVersion(name.mid(split + 2));
        if (!version)
            continue;
        // A pack folder is a folder of its own, never a link to one elsewhere.
        const QString folder = root_ + QLatin1Char('/') + name;
        if (!PackFiles::isRealFolder(folder) || !QFileInfo::exists(folder + QLatin1Char('/') + completeMarker))
            continue;
        const auto it = found.constFind(id);
        // The highest version wins whatever order the folders are listed in: with complete
        // "asia-v1" and "asia-v3", asia is installed at 3.
        if (it != found.constEnd() && it->version() >= *version)
            continue;
        found.insert(id, State::installed(*version));
    }
    for (auto it = tasks_.cbegin(); it != tasks_.cend(); ++it) {
        if (found.contains(it.key()))
            continue;
        const State current = state(it.key());
        // A job under way keeps the fraction it has reached instead of dropping back to 0.
        found.insert(it.key(), current.kind() == State::Kind::downloading ? current : State::downloading(0));
    }
    for (auto it = states_.cbegin(); it != states_.cend(); ++it)
        if (it->kind() == State::Kind::failed && !found.contains(it.key()))
            found.insert(it.key(), *it);
    setStates(std::move(found));
}

SpeechPackStore::State SpeechPackStore::state(const QString& id) const
{
    return states_.value(id, State::notInstalled());
}

bool SpeechPackStore::isDownloading(const QString& id) const
{
    return tasks_.contains(id) || state(id).kind() == State::Kind::downloading;
}

// `done` may run before this returns (manifest at hand, no base address, or an address that is
// refused) or later from the network reply, so callers must cope with both.
void SpeechPackStore::fetchManifest(std::function<void(const SpeechPackManifest&)> done)
{
    if (manifest_) {
        done(*manifest_);
        return;
    }
    if (!baseURL_) {
        // With no address configured the built-in manifest is final and is kept. The fallbacks
        // further down leave manifest_ empty instead, so the next download asks the server again.
        manifest_ = builtInManifest();
        Q_EMIT manifestChanged();
        Q_EMIT changed();
        done(*manifest_);
        return;
    }
    const QUrl address = baseURL_->resolved(QUrl(QStringLiteral("manifest.json")));
    // The manifest names the digests every file is checked against, so it
    // is taken only from an https address (loopback http for tests).
    if (!HttpClient::isSecureOrLoopback(address)) {
        done(builtInManifest());
        return;
    }
    HttpRequest request;
    request.url = address;
    request.timeoutMs = 15'000;
    request.maxBodyBytes = 1 << 20;
    http_.send(request, this, [this, done = std::move(done)](const HttpResponse& response) {
        // Another fetch may have been answered in the meantime. The manifest already stored wins,
        // so later callers work from the same one.
        if (manifest_) {
            done(*manifest_);
            return;
        }
        std::optional<SpeechPackManifest> decoded;
        if (response.ok() && response.status == 200)
            decoded = SpeechPackManifest::decode(response.body);
        if (!decoded) {
            done(builtInManifest());
            return;
        }
        manifest_ = std::move(decoded);
        Q_EMIT manifestChanged();
        Q_EMIT changed();
        done(*manifest_);
    });
}

const SpeechPackManifest& SpeechPackStore::builtInManifest() const
{
    return fallbackManifest ? *fallbackManifest : SpeechPackManifest::builtIn();
}

qint64 SpeechPackStore::downloadSize(const SpeechPackInfo& info) const
{
    // Before a manifest has been stored, the built-in sizes serve. The catalogue's estimate is
    // used only when the manifest lacks the pack: 245 MiB become 256,901,120 bytes.
    const SpeechPackManifest& m = manifest_ ? *manifest_ : builtInManifest();
    if (const auto* pack = m.pack(info.id))
        return pack->totalSize();
    return qint64(info.approxMB) * 1'048'576;
}

QString SpeechPackStore::directory(const QString& id) const
{
    // Empty unless the pack is installed, so a staging path is never handed out.
    const State s = state(id);
    if (s.kind() != State::Kind::installed)
        return {};
    return root_ + QLatin1Char('/') + packFolderName(id, s.version());
}

QString SpeechPackStore::checkFreeSpace(qint64 need, std::optional<qint64> available)
{
    // An empty result means there is room. An unknown amount of free space also counts as room, so
    // the download is tried instead of refused.
    if (!available)
        return {};
    // Keeps 300 MiB (314,572,800 bytes) beyond the download itself. For 250,163,616 bytes,
    // 564,736,416 must be free, and the message names 538 MB because the division drops the
    // remainder.
    const qint64 required = need + 314'572'800;
    if (*available >= required)
        return {};
    return Localized::text("存储空间不足，需要约 %1 MB", required / 1'048'576);
}

std::optional<qint64> SpeechPackStore::volumeAvailableBytes(const QString& folder)
{
    const QStorageInfo storage(folder);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    return storage.bytesAvailable();
}

std::optional<QString> SpeechPackStore::sha256(const QString& path, QString* error)
{
    return FileDigest::sha256(path, error);
}

bool SpeechPackStore::isAcceptedFileName(const QString& name, SpeechPackInfo::Engine engine)
{
    // The engine's own names are plain: no separator, no "..", no leading dot.
    return SpeechPackInfo::engineFiles(engine).contains(name);
}

// ---- queue ----

void SpeechPackStore::download(const SpeechPackInfo& info)
{
    // A pack that is waiting, running or installed in any version is left alone; a failed one may
    // be tried again.
    if (tasks_.contains(info.id) || state(info.id).kind() == State::Kind::installed)
        return;
    setState(info.id, State::downloading(0));
    if (!tasks_.isEmpty()) {
        QSet<QString> q = queued_;
        q.insert(info.id);
        setQueued(std::move(q));
    }
    auto job = std::make_shared<Job>();
    job->info = info;
    tasks_.insert(info.id, job);
    chain_.push_back(job);
    // Starting from the event loop lets the caller return before any manifest, disk or network
    // work begins, and keeps a job from ending inside this call.
    QMetaObject::invokeMethod(this, [this] { pump(); }, Qt::QueuedConnection);
}

// Shows a failure without creating a job. A pack that is waiting, downloading or installed keeps
// its state.
void SpeechPackStore::refuse(const QString& id, const QString& message)
{
    if (tasks_.contains(id) || state(id).kind() == State::Kind::installed)
        return;
    setState(id, State::failed(message));
}

void SpeechPackStore::pump()
{
    // A loop, because runDownload() can fail at once, for example on a bad built-in entry.
    // endJob() has then already cleared running_ and the next job can start in the same pass.
    while (!running_ && !chain_.empty()) {
        std::shared_ptr<Job> job = chain_.front();
        chain_.pop_front();
        // After download, cancel and download again, the chain holds two jobs of one id. Only the
        // one registered in tasks_ may clear the queued mark, so the stale job does not take it
        // from the newer one.
        if (tasks_.value(job->info.id) == job && queued_.contains(job->info.id)) {
            QSet<QString> q = queued_;
            q.remove(job->info.id);
            setQueued(std::move(q));
        }
        if (job->cancelled)
            continue;  // cancelled while it waited: no transfer
        running_ = job;
        runDownload(job);
    }
}

void SpeechPackStore::cancel(const QString& id)
{
    // Taking the job out of tasks_ at once frees the id for a new download(), even though the old
    // job may still be finishing. The job itself stays in chain_ or running_ and is recognised by
    // its flag.
    if (std::shared_ptr<Job> job = tasks_.take(id)) {
        job->cancelled = true;
        if (job == running_ && job->transfer)
            downloader_.cancel(job->transfer);
    }
    if (queued_.contains(id)) {
        QSet<QString> q = queued_;
        q.remove(id);
        setQueued(std::move(q));
    }
    // The disk decides what is shown next: a complete version found there comes back as installed.
    rescan();
    if (state(id).kind() == State::Kind::downloading)
        setState(id, State::notInstalled());
}

void SpeechPackStore::remove(const QString& id)
{
    // Cancelling comes first, so that a running transfer is told to stop before its staging folder
    // is deleted.
    cancel(id);
    removePackEntries(id, QString());
    setState(id, State::notInstalled());
}

void SpeechPackStore::removePackEntries(const QString& id, const QString& keep)
{
    // The prefix also covers "asia-v1.partial" and "asia-v2.old", so leftovers go along with the
    // versions. `keep` spares one exact name; an empty one spares nothing.
    const QString prefix = id + QStringLiteral("-v");
    const QStringList entries = QDir(root_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (!name.startsWith(prefix) || name == keep)
            continue;
        PackFiles::removeEntry(root_ + QLatin1Char('/') + name);
    }
}

// ---- one download ----

void SpeechPackStore::runDownload(const std::shared_ptr<Job>& job)
{
    // The manifest may arrive after the store is gone; the guarded pointer then turns the callback
    // into a no-op.
    QPointer<SpeechPackStore> self(this);
    fetchManifest([self, job](const SpeechPackManifest& manifest) {
        if (self)
            self->startDownload(job, manifest);
    });
}

void SpeechPackStore::startDownload(const std::shared_ptr<Job>& job, const SpeechPackManifest& manifest)
{
    // The pack may have been cancelled while the manifest was being fetched.
    if (job->cancelled) {
        endCancelled(job);
        return;
    }
    const SpeechPackManifest::Pack* pack = manifest.pack(job->info.id);
    if (!pack) {
        endFailed(job, Localized::text("暂时无法下载这种语言"));
        return;
    }
    // A copy, because the job works on it over many callbacks and must not depend on the lifetime
    // of the manifest passed in.
    job->pack = *pack;
    // A built-in pack whose digests this build does not carry cannot be
    // verified, so it is not fetched at all; that is not a broken manifest.
    if (const SpeechPackManifest::Pack* own = builtInManifest().pack(job->info.id); own && *own == *pack) {
        for (const SpeechPackManifest::File& file : pack->files) {
            if (file.sha256.isEmpty()) {
                endFailed(job, unverifiedText());
                return;
            }
        }
    }
    // Every name, digest and address is checked before anything is touched,
    // so a bad manifest leaves the installed version as it is.
    for (const SpeechPackManifest::File& file : pack->files) {
        const bool accepted = acceptsFileName ? acceptsFileName(job->info.id, file.name)
                                              : isAcceptedFileName(file.name, job->info.engine);
        if (!accepted || !isDigest(file.sha256)) {
            endFailed(job, Localized::text("语音包清单有误：%1", file.name));
            return;
        }
        const QUrl given(file.url, QUrl::StrictMode);
        // An absolute address passes through resolved() unchanged; a relative one needs the
        // configured base. Without a base it stays relative and is refused below, as is an address
        // without a host.
        const QUrl source = baseURL_ ? baseURL_->resolved(given) : given;
        if (file.url.isEmpty() || !given.isValid() || source.isRelative() || source.host().isEmpty()) {
            endFailed(job, QStringLiteral("bad url ") + file.url);
            return;
        }
        if (!HttpClient::isSecureOrLoopback(source)) {
            endFailed(job, PackDownloader::unsafeAddressMessage(source));
            return;
        }
        job->sources.append(source);
    }
    job->totalBytes = pack->totalSize();
    job->staging = root_ + QLatin1Char('/') + packFolderName(job->info.id, pack->version) + QStringLiteral(".partial");
    // What an earlier attempt left in the staging folder (a partial file, a
    // file that failed its check) goes before this one writes anything, so
    // its space counts as free; nothing else of the pack or of another pack
    // does.
    std::optional<qint64> available = availableBytes ? availableBytes(root_) : std::nullopt;
    // makeFreshFolder() below clears the staging folder, so its bytes are credited in advance.
    // Without this, a large partial file could make its own retry fail for lack of space.
    if (available)
        *available += PackFiles::reclaimableBytes(job->staging);
    if (const QString full = checkFreeSpace(job->totalBytes, available); !full.isEmpty()) {
        endFailed(job, full);
        return;
    }
    // A link planted at the staging path is removed, never followed.
    if (const QString error = PackFiles::makeFreshFolder(job->staging); !error.isEmpty()) {
        endFailed(job, error);
        return;
    }
    nextFile(job);
}

// Handles one file per call: fetch, then verifyFile(), which advances fileIndex and calls back
// here. Once the index passes the last file, the job moves on to checkFiles().
void SpeechPackStore::nextFile(const std::shared_ptr<Job>& job)
{
    if (job->fileIndex >= job->pack.files.size()) {
        checkFiles(job);
        return;
    }
    if (job->cancelled) {
        endCancelled(job);
        return;
    }
    const SpeechPackManifest::File& file = job->pack.files.at(job->fileIndex);
    const QString destination = job->staging + QLatin1Char('/') + file.name;
    // A new throttle for each file, so the first progress of each one is reported without waiting.
    job->throttle = std::make_unique<ProgressThrottle>(clock_);
    QPointer<SpeechPackStore> self(this);
    // The progress callback holds the job weakly, so it does not keep it alive; the completion
    // callback below holds it for as long as the transfer needs.
    const std::weak_ptr<Job> weak = job;
    job->transfer = downloader_.downloadFile(
        job->sources.at(job->fileIndex), destination, std::max<qint64>(file.size, 0),
        [self, weak](qint64 written) {
            const auto j = weak.lock();
            if (!self || !j)
                return;
            // Progress runs over the whole pack: europe's second file starts at 652,184,281 of
            // 670,478,772 bytes, about 0.973. The cap at 0.999 keeps "100%" from showing while
            // checks and installation are still to come, and the lower bound of 1 avoids dividing
            // by zero.
            const double fraction = std::min(0.999, double(j->finishedBytes + written) / double(std::max<qint64>(j->totalBytes, 1)));
            if (j->throttle->shouldReport(fraction) && self->state(j->info.id).kind() == State::Kind::downloading)
                self->setState(j->info.id, State::downloading(fraction));
        },
        [self, job](const DownloadOutcome& outcome) {
            if (!self)
                return;
            // Cleared before the next step, so that a cancel() during verification does not
            // address a transfer that has ended.
            job->transfer = 0;
            switch (outcome.kind) {
            case DownloadOutcome::Kind::done:
                self->verifyFile(job);
                break;
            case DownloadOutcome::Kind::cancelled:
                self->endCancelled(job);
                break;
            case DownloadOutcome::Kind::failed:
                self->endFailed(job, outcome.message);
                break;
            }
        });
}

void SpeechPackStore::verifyFile(const std::shared_ptr<Job>& job)
{
    const SpeechPackManifest::File file = job->pack.files.at(job->fileIndex);
    const QString path = job->staging + QLatin1Char('/') + file.name;
    const QFileInfo info(path);
    if (!info.exists()) {
        endFailed(job, incompleteText());
        return;
    }
    const qint64 size = info.size();
    struct Digest {
        std::optional<QString> hex;
        QString error;
    };
    auto* watcher = new QFutureWatcher<Digest>(this);
    // Connected before setFuture(), so that a result that is ready very early is not missed. The
    // store is both parent and receiver, so nothing is called once it is gone.
    connect(watcher, &QFutureWatcher<Digest>::finished, this, [this, watcher, job, file, size] {
        const Digest digest = watcher->result();
        watcher->deleteLater();
        if (!digest.hex) {
            endFailed(job, digest.error);
            return;
        }
        // Size and digest must both match. The manifest's digest is put into lower case first,
        // since it may be written in either.
        if (size != file.size || *digest.hex != file.sha256.toLower()) {
            endFailed(job, incompleteText());
            return;
        }
        job->finishedBytes += file.size;
        ++job->fileIndex;
        nextFile(job);
    });
    // The task captures only the path and touches neither the store nor the job, which belong to
    // the main thread.
    watcher->setFuture(BackgroundWork::runAwaited([path] {
        Digest d;
        d.hex = sha256(path, &d.error);
        return d;
    }));
}

void SpeechPackStore::checkFiles(const std::shared_ptr<Job>& job)
{
    if (!checkBeforeInstall) {
        install(job);
        return;
    }
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, job] {
        const QString refusal = watcher->result();
        watcher->deleteLater();
        // A cancel made during the check outranks its result, even a refusal.
        if (job->cancelled)
            endCancelled(job);
        else if (!refusal.isEmpty()) {
            // Files that were refused are of no use for a later try either.
            PackFiles::removeEntry(job->staging);
            endFailed(job, refusal);
        }
        else
            install(job);
    });
    // The function, id and folder are copied into the task, so it does not reach into the store
    // while running.
    watcher->setFuture(BackgroundWork::runAwaited([check = checkBeforeInstall, id = job->info.id, folder = job->staging] {
        return check(id, folder);
    }));
}

void SpeechPackStore::install(const std::shared_ptr<Job>& job)
{
    // The marker is created inside the staging folder, so the rename below brings files and marker
    // under the final name in one step.
    const QString marker = job->staging + QLatin1Char('/') + completeMarker;
    {
        QFile file(marker);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            endFailed(job, file.errorString());
            return;
        }
        file.close();
    }
    if (!QFileInfo::exists(marker)) {
        endFailed(job, incompleteText());
        return;
    }
    // Every file, the marker and the folder are on the disk before the folder
    // counts as installed, so a power cut never leaves a complete-looking
    // version with parts of its files.
    QStringList durable;
    for (const SpeechPackManifest::File& file : std::as_const(job->pack.files))
        durable << job->staging + QLatin1Char('/') + file.name;
    // Contents come before the folders that list them, and the root last. If a sync fails here,
    // nothing has been renamed yet and the installed version is untouched.
    durable << marker << job->staging << root_;
    for (const QString& path : std::as_const(durable)) {
        if (const QString error = syncPath(path); !error.isEmpty()) {
            endFailed(job, error);
            return;
        }
    }
    const QString name = packFolderName(job->info.id, job->pack.version);
    const QString target = root_ + QLatin1Char('/') + name;
    // A folder already under the target name is moved aside first and comes
    // back if the new one cannot be moved into place. Neither path is ever
    // followed as a link.
    QString aside;
    // exists() looks through a link and is false for a dangling one, so the link itself is tested
    // for as well.
    if (QFileInfo::exists(target) || PackFiles::isLink(target)) {
        aside = target + QStringLiteral(".old");
        // QDir::rename() does not replace an existing entry, so an ".old" folder left from before
        // has to go first.
        PackFiles::removeEntry(aside);
        if (!QDir().rename(target, aside)) {
            endFailed(job, fileSystemError());
            return;
        }
    }
    if (!QDir().rename(job->staging, target)) {
        // The error text is taken before the old folder is moved back, because that rename could
        // change errno.
        const QString error = fileSystemError();
        if (!aside.isEmpty())
            QDir().rename(aside, target);
        endFailed(job, error);
        return;
    }
    // Only once the move itself is on the disk do the other versions go; if
    // it cannot be made durable they stay.
    if (syncPath(root_).isEmpty())
        removePackEntries(job->info.id, name);
    setState(job->info.id, State::installed(job->pack.version));
    const QString id = job->info.id;
    // The job is closed before onInstalled runs, so the callback finds the pack installed and no
    // longer in tasks_.
    endJob(job);
    if (onInstalled)
        onInstalled(id);
}

QString SpeechPackStore::unverifiedText()
{
    return Localized::text("这个版本没有这个语言包经过验证的下载地址");
}

QString SpeechPackStore::incompleteText()
{
    return PackDownloader::incompleteMessage();
}

// True when this job is the registered one, and also when none is registered, as after cancel()
// with no new download since.
bool SpeechPackStore::ownsState(const std::shared_ptr<Job>& job) const
{
    // A cancelled download that ends late leaves alone the state of a newer
    // download of the same pack.
    return !tasks_.contains(job->info.id) || tasks_.value(job->info.id) == job;
}

void SpeechPackStore::endFailed(const std::shared_ptr<Job>& job, const QString& message)
{
    if (ownsState(job))
        setState(job->info.id, State::failed(message));
    endJob(job);
}

void SpeechPackStore::endCancelled(const std::shared_ptr<Job>& job)
{
    // Only a downloading state is reset, so an installed version that rescan() found during
    // cancel() stays visible.
    if (ownsState(job) && state(job->info.id).kind() == State::Kind::downloading)
        setState(job->info.id, State::notInstalled());
    endJob(job);
}

// The common end of a started job, whatever its outcome. It leaves the staging folder alone; the
// next attempt at that version clears it.
void SpeechPackStore::endJob(const std::shared_ptr<Job>& job)
{
    // A newer job may already be registered under the same id, so the entry is removed only if it
    // is this one.
    if (tasks_.value(job->info.id) == job)
        tasks_.remove(job->info.id);
    if (running_ == job)
        running_.reset();
    job->throttle.reset();
    // The next job starts from the event loop, after the callbacks of this one have returned.
    QMetaObject::invokeMethod(this, [this] { pump(); }, Qt::QueuedConnection);
}
