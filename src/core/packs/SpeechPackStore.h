#pragma once

#include "base/Clock.h"
#include "base/FileDigest.h"
#include "packs/NetworkPathMonitor.h"
#include "packs/PackDownloader.h"
#include "packs/SpeechPackInfo.h"
#include "packs/SpeechPackManifest.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;

// The speech packs on this machine: which one is installed in which version,
// which download waits or runs and how far it has come, why the last one
// failed; the manifest in force; whether the current network is metered.
// Downloads run one at a time in request order; a pack is verified file by
// file and moved into place whole. Lives on the main thread.
class SpeechPackStore : public QObject {
    Q_OBJECT
public:
    class State {
    public:
        enum class Kind { downloading, installed, failed, notInstalled };

        State() = default;
        static State downloading(double fraction) { return State(Kind::downloading, fraction, 0, {}); }
        static State installed(qint64 version) { return State(Kind::installed, 0, version, {}); }
        static State failed(QString message) { return State(Kind::failed, 0, 0, std::move(message)); }
        static State notInstalled() { return {}; }

        Kind kind() const { return kind_; }
        double fraction() const { return fraction_; }
        qint64 version() const { return version_; }
        const QString& message() const { return message_; }
        bool operator==(const State&) const = default;

    private:
        State(Kind kind, double fraction, qint64 version, QString message)
            : kind_(kind), fraction_(fraction), version_(version), message_(std::move(message)) {}
        Kind kind_ = Kind::notInstalled;
        double fraction_ = 0;
        qint64 version_ = 0;
        QString message_;
    };

    enum class MeteredReason { none, cellular, wifiNoInternet, hotspot, lowDataMode };

    // Whether a path counts as metered: expensive, or constrained.
    static bool isExpensive(const NetworkPath& path) { return path.expensive || path.constrained; }
    // Why a path counts as metered.
    static MeteredReason reasonFor(const NetworkPath& path);

    // The folder "SpeechPacks" in the user's data folder.
    static QString defaultRoot();

    // `baseURL`: the speech-pack address (blanks around it ignored; empty: none).
    SpeechPackStore(const QString& baseURL, HttpClient& http, Clock& clock = Clock::system(),
                    const QString& root = defaultRoot(), QObject* parent = nullptr);
    ~SpeechPackStore() override;

    const QHash<QString, State>& states() const { return states_; }
    const QSet<QString>& queued() const { return queued_; }
    bool isExpensiveNetwork() const { return isExpensiveNetwork_; }
    MeteredReason meteredReason() const { return meteredReason_; }
    const std::optional<SpeechPackManifest>& manifest() const { return manifest_; }
    const std::optional<QUrl>& baseURL() const { return baseURL_; }
    const QString& root() const { return root_; }

    // Called on the main thread after each installation, with the pack id.
    std::function<void(const QString&)> onInstalled;

    // For another kind of pack kept the same way (the translation packs):
    // the manifest in place of the built-in one, the file names a pack may
    // have in place of its engine's, and a check of the verified files run on
    // a worker thread before they are installed (empty: passed, else the
    // message the download fails with).
    std::optional<SpeechPackManifest> fallbackManifest;
    std::function<bool(const QString& id, const QString& name)> acceptsFileName;
    std::function<QString(const QString& id, const QString& folder)> checkBeforeInstall;

    // Follows the paths `monitor` reports (until then the network counts as
    // not metered); the store keeps the monitor and stops it when it goes.
    void watchNetwork(std::unique_ptr<NetworkPathMonitor> monitor);

    void rescan();
    State state(const QString& id) const;
    bool isDownloading(const QString& id) const;
    // The manifest in force: the fetched one, else the built-in one. A failed
    // fetch is tried again next time. `done` may run before this returns.
    void fetchManifest(std::function<void(const SpeechPackManifest&)> done);

    void download(const SpeechPackInfo& info);
    // Fails a pack that is neither downloading nor installed with `message`
    // without any transfer (a download refused before it starts).
    void refuse(const QString& id, const QString& message);
    void cancel(const QString& id);
    void remove(const QString& id);  // the "delete" of a pack
    qint64 downloadSize(const SpeechPackInfo& info) const;
    // The folder of the installed version; empty when the pack is not
    // installed. Its files are verified downloads, not yet known to be models
    // the speech runtime can open: whoever builds a recogniser from them runs
    // them through the model checker first (SherpaOnnx::checkModelFiles).
    QString directory(const QString& id) const;

    // Bytes free for `folder`'s volume; nothing when it cannot be read. Tests
    // replace it.
    std::function<std::optional<qint64>(const QString& folder)> availableBytes;
    // Writes a file or folder to the disk (fsync); empty when done, else why
    // not. Tests replace it to see what a power cut would leave.
    std::function<QString(const QString& path)> syncPath;

    // Empty when `available` bytes hold `need` plus 300 MiB (or are unknown),
    // else the message naming the MiB needed.
    static QString checkFreeSpace(qint64 need, std::optional<qint64> available);
    static std::optional<qint64> volumeAvailableBytes(const QString& folder);
    // SHA-256 of a file, read in chunks of `chunkBytes`, as 64 lower-case
    // hexadecimal digits; nothing (and `error` set) when it cannot be read.
    static constexpr qint64 chunkBytes = FileDigest::chunkBytes;
    static std::optional<QString> sha256(const QString& path, QString* error = nullptr);
    // Why a built-in pack whose digests this build does not carry is not
    // downloaded.
    static QString unverifiedText();
    // Whether a manifest file name is one the pack's engine opens.
    static bool isAcceptedFileName(const QString& name, SpeechPackInfo::Engine engine);

Q_SIGNALS:
    void statesChanged();
    void queuedChanged();
    // Sent on every path the monitor reports, also when the value stays.
    void isExpensiveNetworkChanged();
    void meteredReasonChanged();
    void manifestChanged();
    void changed();

private:
    struct Job;
    void setStates(QHash<QString, State> states);
    void setState(const QString& id, const State& state);
    void setQueued(QSet<QString> queued);
    void pump();
    void runDownload(const std::shared_ptr<Job>& job);
    void startDownload(const std::shared_ptr<Job>& job, const SpeechPackManifest& manifest);
    void nextFile(const std::shared_ptr<Job>& job);
    void verifyFile(const std::shared_ptr<Job>& job);
    void checkFiles(const std::shared_ptr<Job>& job);
    void install(const std::shared_ptr<Job>& job);
    const SpeechPackManifest& builtInManifest() const;
    static QString incompleteText();
    bool ownsState(const std::shared_ptr<Job>& job) const;
    void endFailed(const std::shared_ptr<Job>& job, const QString& message);
    void endCancelled(const std::shared_ptr<Job>& job);
    void endJob(const std::shared_ptr<Job>& job);
    void removePackEntries(const QString& id, const QString& keep);
    void applyNetworkPath(const NetworkPath& path);

    HttpClient& http_;
    Clock& clock_;
    PackDownloader downloader_;
    QHash<QString, State> states_;
    QSet<QString> queued_;
    bool isExpensiveNetwork_ = false;
    MeteredReason meteredReason_ = MeteredReason::none;
    std::optional<SpeechPackManifest> manifest_;
    std::optional<QUrl> baseURL_;
    QString root_;
    QHash<QString, std::shared_ptr<Job>> tasks_;
    std::deque<std::shared_ptr<Job>> chain_;  // waiting, in request order
    std::shared_ptr<Job> running_;
    std::unique_ptr<NetworkPathMonitor> monitor_;
};
