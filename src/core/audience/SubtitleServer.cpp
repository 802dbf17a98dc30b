#include "audience/SubtitleServer.h"

#include "audience/AudienceRoutes.h"
#include "audience/NetworkAddresses.h"
#include "audience/RequestHead.h"
#include "audience/StreamRegistry.h"
#include "audience/StreamWriters.h"
#include "audience/TunnelGate.h"
#include "base/Json.h"
#include "base/Localized.h"

#include <QSocketNotifier>
#include <QTcpServer>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <unordered_map>

#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 heartbeatMs = 8000;
constexpr qint64 retryMs = 1000;
// Descriptors kept free for everything else the application opens.
constexpr rlim_t descriptorReserve = 256;
// Once this many streams have gone since the registry was largest, its memory is given back.
constexpr std::size_t giveBackAfter = 1024;

const QByteArray ping = QByteArrayLiteral("event: ping\ndata: 1\n\n");

// While no descriptor can be had at all, the listening sockets rest this long
// before accepting is tried again.
constexpr qint64 exhaustedPauseMs = 100;
// Connections taken in one turn of the event loop before other work gets its turn.
constexpr int acceptBatch = 64;

// The listener only binds and listens: the server takes the connections itself
// (see Worker::acceptReady), so that running out of descriptors neither stops
// it for good nor makes it spin on a listening socket that stays readable.
class Listener final : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override { ::close(int(descriptor)); }
};

int openSpareDescriptor()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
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
        spare_ = openSpareDescriptor();
    }

    ~Worker() override
    {
        stopOnQueue();
        writers_.reset();
        for (auto& [key, c] : connections_)
            ::close(c.fd);
        if (epoll_ >= 0)
            ::close(epoll_);
        if (spare_ >= 0)
            ::close(spare_);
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
    // The owner has taken the last report.
    void reportTaken();

private:
    // A connection being read or answered.
    struct Connection {
        int fd = -1;
        QString peer;          // the other machine's address; empty for this machine
        bool headCounted = false; // counted in headsPerPeer_ until its head is in
        HeadBuffer head;
        QByteArray reply;      // once the head is in: what is still to be sent
        qsizetype sent = 0;
        bool replying = false;
        // Once the reply is out, the peer's remaining bytes are read and
        // dropped until it closes (or its deadline), so that closing with
        // unread bytes does not reset the connection before the peer has
        // read the reply. For a head refused while the peer is still sending it.
        bool closeGently = false;
        bool lingering = false;
    };
    struct Deadline {
        qint64 at;
        quint64 connection;
    };

    void listen();
    void watch(QTcpServer* listener);
    void acceptReady(QTcpServer* listener);
    bool reclaimSpare();
    void restAccepting();
    void report(const std::optional<QString>& status);
    void accept(int fd);
    void headDone(Connection& c);
    void connectionsReady();
    void readable(quint64 key, Connection& c);
    void writable(quint64 key, Connection& c);
    void linger(quint64 key, Connection& c);
    void close(quint64 key);
    void armHeadTimer();
    void expireHeads();
    void handle(quint64 key, Connection& c, const QByteArray& headBytes);
    void respond(quint64 key, Connection& c, const QByteArray& reply);
    void startEvents(quint64 key, Connection& c, const AudienceRoutes::Reply& request);
    StreamWriters& writers();
    void drop(const std::vector<StreamRegistry::Id>& ids);
    void closedByWriters(const std::vector<StreamRegistry::Id>& ids);
    void giveBackMemory();
    void startHeartbeat();
    void tick(quint64 generation);
    void reportClients();
    void reportNow();

    SubtitleServer* owner_;
    SubtitleServer::Options opt_;
    Clock& clock_;

    QTcpServer* listener_ = nullptr;
    QTcpServer* listener6_ = nullptr;  // ::1 beside 127.0.0.1 when LAN access is off
    // One read notifier per listening socket; the server accepts by itself.
    std::vector<QSocketNotifier*> acceptNotifiers_;
    // A descriptor held in reserve: at the descriptor limit it is given up for
    // a moment to take a waiting connection and close it at once.
    int spare_ = -1;
    bool resting_ = false; // accepting pauses after the descriptors ran out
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

    // Plain connections in one epoll set, watched by one notifier; their head
    // deadlines in order (every head gets the same time, so the order is the
    // order of arrival). They outlive a listener that is stopped while they
    // are answered.
    int epoll_ = -1;
    QSocketNotifier* epollNotifier_ = nullptr;
    std::unordered_map<quint64, Connection> connections_;
    QHash<QString, int> headsPerPeer_; // unfinished heads by other machine's address
    std::deque<Deadline> deadlines_;
    quint64 nextConnection_ = 1;
    Clock::TimerId headTimer_ = 0;

    StreamRegistry registry_;
    std::unique_ptr<StreamWriters> writers_;   // made with the first stream
    StreamRegistry::Id nextStream_ = 1;
    std::size_t largest_ = 0;                  // the registry's size at its largest since memory was given back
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
    auto* listener = new Listener(this);
    // A whole hall reconnecting at once after a restart must not find the queue full.
    listener->setListenBacklogSize(opt_.listenBacklog);
    // Any address covers IPv4 and IPv6; without LAN access both loopback
    // addresses are listened on ("localhost" may resolve to either), and no other.
    const bool lan = allowLAN_ && !opt_.loopbackOnly;
    const QHostAddress address = lan ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    if (!listener->listen(address, port_)) {
        const auto error = listener->serverError();
        const QString description = listener->errorString();
        delete listener;
        if (error != QAbstractSocket::AddressInUseError) {
            report(Localized::text("OBS 字幕服务启动失败：%1", description));
            return;
        }
        report(Localized::text("OBS 字幕服务启动失败（端口 %1 可能被占用）：%2", int(port_), description));
        const quint64 generation = listenGeneration_;
        clock_.schedule(this, retryMs, [this, generation] {
            if (generation == listenGeneration_ && !listener_)
                listen();
        });
        return;
    }
    listener_ = listener;
    watch(listener);
    if (!lan) {
        // A machine without IPv6 has no ::1: the IPv4 loopback serves alone.
        auto* listener6 = new Listener(this);
        listener6->setListenBacklogSize(opt_.listenBacklog);
        if (listener6->listen(QHostAddress(QHostAddress::LocalHostIPv6), port_)) {
            listener6_ = listener6;
            watch(listener6);
        } else {
            delete listener6;
        }
    }
    report(std::nullopt);
    startHeartbeat();
}

void SubtitleServer::Worker::watch(QTcpServer* listener)
{
    listener->pauseAccepting();
    auto* notifier = new QSocketNotifier(listener->socketDescriptor(), QSocketNotifier::Read, listener);
    QObject::connect(notifier, &QSocketNotifier::activated, listener, [this, listener] { acceptReady(listener); });
    notifier->setEnabled(!resting_);
    acceptNotifiers_.push_back(notifier);
}

void SubtitleServer::Worker::acceptReady(QTcpServer* listener)
{
    const int listenFd = int(listener->socketDescriptor());
    for (int i = 0; i < acceptBatch; ++i) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            accept(fd);
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors: the waiting connection is taken with the
            // spare one and closed at once, so that the peer learns it now
            // and the listening socket does not stay readable.
            if (reclaimSpare()) {
                ::close(spare_);
                const int taken = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                const int acceptError = errno;
                if (taken >= 0)
                    ::close(taken);
                spare_ = openSpareDescriptor();
                if (taken >= 0 && spare_ >= 0)
                    continue;
                if (taken < 0 && (acceptError == EAGAIN || acceptError == EWOULDBLOCK) && spare_ >= 0)
                    return;
            }
            // Not even that: accepting rests for a moment instead of spinning.
            restAccepting();
            return;
        }
        // The peer went before it was taken (ECONNABORTED), or a network
        // error meant for that connection alone: on to the next one.
    }
}

bool SubtitleServer::Worker::reclaimSpare()
{
    if (spare_ < 0)
        spare_ = openSpareDescriptor();
    if (spare_ >= 0)
        return true;
    // Someone else took the spare's place: the oldest unfinished head gives
    // its descriptor up instead.
    for (const Deadline& deadline : deadlines_) {
        const auto it = connections_.find(deadline.connection);
        if (it != connections_.end() && !it->second.replying) {
            close(deadline.connection);
            spare_ = openSpareDescriptor();
            break;
        }
    }
    return spare_ >= 0;
}

void SubtitleServer::Worker::restAccepting()
{
    if (resting_)
        return;
    resting_ = true;
    for (QSocketNotifier* notifier : acceptNotifiers_)
        notifier->setEnabled(false);
    clock_.schedule(this, exhaustedPauseMs, [this] {
        resting_ = false;
        reclaimSpare();
        for (QSocketNotifier* notifier : acceptNotifiers_)
            notifier->setEnabled(true);
    });
}

void SubtitleServer::Worker::stopOnQueue()
{
    ++listenGeneration_;
    for (QSocketNotifier* notifier : acceptNotifiers_)
        delete notifier;
    acceptNotifiers_.clear();
    for (QTcpServer** listener : {&listener_, &listener6_}) {
        if (*listener) {
            (*listener)->close();
            (*listener)->deleteLater();
            *listener = nullptr;
        }
    }
    registry_.clear();
    if (writers_)
        writers_->closeAll();
    giveBackMemory();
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

// --- connections -------------------------------------------------------------

void SubtitleServer::Worker::accept(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    const QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
    const bool local = opt_.isLocalPeer ? opt_.isLocalPeer(peer) : NetworkAddresses::isLoopback(peer);
    if (!allowLAN_ && !local) {
        ::close(fd);
        return;
    }
    // One machine may not hold more than its share of unfinished heads (this
    // machine, which the tunnel speaks for, has no per-address cap).
    const QString peerText = local ? QString() : peer.toString();
    if (!local && headsPerPeer_.value(peerText) >= opt_.maxHeadsPerPeer) {
        ::close(fd);
        return;
    }
    if (epoll_ < 0) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        epollNotifier_ = new QSocketNotifier(epoll_, QSocketNotifier::Read, this);
        QObject::connect(epollNotifier_, &QSocketNotifier::activated, this, [this] { connectionsReady(); });
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const quint64 key = nextConnection_++;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u64 = key;
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
        ::close(fd);
        return;
    }
    Connection& c = connections_[key];
    c.fd = fd;
    if (!local) {
        c.peer = peerText;
        c.headCounted = true;
        ++headsPerPeer_[peerText];
    }
    deadlines_.push_back({clock_.nowMs() + opt_.headTimeoutMs, key});
    armHeadTimer();
}

void SubtitleServer::Worker::headDone(Connection& c)
{
    if (!c.headCounted)
        return;
    c.headCounted = false;
    const auto it = headsPerPeer_.find(c.peer);
    if (it != headsPerPeer_.end() && --it.value() <= 0)
        headsPerPeer_.erase(it);
}

void SubtitleServer::Worker::connectionsReady()
{
    epoll_event events[256];
    int n;
    while ((n = epoll_wait(epoll_, events, 256, 0)) > 0) {
        for (int i = 0; i < n; ++i) {
            const quint64 key = events[i].data.u64;
            const auto it = connections_.find(key);
            if (it == connections_.end())
                continue;
            if (it->second.lingering)
                linger(key, it->second);
            else if (it->second.replying)
                writable(key, it->second);
            else
                readable(key, it->second);
        }
        if (n < 256)
            break;
    }
}

void SubtitleServer::Worker::armHeadTimer()
{
    if (headTimer_ || deadlines_.empty())
        return;
    const qint64 delay = std::max<qint64>(0, deadlines_.front().at - clock_.nowMs());
    headTimer_ = clock_.schedule(this, delay, [this] {
        headTimer_ = 0;
        expireHeads();
    });
}

void SubtitleServer::Worker::expireHeads()
{
    // No complete head in time: closed without a reply.
    const qint64 now = clock_.nowMs();
    while (!deadlines_.empty() && deadlines_.front().at <= now) {
        const quint64 key = deadlines_.front().connection;
        deadlines_.pop_front();
        const auto it = connections_.find(key);
        if (it != connections_.end() && (!it->second.replying || it->second.lingering))
            close(key);
    }
    if (deadlines_.empty())
        deadlines_.shrink_to_fit();
    armHeadTimer();
}

void SubtitleServer::Worker::readable(quint64 key, Connection& c)
{
    char piece[RequestHead::readPiece];
    while (true) {
        const ssize_t n = ::recv(c.fd, piece, sizeof piece, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0) {
            close(key);   // closed early or failed: no reply
            return;
        }
        switch (c.head.append(QByteArrayView(piece, n))) {
        case HeadBuffer::State::NeedMore:
            continue;
        case HeadBuffer::State::TooLong:
            // Answered as any refused request is; the connection still
            // counts as an unfinished head of its peer until it is closed.
            c.closeGently = true;
            respond(key, c,
                    AudienceRoutes::plainReply("431 Request Header Fields Too Large",
                                               QByteArrayLiteral("text/plain; charset=utf-8"),
                                               QByteArrayLiteral("request head too large")));
            return;
        case HeadBuffer::State::Complete:
            headDone(c);
            handle(key, c, c.head.head());
            return;
        }
    }
}

void SubtitleServer::Worker::writable(quint64 key, Connection& c)
{
    // What the peer sends after its head is ignored.
    char discard[1024];
    while (::recv(c.fd, discard, sizeof discard, 0) > 0) {
    }
    while (c.sent < c.reply.size()) {
        const ssize_t n = ::send(c.fd, c.reply.constData() + c.sent, std::size_t(c.reply.size() - c.sent),
                                 MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0)
            break;   // a send error is ignored: the connection closes either way
        c.sent += n;
    }
    if (c.closeGently && c.sent == c.reply.size()) {
        ::shutdown(c.fd, SHUT_WR);
        c.lingering = true;
        c.reply = QByteArray();
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.u64 = key;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
        deadlines_.push_back({clock_.nowMs() + opt_.headTimeoutMs, key});
        armHeadTimer();
        linger(key, c);
        return;
    }
    close(key);
}

void SubtitleServer::Worker::linger(quint64 key, Connection& c)
{
    char discard[4096];
    while (true) {
        const ssize_t n = ::recv(c.fd, discard, sizeof discard, 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (n <= 0)
            break;
    }
    close(key);
}

void SubtitleServer::Worker::close(quint64 key)
{
    const auto it = connections_.find(key);
    if (it == connections_.end())
        return;
    headDone(it->second);
    ::close(it->second.fd);   // also leaves the epoll set
    connections_.erase(it);
    if (connections_.empty())
        connections_.rehash(0);
}

// --- requests ----------------------------------------------------------------

void SubtitleServer::Worker::handle(quint64 key, Connection& c, const QByteArray& headBytes)
{
    const AudienceRoutes::Reply reply = AudienceRoutes::route(RequestHead::parse(headBytes), state_);
    if (reply.alive)
        registry_.touch(*reply.alive, clock_.nowMs());
    if (reply.kind == AudienceRoutes::Reply::Kind::Stream)
        startEvents(key, c, reply);
    else
        respond(key, c, reply.bytes);
}

void SubtitleServer::Worker::respond(quint64 key, Connection& c, const QByteArray& reply)
{
    // Sent at once where it fits (it usually does); the rest as the peer
    // takes it. The connection closes once the reply is out.
    c.replying = true;
    c.reply = reply;
    c.sent = 0;
    epoll_event ev{};
    ev.events = EPOLLOUT | EPOLLRDHUP;
    ev.data.u64 = key;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
    writable(key, c);
}

// --- event streams -----------------------------------------------------------

void SubtitleServer::Worker::startEvents(quint64 key, Connection& c, const AudienceRoutes::Reply& request)
{
    // A head that completes after the server was stopped opens no stream: the
    // registry stays empty while stopped (no heartbeat would ever let such a
    // stream go stale), and the page reconnects once the server runs again.
    if (!listener_) {
        close(key);
        return;
    }

    const StreamRegistry::Admission admission = registry_.admit(request.vid, request.interest, c.peer);
    if (admission.refused) {
        respond(key, c, AudienceRoutes::plainReply("503 Service Unavailable",
                                                   QByteArrayLiteral("text/plain; charset=utf-8"),
                                                   QByteArrayLiteral("too many streams"), request.extraHeaders));
        return;
    }
    drop(admission.replaced);

    // The socket goes to a writer thread, which reads nothing of it but the
    // page closing it.
    const int fd = c.fd;
    const QString peer = c.peer;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    connections_.erase(key);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    const StreamRegistry::Id id = nextStream_++;
    registry_.add(id, request.interest, request.vid, peer, request.tunnel, clock_.nowMs());
    largest_ = std::max(largest_, registry_.size());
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
    if (largest_ < registry_.size() + giveBackAfter)
        return;
    registry_.compact();
    malloc_trim(0);
    largest_ = registry_.size();
}

void SubtitleServer::Worker::publish(const QByteArray& snapshot)
{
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
    const QList<ViewerInterest> audience = registry_.audience();   // shared until the registry changes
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
    QMetaObject::invokeMethod(worker_, [w = worker_, snapshot] { w->publish(snapshot); }, Qt::QueuedConnection);
}

void SubtitleServer::setAccessKey(const QString& key)
{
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
    QMetaObject::invokeMethod(worker_, [w = worker_, json, logo, name] { w->setBrand(json, logo, name); },
                              Qt::QueuedConnection);
}

void SubtitleServer::setProofKeys(const QHash<QString, QString>& hostKeys)
{
    const TunnelGate::ProofKeys keys = TunnelGate::normalized(hostKeys);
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

void SubtitleServer::deliverAudience(int count, const QList<ViewerInterest>& audience)
{
    if (onClients)
        onClients(count);
    if (onAudience)
        onAudience(audience);
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->reportTaken(); }, Qt::QueuedConnection);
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
