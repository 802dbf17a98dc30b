#include "audience/SubtitleServer.h"

#include "audience/AudienceRoutes.h"
#include "audience/NetworkAddresses.h"
#include "audience/RequestIntake.h"
#include "audience/StreamRegistry.h"
#include "audience/StreamWriters.h"
#include "audience/TunnelGate.h"
#include "base/Json.h"
#include "base/Localized.h"


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 heartbeatMs = 8000;
constexpr qint64 retryMs = 1000;
// Descriptors kept free for everything else the application opens.
constexpr rlim_t descriptorReserve = 256;
// Once this many streams have gone since the registry was largest, its memory is given back…
constexpr std::size_t giveBackAfter = 1024;
// … when no stream has opened or closed for this long: a hall reconnecting at
// once is not slowed by it, and the memory is not given back only to be taken
// again at once.
constexpr qint64 giveBackQuietMs = 200;

const QByteArray ping = QByteArrayLiteral("event: ping\ndata: 1\n\n");

// Every connection taken from a listening socket inherits this: an event
// stream's frames leave as they come instead of waiting to fill a packet.
void noDelay(int listeningSocket)
{
    const int one = 1;
    setsockopt(listeningSocket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// A listening socket on `address`:`port` that this process alone holds: no
// option lets another socket join the port, so a second program (or a second
// copy of this one) that binds it fails instead of taking a share of the
// connections. Binding and listening are separate steps, and two sockets may
// both be bound to a port nobody listens on yet; of those, only the first to
// listen succeeds, so there is no gap between finding the port free and
// owning it. The server's readers all wait on this one socket.
// On failure -1, with `error` set to errno.
int listeningSocket(const QHostAddress& address, quint16 port, int backlog, const std::function<void()>& boundHook,
                    int& error)
{
    sockaddr_storage where{};
    socklen_t length = 0;
    int v6only = 1;
    const auto v6 = [&](const Q_IPV6ADDR& ip) {
        auto& a = reinterpret_cast<sockaddr_in6&>(where);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        std::memcpy(&a.sin6_addr, &ip, sizeof ip);
        length = sizeof a;
    };
    const auto v4 = [&](quint32 ip) {
        auto& a = reinterpret_cast<sockaddr_in&>(where);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(ip);
        length = sizeof a;
    };
    switch (address.protocol()) {
    case QAbstractSocket::AnyIPProtocol: {
        // IPv6 and IPv4 on one socket; IPv4 alone where the machine has no IPv6.
        const int probe = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe >= 0) {
            ::close(probe);
            v6(QHostAddress(QHostAddress::AnyIPv6).toIPv6Address());
            v6only = 0;
        } else {
            v4(INADDR_ANY);
        }
        break;
    }
    case QAbstractSocket::IPv4Protocol: v4(address.toIPv4Address()); break;
    case QAbstractSocket::IPv6Protocol: v6(address.toIPv6Address()); break;
    default: error = EAFNOSUPPORT; return -1;
    }
    const int fd = ::socket(where.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // SO_REUSEADDR only lets the port be bound again while connections of an
    // earlier run linger (TIME_WAIT); it lets no one listen beside us.
    const int one = 1;
    bool ok = setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) == 0
        && (where.ss_family != AF_INET6 || setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only) == 0)
        && ::bind(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0;
    if (ok && boundHook)
        boundHook();
    ok = ok && ::listen(fd, backlog) == 0;
    if (!ok) {
        error = errno;
        ::close(fd);
        return -1;
    }
    noDelay(fd);
    return fd;
}

// The stream cap the descriptor limit allows: the soft limit is raised toward
// the hard one when `wanted` streams would not fit.
int streamCapFor(int wanted)
{
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0)
        return wanted;
    const rlim_t needed = rlim_t(std::max(wanted, 0)) + descriptorReserve;
    if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < needed && lim.rlim_cur < lim.rlim_max) {
        rlimit raised = lim;
        raised.rlim_cur = lim.rlim_max == RLIM_INFINITY ? needed : std::min(lim.rlim_max, needed);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            lim = raised;
    }
    if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur >= needed)
        return wanted;
    return int(lim.rlim_cur > descriptorReserve ? lim.rlim_cur - descriptorReserve : 0);
}

} // namespace

// Everything below runs on the server thread.
class SubtitleServer::Worker final : public QObject {
public:
    Worker(SubtitleServer* owner, SubtitleServer::Options options)
        : owner_(owner), opt_(std::move(options)), clock_(*opt_.clock),
          registry_(opt_.maxStreams, opt_.maxStreamsPerPeer)
    {
        state_.latest = QByteArrayLiteral("{}");
        state_.brandJSON = opt_.brandJSON;
        state_.logo = opt_.logo;
        state_.brandName = opt_.brandName;
        state_.pages = opt_.pages;
        RequestIntake::Options intake;
        intake.clock = opt_.clock;
        intake.headTimeoutMs = opt_.headTimeoutMs;
        intake.maxHeadsPerPeer = opt_.maxHeadsPerPeer;
        intake.threads = opt_.readerThreads;
        intake.isLocalPeer = opt_.isLocalPeer;
        // On a reader thread: handed over to this one.
        intake.requests = [this](std::vector<RequestIntake::Request> requests) {
            QMetaObject::invokeMethod(
                this, [this, requests = std::move(requests)] { requestsIn(requests); }, Qt::QueuedConnection);
        };
        intake.wakeAt = [this](int reader, qint64 at) {
            QMetaObject::invokeMethod(
                this, [this, reader, at] { wakeReaderAt(reader, at); }, Qt::QueuedConnection);
        };
        intake_ = std::make_unique<RequestIntake>(std::move(intake));
        intake_->updateState([this](AudienceRoutes::State& s) { s = state_; });
    }

    ~Worker() override
    {
        stopOnQueue();
        // The readers go first: nothing they hand over after this is taken.
        intake_.reset();
        writers_.reset();
    }

    void startOnQueue(quint16 port, bool allowLAN);
    void stopOnQueue();
    void publish(const QByteArray& snapshot);
    void setAccessKey(const QString& key) { state_.accessKey = key; }
    void setBrand(const QByteArray& json, const std::optional<QByteArray>& logo, const QString& name)
    {
        state_.brandJSON = json;
        state_.logo = logo;
        state_.brandName = name;
    }
    void setProofKeys(const TunnelGate::ProofKeys& keys) { state_.proofKeys = keys; }
    // The readers' copy of what the routes read, changed at once from any thread.
    RequestIntake& intake() { return *intake_; }
    // The owner has taken the last report.
    void reportTaken();
    const StreamRegistry& registry() const { return registry_; }
    std::uint64_t wakeUps() const { return intake_->wakeUps() + (writers_ ? writers_->wakeUps() : 0); }

private:
    void listen();
    void report(const std::optional<QString>& status);
    void requestsIn(const std::vector<RequestIntake::Request>& requests);
    void wakeReaderAt(int reader, qint64 at);
    void startEvents(int fd, const StreamRegistry::Peer& peer, const AudienceRoutes::Reply& request);
    StreamWriters& writers();
    void drop(const std::vector<StreamRegistry::Id>& ids);
    void closedByWriters(const std::vector<StreamRegistry::Id>& ids);
    void giveBackMemory();
    void giveBackWhenQuiet(qint64 delayMs);
    void giveBackNow();
    void startHeartbeat();
    void tick(quint64 generation);
    void reportClients();
    void reportNow();

    SubtitleServer* owner_;
    SubtitleServer::Options opt_;
    Clock& clock_;

    // The listening sockets: the wildcard address with LAN access, else
    // 127.0.0.1 and ::1 (where the machine has IPv6). Empty while not listening.
    std::vector<int> listening_;
    quint16 port_ = 0;
    bool allowLAN_ = false;
    quint64 listenGeneration_ = 0;
    quint64 heartbeatGeneration_ = 0;
    Clock::TimerId heartbeatTimer_ = 0;
    bool reportQueued_ = false;     // a report is queued on this thread
    bool reportOut_ = false;        // a report is on its way to the owner
    bool reportAgain_ = false;      // the registry changed since that report was taken

    AudienceRoutes::State state_;
    QByteArray latestFrame_;   // the frame of state_.latest once built; shared by every stream

    // Connections until their head is in, and plain replies.
    std::unique_ptr<RequestIntake> intake_;

    StreamRegistry registry_;
    std::unique_ptr<StreamWriters> writers_;   // made with the first stream
    StreamRegistry::Id nextStream_ = 1;
    std::size_t largest_ = 0;                  // the registry's size at its largest since memory was given back
    qint64 lastChange_ = 0; // when a stream last opened or closed
    Clock::TimerId giveBackTimer_ = 0;
};

// --- listener ----------------------------------------------------------------

void SubtitleServer::Worker::startOnQueue(quint16 port, bool allowLAN)
{
    stopOnQueue();
    allowLAN_ = allowLAN;
    port_ = port;
    if (port == 0) {
        report(Localized::text("OBS 字幕服务：端口 %1 无效", int(port)));
        return;
    }
    registry_.setMaxStreams(streamCapFor(opt_.maxStreams));
    listen();
}

void SubtitleServer::Worker::listen()
{
    // Any address covers IPv4 and IPv6; without LAN access both loopback
    // addresses are listened on ("localhost" may resolve to either), and no other.
    const bool lan = allowLAN_ && !opt_.loopbackOnly;
    const QHostAddress address = lan ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    int error = 0;
    std::vector<int> sockets;
    if (const int fd = listeningSocket(address, port_, opt_.listenBacklog, opt_.boundHook, error); fd >= 0)
        sockets.push_back(fd);
    if (!sockets.empty() && !lan) {
        // Another program on ::1 would take every viewer whose "localhost" is
        // ::1: that is the port taken, as on 127.0.0.1. Only a machine
        // without IPv6 has no ::1, and there the IPv4 loopback serves alone.
        const int fd6 =
            listeningSocket(QHostAddress(QHostAddress::LocalHostIPv6), port_, opt_.listenBacklog, {}, error);
        if (fd6 >= 0) {
            sockets.push_back(fd6);
        } else if (error != EADDRNOTAVAIL && error != EAFNOSUPPORT) {
            ::close(sockets.front());
            sockets.clear();
        }
    }
    if (sockets.empty()) {
        const QString description = QString::fromLocal8Bit(std::strerror(error));
        if (error != EADDRINUSE) {
            report(Localized::text("OBS 字幕服务启动失败：%1", description));
            return;
        }
        report(Localized::text("OBS 字幕服务启动失败（端口 %1 可能被占用）：%2", int(port_), description));
        const quint64 generation = listenGeneration_;
        clock_.schedule(this, retryMs, [this, generation] {
            if (generation == listenGeneration_ && listening_.empty())
                listen();
        });
        return;
    }
    listening_ = std::move(sockets);
    intake_->listen(listening_, allowLAN_);
    report(std::nullopt);
    startHeartbeat();
}

void SubtitleServer::Worker::stopOnQueue()
{
    ++listenGeneration_;
    // No reader takes from the listening sockets once they are closed.
    intake_->listen({}, false);
    for (int fd : listening_)
        ::close(fd);
    listening_.clear();
    registry_.clear();
    if (writers_)
        writers_->closeAll();
    if (largest_ >= registry_.size() + giveBackAfter)
        giveBackNow();
    ++heartbeatGeneration_;
    if (heartbeatTimer_) {
        clock_.cancel(heartbeatTimer_);
        heartbeatTimer_ = 0;
    }
    reportClients();
}

void SubtitleServer::Worker::report(const std::optional<QString>& status)
{
    QMetaObject::invokeMethod(owner_, [owner = owner_, status] { owner->deliverStatus(status); },
                              Qt::QueuedConnection);
}

// --- requests ----------------------------------------------------------------

void SubtitleServer::Worker::requestsIn(const std::vector<RequestIntake::Request>& requests)
{
    for (const RequestIntake::Request& request : requests) {
        if (request.reply.alive)
            registry_.touch(*request.reply.alive, clock_.nowMs());
        if (request.fd >= 0)
            startEvents(request.fd, request.peer, request.reply);
    }
}

void SubtitleServer::Worker::wakeReaderAt(int reader, qint64 at)
{
    clock_.schedule(this, std::max<qint64>(0, at - clock_.nowMs()),
                    [this, reader] { intake_->tick(reader, clock_.nowMs()); });
}

// --- event streams -----------------------------------------------------------

void SubtitleServer::Worker::startEvents(int fd, const StreamRegistry::Peer& peer, const AudienceRoutes::Reply& request)
{
    // A head that completes after the server was stopped opens no stream: the
    // registry stays empty while stopped (no heartbeat would ever let such a
    // stream go stale), and the page reconnects once the server runs again.
    if (listening_.empty()) {
        ::close(fd);
        return;
    }

    // What the stream reads is worked out here, once: the owner is handed
    // only counts, and the registry keeps little of what the page sent.
    const ViewerInterest interest = StreamRegistry::kept(request.interest);
    const StreamRegistry::Admission admission = registry_.admit(request.vid, interest, peer);
    if (admission.refused) {
        intake_->answer(fd,
                        AudienceRoutes::plainReply("503 Service Unavailable",
                                                   QByteArrayLiteral("text/plain; charset=utf-8"),
                                                   QByteArrayLiteral("too many streams"), request.extraHeaders));
        return;
    }
    drop(admission.replaced);

    // The socket goes to a writer thread, which reads nothing of it but the
    // page closing it.
    const StreamRegistry::Id id = nextStream_++;
    registry_.add(id, interest, request.vid, peer, request.tunnel, clock_.nowMs());
    largest_ = std::max(largest_, registry_.size());
    lastChange_ = clock_.nowMs();
    if (latestFrame_.isEmpty())
        latestFrame_ = SubtitleServer::frame(state_.latest);
    writers().open(id, fd, AudienceRoutes::streamPrelude(request.extraHeaders, request.tunnel), latestFrame_);
    reportClients();
}

StreamWriters& SubtitleServer::Worker::writers()
{
    if (!writers_) {
        writers_ = std::make_unique<StreamWriters>(
            opt_.writerThreads, opt_.maxUnsentBytes, [this](std::vector<StreamRegistry::Id> ids) {
                // On a writer thread: handed back to this one. The writers are
                // joined before the worker goes, and a report still queued
                // then is discarded with it.
                QMetaObject::invokeMethod(this, [this, ids = std::move(ids)] { closedByWriters(ids); },
                                          Qt::QueuedConnection);
            });
    }
    return *writers_;
}

void SubtitleServer::Worker::drop(const std::vector<StreamRegistry::Id>& ids)
{
    bool changed = false;
    for (StreamRegistry::Id id : ids)
        if (registry_.remove(id)) {
            writers().close(id);
            changed = true;
        }
    if (changed) {
        reportClients();
        giveBackMemory();
    }
}

void SubtitleServer::Worker::closedByWriters(const std::vector<StreamRegistry::Id>& ids)
{
    bool changed = false;
    for (StreamRegistry::Id id : ids)
        changed = registry_.remove(id) || changed;
    if (changed) {
        reportClients();
        giveBackMemory();
    }
}

void SubtitleServer::Worker::giveBackMemory()
{
    // After a hall has left, the registry's tables and the freed heap go back
    // to the system rather than staying at their largest.
    lastChange_ = clock_.nowMs();
    if (largest_ < registry_.size() + giveBackAfter || giveBackTimer_)
        return;
    giveBackWhenQuiet(giveBackQuietMs);
}

void SubtitleServer::Worker::giveBackWhenQuiet(qint64 delayMs)
{
    giveBackTimer_ = clock_.schedule(this, delayMs, [this] {
        giveBackTimer_ = 0;
        const qint64 quietFor = clock_.nowMs() - lastChange_;
        if (quietFor < giveBackQuietMs) {
            giveBackWhenQuiet(giveBackQuietMs - quietFor);
            return;
        }
        if (largest_ >= registry_.size() + giveBackAfter)
            giveBackNow();
    });
}

void SubtitleServer::Worker::giveBackNow()
{
    if (giveBackTimer_) {
        clock_.cancel(giveBackTimer_);
        giveBackTimer_ = 0;
    }
    registry_.compact();
    malloc_trim(0);
    largest_ = registry_.size();
}

void SubtitleServer::Worker::publish(const QByteArray& snapshot)
{
    // Every open stream's last snapshot is the latest (a newcomer is sent it
    // first): the same bytes again would only repeat it to every viewer, as
    // a change that leaves the snapshot as it was (a viewer coming or going)
    // would otherwise do.
    if (snapshot == state_.latest)
        return;
    state_.latest = snapshot;
    latestFrame_.clear();
    if (registry_.size() == 0)
        return;
    latestFrame_ = SubtitleServer::frame(snapshot);   // framed once, for every stream and every newcomer
    writers().broadcast(latestFrame_);
}

void SubtitleServer::Worker::startHeartbeat()
{
    const quint64 generation = ++heartbeatGeneration_;
    if (heartbeatTimer_)
        clock_.cancel(heartbeatTimer_);
    heartbeatTimer_ = clock_.schedule(this, heartbeatMs, [this, generation] { tick(generation); });
}

void SubtitleServer::Worker::tick(quint64 generation)
{
    if (generation != heartbeatGeneration_)
        return;
    heartbeatTimer_ = clock_.schedule(this, heartbeatMs, [this, generation] { tick(generation); });
    if (registry_.size() == 0)
        return;
    writers().broadcast(ping);
    drop(registry_.stale(clock_.nowMs()));
}

void SubtitleServer::Worker::reportClients()
{
    // Changes made in one turn of the server's event loop (a burst of viewers
    // reconnecting after a restart, a publish that drops several streams) are
    // reported once, with the registry as it stands after them; and while the
    // owner has not taken a report yet, the next waits for it.
    if (reportQueued_)
        return;
    if (reportOut_) {
        reportAgain_ = true;
        return;
    }
    reportQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        reportQueued_ = false;
        reportNow();
    }, Qt::QueuedConnection);
}

void SubtitleServer::Worker::reportNow()
{
    reportOut_ = true;
    const int count = registry_.viewers();
    const AudienceLanguages audience = registry_.languages();   // shared until the registry changes
    QMetaObject::invokeMethod(
        owner_, [owner = owner_, count, audience] { owner->deliverAudience(count, audience); },
        Qt::QueuedConnection);
}

void SubtitleServer::Worker::reportTaken()
{
    reportOut_ = false;
    if (reportAgain_) {
        reportAgain_ = false;
        reportClients();
    }
}

// --- public side -------------------------------------------------------------

SubtitleServer::SubtitleServer() : SubtitleServer(Options{}) {}

SubtitleServer::SubtitleServer(Options options, QObject* parent)
    : QObject(parent), packagedName_(options.brandName)
{
    thread_.setObjectName(QStringLiteral("tavrino.http"));
    worker_ = new Worker(this, std::move(options));
    worker_->moveToThread(&thread_);
    thread_.start();
}

SubtitleServer::~SubtitleServer()
{
    Worker* worker = worker_;
    QMetaObject::invokeMethod(worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void SubtitleServer::start(quint16 port, bool allowLAN)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, port, allowLAN] { w->startOnQueue(port, allowLAN); },
                              Qt::QueuedConnection);
}

void SubtitleServer::stop()
{
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->stopOnQueue(); }, Qt::QueuedConnection);
}

void SubtitleServer::publish(const QByteArray& snapshot)
{
    worker_->intake().updateState([&](AudienceRoutes::State& s) { s.latest = snapshot; });
    QMetaObject::invokeMethod(worker_, [w = worker_, snapshot] { w->publish(snapshot); }, Qt::QueuedConnection);
}

void SubtitleServer::setAccessKey(const QString& key)
{
    worker_->intake().updateState([&](AudienceRoutes::State& s) { s.accessKey = key; });
    QMetaObject::invokeMethod(worker_, [w = worker_, key] { w->setAccessKey(key); }, Qt::QueuedConnection);
}

void SubtitleServer::setBrand(const QByteArray& json, const std::optional<QByteArray>& logo)
{
    QString name = packagedName_;
    if (const auto object = Json::parseObject(json)) {
        const QJsonValue value = object->value(u"name");
        if (value.isString() && !value.toString().isEmpty())
            name = value.toString();
    }
    worker_->intake().updateState([&](AudienceRoutes::State& s) {
        s.brandJSON = json;
        s.logo = logo;
        s.brandName = name;
    });
    QMetaObject::invokeMethod(worker_, [w = worker_, json, logo, name] { w->setBrand(json, logo, name); },
                              Qt::QueuedConnection);
}

void SubtitleServer::setProofKeys(const QHash<QString, QString>& hostKeys)
{
    const TunnelGate::ProofKeys keys = TunnelGate::normalized(hostKeys);
    worker_->intake().updateState([&](AudienceRoutes::State& s) { s.proofKeys = keys; });
    QMetaObject::invokeMethod(worker_, [w = worker_, keys] { w->setProofKeys(keys); }, Qt::QueuedConnection);
}

void SubtitleServer::sync(const std::function<void()>& fn)
{
    QMetaObject::invokeMethod(worker_, [&fn] { if (fn) fn(); }, Qt::BlockingQueuedConnection);
}

void SubtitleServer::deliverStatus(const std::optional<QString>& status)
{
    if (onStatus)
        onStatus(status);
}

void SubtitleServer::deliverAudience(int count, const AudienceLanguages& audience)
{
    if (onClients)
        onClients(count);
    if (onAudience)
        onAudience(audience);
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->reportTaken(); }, Qt::QueuedConnection);
}

QList<ViewerInterest> SubtitleServer::interests()
{
    QList<ViewerInterest> out;
    sync([&] { out = worker_->registry().interests(); });
    return out;
}

std::uint64_t SubtitleServer::wakeUps()
{
    std::uint64_t sum = 0;
    sync([&] { sum = worker_->wakeUps(); });
    return sum;
}

quint16 SubtitleServer::clampedPort(qint64 stored)
{
    return quint16(std::clamp<qint64>(stored, 1, 65535));
}

QByteArray SubtitleServer::frame(const QByteArray& json)
{
    QByteArray out;
    out.reserve(json.size() + 8);
    out += "data: ";
    out += json;
    out += "\n\n";
    return out;
}

std::vector<LANAddress> SubtitleServer::lanAddresses() { return NetworkAddresses::lanAddresses(); }
std::optional<QString> SubtitleServer::lanAddress() { return NetworkAddresses::lanAddress(); }
bool SubtitleServer::isPrivate(const QString& ip) { return NetworkAddresses::isPrivate(ip); }
bool SubtitleServer::isLoopback(const QHostAddress& address) { return NetworkAddresses::isLoopback(address); }
std::optional<QString> SubtitleServer::cleanVid(const std::optional<QString>& vid)
{
    return NetworkAddresses::cleanVid(vid);
}
