// Publish-to-frame latency, server CPU per publish and memory per viewer of the
// audience server with 1, 100 and 1,000 loopback event-stream viewers, beside a
// minimal Node.js broadcaster doing the same work (bench/reference/), and the
// request rate of "/state.json".
//   AudienceBroadcastBench [--quick] [--no-node]
// Every run is bounded: a publish waits at most 5 s for its frames.
#include "audience/SubtitleServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

long rssKb()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

int connectTo(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// N event-stream viewers read by one epoll thread; each completed data frame
// that carries {"seq":k,...} is timed against the publish time of k.
class Viewers {
public:
    Viewers() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {}
    ~Viewers()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (auto& c : conns_)
            ::close(c.fd);
        ::close(epoll_);
    }

    bool open(quint16 port, int count)
    {
        conns_.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            const int fd = connectTo(port);
            if (fd < 0)
                return false;
            const std::string request = "GET /events?vid=bench-viewer-" + std::to_string(i)
                + "&page=watch HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            if (::write(fd, request.data(), request.size()) != ssize_t(request.size()))
                return false;
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            conns_[size_t(i)].fd = fd;
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u32 = uint32_t(i);
            epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
        }
        thread_ = std::thread([this] { run(); });
        return waitFor([&] { return firstFrames_ == int(conns_.size()); }, 20000);
    }

    void published(int seq, qint64 t0)
    {
        std::lock_guard lock(mutex_);
        publishedAt_[seq] = t0;
    }

    // Waits until every viewer has the frame of `seq`; returns its latencies (ms).
    std::vector<double> latencies(int seq, int timeoutMs = 5000)
    {
        waitFor([&] { return int(arrivals_[seq].size()) == int(conns_.size()); }, timeoutMs);
        std::lock_guard lock(mutex_);
        std::vector<double> out;
        for (qint64 t : arrivals_[seq])
            out.push_back(double(t - publishedAt_[seq]) / 1e6);
        return out;
    }

private:
    struct Conn {
        int fd = -1;
        bool inHead = true;
        bool gotFirst = false;
        std::string pending;   // the current event so far (only its start is kept)
        char last = 0;
    };

    bool waitFor(const std::function<bool()>& done, int timeoutMs)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
    }

    void run()
    {
        std::vector<char> buffer(256 * 1024);
        epoll_event events[256];
        while (!stop_) {
            const int n = epoll_wait(epoll_, events, 256, 50);
            for (int e = 0; e < n; ++e) {
                Conn& c = conns_[events[e].data.u32];
                while (true) {
                    const ssize_t got = ::read(c.fd, buffer.data(), buffer.size());
                    if (got <= 0)
                        break;
                    const qint64 t = nowNs();
                    consume(c, buffer.data(), size_t(got), t);
                }
            }
        }
    }

    void consume(Conn& c, const char* data, size_t size, qint64 t)
    {
        size_t i = 0;
        if (c.inHead) {
            // Skip the HTTP head and the "retry" line: the first event of interest is the first data frame.
            c.pending.append(data, size);
            const size_t end = c.pending.find("retry: 2000\n\n");
            if (end == std::string::npos)
                return;
            const std::string rest = c.pending.substr(end + 13);
            c.pending.clear();
            c.inHead = false;
            consume(c, rest.data(), rest.size(), t);
            return;
        }
        for (; i < size; ++i) {
            const char ch = data[i];
            if (c.pending.size() < 32)
                c.pending.push_back(ch);
            if (ch == '\n' && c.last == '\n') {
                finish(c, t);
                c.pending.clear();
                c.last = 0;
                continue;
            }
            c.last = ch;
        }
    }

    void finish(Conn& c, qint64 t)
    {
        if (c.pending.rfind("data: ", 0) != 0)
            return;   // a ping
        std::lock_guard lock(mutex_);
        if (!c.gotFirst) {
            c.gotFirst = true;   // the latest snapshot, sent on connecting
            ++firstFrames_;
        } else if (c.pending.rfind("data: {\"seq\":", 0) == 0) {
            const int seq = std::atoi(c.pending.c_str() + 13);
            arrivals_[seq].push_back(t);
        }
        changed_.notify_all();
    }

    int epoll_;
    std::vector<Conn> conns_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    int firstFrames_ = 0;
    std::map<int, qint64> publishedAt_;
    std::map<int, std::vector<qint64>> arrivals_;
};

QByteArray snapshot(int seq, int bytes)
{
    QByteArray s = "{\"seq\":" + QByteArray::number(seq) + ",\"entries\":[\"";
    s += QByteArray(bytes - s.size() - 3, 'x');
    s += "\"]}";
    return s;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Result {
    double p50 = 0, p99 = 0, cpuMsPerPublish = 0, kbPerViewer = 0;
    int missing = 0;
};

// One broadcaster under test: how to publish and how to read its CPU/memory.
struct Target {
    std::function<void(const QByteArray&)> publish;
    std::function<double()> cpuMs;    // CPU time of the serving thread/process so far
    std::function<long()> rssKb;
};

Result measure(Target& target, quint16 port, int viewers, int publishes)
{
    Result r;
    const long before = target.rssKb();
    Viewers clients;
    if (!clients.open(port, viewers)) {
        std::fprintf(stderr, "could not open %d viewers\n", viewers);
        r.missing = viewers;
        return r;
    }
    std::vector<double> all;
    const double cpu0 = target.cpuMs();
    for (int seq = 1; seq <= publishes; ++seq) {
        const QByteArray snap = snapshot(seq, 20 * 1024);
        const qint64 t0 = nowNs();
        clients.published(seq, t0);
        target.publish(snap);
        auto l = clients.latencies(seq);
        r.missing += viewers - int(l.size());
        all.insert(all.end(), l.begin(), l.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.cpuMsPerPublish = (target.cpuMs() - cpu0) / publishes;
    r.kbPerViewer = double(target.rssKb() - before) / viewers;
    r.p50 = percentile(all, 0.50);
    r.p99 = percentile(all, 0.99);
    return r;
}

double threadCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double stateRequestsPerSecond(quint16 port, double seconds)
{
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            char buffer[65536];
            const char request[] = "GET /state.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            while (!stop) {
                const int fd = connectTo(port);
                if (fd < 0)
                    continue;
                if (::write(fd, request, sizeof request - 1) > 0) {
                    while (::read(fd, buffer, sizeof buffer) > 0) {
                    }
                    ++done;
                }
                ::close(fd);
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads)
        t.join();
    return double(done) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains("--quick");
    const bool withNode = !app.arguments().contains("--no-node");

    // 1,000 viewers need 2,000+ descriptors in this process (both ends).
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    if (lim.rlim_cur < 8192) {
        lim.rlim_cur = std::min<rlim_t>(lim.rlim_max, 8192);
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    std::printf("open-file limit %lu\n", (unsigned long)lim.rlim_cur);
    // Figures move with the machine's load: print it beside them.
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, f))
            std::printf("load average at start: %s", line);
        std::fclose(f);
    }

    const int counts[] = {1, 100, 1000};
    const int publishes = quick ? 10 : 40;

    // --- the audience server ---
    SubtitleServer server;
    const quint16 port = freePort();
    server.start(port, false);
    server.sync();
    Target ours;
    ours.publish = [&](const QByteArray& s) { server.publish(s); };
    ours.cpuMs = [&] {
        double ms = 0;
        server.sync([&] { ms = threadCpuMs(); });
        return ms;
    };
    ours.rssKb = [] { return rssKb(); };

    std::map<int, Result> ourResults;
    for (int n : counts) {
        ourResults[n] = measure(ours, port, n, publishes);
        server.start(port, false);   // a restart drops every stream before the next round
        server.sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    server.publish(snapshot(0, 20 * 1024));
    const double rps = stateRequestsPerSecond(port, quick ? 1.0 : 3.0);

    // --- the Node.js reference ---
    std::map<int, Result> nodeResults;
    double nodeRps = 0;
    if (withNode) {
        QProcess node;
        const quint16 nodePort = freePort();
        node.start("node", {QStringLiteral(TAVRINO_BENCH_DIR "/reference/sse-broadcaster.js"),
                            QString::number(nodePort)});
        if (node.waitForStarted(5000) && node.waitForReadyRead(5000) && node.readLine().startsWith("ready")) {
            auto stats = [&](int field) {
                node.write("S\n");
                node.waitForBytesWritten(1000);
                QByteArray line;
                while (!line.endsWith('\n') && node.waitForReadyRead(5000))
                    line += node.readLine();
                return line.trimmed().split(' ').value(field).toDouble();
            };
            Target ref;
            ref.publish = [&](const QByteArray& s) {
                node.write("P " + s + "\n");
                node.waitForBytesWritten(1000);
            };
            ref.cpuMs = [&] { return stats(0) / 1000.0; };
            ref.rssKb = [&] { return long(stats(1) / 1024); };
            for (int n : counts) {
                nodeResults[n] = measure(ref, nodePort, n, publishes);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            ref.publish(snapshot(0, 20 * 1024));
            nodeRps = stateRequestsPerSecond(nodePort, quick ? 1.0 : 3.0);
        } else {
            std::fprintf(stderr, "node reference did not start\n");
        }
        node.closeWriteChannel();
        node.waitForFinished(3000);
    }

    std::printf("\n20 KB snapshot, %d publishes per row; latency publish -> complete frame at the viewer\n",
                publishes);
    std::printf("%-8s %-9s %9s %9s %12s %11s %8s\n", "viewers", "server", "p50 ms", "p99 ms", "cpu ms/pub",
                "KB/viewer", "missing");
    for (int n : counts) {
        const Result& a = ourResults[n];
        std::printf("%-8d %-9s %9.2f %9.2f %12.3f %11.1f %8d\n", n, "ours", a.p50, a.p99, a.cpuMsPerPublish,
                    a.kbPerViewer, a.missing);
        if (withNode && nodeResults.count(n)) {
            const Result& b = nodeResults[n];
            std::printf("%-8d %-9s %9.2f %9.2f %12.3f %11.1f %8d\n", n, "node", b.p50, b.p99, b.cpuMsPerPublish,
                        b.kbPerViewer, b.missing);
            std::printf("%-8d %-9s %9.2f %9.2f %12.2f\n", n, "node/ours", b.p50 / a.p50, b.p99 / a.p99,
                        b.cpuMsPerPublish / std::max(a.cpuMsPerPublish, 1e-6));
        }
    }
    std::printf("\n/state.json (20 KB, 4 clients, new connection per request): ours %.0f req/s", rps);
    if (withNode)
        std::printf(", node %.0f req/s, ours/node %.2f", nodeRps, rps / std::max(nodeRps, 1.0));
    std::printf("\n");
    return 0;
}
