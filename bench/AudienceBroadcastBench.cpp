// What the audience server's viewers get, beside a minimal Node.js broadcaster
// doing the same work (bench/reference/sse-broadcaster.js). Both run as
// separate processes fed the same way (a publish is one line on the process's
// standard input), and both are measured the same way (whole-process CPU and
// resident memory as each process reports it).
//
// For each viewer count: the time until N viewers that connect together all
// have their first frame; publish-to-frame latency of the real audience
// snapshot (40 sentences with 8 targets, built by AudienceSnapshot) at every
// viewer; server CPU per publish; resident memory per idle viewer; server CPU
// per "/alive" request (every viewer reports as pages do, so that none goes
// stale during the run; --alive adds more requests); all viewers reconnecting
// together; and the memory left once every viewer has gone.
//
// The viewers connect as a hall of phones does. When the server restarts,
// every page loses its stream at the same moment and its browser opens it
// again after the "retry" the server sent (2000 ms; browsers add no jitter
// of their own). That delay is the same for every phone and is not waited
// out here; what spreads the phones is when each learns of the loss and
// how soon its packets cross the hall's Wi-Fi (phones in power saving hear
// from the access point once per beacon, every 100 to 300 ms). Each viewer
// of a wave therefore connects at a moment drawn evenly from the first
// --spread ms (200 unless given; the same moments in every run), which
// still asks for 50,000 connections a second at 10,000 viewers. --burst
// fires every viewer at once instead, as fast as the client threads can: a
// stress of the listen queue that no hall produces, which overflows one
// socket's queue (capped by net.core.somaxconn) whenever the server gets no
// core for as long as the queue takes to fill. The connect and storm times
// run from a wave's first attempt to the last viewer's first frame, so they
// include the spread; each viewer's own wait from its attempt to its first
// frame is given beside them, and how long the storm's attempts took to go
// out on the line after the overflows. Connections the
// system dropped because a listen queue was full are counted from the
// kernel's TcpExt ListenOverflows over each row. Both servers listen with the
// same backlog on one listening socket (ours shares it among its reader
// threads). A run stops with an error naming the open-file limit when it is
// too low for the viewers asked for. With 4 cores or more the server runs on half of them and the
// viewers on the other half (--no-pin shares every core), so that neither
// server is slowed by the clients more than the other; the last lines give
// the ratios of node's figures to ours.
//   AudienceBroadcastBench [COUNT...] [--publishes N] [--clients T] [--alive M] [--spread MS | --burst]
//                          [--no-node] [--no-ours] [--host PROGRAM] [--no-pin]
// COUNT defaults to 1 100 1000; --host runs another build of AudienceServerHost
// (or a wrapper that starts it under a profiler) in place of the one beside this program. Every wait is bounded (connects 60 s, a frame 10 s).
#include "AudienceSnapshotFixture.h"
#include "Percentile.h"
#include "StopRun.h"
#include "audience/SubtitleServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

// Descriptors each process needs beside one per viewer.
constexpr rlim_t descriptorMargin = 512;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

sockaddr_in loopback(quint16 port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

// Closing with a reset leaves no TIME_WAIT behind, so that rounds of ten
// thousand viewers do not run out of local ports.
void closeHard(int fd)
{
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

// One server under test, in its own process.
// The kernel's count of connections dropped for a full listen queue.
long long listenOverflows()
{
    FILE* f = std::fopen("/proc/net/netstat", "r");
    if (!f)
        return -1;
    char names[4096] = {};
    char values[4096] = {};
    long long found = -1;
    while (std::fgets(names, sizeof names, f) && std::fgets(values, sizeof values, f)) {
        if (std::strncmp(names, "TcpExt:", 7) != 0)
            continue;
        std::vector<std::string> keys;
        for (char* save = nullptr, *t = strtok_r(names, " \n", &save); t; t = strtok_r(nullptr, " \n", &save))
            keys.emplace_back(t);
        int i = 0;
        for (char* save = nullptr, *t = strtok_r(values, " \n", &save); t; t = strtok_r(nullptr, " \n", &save), ++i) {
            if (i < int(keys.size()) && keys[size_t(i)] == "ListenOverflows")
                found = std::atoll(t);
        }
    }
    std::fclose(f);
    return found;
}

// The cores the servers run on and the cores the viewers run on.
struct Cores {
    cpu_set_t server;
    cpu_set_t clients;
    bool pinned = false;
};

Cores splitCores(bool pin)
{
    Cores cores;
    CPU_ZERO(&cores.server);
    CPU_ZERO(&cores.clients);
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    std::vector<int> ids;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &all))
            ids.push_back(i);
    cores.pinned = pin && ids.size() >= 4;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!cores.pinned || i < ids.size() / 2)
            CPU_SET(ids[i], &cores.server);
        if (!cores.pinned || i >= ids.size() / 2)
            CPU_SET(ids[i], &cores.clients);
    }
    return cores;
}

class Broadcaster {
public:
    struct Stats {
        double cpuMs = 0;
        double rssKb = 0;
        int streams = 0;
    };

    bool start(const QString& program, const QStringList& args, const cpu_set_t& cores)
    {
        // Every thread the server makes inherits the cores of its first one.
        process_.setChildProcessModifier([cores] { sched_setaffinity(0, sizeof cores, &cores); });
        process_.start(program, args);
        if (!process_.waitForStarted(5000))
            return false;
        while (process_.waitForReadyRead(10000))
            if (process_.canReadLine())
                return process_.readLine().startsWith("ready");
        return false;
    }

    ~Broadcaster()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    void publish(const QByteArray& snapshot)
    {
        process_.write("P " + snapshot + "\n");
        process_.waitForBytesWritten(5000);
    }

    Stats stats()
    {
        process_.write("S\n");
        process_.waitForBytesWritten(1000);
        while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
        }
        // A server that does not answer has no figures: zeros would be
        // printed as if it used nothing.
        const QList<QByteArray> f = process_.readLine().trimmed().split(' ');
        if (f.size() < 3) {
            process_.kill();
            stopRun(QStringLiteral("the audience server did not answer its figures within 5 s"));
        }
        return {f.value(0).toDouble() / 1000.0, f.value(1).toDouble() / 1024.0, f.value(2).toInt()};
    }

    // Waits until the server holds `count` streams (bounded).
    bool waitStreams(int count, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (stats().streams == count)
                return true;
            sleepMs(50);
        }
        return false;
    }

private:
    QProcess process_;
};

// N event-stream viewers spread over a few client threads, each with its own
// epoll set. Connections are opened without waiting (all at once, the way a
// hall reconnects); each completed data frame that carries {"seq":k,...} is
// timed against the publish time of k.
class Viewers {
public:
    Viewers(int threads, int maxSeq) : maxSeq_(maxSeq), received_(new std::atomic<int>[std::size_t(maxSeq + 1)])
    {
        for (int s = 0; s <= maxSeq; ++s)
            received_[s] = 0;
        for (int t = 0; t < threads; ++t)
            threads_.push_back(std::make_unique<Thread>(this, maxSeq));
        for (auto& t : threads_)
            t->worker = std::thread([this, raw = t.get()] { run(*raw); });
    }

    ~Viewers()
    {
        stop_ = true;
        for (auto& t : threads_)
            t->worker.join();
        for (auto& t : threads_)
            for (Conn& c : t->conns)
                if (c.fd >= 0)
                    closeHard(c.fd);
    }

    // Opens `count` viewers, each at a moment drawn evenly from the
    // `spreadMs` after now (0: all at once, as fast as the client threads
    // can); milliseconds from now until all have their first frame, or -1
    // when some have not after 60 s.
    double connectAll(quint16 port, int count, int spreadMs)
    {
        firstFrames_ = 0;
        failed_ = 0;
        lastOpenNs_ = 0;
        for (auto& t : threads_) {
            std::lock_guard lock(t->mutex);
            t->arrivals[0].clear();
            t->waits.clear();
        }
        const qint64 t0 = nowNs();
        publishedAt_[0] = t0;
        firstOpenNs_ = t0;
        std::uniform_int_distribution<qint64> offset(0, std::max<qint64>(0, qint64(spreadMs) * 1'000'000 - 1));
        for (std::size_t t = 0; t < threads_.size(); ++t) {
            std::lock_guard lock(threads_[t]->mutex);
            threads_[t]->port = port;
            for (int i = int(t); i < count; i += int(threads_.size()))
                threads_[t]->toOpen.push_back({spreadMs > 0 ? t0 + offset(random_) : 0, i});
        }
        for (int waited = 0; waited < 60'000; ++waited) {
            if (firstFrames_ + failed_ >= count)
                break;
            sleepMs(1);
        }
        // Frames are awaited from the viewers that got in.
        count_ = firstFrames_;
        if (firstFrames_ < count)
            return -1;
        return double(nowNs() - t0) / 1e6;
    }

    int failed() const { return failed_; }
    // Milliseconds from the first connection attempt of the last
    // connectAll() to its last first attempt.
    double openedOverMs() const { return double(lastOpenNs_ - firstOpenNs_) / 1e6; }
    // Each viewer's wait in the last connectAll(), from its first
    // connection attempt to its first frame, in ms.
    std::vector<double> waits()
    {
        std::vector<double> out;
        for (auto& t : threads_) {
            std::lock_guard lock(t->mutex);
            out.insert(out.end(), t->waits.begin(), t->waits.end());
        }
        return out;
    }
    // A viewer could not be made for want of descriptors: the row measures nothing.
    bool outOfDescriptors() const { return outOfDescriptors_; }
    int connected() const { return firstFrames_; }

    // Every viewer leaves at once.
    void closeAll()
    {
        for (auto& t : threads_)
            t->closeRequested = true;
        for (auto& t : threads_)
            while (t->closeRequested)
                sleepMs(1);
    }

    void published(int seq, qint64 t0) { publishedAt_[std::size_t(seq)] = t0; }

    // Waits (at most 10 s) until every viewer has frame `seq`; its latencies in
    // ms. Seq 0: each viewer's first frame after the last connectAll().
    std::vector<double> latencies(int seq)
    {
        for (int waited = 0; seq > 0 && waited < 10'000 && received_[seq] < count_; ++waited)
            sleepMs(1);
        // A frame is counted when it is read, and its time joins the lists
        // once its client thread has handled the rest of what it read with it:
        // the times of every frame counted are awaited too, so that the
        // latest are not left out.
        const int counted = seq > 0 ? received_[seq].load() : firstFrames_.load();
        for (int waited = 0; waited < 1000 && timed(seq) < counted; ++waited)
            sleepMs(1);
        std::vector<double> out;
        for (auto& t : threads_) {
            std::lock_guard lock(t->mutex);
            for (qint64 at : t->arrivals[std::size_t(seq)])
                out.push_back(double(at - publishedAt_[std::size_t(seq)]) / 1e6);
        }
        return out;
    }

private:
    int timed(int seq)
    {
        int count = 0;
        for (auto& t : threads_) {
            std::lock_guard lock(t->mutex);
            count += int(t->arrivals[std::size_t(seq)].size());
        }
        return count;
    }

    struct Conn {
        int fd = -1;
        int index = 0;
        int attempts = 0;
        qint64 openedAt = 0; // the first attempt
        bool connecting = true;
        bool inHead = true;
        bool gotFirst = false;
        bool lastNewline = false;
        std::string head;      // the end of the reply head read so far, until the first event
        std::string event;     // the start of the current event
    };
    struct Thread {
        Thread(Viewers*, int maxSeq) : arrivals(std::size_t(maxSeq + 1)) {}
        std::thread worker;
        int epoll = epoll_create1(EPOLL_CLOEXEC);
        std::mutex mutex;
        quint16 port = 0;
        std::vector<std::pair<qint64, int>> toOpen; // (when, viewer index)
        std::vector<std::pair<qint64, std::size_t>> due; // slots still to open, latest first
        std::vector<Conn> conns;   // by slot
        std::atomic<bool> closeRequested{false};
        std::vector<std::vector<qint64>> arrivals;   // by seq
        std::vector<std::pair<std::size_t, qint64>> local;   // (seq, time) gathered before taking the mutex
        std::vector<double> waits; // ms from each viewer's first attempt to its first frame
        std::vector<double> localWaits; // gathered before taking the mutex
    };

    void open(Thread& t, Conn& c)
    {
        c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (c.attempts++ == 0) {
            c.openedAt = nowNs();
            for (qint64 last = lastOpenNs_;
                 c.openedAt > last && !lastOpenNs_.compare_exchange_weak(last, c.openedAt);) { }
        }
        if (c.fd < 0) {
            if (errno == EMFILE || errno == ENFILE)
                outOfDescriptors_ = true;
            ++failed_;
            return;
        }
        const sockaddr_in addr = loopback(t.port);
        const int rc = ::connect(c.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        if (rc != 0 && errno != EINPROGRESS) {
            ::close(c.fd);
            c.fd = -1;
            ++failed_;
            return;
        }
        c.connecting = true;
        epoll_event ev{};
        ev.events = EPOLLOUT | EPOLLIN;
        ev.data.u32 = uint32_t(&c - t.conns.data());
        epoll_ctl(t.epoll, EPOLL_CTL_ADD, c.fd, &ev);
    }

    void sendRequest(Thread& t, Conn& c)
    {
        int error = 0;
        socklen_t len = sizeof error;
        getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &len);
        if (error != 0) {
            ::close(c.fd);
            c.fd = -1;
            if (c.attempts < 5)
                open(t, c);
            else
                ++failed_;
            return;
        }
        c.connecting = false;
        const std::string request = "GET /events?vid=bench-viewer-" + std::to_string(c.index)
            + "&page=watch&want=en HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(c.fd, request.data(), request.size()) != ssize_t(request.size())) {
            ++failed_;
            return;
        }
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u32 = uint32_t(&c - t.conns.data());
        epoll_ctl(t.epoll, EPOLL_CTL_MOD, c.fd, &ev);
    }

    void run(Thread& t)
    {
        std::vector<char> buffer(512 * 1024);
        epoll_event events[512];
        while (!stop_) {
            {
                std::lock_guard lock(t.mutex);
                if (!t.toOpen.empty()) {
                    // Slots are made before any connection so their addresses stay put.
                    t.conns.clear();
                    t.conns.resize(t.toOpen.size());
                    t.due.clear();
                    for (std::size_t k = 0; k < t.toOpen.size(); ++k) {
                        t.conns[k].index = t.toOpen[k].second;
                        t.due.emplace_back(t.toOpen[k].first, k);
                    }
                    t.toOpen.clear();
                    std::sort(t.due.begin(), t.due.end(), std::greater<>());
                }
            }
            // The viewers whose moment has come connect now.
            int timeoutMs = 5;
            if (!t.due.empty()) {
                const qint64 now = nowNs();
                while (!t.due.empty() && t.due.back().first <= now) {
                    open(t, t.conns[t.due.back().second]);
                    t.due.pop_back();
                }
                if (!t.due.empty())
                    timeoutMs = int(std::clamp<qint64>((t.due.back().first - now) / 1'000'000, 0, 5));
            }
            if (t.closeRequested) {
                for (Conn& c : t.conns)
                    if (c.fd >= 0)
                        closeHard(c.fd);
                t.conns.clear();
                t.due.clear();
                t.closeRequested = false;
            }
            const int n = epoll_wait(t.epoll, events, 512, timeoutMs);
            for (int e = 0; e < n; ++e) {
                Conn& c = t.conns[events[e].data.u32];
                if (c.fd < 0)
                    continue;
                if (c.connecting) {
                    if (events[e].events & (EPOLLOUT | EPOLLERR | EPOLLHUP))
                        sendRequest(t, c);
                    continue;
                }
                // A read that did not fill the buffer took everything there
                // was; the socket is reported again when more comes, so no
                // read is spent on learning that nothing is left.
                while (true) {
                    const ssize_t got = ::read(c.fd, buffer.data(), buffer.size());
                    if (got <= 0)
                        break;
                    consume(t, c, buffer.data(), std::size_t(got), nowNs());
                    if (std::size_t(got) < buffer.size())
                        break;
                }
            }
            if (!t.local.empty()) {
                std::lock_guard lock(t.mutex);
                for (const auto& [seq, at] : t.local)
                    t.arrivals[seq].push_back(at);
                t.local.clear();
                t.waits.insert(t.waits.end(), t.localWaits.begin(), t.localWaits.end());
                t.localWaits.clear();
            }
        }
    }

    static constexpr std::string_view retryLine = "retry: 2000\n\n";

    void consume(Thread& t, Conn& c, const char* data, std::size_t size, qint64 at)
    {
        if (c.inHead) {
            // The reply head and the "retry" line come first; then the events.
            // Only the last bytes of earlier reads are kept, those that may
            // begin the line: the first frame, which usually comes in the same
            // read, is not copied, so that connecting costs the viewers no more
            // than the frames after it.
            const std::string_view view(data, size);
            std::size_t skip = std::string_view::npos;
            const std::size_t carried = c.head.size();
            c.head.append(data, std::min(size, retryLine.size() - 1));
            if (const std::size_t found = c.head.find(retryLine); found != std::string::npos)
                skip = found + retryLine.size() - carried;
            else if (const std::size_t found = view.find(retryLine); found != std::string_view::npos)
                skip = found + retryLine.size();
            if (skip == std::string_view::npos) {
                const std::size_t keep = retryLine.size() - 1;
                c.head = size >= keep ? std::string(view.substr(size - keep))
                                      : c.head.substr(c.head.size() - std::min(c.head.size(), keep));
                return;
            }
            c.head = {};
            c.inHead = false;
            consume(t, c, data + skip, size - skip, at);
            return;
        }
        // Snapshots are one line each, so scanning for line feeds is enough.
        std::size_t i = 0;
        while (i < size) {
            const void* nl = std::memchr(data + i, '\n', size - i);
            const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - data) : size;
            if (end > i) {
                if (c.event.size() < 32)
                    c.event.append(data + i, std::min(32 - c.event.size(), end - i));
                c.lastNewline = false;
            }
            if (!nl)
                break;
            if (c.lastNewline) {
                finish(t, c, at);
                c.event.clear();
                c.lastNewline = false;
            } else {
                c.lastNewline = true;
                if (c.event.size() < 32)
                    c.event.push_back('\n');
            }
            i = end + 1;
        }
    }

    void finish(Thread& t, Conn& c, qint64 at)
    {
        if (c.event.rfind("data: ", 0) != 0)
            return;   // a ping
        if (!c.gotFirst) {
            c.gotFirst = true;   // the latest snapshot, sent on connecting: timed as "seq 0"
            t.local.emplace_back(0, at);
            t.localWaits.push_back(double(at - c.openedAt) / 1e6);
            ++firstFrames_;
            return;
        }
        if (c.event.rfind("data: {\"seq\":", 0) == 0) {
            const int seq = std::atoi(c.event.c_str() + 13);
            if (seq > 0 && seq <= maxSeq_) {
                t.local.emplace_back(std::size_t(seq), at);
                ++received_[seq];
            }
        }
    }

    const int maxSeq_;
    std::unique_ptr<std::atomic<int>[]> received_;
    std::vector<std::unique_ptr<Thread>> threads_;
    std::atomic<bool> stop_{false};
    std::atomic<int> firstFrames_{0};
    std::atomic<int> failed_{0};
    std::atomic<bool> outOfDescriptors_{false};
    std::atomic<qint64> lastOpenNs_{0};
    qint64 firstOpenNs_ = 0;
    std::mt19937_64 random_{20261216}; // the same moments in every run
    int count_ = 0;
    std::vector<qint64> publishedAt_ = std::vector<qint64>(std::size_t(maxSeq_ + 1));
};

// The real snapshot with a sequence number in front, so that a viewer can
// tell which publish a frame belongs to.
QByteArray numbered(const QByteArray& snapshot, int seq)
{
    return "{\"seq\":" + QByteArray::number(seq) + "," + snapshot.mid(1);
}

// `count` "/alive" requests of the first `viewers` viewers from 4 threads, a new connection each.
void aliveRequests(quint16 port, int count, int viewers)
{
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            char buffer[4096];
            for (int i = next++; i < count; i = next++) {
                const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in addr = loopback(port);
                if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
                    const std::string request = "GET /alive?vid=bench-viewer-" + std::to_string(i % std::max(viewers, 1))
                        + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
                    if (::write(fd, request.data(), request.size()) > 0)
                        while (::read(fd, buffer, sizeof buffer) > 0) {
                        }
                }
                ::close(fd);
            }
        });
    for (auto& t : threads)
        t.join();
}

struct Result {
    double connectMs = -1, stormMs = -1, connectCpuUs = 0, stormCpuUs = 0, connectP50 = -1, connectP99 = -1;
    double p50 = -1, p99 = -1, cpuMsPerPublish = 0, kbPerViewer = 0, aliveCpuUs = 0, leftMb = 0;
    // Each viewer's own wait from its connection attempt to its first frame (p99), and
    // how long the storm's attempts took to go out.
    double connectWaitP99 = -1, stormWaitP99 = -1, stormOpenedMs = -1;
    int missing = 0;
    long long overflows = -1;  // connections dropped for a full listen queue during the row; -1: unknown
    bool outOfDescriptors = false;   // the row could not be measured
};

struct Config {
    int publishes = 20;
    int clientThreads = 6;
    int alive = 0;   // "/alive" requests beyond the viewers' own rounds
    // The viewers of a wave connect at moments spread evenly over this many
    // ms; 0 (--burst) fires them all at once.
    int spreadMs = 200;
};

Result measure(Broadcaster& server, quint16 port, int viewers, const Config& config, const QByteArray& snapshot)
{
    Result r;
    const long long overflowsBefore = listenOverflows();
    const Broadcaster::Stats base = server.stats();
    Viewers clients(config.clientThreads, config.publishes);

    r.connectMs = clients.connectAll(port, viewers, config.spreadMs);
    if (clients.outOfDescriptors()) {
        r.outOfDescriptors = true;
        return r;
    }
    const long long overflowsConnected = listenOverflows();
    const Broadcaster::Stats connected = server.stats();
    const std::vector<double> firstFrames = clients.latencies(0);
    r.connectP50 = percentile(firstFrames, 0.5);
    r.connectP99 = percentile(firstFrames, 0.99);
    r.connectCpuUs = (connected.cpuMs - base.cpuMs) * 1000.0 / viewers;
    r.connectWaitP99 = percentile(clients.waits(), 0.99);
    if (r.connectMs < 0) {
        // Measured on with those that got in; the rest count as missing for every publish.
        std::fprintf(stderr, "  only %d of %d viewers connected within 60 s (%d gave up)\n", clients.connected(),
                     viewers, clients.failed());
        if (clients.connected() == 0)
            return r;
    }
    // Pages report "/alive" every 8 s, and a server may drop a viewer that
    // has been silent for 25 s: every viewer reports again whenever 12 s have
    // passed. The CPU of these rounds is what "/alive" costs.
    double aliveCpuMs = 0;
    long aliveSent = 0;
    qint64 lastAlive = 0;
    auto reportAlive = [&] {
        const double c0 = server.stats().cpuMs;
        aliveRequests(port, viewers, viewers);
        aliveCpuMs += server.stats().cpuMs - c0;
        aliveSent += viewers;
        lastAlive = nowNs();
    };
    reportAlive();
    sleepMs(300);
    r.kbPerViewer = (server.stats().rssKb - base.rssKb) / viewers;

    std::vector<double> all;
    double publishCpuMs = 0;
    for (int seq = 1; seq <= config.publishes; ++seq) {
        if (nowNs() - lastAlive > 12'000'000'000LL)
            reportAlive();
        const QByteArray snap = numbered(snapshot, seq);
        const double c0 = server.stats().cpuMs;
        const qint64 t0 = nowNs();
        clients.published(seq, t0);
        server.publish(snap);
        const std::vector<double> l = clients.latencies(seq);
        publishCpuMs += server.stats().cpuMs - c0;
        r.missing += viewers - int(l.size());
        all.insert(all.end(), l.begin(), l.end());
        sleepMs(60);   // the controller publishes at most every 60 ms
    }
    r.cpuMsPerPublish = publishCpuMs / config.publishes;
    r.p50 = percentile(all, 0.50);
    r.p99 = percentile(all, 0.99);
    if (config.alive > 0) {
        const double c0 = server.stats().cpuMs;
        aliveRequests(port, config.alive, viewers);
        aliveCpuMs += server.stats().cpuMs - c0;
        aliveSent += config.alive;
    }
    r.aliveCpuUs = aliveCpuMs * 1000.0 / double(aliveSent);

    // Every viewer drops and comes back at once.
    const double stormCpu0 = server.stats().cpuMs;
    clients.closeAll();
    const long long overflowsBeforeStorm = listenOverflows();
    const double storm = clients.connectAll(port, viewers, config.spreadMs);
    if (clients.outOfDescriptors()) {
        r.outOfDescriptors = true;
        return r;
    }
    r.stormMs = storm;
    r.stormWaitP99 = percentile(clients.waits(), 0.99);
    r.stormOpenedMs = clients.openedOverMs();
    r.stormCpuUs = (server.stats().cpuMs - stormCpu0) * 1000.0 / viewers;
    const long long overflowsAfterStorm = listenOverflows();

    clients.closeAll();
    const long long overflowsAfter = listenOverflows();
    if (overflowsBefore >= 0 && overflowsConnected >= 0 && overflowsBeforeStorm >= 0 && overflowsAfterStorm >= 0
        && overflowsAfter >= 0) {
        r.overflows = overflowsAfter - overflowsBefore;
        std::fprintf(stderr, "  listen overflows: %lld while connecting, %lld in between, %lld in the storm\n",
                     overflowsConnected - overflowsBefore, overflowsBeforeStorm - overflowsConnected,
                     overflowsAfterStorm - overflowsBeforeStorm);
        std::fprintf(stderr, "  the storm's connection attempts went out over %.0f ms\n", r.stormOpenedMs);
    }
    // What the server keeps once every viewer has gone: measured while some
    // stream is still held, it would be no such figure.
    if (!server.waitStreams(0, 30'000))
        stopRun(QStringLiteral("the audience server still held streams 30 s after every viewer left"));
    sleepMs(500);
    r.leftMb = (server.stats().rssKb - base.rssKb) / 1024.0;
    return r;
}

void printLoad(const char* when)
{
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, f))
            std::printf("load average %s: %s", when, line);
        std::fclose(f);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> counts;
    Config config;
    bool withNode = true;
    bool withOurs = true;
    bool pin = true;
    QString ourProgram = QCoreApplication::applicationDirPath() + "/AudienceServerHost";
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--no-node")
            withNode = false;
        else if (a == "--no-ours")
            withOurs = false;
        else if (a == "--no-pin")
            pin = false;
        else if (a == "--host" && i + 1 < args.size())
            ourProgram = args[++i];
        else if (a == "--publishes" && i + 1 < args.size())
            config.publishes = std::max(1, args[++i].toInt());
        else if (a == "--clients" && i + 1 < args.size())
            config.clientThreads = std::max(1, args[++i].toInt());
        else if (a == "--alive" && i + 1 < args.size())
            config.alive = std::max(0, args[++i].toInt());
        else if (a == "--spread" && i + 1 < args.size())
            config.spreadMs = std::max(0, args[++i].toInt());
        else if (a == "--burst")
            config.spreadMs = 0;
        else if (a.toInt() > 0)
            counts.push_back(a.toInt());
        else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(a));
            return 2;
        }
    }
    if (counts.empty())
        counts = {1, 100, 1000};

    // Both ends of every viewer are open here and in the server: raise the
    // limit as far as allowed (the servers, started from here, inherit it).
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
    getrlimit(RLIMIT_NOFILE, &lim);
    std::printf("open-file limit %lu\n", (unsigned long)lim.rlim_cur);
    // Every viewer holds a descriptor here and one in the server (which keeps
    // 256 for itself), with some to spare for the rest of each process.
    const int most = *std::max_element(counts.begin(), counts.end());
    if (rlim_t(most) + descriptorMargin > lim.rlim_cur) {
        std::fprintf(stderr,
                     "the open-file limit of %lu is too low for %d viewers (%lu needed): raise it (ulimit -n) or"
                     " measure fewer viewers\n",
                     (unsigned long)lim.rlim_cur, most, (unsigned long)(rlim_t(most) + descriptorMargin));
        return 1;
    }
    printLoad("at start");

    const Cores cores = splitCores(pin);
    // The viewers' threads, made later, inherit the cores of this one.
    sched_setaffinity(0, sizeof cores.clients, &cores.clients);
    std::printf("servers and viewers %s\n", cores.pinned ? "on separate halves of the cores" : "share every core");

    const QByteArray snapshot = BusyHallSnapshot().bytes();
    std::printf("snapshot %lld bytes (40 sentences x 8 targets), %d publishes per row, %d client threads\n",
                (long long)snapshot.size(), config.publishes, config.clientThreads);
    if (config.spreadMs > 0)
        std::printf("viewers of a wave connect at moments spread over %d ms\n", config.spreadMs);
    else
        std::printf("viewers of a wave connect all at once (burst)\n");

    struct Target {
        const char* name;
        QString program;
        QStringList args;
    };
    std::vector<Target> targets;
    if (withOurs)
        targets.push_back({"ours", ourProgram, {}});
    if (withNode)
        targets.push_back({"node", "node", {QStringLiteral(TAVRINO_BENCH_DIR "/reference/sse-broadcaster.js")}});
    // The same listen backlog as the server under test.
    const QString backlog = QString::number(SubtitleServer::Options().listenBacklog);

    std::map<std::pair<int, std::string>, Result> results;
    for (int n : counts) {
        for (const Target& target : targets) {
            const quint16 port = TestSupport::freePort();
            Broadcaster server;
            QStringList arguments = target.args + QStringList{QString::number(port)};
            if (std::strcmp(target.name, "node") == 0)
                arguments << backlog;
            if (!server.start(target.program, arguments, cores.server)) {
                std::fprintf(stderr, "%s did not start\n", target.name);
                continue;
            }
            server.publish(numbered(snapshot, 0));
            std::fprintf(stderr, "%s, %d viewers…\n", target.name, n);
            const Result r = measure(server, port, n, config, snapshot);
            if (r.outOfDescriptors) {
                std::fprintf(stderr,
                             "out of descriptors at %d viewers under the open-file limit of %lu: raise it (ulimit -n)"
                             " or measure fewer viewers\n",
                             n, (unsigned long)lim.rlim_cur);
                return 1;
            }
            results[{n, target.name}] = r;
        }
    }

    std::printf("\nlatency: publish -> complete frame at the viewer; connect/storm: from the wave's first"
                " connection attempt until all\nviewers have their first frame (p50/p99: when the viewers had"
                " theirs); wait p99: each viewer's own wait from its\nattempt to its first frame, p99 of the"
                " wave; conn us, storm us: server CPU"
                " per viewer; alive us: server CPU per /alive\nrequest, a new connection each (node answers it"
                " with 404); CPU and memory: the whole server process; left MB:\nresident memory above the"
                " start once every viewer has gone\n");
    std::printf("%-7s %-5s %9s %14s %9s %9s %9s %9s %9s %10s %9s %8s %9s %9s %8s %7s %9s\n", "viewers", "srv",
                "connect s", "(p50/p99 ms)", "wait p99", "storm s", "wait p99", "p50 ms", "p99 ms", "cpu ms/pub",
                "KB/viewer", "alive us", "conn us", "storm us", "left MB", "missing", "overflows");
    for (int n : counts)
        for (const Target& target : targets) {
            const auto it = results.find({n, target.name});
            if (it == results.end())
                continue;
            const Result& r = it->second;
            // The kernel's count could not be read: no figure rather than a made-up one.
            const std::string overflows = r.overflows >= 0 ? std::to_string(r.overflows) : std::string("n/a");
            std::printf(
                "%-7d %-5s %9.2f %6.0f/%-7.0f %9.1f %9.2f %9.1f %9.1f %9.1f %10.2f %9.2f %8.1f %9.1f %9.1f %8.1f"
                " %7d %9s\n",
                n, target.name, r.connectMs / 1000, r.connectP50, r.connectP99, r.connectWaitP99, r.stormMs / 1000,
                r.stormWaitP99, r.p50, r.p99, r.cpuMsPerPublish, r.kbPerViewer, r.aliveCpuUs, r.connectCpuUs,
                r.stormCpuUs, r.leftMb, r.missing, overflows.c_str());
        }
    for (int n : counts) {
        const auto ours = results.find({n, "ours"});
        const auto node = results.find({n, "node"});
        if (ours == results.end() || node == results.end())
            continue;
        // A row that did not finish has no figure to compare.
        if (ours->second.stormMs <= 0 || node->second.stormMs <= 0 || !(ours->second.p99 > 0) || !(node->second.p99 > 0)) {
            std::printf("%d viewers, node / ours: no ratio (a server did not serve every viewer)\n", n);
            continue;
        }
        std::printf("%d viewers, node / ours: storm %.2f×, p99 frame %.2f×\n", n,
                    node->second.stormMs / std::max(1e-9, ours->second.stormMs),
                    node->second.p99 / std::max(1e-9, ours->second.p99));
    }
    printLoad("at end");
    return 0;
}
