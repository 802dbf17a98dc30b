/*
 * Loads a server on the loopback address with many event streams from a single worker thread,
 * using raw sockets and one epoll set. The constructor starts run() and the destructor stops and
 * joins it; between them run() opens the held streams, then loops over draining, churning and
 * alive requests. A stream's index in the vector doubles as its epoll tag, and the last slot
 * belongs to the churned stream. The counters are atomic and the error text has a mutex, so
 * another thread can read them meanwhile.
 */
#include "support/StreamFlood.h"

#include "language/TargetLang.h"

#include <QByteArrayList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

StreamFlood::StreamFlood(quint16 port, int count, QByteArray langs, int churnMs)
    : port_(port)
    , count_(count)
    , langs_(std::move(langs))
    , churnMs_(churnMs)
{
    // Started in the body, when every member is already initialised, because run() uses them at
    // once.
    thread_ = std::thread([this] { run(); });
}

StreamFlood::~StreamFlood()
{
    stop_ = true;
    thread_.join();
}

std::string StreamFlood::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

QByteArray StreamFlood::longLangs(int size)
{
    QByteArrayList codes;
    for (const TargetLang& lang : TargetLang::allKnown())
        codes.append(lang.rawValue().toUtf8());
    QByteArray out;
    // The round number makes the filler codes differ from round to round. Size is tested after
    // each pair, so the result may overshoot: with two-letter codes a pair such as "en,zz-0," has
    // 8 bytes, and a size of 10 gives 16.
    for (int round = 0; out.size() < size; ++round)
        for (const QByteArray& code : codes) {
            out += code + ",zz-" + QByteArray::number(round) + ",";
            if (out.size() >= size)
                break;
        }
    return out;
}

// A connected socket with `request` sent, non-blocking; -1 on failure.
int StreamFlood::connectAndSend(const QByteArray& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port_);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket still blocks here, so connect and send finish before the call returns; a partial
    // send counts as failure. MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0
        || ::send(fd, request.constData(), std::size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
        fail("cannot open a stream: " + std::string(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

QByteArray StreamFlood::streamRequest(const QByteArray& vid) const
{
    return "GET /events?vid=" + vid + "&page=view&viewer=1&langs=" + langs_ + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

QByteArray StreamFlood::heldVid(int i) { return "flood-" + QByteArray::number(i); }

void StreamFlood::fail(const std::string& why)
{
    std::lock_guard lock(mutex_);
    // The first reason stays; later failures do not replace it.
    if (error_.empty())
        error_ = why;
}

void StreamFlood::watch(int fd, std::uint32_t slot)
{
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u32 = slot;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
}

// Reads what there is; false once the server has closed the stream.
bool StreamFlood::drain(Stream& s)
{
    char buffer[16384];
    while (true) {
        const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            s.answered = true;
            continue;
        }
        // Zero means the peer closed. An interrupted read counts as open, since the
        // level-triggered epoll reports any remaining data again.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    }
}

void StreamFlood::aliveRound()
{
    for (int i = 0; i < count_ && !stop_; ++i) {
        const int fd = connectAndSend("GET /alive?vid=" + heldVid(i) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        if (fd >= 0)
            ::close(fd);
    }
}

void StreamFlood::run()
{
    using Steady = std::chrono::steady_clock;
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    const std::uint32_t churnSlot = std::uint32_t(count_);
    std::vector<Stream> held(std::size_t(count_) + 1);
    for (int i = 0; i < count_ && !stop_; ++i) {
        held[std::size_t(i)].fd = connectAndSend(streamRequest(heldVid(i)));
        if (held[std::size_t(i)].fd < 0)
            break;
        watch(held[std::size_t(i)].fd, std::uint32_t(i));
    }
    Steady::time_point nextChurn = Steady::now();
    Steady::time_point nextAlive = Steady::now() + std::chrono::seconds(8);
    epoll_event events[256];
    while (!stop_) {
        // Woken for the next churn on time, and at least every 10 ms to look at `stop_`.
        const auto untilChurn =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextChurn - Steady::now()).count();
        // An overdue churn gives a negative wait, clamped to 0; a raw -1 would block without
        // limit.
        const int n = epoll_wait(epoll_, events, 256, int(std::clamp<long long>(untilChurn, 0, 10)));
        for (int e = 0; e < n; ++e) {
            Stream& s = held[events[e].data.u32];
            const bool wasAnswered = s.answered;
            if (s.fd < 0)
                continue;
            const bool open = drain(s);
            // The churned stream stays out of answered_ and lost_; the churn step below closes it.
            if (events[e].data.u32 == churnSlot)
                continue;
            if (s.answered && !wasAnswered)
                ++answered_;
            if (!open) {
                ::close(s.fd);
                // Marks the slot as closed, so the clean-up at the end does not close a descriptor
                // number that may be in use again.
                s.fd = -1;
                ++lost_;
            }
        }
        if (Steady::now() >= nextChurn) {
            Stream& churn = held[churnSlot];
            if (churn.fd >= 0) {
                ::close(churn.fd);
                ++churned_;
            }
            churn = {connectAndSend(streamRequest("churn-" + QByteArray::number(churned_.load()))), false};
            if (churn.fd >= 0)
                watch(churn.fd, churnSlot);
            // Counts from the planned time, so delays are caught up: with churnMs 50, a churn due
            // at 100 but reached at 230 is followed at once by those of 150 and 200.
            nextChurn += std::chrono::milliseconds(churnMs_);
        }
        if (Steady::now() >= nextAlive) {
            aliveRound();
            nextAlive = Steady::now() + std::chrono::seconds(8);
        }
    }
    for (Stream& s : held)
        if (s.fd >= 0)
            ::close(s.fd);
    ::close(epoll_);
}
