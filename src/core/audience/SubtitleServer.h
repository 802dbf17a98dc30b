#pragma once

#include "audience/AudienceLanguages.h"
#include "audience/LANAddress.h"
#include "audience/ViewerInterest.h"
#include "base/Clock.h"
#include "brand/Brand.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>
#include <vector>

// The audience HTTP server: serves the audience pages, the newest snapshot and
// the brand, and keeps "/events" streams open to push every published snapshot
// that differs from the one before it, and a ping every 8 s. Its state lives
// on its own thread ("tavrino.http"); the public operations only queue work
// there and return at once, in call order (what plain requests are answered
// from is also handed to the readers before they return). Reports reach the
// owner on the thread that created the server (the main thread) through the
// callbacks below; while the owner has not taken one report yet, later
// changes are gathered into the next.
//
// Its parts: the route table (AudienceRoutes, a pure function of the request
// and what the server holds), the stream registry (StreamRegistry: viewers,
// replacement, caps, liveness, the audience list) and the stream sockets
// (StreamWriters: a few threads that write the frames) and the intake
// (RequestIntake: a few threads that accept connections, read their heads and
// answer plain requests). Heads that open a stream and "/alive" refreshes are
// handed to the server thread, which alone holds the registry.
class SubtitleServer final : public QObject {
    Q_OBJECT
public:
    // Bounds and seams. The defaults are what the application runs with.
    struct Options {
        Clock* clock = &Clock::system();
        qint64 headTimeoutMs = 10'000;        // a request head must arrive within this
        int maxHeadsPerPeer = 32; // unfinished request heads per other machine's address
        // Open event streams in all; lowered to what the descriptor limit
        // allows (the server raises its soft limit toward the hard one first).
        int maxStreams = 16'384;
        // Open streams per other machine's address. A client the tunnel
        // reports has a share of maxStreams instead (StreamRegistry::Peer).
        int maxStreamsPerPeer = 32;
        qint64 maxUnsentBytes = 1 << 20;       // a stream that falls this far behind is dropped
        int writerThreads = 0;                 // threads writing the streams; 0: from the core count
        int readerThreads = 0;                 // threads taking connections and reading heads; 0: likewise
        // Connections the system queues before the readers take them (the
        // system caps it at net.core.somaxconn). All readers take from one
        // listening socket per address.
        int listenBacklog = 16'384;
        // Which peers count as this machine (accepted while LAN access is off).
        std::function<bool(const QHostAddress&)> isLocalPeer;   // default: isLoopback
        // Listen on the loopback address even with LAN access allowed.
        bool loopbackOnly = false;
        // The packaged brand: payload at "/brand.json", logo PNG and name.
        QByteArray brandJSON = Brand::current().webJSON();
        std::optional<QByteArray> logo = Brand::logoPNG();
        QString brandName = Brand::current().appName;
        // Page and manifest texts by resource name; default: the ":/web/" resources.
        std::function<std::optional<QByteArray>(const QString&)> pages;
        // Called on the server thread between binding the listening socket
        // and listening on it; for tests that start two servers at once.
        std::function<void()> boundHook;
    };

    SubtitleServer();
    explicit SubtitleServer(Options options, QObject* parent = nullptr);
    ~SubtitleServer() override;

    // Callbacks, set once by the owner before start; called on the owner's thread.
    std::function<void(const std::optional<QString>&)> onStatus;   // nil: listening normally
    std::function<void(int)> onClients;                            // distinct viewers
    std::function<void(const AudienceLanguages&)> onAudience;      // what the open streams read

    void start(quint16 port, bool allowLAN);
    void stop();
    void publish(const QByteArray& snapshot);
    void setAccessKey(const QString& key);
    void setBrand(const QByteArray& json, const std::optional<QByteArray>& logo);
    void setProofKeys(const QHash<QString, QString>& hostKeys);

    // Runs `fn` on the server thread and waits for it and for everything
    // queued before it. For tests and shutdown; never call it from the server thread.
    void sync(const std::function<void()>& fn = {});

    // The interest of every open stream, as the server keeps it (values cut
    // short, "langs" as the catalogue codes it names); waits like sync().
    QList<ViewerInterest> interests();
    // Times the server's reader and writer threads have woken up, in all: a
    // server with nothing to do does not wake. Waits like sync().
    std::uint64_t wakeUps();

    // A stored port brought into 1…65535; the owner clamps once and uses
    // the result everywhere the port is shown and for start().
    static quint16 clampedPort(qint64 stored);

    // "data: ", the snapshot, two line feeds.
    static QByteArray frame(const QByteArray& json);

    static std::vector<LANAddress> lanAddresses();
    static std::optional<QString> lanAddress();
    static bool isPrivate(const QString& ip);
    static bool isLoopback(const QHostAddress& address);
    static std::optional<QString> cleanVid(const std::optional<QString>& vid);

private:
    class Worker;
    friend class Worker;

    void deliverStatus(const std::optional<QString>& status);
    void deliverAudience(int count, const AudienceLanguages& audience);

    QString packagedName_;
    QThread thread_;
    Worker* worker_ = nullptr;
};
