#include "audience/RequestIntake.h"

#include "audience/EpollThread.h"
#include "audience/NetworkAddresses.h"
#include "audience/RequestHead.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <latch>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Listening sockets are keyed from here downwards; connections from 1 upwards.
constexpr std::uint64_t firstListenerKey = EpollThread<int>::wakeKey - 1;
// Connections taken from one listening socket per wake before the heads
// already taken get their turn (the socket stays ready and comes back). A
// storm is taken out of the system's queue first and read after.
constexpr int acceptBatch = 512;
// While the heads just taken are read, the queue is looked at again after
// this many of them, up to this many connections taken in one wake.
constexpr std::size_t recheckEvery = 4;
constexpr std::size_t maxTakenPerWake = 8192;
// While no descriptor can be had at all, accepting rests this long.
constexpr qint64 exhaustedPauseMs = 100;
constexpr qint64 never = std::numeric_limits<qint64>::max();
// A connection waiting for its head is reported once and then left in the
// epoll set unarmed (`unarmed`) until asked again: a head that came whole
// hands its socket over without taking it out of the set (closing it later
// does that).
constexpr std::uint32_t headEvents = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
constexpr std::uint32_t unarmed = EPOLLONESHOT;

int openSpareDescriptor()
{
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

} // namespace

// Shared by every reader: the routes' state and the unfinished heads per address.
struct RequestIntake::Shared {
    std::mutex stateMutex;
    std::shared_ptr<const AudienceRoutes::State> state = std::make_shared<AudienceRoutes::State>();

    std::mutex headsMutex;
    QHash<QString, int> headsPerPeer;

    std::shared_ptr<const AudienceRoutes::State> currentState()
    {
        std::lock_guard lock(stateMutex);
        return state;
    }
    // Counts one more unfinished head of `peer`, unless it has its share already.
    bool takeHead(const QString& peer, int cap)
    {
        std::lock_guard lock(headsMutex);
        int& count = headsPerPeer[peer];
        if (count >= cap) {
            if (count == 0)
                headsPerPeer.remove(peer);
            return false;
        }
        ++count;
        return true;
    }
    void headDone(const QString& peer)
    {
        std::lock_guard lock(headsMutex);
        const auto it = headsPerPeer.find(peer);
        if (it != headsPerPeer.end() && --it.value() <= 0)
            headsPerPeer.erase(it);
    }
};

struct RequestIntake::Command {
    enum Kind { Listen, Tick, Answer, Stop } kind;
    std::vector<int> listeners = {};
    bool allowLAN = false;
    std::latch* done = nullptr;
    qint64 now = 0;
    int fd = -1;
    QByteArray reply = {};
};

class RequestIntake::Reader final : public EpollThread<Command> {
public:
    Reader(int index, const Options& options, std::shared_ptr<Shared> shared)
        : index_(index)
        , opt_(options)
        , shared_(std::move(shared))
    {
        spare_ = openSpareDescriptor();
        start("tavrino.http.r");
    }

    ~Reader() override
    {
        stop(Command{Command::Stop});
        if (spare_ >= 0)
            ::close(spare_);
    }

private:
    // A connection being read or answered.
    struct Connection {
        int fd = -1;
        QString peer; // the other machine's address; empty for this machine
        bool headCounted = false; // counted in the shared heads per address until its head is in
        HeadBuffer head;
        QByteArray reply; // once the head is in: what is still to be sent
        qsizetype sent = 0;
        bool replying = false;
        // Once the reply is out, the peer's remaining bytes are read and
        // dropped until it closes (or its deadline), so that closing with
        // unread bytes does not reset the connection before the peer has
        // read the reply. For a head refused while the peer is still sending it.
        bool closeGently = false;
        bool lingering = false;
        bool awaitingHandOver = false; // an "/alive" reply, sent once the refresh has been handed over
        std::uint32_t watched = 0; // the events watched in the epoll set; 0: not in it
    };
    struct Deadline {
        qint64 at;
        std::uint64_t connection;
    };

    void ready(std::uint64_t key, std::uint32_t) override
    {
        if (key > firstListenerKey - listeners_.size() && key <= firstListenerKey) {
            const std::size_t i = firstListenerKey - key;
            acceptReady(listeners_[i]);
            acceptedThisTurn_[i] = true;
        } else {
            connectionReady(key);
        }
    }

    void turnDone() override
    {
        // A new connection wakes one reader, which may not get a core for a
        // while; every other reader that is up anyway (for a head, a reply,
        // a tick) takes what waits in the listen queue too, so that the
        // queue keeps emptying as long as any reader runs.
        if (!resting_)
            for (std::size_t i = 0; i < listeners_.size(); ++i)
                if (!acceptedThisTurn_[i])
                    acceptReady(listeners_[i]);
        acceptedThisTurn_.assign(listeners_.size(), false);
        handOver();
    }

    void finished() override
    {
        for (auto& [key, c] : connections_) {
            if (c.headCounted)
                shared_->headDone(c.peer);
            ::close(c.fd);
        }
        connections_.clear();
    }

    // True for the stop command.
    bool apply(Command& c) override
    {
        switch (c.kind) {
        case Command::Listen:
            if (!resting_)
                watchListeners(false);
            listeners_ = std::move(c.listeners);
            acceptedThisTurn_.assign(listeners_.size(), false);
            allowLAN_ = c.allowLAN;
            if (!resting_)
                watchListeners(true);
            c.done->count_down();
            return false;
        case Command::Tick: tick(c.now); return false;
        case Command::Answer: {
            const std::uint64_t key = nextConnection_++;
            Connection& connection = connections_[key];
            connection.fd = c.fd;
            connection.replying = true;
            connection.reply = std::move(c.reply);
            writable(key, connection);
            return false;
        }
        case Command::Stop: return true;
        }
        return false;
    }

    void watchListeners(bool on)
    {
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (on) {
                // One reader is woken per arriving connection, not all of them.
                epoll_event ev{};
                ev.events = EPOLLIN | EPOLLEXCLUSIVE;
                ev.data.u64 = firstListenerKey - i;
                epoll_ctl(epollSet(), EPOLL_CTL_ADD, listeners_[i], &ev);
            } else {
                epoll_ctl(epollSet(), EPOLL_CTL_DEL, listeners_[i], nullptr);
            }
        }
    }

    void acceptReady(int listenFd)
    {
        takeFrom(listenFd);
        // A page usually sends its head as soon as it has connected, so by
        // now the heads of those just taken are mostly in: they are read at
        // once, and only a connection that has to wait for its head is watched.
        // Every few heads the listen queue is emptied again: all readers
        // share one queue, and what does not fit there is dropped by the
        // system, while a head waits in its socket as long as it takes.
        for (std::size_t i = 0; i < taken_.size(); ++i) {
            if (i % recheckEvery == recheckEvery - 1 && taken_.size() < maxTakenPerWake)
                takeFrom(listenFd);
            const std::uint64_t key = taken_[i];
            if (const auto it = connections_.find(key); it != connections_.end())
                readable(key, it->second);
            const auto it = connections_.find(key);
            if (it == connections_.end() || it->second.replying || it->second.awaitingHandOver)
                continue; // handed over, closed, or being answered
            if (!watch(key, it->second, headEvents)) {
                close(key);
                continue;
            }
            addDeadline(key);
        }
        taken_.clear();
    }

    void takeFrom(int listenFd)
    {
        for (int i = 0; i < acceptBatch && !resting_; ++i) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            const int fd =
                ::accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                accept(fd, address);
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

    bool reclaimSpare()
    {
        if (spare_ < 0)
            spare_ = openSpareDescriptor();
        if (spare_ >= 0)
            return true;
        // Someone else took the spare's place: the oldest unfinished head
        // gives its descriptor up instead.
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

    void restAccepting()
    {
        if (resting_)
            return;
        resting_ = true;
        watchListeners(false);
        restUntil_ = opt_.clock->nowMs() + exhaustedPauseMs;
        wakeAt(restUntil_);
    }

    void accept(int fd, const sockaddr_storage& address)
    {
        const QHostAddress peer(reinterpret_cast<const sockaddr*>(&address));
        const bool local = opt_.isLocalPeer ? opt_.isLocalPeer(peer) : NetworkAddresses::isLoopback(peer);
        if (!allowLAN_ && !local) {
            ::close(fd);
            return;
        }
        // One machine may not hold more than its share of unfinished heads
        // (this machine, which the tunnel speaks for, has no per-address cap).
        const QString peerText = local ? QString() : peer.toString();
        if (!local && !shared_->takeHead(peerText, opt_.maxHeadsPerPeer)) {
            ::close(fd);
            return;
        }
        const std::uint64_t key = nextConnection_++;
        Connection& c = connections_[key];
        c.fd = fd;
        c.peer = peerText;
        c.headCounted = !local;
        taken_.push_back(key);
    }

    // Watches the connection's socket for `events` (0: not at all); false when it cannot be watched.
    bool watch(std::uint64_t key, Connection& c, std::uint32_t events)
    {
        if (c.watched == events)
            return true;
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = key;
        const int op = events == 0 ? EPOLL_CTL_DEL : c.watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
        if (epoll_ctl(epollSet(), op, c.fd, events == 0 ? nullptr : &ev) != 0) {
            // A socket handed back to be answered may still be in the set,
            // unarmed, from when its head was read here.
            if (op != EPOLL_CTL_ADD || errno != EEXIST || epoll_ctl(epollSet(), EPOLL_CTL_MOD, c.fd, &ev) != 0)
                return false;
        }
        c.watched = events;
        return true;
    }

    void addDeadline(std::uint64_t key)
    {
        // Entries of connections that have gone (or are being answered) stay
        // until they are due; once they outnumber the live ones, they go, so
        // the queue stays as long as the connections that need it.
        if (deadlines_.size() > 2 * connections_.size() + 64) {
            std::erase_if(deadlines_, [this](const Deadline& d) {
                const auto it = connections_.find(d.connection);
                return it == connections_.end() || (it->second.replying && !it->second.lingering);
            });
        }
        deadlines_.push_back({opt_.clock->nowMs() + opt_.headTimeoutMs, key});
        wakeAt(deadlines_.front().at);
    }

    // Asks for a tick at `at` unless one no later is already on its way.
    void wakeAt(qint64 at)
    {
        if (at >= wakeRequested_)
            return;
        wakeRequested_ = at;
        if (opt_.wakeAt)
            opt_.wakeAt(index_, at);
    }

    void tick(qint64 now)
    {
        // Asked again below for whatever is still ahead.
        wakeRequested_ = never;
        if (resting_ && now >= restUntil_) {
            resting_ = false;
            reclaimSpare();
            watchListeners(true);
        }
        // No complete head in time: closed without a reply.
        while (!deadlines_.empty() && deadlines_.front().at <= now) {
            const std::uint64_t key = deadlines_.front().connection;
            deadlines_.pop_front();
            const auto it = connections_.find(key);
            if (it != connections_.end() && (!it->second.replying || it->second.lingering))
                close(key);
        }
        if (deadlines_.empty())
            deadlines_.shrink_to_fit();
        else
            wakeAt(deadlines_.front().at);
        if (resting_)
            wakeAt(restUntil_);
    }

    void connectionReady(std::uint64_t key)
    {
        const auto it = connections_.find(key);
        if (it == connections_.end())
            return;
        Connection& c = it->second;
        if (c.watched & EPOLLONESHOT)
            c.watched = unarmed;
        if (c.lingering)
            linger(key, c);
        else if (c.replying)
            writable(key, c);
        else
            readable(key, c);
    }

    void headDone(Connection& c)
    {
        if (!c.headCounted)
            return;
        c.headCounted = false;
        shared_->headDone(c.peer);
    }

    void readable(std::uint64_t key, Connection& c)
    {
        char piece[RequestHead::readPiece];
        while (true) {
            const ssize_t n = ::recv(c.fd, piece, sizeof piece, 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (c.watched == unarmed && !watch(key, c, headEvents))
                    close(key);
                return;
            }
            if (n <= 0) {
                close(key); // closed early or failed: no reply
                return;
            }
            switch (c.head.append(QByteArrayView(piece, n))) {
            case HeadBuffer::State::NeedMore: continue;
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
                handle(key, c);
                return;
            }
        }
    }

    void handle(std::uint64_t key, Connection& c)
    {
        if (!state_)
            state_ = shared_->currentState();
        AudienceRoutes::Reply reply = AudienceRoutes::route(RequestHead::parse(c.head.head()), *state_);
        if (reply.kind == AudienceRoutes::Reply::Kind::Stream) {
            // The socket goes to the server, which opens the stream or refuses it.
            if (c.watched != unarmed)
                watch(key, c, 0);
            // A stream the tunnel program (on this machine) brings in counts
            // against the outside client it reports, as a stream from another
            // machine does against its address. The header is believed only
            // from this machine: another machine's stream keeps its own address.
            StreamRegistry::Peer peer{c.peer};
            if (peer.address.isEmpty() && reply.tunnel) {
                peer.address = reply.tunnelClient.value_or(QString());
                peer.outside = true;
            }
            outgoing_.push_back({c.fd, std::move(peer), std::move(reply)});
            connections_.erase(key);
            return;
        }
        if (reply.alive) {
            // The refresh reaches the server before the reply reaches the page.
            Request refresh;
            refresh.reply.alive = reply.alive;
            outgoing_.push_back(std::move(refresh));
            c.reply = std::move(reply.bytes);
            c.awaitingHandOver = true;
            answerAfterHandOver_.push_back(key);
            return;
        }
        respond(key, c, reply.bytes);
    }

    // Once per turn: what the server has to act on goes in one batch.
    void handOver()
    {
        state_.reset();
        if (!outgoing_.empty()) {
            if (opt_.requests)
                opt_.requests(std::move(outgoing_));
            else
                for (const Request& r : outgoing_)
                    if (r.fd >= 0)
                        ::close(r.fd);
            outgoing_ = {};
        }
        for (const std::uint64_t key : answerAfterHandOver_) {
            const auto it = connections_.find(key);
            if (it != connections_.end()) {
                it->second.awaitingHandOver = false;
                respond(key, it->second, QByteArray(it->second.reply));
            }
        }
        answerAfterHandOver_.clear();
        if (connections_.empty())
            connections_.rehash(0);
    }

    void respond(std::uint64_t key, Connection& c, const QByteArray& reply)
    {
        // Sent at once where it fits (it usually does); the rest as the peer
        // takes it. The connection closes once the reply is out.
        c.replying = true;
        c.reply = reply;
        c.sent = 0;
        writable(key, c);
    }

    void writable(std::uint64_t key, Connection& c)
    {
        // What the peer sends after its head is ignored.
        char discard[1024];
        while (::recv(c.fd, discard, sizeof discard, 0) > 0) { }
        while (c.sent < c.reply.size()) {
            const ssize_t n =
                ::send(c.fd, c.reply.constData() + c.sent, std::size_t(c.reply.size() - c.sent), MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!watch(key, c, EPOLLOUT | EPOLLRDHUP))
                    close(key);
                return;
            }
            if (n <= 0)
                break; // a send error is ignored: the connection closes either way
            c.sent += n;
        }
        if (c.closeGently && c.sent == c.reply.size()) {
            ::shutdown(c.fd, SHUT_WR);
            c.lingering = true;
            c.reply = QByteArray();
            if (!watch(key, c, EPOLLIN | EPOLLRDHUP)) {
                close(key);
                return;
            }
            addDeadline(key);
            linger(key, c);
            return;
        }
        close(key);
    }

    void linger(std::uint64_t key, Connection& c)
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

    void close(std::uint64_t key)
    {
        const auto it = connections_.find(key);
        if (it == connections_.end())
            return;
        headDone(it->second);
        ::close(it->second.fd); // also leaves the epoll set
        connections_.erase(it);
    }

    const int index_;
    const Options& opt_;
    std::shared_ptr<Shared> shared_;

    // Everything below belongs to the reader's thread.
    std::vector<int> listeners_;
    std::vector<bool> acceptedThisTurn_; // per listening socket: taken from in this turn already
    bool allowLAN_ = false;
    // A descriptor held in reserve: at the descriptor limit it is given up for
    // a moment to take a waiting connection and close it at once.
    int spare_ = -1;
    bool resting_ = false; // accepting pauses after the descriptors ran out
    qint64 restUntil_ = 0;
    qint64 wakeRequested_ = never; // the earliest tick asked for and not yet come
    std::unordered_map<std::uint64_t, Connection> connections_;
    // Head deadlines in order (every head gets the same time, so the order is
    // the order of arrival).
    std::deque<Deadline> deadlines_;
    std::uint64_t nextConnection_ = 1;
    std::shared_ptr<const AudienceRoutes::State> state_; // for the turn being handled
    std::vector<Request> outgoing_;
    std::vector<std::uint64_t> answerAfterHandOver_;
    std::vector<std::uint64_t> taken_; // connections just taken, their heads not looked for yet
};

RequestIntake::RequestIntake(Options options)
    : shared_(std::make_shared<Shared>())
{
    const int threads = EpollThread<Command>::count(options.threads);
    options_ = std::move(options);
    for (int i = 0; i < threads; ++i)
        readers_.push_back(std::make_unique<Reader>(i, options_, shared_));
}

RequestIntake::~RequestIntake() = default;

void RequestIntake::listen(const std::vector<int>& listeners, bool allowLAN)
{
    std::latch done(std::ptrdiff_t(readers_.size()));
    for (auto& reader : readers_)
        reader->post({.kind = Command::Listen, .listeners = listeners, .allowLAN = allowLAN, .done = &done});
    done.wait();
}

void RequestIntake::updateState(const std::function<void(AudienceRoutes::State&)>& change)
{
    std::lock_guard lock(shared_->stateMutex);
    auto next = std::make_shared<AudienceRoutes::State>(*shared_->state);
    change(*next);
    shared_->state = std::move(next);
}

void RequestIntake::tick(int reader, qint64 nowMs)
{
    if (reader >= 0 && reader < int(readers_.size()))
        readers_[std::size_t(reader)]->post({.kind = Command::Tick, .now = nowMs});
}

void RequestIntake::answer(int fd, QByteArray reply)
{
    nextAnswer_ = (nextAnswer_ + 1) % readers_.size();
    readers_[nextAnswer_]->post({.kind = Command::Answer, .fd = fd, .reply = std::move(reply)});
}

std::uint64_t RequestIntake::wakeUps() const
{
    std::uint64_t sum = 0;
    for (const auto& reader : readers_)
        sum += reader->wakeUps();
    return sum;
}
