#include "audience/StreamWriters.h"

#include "audience/EpollThread.h"

#include <algorithm>
#include <initializer_list>
#include <cerrno>
#include <unordered_map>

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr qsizetype drainPiece = 1024;        // a page's bytes are read this much at a time
constexpr int drainPiecesPerWake = 16;        // … and at most this many per wake, so no page hogs a thread
// Frames a stream that fell behind is sent per call once it can take more.
constexpr int maxPartsPerSend = 64;

} // namespace

struct StreamWriters::Command {
    enum Kind { Open, Close, CloseAll, Frame, Stop } kind;
    Id id;
    int fd;
    QByteArray bytes;
    QByteArray more;   // Open: the frame after the head
};

class StreamWriters::Writer final : public EpollThread<Command> {
public:
    Writer(qint64 maxUnsent, Closed closed) : maxUnsent_(maxUnsent), closed_(std::move(closed))
    {
        start("tavrino.http.w");
    }

    ~Writer() override { stop(Command{Command::Stop, 0, -1, {}, {}}); }

private:
    struct Stream {
        Id id = 0;
        int fd = -1;
        std::vector<QByteArray> queue;   // frames not yet sent whole, sharing the broadcast bytes
        qsizetype offset = 0;            // what of queue.front() has been sent
        qint64 unsent = 0;
        bool watchingOut = false;
    };

    void ready(std::uint64_t key, std::uint32_t what) override
    {
        const auto it = streams_.find(key);
        if (it == streams_.end())
            return;
        // Reset or closed both ways: nothing more can be sent.
        if ((what & (EPOLLHUP | EPOLLERR)) || ((what & (EPOLLIN | EPOLLRDHUP)) && !drain(it->second))) {
            drop(it, true);
            return;
        }
        if ((what & EPOLLOUT) && !flush(it->second))
            drop(it, true);
    }

    void turnDone() override
    {
        if (!closedNow_.empty()) {
            if (closed_)
                closed_(std::move(closedNow_));
            closedNow_ = {};
        }
    }

    void finished() override
    {
        for (auto& [id, s] : streams_)
            closeCleanly(s.fd);
        streams_.clear();
    }

    // True for the stop command.
    bool apply(Command& c) override
    {
        switch (c.kind) {
        case Command::Open: {
            // Every send and read here is asked not to wait, so the socket's
            // own mode is left as it is.
            Stream s;
            s.id = c.id;
            s.fd = c.fd;
            const auto [it, added] = streams_.emplace(c.id, std::move(s));
            if (!added) {   // ids are never reused; refuse rather than leak
                ::close(c.fd);
                return false;
            }
            epoll_event ev{};
            ev.events = EPOLLIN | EPOLLRDHUP;
            ev.data.u64 = c.id;
            // The head and the first frame leave in one call, as one piece on the wire.
            if (epoll_ctl(epollSet(), EPOLL_CTL_ADD, c.fd, &ev) != 0 || !sendFirst(it->second, {&c.bytes, &c.more}))
                drop(it, true);
            return false;
        }
        case Command::Close:
            if (const auto it = streams_.find(c.id); it != streams_.end()) {
                closeCleanly(it->second.fd);
                it->second.fd = -1;
                drop(it, false);
            }
            return false;
        case Command::CloseAll:
            for (auto& [id, s] : streams_)
                closeCleanly(s.fd);   // closing the descriptor also takes it out of the epoll set
            streams_.clear();
            streams_.rehash(0);
            return false;
        case Command::Frame: {
            std::vector<Id> failed;
            for (auto& [id, s] : streams_)
                if (!send(s, c.bytes))
                    failed.push_back(id);
            for (Id id : failed)
                drop(streams_.find(id), true);
            return false;
        }
        case Command::Stop:
            return true;
        }
        return false;
    }

    // False when the stream must go: a send error, or too far behind.
    bool send(Stream& s, const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return true;
        if (s.queue.empty())
            return sendFirst(s, {&bytes});
        // A viewer that stops reading is not allowed to pile up frames:
        // once what it has not taken yet passes the bound, it is dropped.
        if (s.unsent > maxUnsent_)
            return false;
        s.queue.push_back(bytes);
        s.unsent += bytes.size();
        return true;
    }

    // Sends `pieces` on a stream with nothing waiting, as far as the socket
    // takes them; the rest waits (sharing the bytes). False on a send error.
    bool sendFirst(Stream& s, std::initializer_list<const QByteArray*> pieces)
    {
        iovec parts[2];
        int count = 0;
        for (const QByteArray* piece : pieces)
            if (!piece->isEmpty() && count < 2)
                parts[count++] = {const_cast<char*>(piece->constData()), std::size_t(piece->size())};
        if (count == 0)
            return true;
        ssize_t n = sendParts(s.fd, parts, count);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return false;
            n = 0;
        }
        bool waiting = false;
        for (const QByteArray* piece : pieces) {
            if (piece->isEmpty())
                continue;
            if (n >= piece->size()) {
                n -= piece->size();
                continue;
            }
            if (!waiting)
                s.offset = qsizetype(n);
            s.unsent += piece->size() - qsizetype(n);
            n = 0;
            s.queue.push_back(*piece);
            waiting = true;
        }
        return !waiting || watchOut(s, true);
    }

    // Sends what waits, many frames per call; false on a send error.
    bool flush(Stream& s)
    {
        while (!s.queue.empty()) {
            iovec parts[maxPartsPerSend];
            int count = 0;
            std::size_t asked = 0;
            for (const QByteArray& piece : s.queue) {
                if (count == maxPartsPerSend)
                    break;
                const qsizetype skip = count == 0 ? s.offset : 0;
                parts[count++] = {const_cast<char*>(piece.constData()) + skip, std::size_t(piece.size() - skip)};
                asked += parts[count - 1].iov_len;
            }
            const ssize_t n = sendParts(s.fd, parts, count);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    return true;
                return false;
            }
            s.unsent -= n;
            qsizetype left = n;
            std::size_t done = 0;
            while (done < s.queue.size() && left >= s.queue[done].size() - s.offset) {
                left -= s.queue[done].size() - s.offset;
                s.offset = 0;
                ++done;
            }
            s.offset += left;
            s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(done));
            if (std::size_t(n) < asked)
                return true; // the socket is full: on with the next wake
        }
        s.queue.shrink_to_fit();
        return watchOut(s, false);
    }

    static ssize_t sendParts(int fd, iovec* parts, int count)
    {
        if (count == 1)
            return ::send(fd, parts[0].iov_base, parts[0].iov_len, MSG_NOSIGNAL | MSG_DONTWAIT);
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = std::size_t(count);
        return ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    bool watchOut(Stream& s, bool on)
    {
        if (s.watchingOut == on)
            return true;
        s.watchingOut = on;
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLRDHUP | (on ? EPOLLOUT : 0u);
        ev.data.u64 = s.id;
        return epoll_ctl(epollSet(), EPOLL_CTL_MOD, s.fd, &ev) == 0;
    }

    // Reads and discards what the page sent; false once it has closed or failed.
    bool drain(Stream& s)
    {
        char discard[drainPiece];
        for (int i = 0; i < drainPiecesPerWake; ++i) {
            const ssize_t n = ::recv(s.fd, discard, sizeof discard, MSG_DONTWAIT);
            if (n > 0)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return true;
            return false;   // end of stream or an error
        }
        return true;
    }

    // Closes a stream this side ends. What the page sent and was not read
    // yet is read first: closing a socket with unread bytes resets the
    // connection, so the page would see an error instead of the end of the
    // stream, and frames still on their way could be cut short.
    static void closeCleanly(int fd)
    {
        char discard[drainPiece];
        for (int i = 0; i < drainPiecesPerWake; ++i)
            if (::recv(fd, discard, sizeof discard, MSG_DONTWAIT) <= 0)
                break;
        ::close(fd);
    }

    void drop(std::unordered_map<Id, Stream>::iterator it, bool report)
    {
        if (it->second.fd >= 0)
            ::close(it->second.fd);
        if (report)
            closedNow_.push_back(it->first);
        streams_.erase(it);
        if (streams_.bucket_count() > 64 && streams_.size() < streams_.bucket_count() / 8)
            streams_.rehash(0);
    }

    const qint64 maxUnsent_;
    const Closed closed_;
    std::unordered_map<Id, Stream> streams_;
    std::vector<Id> closedNow_;
};

StreamWriters::StreamWriters(int threads, qint64 maxUnsentBytes, Closed closed)
{
    threads = EpollThread<Command>::count(threads);
    for (int i = 0; i < threads; ++i)
        writers_.push_back(std::make_unique<Writer>(maxUnsentBytes, closed));
}

StreamWriters::~StreamWriters() = default;

void StreamWriters::open(Id id, int fd, QByteArray head, QByteArray frame)
{
    writerOf(id).post({Command::Open, id, fd, std::move(head), std::move(frame)});
}

void StreamWriters::close(Id id)
{
    writerOf(id).post({Command::Close, id, -1, {}, {}});
}

void StreamWriters::closeAll()
{
    for (auto& w : writers_)
        w->post({Command::CloseAll, 0, -1, {}, {}});
}

void StreamWriters::broadcast(const QByteArray& bytes)
{
    for (auto& w : writers_)
        w->post({Command::Frame, 0, -1, bytes, {}});
}

std::uint64_t StreamWriters::wakeUps() const
{
    std::uint64_t sum = 0;
    for (const auto& w : writers_)
        sum += w->wakeUps();
    return sum;
}
