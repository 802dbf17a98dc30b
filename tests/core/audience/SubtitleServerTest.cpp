#include "audience/SubtitleServer.h"

#include "support/TestSupport.h"
#include "base/Clock.h"
#include "brand/Brand.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using TestSupport::waitUntil;
using TestSupport::freePort;

namespace {

const QByteArray indexPage = "<html><head><meta charset=\"utf-8\"><title>Tavrino · 地址目录</title></head></html>";
const QByteArray viewPage = "<html><head><meta charset=\"utf-8\"><title>Tavrino</title></head>view</html>";
const QByteArray manifestText =
    "{\"name\":\"Tavrino\",\"short_name\":\"Subtitles\",\"start_url\":\"/watch?mode=sub\"}";

// The port of a socket address, or 0.
quint16 portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

// The server runs in this process: the descriptor of its end of the
// loopback connection `clientFd` (the socket whose ports are the client's
// swapped; a dual-stack server sees an IPv4 client at a mapped address),
// or -1 while it has not taken the connection or has closed it.
int serverEndOf(int clientFd)
{
    sockaddr_storage mine{}, peer{};
    socklen_t mineSize = sizeof mine, peerSize = sizeof peer;
    if (::getsockname(clientFd, reinterpret_cast<sockaddr*>(&mine), &mineSize) != 0
        || ::getpeername(clientFd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return -1;
    for (const QString& name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const int fd = name.toInt();
        sockaddr_storage local{}, remote{};
        socklen_t localSize = sizeof local, remoteSize = sizeof remote;
        if (fd != clientFd && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0
            && ::getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) == 0
            && portOf(local) == portOf(peer) && portOf(remote) == portOf(mine))
            return fd;
    }
    return -1;
}

// Bytes waiting in a socket's queue: received and not read (SIOCINQ), or
// written and not yet taken by the other end (SIOCOUTQ).
int queued(int fd, unsigned long which)
{
    int bytes = -1;
    return ::ioctl(fd, which, &bytes) == 0 ? bytes : -1;
}

// The threads of the server ("tavrino.http…") running when it is made, each
// watched through its state file, opened at once: at the descriptor limit
// nothing more can be opened.
class ServerThreads {
public:
    ServerThreads()
    {
        for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString folder = QStringLiteral("/proc/self/task/") + task;
            if (TestSupport::readFile(folder + QStringLiteral("/comm")).startsWith("tavrino.http"))
                if (const int fd = ::open(qPrintable(folder + QStringLiteral("/stat")), O_RDONLY | O_CLOEXEC); fd >= 0)
                    stats_.push_back(fd);
        }
    }
    ~ServerThreads()
    {
        for (int fd : stats_)
            ::close(fd);
    }
    ServerThreads(const ServerThreads&) = delete;
    ServerThreads& operator=(const ServerThreads&) = delete;

    bool found() const { return !stats_.empty(); }
    // True when every one sleeps: it waits in the kernel for work.
    bool asleep() const
    {
        for (int fd : stats_) {
            char stat[512];
            const ssize_t n = ::pread(fd, stat, sizeof stat - 1, 0);
            if (n <= 0)
                return false;
            // The state follows the name in parentheses, which may hold spaces.
            const QByteArray line(stat, n);
            const qsizetype end = line.lastIndexOf(") ");
            if (end < 0 || line.mid(end + 2, 1) != "S")
                return false;
        }
        return true;
    }

private:
    std::vector<int> stats_;
};

// A raw client: sends bytes, collects everything until the server closes.
struct Client {
    QTcpSocket socket;
    QByteArray received;

    explicit Client(quint16 port, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(address, port);
        socket.waitForConnected(3000);
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    // Sends `bytes` and waits until the server has read them (or has
    // answered already), so that the next piece comes to a read of its own.
    bool sendPiece(const QByteArray& bytes)
    {
        send(bytes);
        const int fd = int(socket.socketDescriptor());
        return waitUntil([&] {
            if (!received.isEmpty() || socket.state() != QAbstractSocket::ConnectedState)
                return true;
            const int server = serverEndOf(fd);
            return queued(fd, TIOCOUTQ) == 0 && server >= 0 && queued(server, FIONREAD) == 0;
        });
    }
    bool waitFor(const QByteArray& needle, int ms = 5000)
    {
        return waitUntil([&] { return received.contains(needle); }, ms);
    }
    bool waitClosed(int ms = 5000)
    {
        return waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
    }
    // True when the connection is open once the server has done all it had
    // to: what was sent has reached it, every thread of it sleeps, and its
    // end of the connection is still there.
    bool stillOpen()
    {
        const int fd = int(socket.socketDescriptor());
        const ServerThreads threads;
        if (fd < 0 || !threads.found() || !waitUntil([&] { return queued(fd, TIOCOUTQ) == 0 && threads.asleep(); }))
            return false;
        return socket.state() == QAbstractSocket::ConnectedState && serverEndOf(fd) >= 0;
    }
    QByteArray body() const { return received.mid(received.indexOf("\r\n\r\n") + 4); }
    QByteArray statusLine() const { return received.left(received.indexOf("\r\n")); }
    QByteArray header(const QByteArray& name) const
    {
        for (const QByteArray& line : received.left(received.indexOf("\r\n\r\n")).split('\n'))
            if (line.startsWith(name + ": "))
                return line.mid(name.size() + 2).trimmed();
        return {};
    }
};

class SubtitleServerTest : public ::testing::Test {
protected:
    void SetUp() override { make({}); }

    void make(SubtitleServer::Options options)
    {
        server.reset();
        options.clock = &clock;
        // A plain brand, so that replies can be compared byte for byte.
        options.brandJSON = "{}";
        options.logo = std::nullopt;
        options.brandName = "Tavrino";
        if (!options.pages)
            options.pages = [](const QString& name) -> std::optional<QByteArray> {
                if (name == "index.html")
                    return indexPage;
                if (name == "view.html")
                    return viewPage;
                if (name == "manifest.json")
                    return manifestText;
                return std::nullopt;   // the watch page is missing
            };
        server = std::make_unique<SubtitleServer>(std::move(options));
        server->onStatus = [this](const std::optional<QString>& s) {
            status = s;
            ++statusReports;
        };
        server->onClients = [this](int n) {
            clients = n;
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        };
        server->onAudience = [this](const AudienceLanguages& a) {
            audience = a;
            ++audienceReports;
        };
    }

    void start(bool allowLAN = false)
    {
        port = freePort();
        const int before = statusReports;   // a test may start the server again
        server->start(port, allowLAN);
        server->sync();
        ASSERT_TRUE(waitUntil([&] { return statusReports > before; }));
        ASSERT_FALSE(status.has_value()) << status->toStdString();
    }

    QByteArray get(const QByteArray& target, const QByteArray& headers = {})
    {
        Client c(port);
        c.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
        EXPECT_TRUE(c.waitClosed()) << target.data();
        return c.received;
    }

    // Runs the clock on the server thread, where every timer of the server lives.
    void advance(qint64 ms)
    {
        server->sync([&] { clock.advance(ms); });
    }

    std::unique_ptr<Client> openStream(const QByteArray& query, const QByteArray& headers = {})
    {
        auto c = std::make_unique<Client>(port);
        c->send("GET /events?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
        EXPECT_TRUE(c->waitFor("retry: 2000\n\n")) << query.data();
        return c;
    }

    ManualClock clock;
    std::unique_ptr<SubtitleServer> server;
    quint16 port = 0;
    std::optional<QString> status;
    int statusReports = 0;
    int clients = -1;
    int audienceReports = 0;
    bool onMainThread = true;
    AudienceLanguages audience;
};

} // namespace

TEST_F(SubtitleServerTest, Routes)
{
    start();
    const struct { QByteArray target, status, type, body; } cases[] = {
        {"/state.json", "200 OK", "application/json; charset=utf-8", "{}"},
        {"/brand.json", "200 OK", "application/json; charset=utf-8", "{}"},
        {"/view/", "404 Not Found", "text/plain; charset=utf-8", "not found"},
        {"/Index.html", "404 Not Found", "text/plain; charset=utf-8", "not found"},
        {"/nothing", "404 Not Found", "text/plain; charset=utf-8", "not found"},
        {"/favicon.ico", "404 Not Found", "text/plain; charset=utf-8", "no logo"},
        {"/watch", "404 Not Found", "text/plain; charset=utf-8", "not found"},   // page resource missing
        {"/alive?vid=unknown-viewer", "204 No Content", "text/plain; charset=utf-8", ""},
        {"/events?vid=abcde", "204 No Content", "text/plain; charset=utf-8", ""},
        {"/manifest.json", "200 OK", "application/manifest+json; charset=utf-8",
         "{\"name\":\"Tavrino\",\"short_name\":\"Tavrino\",\"start_url\":\"/watch?mode=sub\"}"},
        {"/manifest.json?k=", "200 OK", "application/manifest+json; charset=utf-8",
         "{\"name\":\"Tavrino\",\"short_name\":\"Tavrino\",\"start_url\":\"/watch?mode=sub\"}"},
        {"/manifest.json?k=K%201", "200 OK", "application/manifest+json; charset=utf-8",
         "{\"name\":\"Tavrino\",\"short_name\":\"Tavrino\",\"start_url\":\"/watch?mode=sub&k=K 1\"}"},
    };
    for (const auto& c : cases) {
        const QByteArray reply = get(c.target);
        const QByteArray expected = "HTTP/1.1 " + c.status + "\r\nContent-Type: " + c.type
            + "\r\nContent-Length: " + QByteArray::number(c.body.size())
            + "\r\nCache-Control: no-cache\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n\r\n" + c.body;
        EXPECT_EQ(reply, expected) << c.target.data();
    }
    // Index with a query, and a target that is not an address: the index page.
    for (const QByteArray target : {"/", "/index.html?x=1", "/%zz"}) {
        const QByteArray reply = get(target);
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n")) << target.data();
        EXPECT_TRUE(reply.contains("<title>Tavrino</title>")) << target.data();
        EXPECT_TRUE(reply.contains("og:site_name")) << target.data();
    }
}

TEST_F(SubtitleServerTest, BrandAndLogo)
{
    start();
    server->setBrand("{\"name\":\"A&B <C> \\\"D\\\"\"}", QByteArray("\x89PNG-bytes"));
    const QByteArray view = get("/view");
    EXPECT_TRUE(view.contains("<title>A&amp;B &lt;C&gt; &quot;D&quot;</title>"));
    EXPECT_TRUE(get("/manifest.json").endsWith(
        "{\"name\":\"A&B <C> \\\"D\\\"\",\"short_name\":\"A&B <C> \\\"D\\\"\",\"start_url\":\"/watch?mode=sub\"}"));
    EXPECT_TRUE(get("/apple-touch-icon.png").endsWith("Content-Type: image/png\r\nContent-Length: 10\r\n"
                                                      "Cache-Control: no-cache\r\nAccess-Control-Allow-Origin: *\r\n"
                                                      "Connection: close\r\n\r\n\x89PNG-bytes"));
    EXPECT_TRUE(get("/brand.json").endsWith("\r\n\r\n{\"name\":\"A&B <C> \\\"D\\\"\"}"));
    // A payload without a usable name still replaces the brand; titles use the packaged name.
    server->setBrand("[1]", std::nullopt);
    EXPECT_TRUE(get("/view").contains("<title>Tavrino</title>"));
    EXPECT_TRUE(get("/brand.json").endsWith("\r\n\r\n[1]"));
    EXPECT_TRUE(get("/logo.png").endsWith("no logo"));
}

TEST(SubtitleServerBrand, PackagedBrandUntilTheOwnerSetsOne)
{
    SubtitleServer server;
    const quint16 port = freePort();
    server.start(port, false);
    server.sync();
    auto fetch = [&](const QByteArray& target) {
        Client c(port);
        c.send("GET " + target + " HTTP/1.1\r\n\r\n");
        EXPECT_TRUE(c.waitClosed());
        return c.body();
    };
    EXPECT_EQ(fetch("/brand.json"), Brand::current().webJSON());
    EXPECT_EQ(fetch("/logo.png"), Brand::logoPNG().value_or("no logo"));
}

TEST_F(SubtitleServerTest, OnlyGet)
{
    start();
    for (const QByteArray line : {"POST / HTTP/1.1", "GET", "get / HTTP/1.1", "DELETE /state.json HTTP/1.1"}) {
        Client c(port);
        c.send(line + "\r\nHost: x\r\n\r\n");
        ASSERT_TRUE(c.waitClosed()) << line.data();
        EXPECT_EQ(c.statusLine(), "HTTP/1.1 405 Method Not Allowed") << line.data();
        EXPECT_EQ(c.body(), "only GET") << line.data();
    }
}

TEST_F(SubtitleServerTest, HeadArrivingInManyReads)
{
    start();
    server->publish("{\"n\":1}");
    Client c(port);
    const QByteArray request = "GET /state.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Long: " + QByteArray(3000, 'x')
        + "\r\n\r\n";
    for (qsizetype i = 0; i < request.size(); i += 97) {
        ASSERT_TRUE(c.stillOpen()) << i;
        c.send(request.mid(i, 97));
    }
    ASSERT_TRUE(c.waitClosed());
    EXPECT_EQ(c.body(), "{\"n\":1}");
}

TEST_F(SubtitleServerTest, OversizedHeadsAreAnsweredAndSlowHeadsCut)
{
    start();
    // Too long, whether it comes in one piece or in many: "431", then closed.
    const QByteArray oversized = "GET /state.json HTTP/1.1\r\nX: " + QByteArray(20000, 'a');
    for (const int piece : {int(oversized.size()), 3000, 97}) {
        Client big(port);
        for (qsizetype i = 0; i < oversized.size(); i += piece)
            ASSERT_TRUE(big.sendPiece(oversized.mid(i, piece))) << piece << " at " << i;
        EXPECT_TRUE(big.waitClosed()) << piece;
        EXPECT_EQ(big.statusLine(), "HTTP/1.1 431 Request Header Fields Too Large") << piece;
        EXPECT_EQ(big.body(), "request head too large") << piece;
    }

    Client slow(port);
    slow.send("GET /state.json HTTP/1.1\r\n");
    ASSERT_TRUE(slow.stillOpen());
    advance(9999);
    EXPECT_TRUE(slow.stillOpen());
    advance(1);
    EXPECT_TRUE(slow.waitClosed());
    EXPECT_TRUE(slow.received.isEmpty());

    // A head completed in time is answered, and its timer does no harm later.
    Client prompt(port);
    prompt.send("GET /state.json HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(prompt.waitClosed());
    advance(20000);
    EXPECT_EQ(prompt.body(), "{}");
}

TEST_F(SubtitleServerTest, OtherMachinesOnlyWithLanAccess)
{
    SubtitleServer::Options options;
    options.isLocalPeer = [](const QHostAddress&) { return false; };   // every peer counts as another machine
    options.loopbackOnly = true;
    make(options);
    start(false);
    Client refused(port);
    refused.send("GET /state.json HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(refused.waitClosed());
    EXPECT_TRUE(refused.received.isEmpty());

    server->start(port, true);
    server->sync();
    EXPECT_TRUE(get("/state.json").endsWith("\r\n\r\n{}"));
}

// Without LAN access the server answers on both loopback addresses ("localhost"
// may mean either), and stopping closes both.
TEST_F(SubtitleServerTest, BothLoopbackAddressesWithoutLanAccess)
{
    const QHostAddress loopbacks[] = {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
    for (const bool lan : {false, true}) {
        start(lan);
        for (const QHostAddress& address : loopbacks) {
            Client c(port, address);
            c.send("GET /state.json HTTP/1.1\r\nHost: localhost\r\n\r\n");
            ASSERT_TRUE(c.waitClosed()) << qPrintable(address.toString()) << " lan " << lan;
            EXPECT_TRUE(c.received.endsWith("\r\n\r\n{}")) << qPrintable(address.toString()) << " lan " << lan;
        }
        server->stop();
        server->sync();
        for (const QHostAddress& address : loopbacks) {
            QTcpSocket probe;
            probe.connectToHost(address, port);
            EXPECT_FALSE(probe.waitForConnected(1000)) << qPrintable(address.toString()) << " after stop";
        }
    }
}

TEST_F(SubtitleServerTest, EventStreamSocketsHaveNagleSwitchedOff)
{
    // Frames are small and far apart: a stream socket that held one back
    // until the previous was acknowledged would show it late. (How late is
    // a matter of timing, which the broadcast benchmark measures.)
    const QHostAddress loopbacks[] = {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
    for (const bool lan : {false, true}) {
        start(lan);
        for (const QHostAddress& address : loopbacks) {
            SCOPED_TRACE(qPrintable(address.toString() + (lan ? " lan" : "")));
            Client c(port, address);
            c.send("GET /events?vid=nodelay-viewer&page=watch HTTP/1.1\r\nHost: localhost\r\n\r\n");
            ASSERT_TRUE(c.waitFor("retry: 2000\n\n"));
            const int fd = serverEndOf(int(c.socket.socketDescriptor()));
            ASSERT_GE(fd, 0);
            int noDelay = 0;
            socklen_t length = sizeof noDelay;
            ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
            EXPECT_EQ(noDelay, 1);
        }
        server->stop();
        server->sync();
    }
}

// Binds a socket with SO_REUSEPORT to `address`:`port` and listens on it, as
// a program would that wants a share of the port's connections; -1 when the
// system refuses.
int sharingListener(const QHostAddress& address, quint16 port)
{
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_storage where{};
    socklen_t length;
    if (v6) {
        auto& a = reinterpret_cast<sockaddr_in6&>(where);
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(port);
        const Q_IPV6ADDR ip = address.toIPv6Address();
        std::memcpy(&a.sin6_addr, &ip, sizeof ip);
        length = sizeof a;
    } else {
        auto& a = reinterpret_cast<sockaddr_in&>(where);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof a;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), length) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST_F(SubtitleServerTest, NoOtherProgramCanShareThePort)
{
    // Every reader takes from one listening socket per address, and no
    // socket that asks to share the port can join it: phones are never
    // split between this server and another program.
    const auto listening = [this](int family) {
        int count = 0;
        for (const QString& name :
             QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            const int fd = name.toInt();
            sockaddr_storage local{};
            socklen_t length = sizeof local;
            int accepting = 0;
            socklen_t flagLength = sizeof accepting;
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.ss_family == family
                && portOf(local) == port && getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &flagLength) == 0
                && accepting)
                ++count;
        }
        return count;
    };
    SubtitleServer::Options options;
    options.readerThreads = 3;
    make(options);
    const QHostAddress intruders[] = {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6),
                                      QHostAddress(QHostAddress::AnyIPv4), QHostAddress(QHostAddress::AnyIPv6)};
    for (const bool lan : {false, true}) {
        SCOPED_TRACE(lan ? "lan" : "loopback");
        start(lan);
        EXPECT_EQ(listening(AF_INET), lan ? 0 : 1);
        EXPECT_EQ(listening(AF_INET6), 1);
        for (const QHostAddress& address : intruders) {
            const int intruder = sharingListener(address, port);
            EXPECT_LT(intruder, 0) << qPrintable(address.toString()) << " could listen beside the server";
            if (intruder >= 0)
                ::close(intruder);
        }
        // Every reader answers from the one socket.
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(get("/state.json").endsWith("\r\n\r\n{}")) << i;
        server->stop();
        server->sync();
        EXPECT_EQ(listening(AF_INET) + listening(AF_INET6), 0);
    }
}

TEST_F(SubtitleServerTest, OfTwoServersStartedAtOnceExactlyOneListens)
{
    // Both have bound the port before either listens (held there until the
    // other has bound too): finding the port free and owning it are one step,
    // so the one that listens second finds it taken.
    int bound = 0;
    std::mutex boundLock;
    std::condition_variable boundChanged;
    const auto holdUntilBothBound = [&] {
        std::unique_lock lock(boundLock);
        ++bound;
        boundChanged.notify_all();
        boundChanged.wait_for(lock, std::chrono::seconds(5), [&] { return bound >= 2; });
    };
    for (const bool lan : {false, true}) {
        SCOPED_TRACE(lan ? "lan" : "loopback");
        {
            const std::lock_guard lock(boundLock);
            bound = 0;
        }
        port = freePort();
        std::vector<std::unique_ptr<SubtitleServer>> servers;
        std::vector<std::optional<std::optional<QString>>> statuses(2);
        for (int i = 0; i < 2; ++i) {
            SubtitleServer::Options options;
            options.clock = &clock;
            options.brandJSON = "{}";
            options.logo = std::nullopt;
            options.boundHook = holdUntilBothBound;
            servers.push_back(std::make_unique<SubtitleServer>(options));
            servers.back()->onStatus = [&statuses, i](const std::optional<QString>& status) {
                if (!statuses[i])
                    statuses[i] = status;
            };
        }
        for (auto& s : servers)
            s->start(port, lan);
        ASSERT_TRUE(waitUntil([&] { return statuses[0] && statuses[1]; }, 10'000));
        {
            const std::lock_guard lock(boundLock);
            EXPECT_EQ(bound, 2);
        }
        const int listening = int(!statuses[0]->has_value()) + int(!statuses[1]->has_value());
        EXPECT_EQ(listening, 1);
        for (const auto& status : statuses) {
            if (status->has_value()) {
                EXPECT_TRUE((*status)->startsWith(QString("OBS 字幕服务启动失败（端口 %1 可能被占用）：").arg(port)))
                    << (*status)->toStdString();
            }
        }
        for (auto& s : servers) {
            s->stop();
            s->sync();
        }
    }
}

TEST_F(SubtitleServerTest, ASecondServerOnTheSamePortFindsItTaken)
{
    // Another copy of this program sharing the port would take part of the
    // viewers unseen: it is told the port is in use, as by any other program.
    for (const bool lan : {false, true}) {
        SCOPED_TRACE(lan ? "lan" : "loopback");
        start(lan);
        SubtitleServer::Options options;
        options.clock = &clock;
        options.brandJSON = "{}";
        options.logo = std::nullopt;
        SubtitleServer second(options);
        std::optional<QString> secondStatus;
        int secondReports = 0;
        second.onStatus = [&](const std::optional<QString>& status) {
            secondStatus = status;
            ++secondReports;
        };
        for (const bool secondLan : {false, true}) {
            second.start(port, secondLan);
            ASSERT_TRUE(waitUntil([&] { return secondReports > 0; }));
            ASSERT_TRUE(secondStatus.has_value()) << secondLan;
            EXPECT_TRUE(secondStatus->startsWith(QString("OBS 字幕服务启动失败（端口 %1 可能被占用）：").arg(port)))
                << secondStatus->toStdString();
            second.stop();
            second.sync();
            secondReports = 0;
        }
        server->stop();
        server->sync();
    }
}

TEST_F(SubtitleServerTest, TunnelGateAndProof)
{
    start();
    server->setAccessKey("K1");
    server->setProofKeys({{"Room.Example.COM", "s3cret-proof"}});
    const QByteArray forbidden = "HTTP/1.1 403 Forbidden\r\nContent-Type: text/html; charset=utf-8\r\n";
    const QByteArray expiredPage =
        "<meta name=viewport content='width=device-width'><p style='font:18px sans-serif;padding:24px'>"
        "链接无效或已过期，请重新扫描现场的二维码。<br>Link expired. Please scan the QR code again.</p>";

    // Local requests need no key; tunnel requests do, except for the icons.
    EXPECT_TRUE(get("/state.json").endsWith("\r\n\r\n{}"));
    const QByteArray noKey = get("/state.json", "CF-Ray: 8a1\r\n");
    EXPECT_TRUE(noKey.startsWith(forbidden));
    EXPECT_TRUE(noKey.endsWith("\r\n\r\n" + expiredPage));
    EXPECT_TRUE(get("/events?vid=abcdef", "cf-connecting-ip: 1.2.3.4\r\n").startsWith(forbidden));
    EXPECT_TRUE(get("/state.json?k=K1", "CF-Ray: 8a1\r\n").endsWith("\r\n\r\n{}"));
    EXPECT_TRUE(get("/favicon.ico", "CF-Ray: 8a1\r\n").startsWith("HTTP/1.1 404 Not Found"));

    // A guarded request of a known host carries the proof, on a refusal too.
    const QByteArray guard = "X-Mervane-Guard: guard-1\r\n";
    const QByteArray proof =
        "X-Mervane-Proof: c8eb8bb474f652703f8bcdfeb1801f135f49c78dde68883bbc86c55530060a73\r\n";
    const QByteArray refused = get("/events?vid=abcdef", "Host: ROOM.example.com:443\r\n" + guard);
    EXPECT_TRUE(refused.startsWith(forbidden));
    EXPECT_TRUE(refused.contains("Access-Control-Allow-Origin: *\r\n" + proof + "Connection: close\r\n\r\n"));

    auto stream = std::make_unique<Client>(port);
    stream->send("GET /events?vid=abcdef&k=K1 HTTP/1.1\r\nHost: room.example.com\r\n" + guard + "\r\n");
    ASSERT_TRUE(stream->waitFor("data: {}\n\n"));
    EXPECT_TRUE(stream->received.startsWith(
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
        "Cache-Control: no-cache, no-store, no-transform\r\nX-Accel-Buffering: no\r\nConnection: keep-alive\r\n"
        "Access-Control-Allow-Origin: *\r\n" + proof + "\r\n:" + QByteArray(2048, ' ') + "\n\nretry: 2000\n\n"
        "data: {}\n\n"));

    // The next request without a guard has no proof; no keys, no proofs.
    EXPECT_FALSE(get("/state.json").contains("X-Mervane-Proof"));
    server->setProofKeys({});
    EXPECT_FALSE(get("/state.json?k=K1", "Host: room.example.com\r\n" + guard).contains("X-Mervane-Proof"));
    server->setAccessKey("");
    EXPECT_TRUE(get("/state.json", "CF-Ray: 8a1\r\n").endsWith("\r\n\r\n{}"));
}

TEST_F(SubtitleServerTest, EventStreamDeliversSnapshotsAndPings)
{
    start();
    auto stream = openStream("vid=abcdef&page=watch&want=de&k=x&dev=iPad&want=en");
    // The head and the first snapshot are written apart: wait for both.
    ASSERT_TRUE(stream->waitFor("data: {}\n\n"));
    EXPECT_EQ(stream->received,
              "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
              "Cache-Control: no-cache, no-store, no-transform\r\nX-Accel-Buffering: no\r\nConnection: keep-alive\r\n"
              "Access-Control-Allow-Origin: *\r\n\r\nretry: 2000\n\ndata: {}\n\n");
    server->publish("{\"seq\":1}");
    ASSERT_TRUE(stream->waitFor("data: {\"seq\":1}\n\n"));
    EXPECT_TRUE(stream->received.endsWith("data: {}\n\ndata: {\"seq\":1}\n\n"));
    // The same snapshot again is not sent again, to anyone; a viewer that
    // comes now is sent it first, and the next different one goes to both.
    server->publish("{\"seq\":1}");
    auto later = openStream("vid=ghijkl&page=watch");
    ASSERT_TRUE(later->waitFor("data: {\"seq\":1}\n\n"));
    server->publish("{\"seq\":1}");
    server->publish("{\"seq\":2}");
    ASSERT_TRUE(stream->waitFor("data: {\"seq\":2}\n\n"));
    ASSERT_TRUE(later->waitFor("data: {\"seq\":2}\n\n"));
    EXPECT_TRUE(stream->received.endsWith("data: {}\n\ndata: {\"seq\":1}\n\ndata: {\"seq\":2}\n\n"));
    EXPECT_TRUE(later->received.endsWith("\n\ndata: {\"seq\":1}\n\ndata: {\"seq\":2}\n\n"));
    ASSERT_TRUE(waitUntil([&] { return clients == 2; }));
    later.reset();
    stream->send("ignored bytes from the page");
    advance(8000);
    ASSERT_TRUE(stream->waitFor("event: ping\ndata: 1\n\n"));
    EXPECT_TRUE(stream->stillOpen());

    // The viewer count and the interests arrive on the main thread.
    ASSERT_TRUE(waitUntil([&] { return clients == 1 && audience.streams == 1; }));
    EXPECT_EQ(server->interests().front(), (ViewerInterest{{"page", "watch"}, {"want", "en"}}));
    EXPECT_TRUE(onMainThread);
}

TEST_F(SubtitleServerTest, ViewerRegistry)
{
    start();
    auto watch1 = openStream("vid=viewer-1&page=watch&want=");
    auto view1 = openStream("vid=viewer-1&page=view&viewer=1&langs=en,ja");
    ASSERT_TRUE(waitUntil([&] { return audience.streams == 2; }));
    EXPECT_EQ(clients, 1);

    // A second watch stream of the same viewer replaces the first.
    auto watch2 = openStream("vid=viewer-1&page=watch&want=ja");
    EXPECT_TRUE(watch1->waitClosed());
    EXPECT_TRUE(view1->stillOpen());
    ASSERT_TRUE(waitUntil([&] {
        return server->interests().contains(ViewerInterest{{"page", "watch"}, {"want", "ja"}})
            && audience.streams == 2;
    }));
    // The owner is told what is read, counted: both streams are a watch-page viewer's.
    EXPECT_EQ(audience.langs.value(TargetLang::ja), (AudienceLanguages::Readers{2, 2}));
    EXPECT_EQ(audience.langs.value(TargetLang::en), (AudienceLanguages::Readers{1, 1}));
    EXPECT_EQ(audience.unstated, 0);

    // Another viewer with the same interest counts again; streams without "page" replace each other.
    auto other = openStream("vid=viewer-2&page=view&viewer=1&langs=en,ja");
    auto bare1 = openStream("vid=viewer-3&display=ABC");
    auto bare2 = openStream("vid=viewer-3&display=DEF");
    EXPECT_TRUE(bare1->waitClosed());
    ASSERT_TRUE(waitUntil([&] { return clients == 3 && audience.streams == 4; }));
    EXPECT_EQ(server->interests().count(ViewerInterest{{"page", "view"}, {"viewer", "1"}, {"langs", "en,ja"}}), 2);

    // A page that closes is noticed at once.
    other->socket.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return clients == 2 && audience.streams == 3; }));

    // Stopping disconnects everyone and reports an empty audience.
    server->stop();
    EXPECT_TRUE(watch2->waitClosed());
    EXPECT_TRUE(view1->waitClosed());
    ASSERT_TRUE(waitUntil([&] { return clients == 0 && audience.isEmpty(); }));
}

TEST_F(SubtitleServerTest, NoStreamOpensOnAStoppedServer)
{
    start();
    // Accepted while running, its head completes only after the stop.
    Client late(port);
    late.send("GET /events?vid=late-viewer&page=watch HTTP/1.1\r\n");
    ASSERT_TRUE(late.stillOpen());
    server->stop();
    server->sync();
    ASSERT_TRUE(waitUntil([&] { return audienceReports > 0 && clients == 0; }));
    late.send("Host: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(late.waitClosed());
    EXPECT_FALSE(late.received.contains("retry: 2000"));
    server->sync();
    QCoreApplication::processEvents();
    EXPECT_EQ(clients, 0);
    EXPECT_TRUE(audience.isEmpty());
}

TEST_F(SubtitleServerTest, SilentViewersGoStale)
{
    start();
    auto local = openStream("vid=local-viewer&page=watch");
    auto kept = openStream("vid=kept-viewer&page=watch");
    auto tunnel = openStream("vid=tunnel-viewer&page=watch", "CF-Ray: 1\r\n");
    // Ticks at 8, 16, 24 s: nobody is stale yet; the kept viewer reports every 8 s.
    for (int i = 0; i < 3; ++i) {
        advance(8000);
        get("/alive?vid=kept-viewer");
    }
    EXPECT_TRUE(local->stillOpen());
    advance(8000);   // 32 s: more than 25 s of silence
    EXPECT_TRUE(local->waitClosed());
    EXPECT_TRUE(kept->stillOpen());
    EXPECT_TRUE(tunnel->stillOpen());
    for (int i = 0; i < 5; ++i) {   // up to 72 s
        get("/alive?vid=kept-viewer");
        advance(8000);
    }
    EXPECT_TRUE(tunnel->stillOpen());
    advance(8000);   // 80 s
    EXPECT_TRUE(tunnel->waitClosed());
    EXPECT_TRUE(kept->stillOpen());
    ASSERT_TRUE(waitUntil([&] { return clients == 1; }));
}

TEST_F(SubtitleServerTest, StreamBounds)
{
    SubtitleServer::Options options;
    options.maxStreams = 3;
    options.maxStreamsPerPeer = 2;
    options.maxUnsentBytes = 256 * 1024;
    options.isLocalPeer = [](const QHostAddress&) { return false; };
    options.loopbackOnly = true;
    make(options);
    start(true);
    auto a = openStream("vid=viewer-a&page=watch");
    auto b = openStream("vid=viewer-b&page=watch");
    // The same address may not open a third stream, but may replace one of its own.
    EXPECT_TRUE(get("/events?vid=viewer-c&page=watch").startsWith("HTTP/1.1 503 Service Unavailable"));
    auto b2 = openStream("vid=viewer-b&page=watch");
    EXPECT_TRUE(b->waitClosed());

    // A viewer that stops reading is dropped once it falls far behind; the others keep up.
    a->socket.setReadBufferSize(1);
    QObject::disconnect(&a->socket, &QTcpSocket::readyRead, nullptr, nullptr);
    const QByteArray pad = QByteArray(64 * 1024, 'p');
    ASSERT_TRUE(waitUntil([&] { return clients == 2; }));
    for (int i = 0; i < 400 && clients == 2; ++i) {
        // Each a new snapshot: the same one again is not sent again.
        server->publish("{\"n\":" + QByteArray::number(i) + ",\"pad\":\"" + pad + "\"}");
        server->sync();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return clients == 1; }));
    EXPECT_EQ(audience.streams, 1);
    // The reader that kept up is still served, up to the latest snapshot.
    server->publish("{\"last\":1}");
    EXPECT_TRUE(b2->waitFor("data: {\"last\":1}\n\n", 10000));
}

TEST_F(SubtitleServerTest, GlobalStreamCap)
{
    SubtitleServer::Options options;
    options.maxStreams = 2;
    make(options);
    start();
    auto a = openStream("vid=viewer-a&page=watch");
    auto b = openStream("vid=viewer-b&page=watch");
    const QByteArray refused = get("/events?vid=viewer-c&page=watch");
    EXPECT_TRUE(refused.startsWith("HTTP/1.1 503 Service Unavailable"));
    EXPECT_TRUE(refused.endsWith("too many streams"));
    EXPECT_TRUE(a->stillOpen() && b->stillOpen());
}

// The tunnel program connects from this machine, which has no cap of its
// own: a stream it brings in counts against the outside client it reports
// (which may hold a quarter of all streams), as a stream from the network
// counts against its address. Only the tunnel's side is believed: a machine
// of the network naming another client is still counted as itself.
TEST_F(SubtitleServerTest, StreamsThroughTheTunnelAreCappedPerReportedClient)
{
    const QByteArray key = "hallkey";
    const auto through = [](const char* client) {
        return QByteArray("cf-ray: 8a1b2c3d\r\ncf-connecting-ip: ") + client + "\r\n";
    };
    // Streams stay open until the end of the case.
    std::vector<std::unique_ptr<Client>> held;
    const auto opens = [&](const QByteArray& query, const QByteArray& headers) {
        auto c = std::make_unique<Client>(port);
        c->send("GET /events?" + query + "&k=" + key + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
        EXPECT_TRUE(waitUntil([&] { return c->received.contains("\r\n\r\n"); }));
        const bool opened = c->received.startsWith("HTTP/1.1 200 OK");
        held.push_back(std::move(c));
        return opened;
    };
    SubtitleServer::Options options;
    options.maxStreams = 12;   // a quarter: 3 per outside client
    options.maxStreamsPerPeer = 3;
    make(options);
    start();
    server->setAccessKey(key);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(opens("vid=remote-" + QByteArray::number(i) + "&page=watch", through("203.0.113.7"))) << i;
    // A fourth from the same client is refused, also written as an IPv6 address.
    EXPECT_FALSE(opens("vid=remote-3&page=watch", through("203.0.113.7")));
    EXPECT_FALSE(opens("vid=remote-4&page=watch", through("::ffff:203.0.113.7")));
    // Another client has its own share, and a viewer may replace its own stream.
    EXPECT_TRUE(opens("vid=remote-5&page=watch", through("2001:db8::5")));
    EXPECT_TRUE(opens("vid=remote-0&page=watch", through("203.0.113.7")));
    // Streams through the tunnel that name no client are one client.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(opens("vid=unnamed-" + QByteArray::number(i) + "&page=watch", "cf-ray: 8a1b2c3d\r\n")) << i;
    EXPECT_FALSE(opens("vid=unnamed-3&page=watch", "cf-ray: 8a1b2c3d\r\n"));
    // This machine itself is not capped.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(opens("vid=local-" + QByteArray::number(i) + "&page=watch", {})) << i;

    // A machine of the network cannot pass for several clients.
    options.isLocalPeer = [](const QHostAddress&) { return false; };
    options.loopbackOnly = true;
    held.clear();
    make(options);
    start(true);
    server->setAccessKey(key);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(opens("vid=lan-viewer-" + QByteArray::number(i) + "&page=watch",
                          through(QByteArray("198.51.100." + QByteArray::number(i)).constData())))
            << i;
    EXPECT_FALSE(opens("vid=lan-viewer-3&page=watch", through("198.51.100.3")));
}

TEST_F(SubtitleServerTest, PortStatusAndRetry)
{
    server->start(0, false);
    ASSERT_TRUE(waitUntil([&] { return statusReports == 1; }));
    EXPECT_EQ(status, QString("OBS 字幕服务：端口 0 无效"));

    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress::LocalHost, 0));
    port = holder->serverPort();
    server->start(port, false);
    ASSERT_TRUE(waitUntil([&] { return statusReports == 2; }));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->startsWith(QString("OBS 字幕服务启动失败（端口 %1 可能被占用）：").arg(port)))
        << status->toStdString();
    advance(1000);   // still taken: tried again, same status
    ASSERT_TRUE(waitUntil([&] { return statusReports == 3; }));
    EXPECT_TRUE(status.has_value());

    holder.reset();
    advance(1000);
    ASSERT_TRUE(waitUntil([&] { return statusReports == 4; }));
    EXPECT_FALSE(status.has_value());
    EXPECT_TRUE(get("/state.json").endsWith("{}"));

    // Stopping ends the retries.
    server->stop();
    auto again = std::make_unique<QTcpServer>();
    ASSERT_TRUE(again->listen(QHostAddress::LocalHost, 0));
    server->start(again->serverPort(), false);
    ASSERT_TRUE(waitUntil([&] { return statusReports == 5; }));
    server->stop();
    again.reset();
    advance(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(statusReports, 5);
}

// "localhost" may be ::1 first (for a named tunnel pointed at
// http://localhost:PORT, say): another program listening there before the
// server starts has taken the port, as on 127.0.0.1. The server says so,
// serves on no address meanwhile, and tries again until the port is free.
TEST_F(SubtitleServerTest, AListenerOnIPv6LoopbackHasTakenThePort)
{
    const QHostAddress loopbacks[] = {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
    for (const bool lan : {false, true}) {
        SCOPED_TRACE(lan ? "lan" : "loopback");
        port = freePort();
        auto intruder = std::make_unique<QTcpServer>();
        ASSERT_TRUE(intruder->listen(QHostAddress::LocalHostIPv6, port));
        const int before = statusReports;
        server->start(port, lan);
        ASSERT_TRUE(waitUntil([&] { return statusReports == before + 1; }));
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(status->startsWith(QString("OBS 字幕服务启动失败（端口 %1 可能被占用）：").arg(port)))
            << status->toStdString();
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_FALSE(probe.waitForConnected(3000)) << "served on 127.0.0.1 beside the other program";

        intruder.reset();
        advance(1000);
        ASSERT_TRUE(waitUntil([&] { return statusReports == before + 2; }));
        EXPECT_FALSE(status.has_value());
        for (const QHostAddress& address : loopbacks) {
            Client c(port, address);
            c.send("GET /state.json HTTP/1.1\r\nHost: localhost\r\n\r\n");
            ASSERT_TRUE(c.waitClosed()) << qPrintable(address.toString());
            EXPECT_TRUE(c.received.endsWith("\r\n\r\n{}")) << qPrintable(address.toString());
        }
        server->stop();
        server->sync();
    }
}

TEST_F(SubtitleServerTest, WithCurl)
{
    if (!TestSupport::haveProgram("curl"))
        GTEST_SKIP() << "curl is not installed";
    start();
    server->publish("{\"entries\":[\"你好\"]}");
    const QString base = QString("http://127.0.0.1:%1").arg(port);
    QProcess state;
    state.start("curl", {"-s", base + "/state.json"});
    ASSERT_TRUE(state.waitForFinished(5000));
    EXPECT_EQ(state.readAllStandardOutput(), "{\"entries\":[\"你好\"]}");

    QProcess events;
    QByteArray seen;
    QObject::connect(&events, &QProcess::readyReadStandardOutput, [&] { seen += events.readAllStandardOutput(); });
    events.start("curl", {"-sN", "--max-time", "20", base + "/events?vid=curl-viewer&page=view"});
    ASSERT_TRUE(waitUntil([&] { return seen.contains("data: {\"entries\":[\"你好\"]}\n\n"); }));
    EXPECT_TRUE(seen.startsWith("retry: 2000\n\n"));
    server->publish("{\"entries\":[]}");
    ASSERT_TRUE(waitUntil([&] { return seen.contains("data: {\"entries\":[]}\n\n"); }));
    advance(8000);
    ASSERT_TRUE(waitUntil([&] { return seen.endsWith("event: ping\ndata: 1\n\n"); }));
    ASSERT_TRUE(waitUntil([&] { return clients == 1; }));
    events.kill();
    events.waitForFinished(3000);
    EXPECT_TRUE(waitUntil([&] { return clients == 0; }));

    // Through the tunnel without the key: the expired-link page, with the proof.
    server->setAccessKey("K1");
    server->setProofKeys({{"room.example.com", "s3cret-proof"}});
    QProcess refused;
    refused.start("curl", {"-si", "-H", "CF-Ray: 8a1", "-H", "X-Mervane-Guard: guard-1", "-H",
                           "Host: room.example.com", base + "/events?vid=curl-viewer"});
    ASSERT_TRUE(refused.waitForFinished(5000));
    const QByteArray out = refused.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith("HTTP/1.1 403 Forbidden\r\n")) << out.left(200).data();
    EXPECT_TRUE(out.contains(
        "\r\nX-Mervane-Proof: c8eb8bb474f652703f8bcdfeb1801f135f49c78dde68883bbc86c55530060a73\r\n"));
    EXPECT_TRUE(out.endsWith("Link expired. Please scan the QR code again.</p>"));
}

TEST_F(SubtitleServerTest, AReplyLargerThanTheSocketBuffersArrivesWhole)
{
    start();
    QByteArray logo(12 << 20, '\0');
    for (qsizetype i = 0; i < logo.size(); ++i)
        logo[i] = char(i * 7 % 251);
    server->setBrand("{}", logo);

    // A client that reads only once the kernel's buffers are full: the server
    // has to send the rest as the client takes it.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const timeval bound{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    const QByteArray request = "GET /logo.png HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::write(fd, request.constData(), size_t(request.size())), request.size());
    // Full: the server's end of the connection takes no more (its next write
    // would not go through), with the client's queue holding the start.
    ASSERT_TRUE(waitUntil(
        [&] {
            pollfd serverEnd{serverEndOf(fd), POLLOUT, 0};
            return serverEnd.fd >= 0 && queued(fd, FIONREAD) > 0 && ::poll(&serverEnd, 1, 0) == 0;
        },
        10'000));
    QByteArray received;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)   // until the server closes
        received.append(buffer, n);
    ::close(fd);
    const QByteArray body = received.mid(received.indexOf("\r\n\r\n") + 4);
    EXPECT_TRUE(received.contains("\r\nContent-Length: " + QByteArray::number(logo.size()) + "\r\n"));
    EXPECT_EQ(body.size(), logo.size());
    EXPECT_TRUE(body == logo);
}

namespace {

// A raw loopback connection from `source` to the server, outside Qt: the
// floods below hold thousands of them. -1 when no descriptor is left.
int rawConnect(quint16 port, const char* source)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The port is picked on connecting, for this server alone: thousands of
    // connections from one source address do not use up the system's ports
    // for every other test running beside.
    const int one = 1;
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0
        || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits at most `ms` for `fd` to have something to read and appends what
// came to `into`; true when the server has closed the connection.
bool readFor(int fd, int ms, QByteArray& into)
{
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, ms) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0)
        into.append(buffer, n);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// True when the server has closed the connection (end of stream or reset).
bool closedByServer(int fd)
{
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

const QByteArray unfinishedHead = "GET /state.json HTTP/1.1\r\nHost: 127.0.0.1\r\n";

// Event streams opened on raw sockets and kept open, for audiences larger
// than a Qt socket per viewer would allow.
class RawStreams {
public:
    RawStreams() = default;
    RawStreams(const RawStreams&) = delete;
    RawStreams& operator=(const RawStreams&) = delete;
    // Reset rather than closed: thousands of connections closed by the
    // client would each hold a port of the system for a minute (TIME_WAIT).
    ~RawStreams()
    {
        const linger reset{1, 0};
        for (int fd : fds_) {
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(fd);
        }
    }

    // Sends each of `heads` on a connection of its own from `source` (an
    // IPv4 loopback address) and waits for its status line, in rounds of a
    // few hundred so that the listen queue stays short. Returns the status
    // line of each, in order ("" when none came); the streams that opened
    // stay open.
    std::vector<QByteArray> open(quint16 port, const char* source, const std::vector<QByteArray>& heads)
    {
        constexpr std::size_t round = 256;
        std::vector<QByteArray> statuses;
        for (std::size_t first = 0; first < heads.size(); first += round) {
            const std::size_t end = std::min(heads.size(), first + round);
            std::vector<int> fds;
            std::vector<QByteArray> received(end - first);
            for (std::size_t i = first; i < end; ++i) {
                const int fd = rawConnect(port, source);
                if (fd >= 0)
                    ::send(fd, heads[i].constData(), size_t(heads[i].size()), MSG_NOSIGNAL);
                fds.push_back(fd);
            }
            const auto hasStatus = [&](std::size_t i) { return fds[i] < 0 || received[i].contains("\r\n"); };
            QDeadlineTimer deadline(TestSupport::scaled(20'000));
            while (!deadline.hasExpired()) {
                std::vector<pollfd> waiting;
                for (std::size_t i = 0; i < fds.size(); ++i)
                    if (!hasStatus(i))
                        waiting.push_back({fds[i], POLLIN, 0});
                if (waiting.empty())
                    break;
                ::poll(waiting.data(), nfds_t(waiting.size()), 100);
                for (std::size_t i = 0; i < fds.size(); ++i)
                    if (!hasStatus(i) && readFor(fds[i], 0, received[i]) && !received[i].contains("\r\n")) {
                        ::close(fds[i]);
                        fds[i] = -1;
                    }
            }
            for (std::size_t i = 0; i < fds.size(); ++i) {
                const QByteArray status = received[i].left(std::max<qsizetype>(received[i].indexOf("\r\n"), 0));
                statuses.push_back(status);
                // A refused stream is closed by the server; only open ones are kept.
                if (fds[i] >= 0 && status.startsWith("HTTP/1.1 200 "))
                    fds_.push_back(fds[i]);
                else if (fds[i] >= 0)
                    ::close(fds[i]);
            }
        }
        return statuses;
    }

private:
    std::vector<int> fds_;
};

// The request head of an event stream; through the tunnel when `client` is
// given (the address it reports).
QByteArray streamHead(const QByteArray& query, const QByteArray& client = {})
{
    QByteArray head = "GET /events?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!client.isEmpty())
        head += "cf-ray: 8a1b2c3d\r\ncf-connecting-ip: " + client + "\r\n";
    return head + "\r\n";
}

qsizetype servedOf(const std::vector<QByteArray>& statuses)
{
    return std::count_if(statuses.begin(), statuses.end(),
                         [](const QByteArray& s) { return s.startsWith("HTTP/1.1 200 "); });
}

// The server of these tests counts 127.0.0.1 as this machine and every other
// loopback address (127.0.0.2 …) as a machine of the network.
SubtitleServer::Options withNetworkOnLoopback(SubtitleServer::Options options)
{
    options.isLocalPeer = [](const QHostAddress& a) {
        return a == QHostAddress(QHostAddress::LocalHost) || a == QHostAddress(QHostAddress::LocalHostIPv6);
    };
    options.loopbackOnly = true;
    return options;
}

} // namespace

// Through the public link a whole hall may come from one address (a venue's
// Wi-Fi, a mobile carrier): two thousand phones showing subtitles, two
// streams each, are all served. Still that one address takes no more than a
// quarter of all streams, and another outside client, the operator's own
// view on this machine and a viewer on the network get in beside it.
TEST_F(SubtitleServerTest, AHallBehindOneAddressThroughThePublicLink)
{
    const SubtitleServer::Options defaults;
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < rlim_t(defaults.maxStreams + 1024))
        GTEST_SKIP() << "a descriptor limit of " << limit.rlim_max << " holds no full server";
    make(withNetworkOnLoopback({}));
    start(true);

    const int phones = 2000;
    const int streams = defaults.maxStreams / 4 + 100;   // the hall, and more phones than a quarter holds
    std::vector<QByteArray> heads;
    for (int i = 0; heads.size() < std::size_t(streams); ++i) {
        const QByteArray vid = "hall-phone-" + QByteArray::number(i);
        heads.push_back(streamHead("vid=" + vid + "&page=watch&want=", "198.51.100.20"));
        heads.push_back(streamHead("vid=" + vid + "&page=view&viewer=1&langs=en", "198.51.100.20"));
    }
    RawStreams hall;
    const std::vector<QByteArray> statuses = hall.open(port, "127.0.0.1", heads);
    const qsizetype served = servedOf(statuses);
    EXPECT_EQ(servedOf({statuses.begin(), statuses.begin() + 2 * phones}), 2 * phones);
    EXPECT_LE(served, defaults.maxStreams / 4);
    for (const QByteArray& status : statuses)
        EXPECT_TRUE(status.startsWith("HTTP/1.1 200 ") || status.startsWith("HTTP/1.1 503 ")) << status.data();

    RawStreams others;
    const struct {
        const char* who;
        const char* source;
        QByteArray head;
    } beside[] = {
        {"another outside client", "127.0.0.1", streamHead("vid=outside-viewer&page=watch", "203.0.113.9")},
        {"this machine", "127.0.0.1", streamHead("vid=operator-view&page=view&langs=en")},
        {"a machine of the network", "127.0.0.2", streamHead("vid=network-viewer&page=watch")},
    };
    for (const auto& b : beside)
        EXPECT_EQ(others.open(port, b.source, {b.head}), std::vector<QByteArray>{"HTTP/1.1 200 OK"}) << b.who;
    EXPECT_TRUE(waitUntil([&] { return audience.streams == int(served) + 3; }, 20'000)) << audience.streams;
}

// Whoever floods the public link, this machine and the network keep room of
// their own. A line or server holding a /64 counts as one outside client,
// whichever of its addresses it sends from; a machine of the network keeps
// its 32 streams.
TEST_F(SubtitleServerTest, FloodsLeaveRoomForEveryoneElse)
{
    SubtitleServer::Options options = withNetworkOnLoopback({});
    options.maxStreams = 256;
    const struct {
        const char* what;
        const char* source;                          // where the flood connects from
        std::function<QByteArray(int)> client;       // the address the tunnel reports for stream i, if any
        qsizetype most;                              // streams the flood may hold at most
        bool outsiderServed;                         // another outside client still gets in
    } floods[] = {
        {"one /64", "127.0.0.1", [](int i) { return "2001:db8:1:2::" + QByteArray::number(i + 1, 16); },
         options.maxStreams / 4, true},
        {"one /64, its addresses spelt out", "127.0.0.1",
         [](int i) { return "2001:db8:1:2:" + QByteArray::number(i + 1, 16) + ":ffff:ffff:ffff"; },
         options.maxStreams / 4, true},
        {"an outside client per stream", "127.0.0.1",
         [](int i) { return "198.51." + QByteArray::number(i / 200) + "." + QByteArray::number(i % 200); },
         options.maxStreams - 1, false},
        {"one machine of the network", "127.0.0.3", [](int) { return QByteArray(); }, 32, true},
    };
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.what);
        make(options);
        start(true);
        std::vector<QByteArray> heads;
        for (int i = 0; i < options.maxStreams + 50; ++i)
            heads.push_back(streamHead("vid=flood-" + QByteArray::number(i) + "&page=watch", flood.client(i)));
        RawStreams held;
        const qsizetype served = servedOf(held.open(port, flood.source, heads));
        EXPECT_GT(served, 0);
        EXPECT_LE(served, flood.most);

        const auto opens = [&](const char* source, const QByteArray& head) {
            return held.open(port, source, {head}) == std::vector<QByteArray>{"HTTP/1.1 200 OK"};
        };
        EXPECT_EQ(opens("127.0.0.1", streamHead("vid=outsider&page=watch", "2001:db8:1:3::1")), flood.outsiderServed);
        EXPECT_TRUE(opens("127.0.0.1", streamHead("vid=operator-view&page=view&langs=en")));
        EXPECT_TRUE(opens("127.0.0.2", streamHead("vid=network-viewer&page=watch")));
    }
}

// One machine on the network opens thousands of connections and never
// finishes a request head: it keeps only its share of them, and a hall of
// viewers on other machines keeps receiving every frame (how soon is the
// broadcast benchmark's to measure).
TEST_F(SubtitleServerTest, UnfinishedHeadsFromOneMachineAreCapped)
{
    SubtitleServer::Options options;
    options.isLocalPeer = [](const QHostAddress& a) { return a == QHostAddress(QHostAddress::LocalHost); };
    options.loopbackOnly = true;
    options.readerThreads = 4;   // the share is counted over all of them
    make(options);
    start(true);

    // A hundred viewers, each from a loopback address of its own.
    std::vector<std::unique_ptr<QTcpSocket>> viewers;
    std::vector<QByteArray> seen(100);
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        ASSERT_TRUE(socket->bind(QHostAddress(QString("127.0.1.%1").arg(i + 1))));
        QObject::connect(socket.get(), &QTcpSocket::readyRead,
                         [&seen, i, s = socket.get()] { seen[i] += s->readAll(); });
        socket->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(socket->waitForConnected(3000));
        socket->write("GET /events?vid=hall-viewer-" + QByteArray::number(i) + "&page=watch HTTP/1.1\r\n\r\n");
        viewers.push_back(std::move(socket));
    }
    ASSERT_TRUE(waitUntil([&] { return clients == 100; }, 10000));

    // The flood comes from 127.0.0.2 in twenty waves, one before each frame.
    std::vector<int> flood;
    for (int wave = 0; wave < 20; ++wave) {
        for (int i = 0; i < 100; ++i) {
            const int fd = rawConnect(port, "127.0.0.2");
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ASSERT_EQ(::send(fd, unfinishedHead.constData(), size_t(unfinishedHead.size()), MSG_NOSIGNAL),
                      unfinishedHead.size());
            flood.push_back(fd);
        }
        const QByteArray frame = "data: {\"wave\":" + QByteArray::number(wave) + "}\n\n";
        server->publish("{\"wave\":" + QByteArray::number(wave) + "}");
        const bool all = waitUntil(
            [&] {
                return std::all_of(seen.begin(), seen.end(), [&](const QByteArray& s) { return s.contains(frame); });
            },
            10'000);
        ASSERT_TRUE(all) << "wave " << wave << ": "
                         << std::count_if(seen.begin(), seen.end(),
                                          [&](const QByteArray& s) { return s.contains(frame); })
                         << " of 100 viewers";
    }

    // The flood kept no more than its share; the rest was closed at once.
    qsizetype open = 0;
    for (int fd : flood)
        open += closedByServer(fd) ? 0 : 1;
    EXPECT_GT(open, 0);
    EXPECT_LE(open, 32);
    for (int fd : flood)
        ::close(fd);
    EXPECT_EQ(clients, 100);
}

// At the descriptor limit a connection is taken and closed at once (the
// listening socket never stays readable for a server that cannot take it),
// the server does not spin, and it answers again as soon as descriptors are free.
TEST_F(SubtitleServerTest, AtTheDescriptorLimit)
{
    start();
    EXPECT_TRUE(get("/state.json").endsWith("{}"));

    // Probes made before the limit is reached: connecting needs no new descriptor.
    int probes[2];
    for (int& probe : probes) {
        probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(probe, 0);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    const ServerThreads threads;
    ASSERT_TRUE(threads.found());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    int highest = 0;
    for (const QString& name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        highest = std::max(highest, name.toInt());
    rlimit lowered = saved;
    lowered.rlim_cur = rlim_t(highest + 1 + 300);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);

    // Unfinished heads until no descriptor is left on either side.
    std::vector<int> flood;
    while (true) {
        const int fd = rawConnect(port, "127.0.0.1");
        if (fd < 0)
            break;
        ::send(fd, unfinishedHead.constData(), size_t(unfinishedHead.size()), MSG_NOSIGNAL);
        flood.push_back(fd);
    }
    ASSERT_GT(flood.size(), 100u);

    // Not left waiting in the listen queue while the flood still holds every
    // descriptor: taken and closed at once, or (when a reader freed a
    // descriptor that moment) taken as any other and answered.
    const QByteArray request = "GET /state.json HTTP/1.1\r\n\r\n";
    ASSERT_EQ(::connect(probes[0], reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_EQ(::send(probes[0], request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
    QElapsedTimer waited;
    waited.start();
    bool closed = false;
    QByteArray first;
    while (!closed && !first.endsWith("\r\n\r\n{}") && waited.elapsed() < 3000) {
        closed = readFor(probes[0], 20, first);
        advance(20);
    }
    EXPECT_TRUE(closed || first.endsWith("\r\n\r\n{}")) << "a connection at the limit was left waiting";

    // No spinning while the flood stays: over 1.5 s of the server's clock
    // (resting 100 ms at a time) its threads go back to sleep after each
    // step of the clock, having woken a few times per rest, where a loop on
    // a listening socket that stays readable would never sleep.
    const std::uint64_t wakeUpsBefore = server->wakeUps();
    for (int i = 0; i < 30; ++i) {
        advance(50);
        ASSERT_TRUE(waitUntil([&] { return threads.asleep(); })) << "a thread of the server never rests";
    }
    const std::uint64_t wakeUps = server->wakeUps() - wakeUpsBefore;
    EXPECT_LT(wakeUps, 100u) << wakeUps << " wake-ups";

    // The flood ends: answered again.
    for (int fd : flood)
        ::close(fd);
    QElapsedTimer after;
    after.start();
    ASSERT_EQ(::connect(probes[1], reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_EQ(::send(probes[1], request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
    QByteArray answer;
    while (!answer.endsWith("\r\n\r\n{}") && after.elapsed() < 10'000) {
        readFor(probes[1], 10, answer);
        advance(10);
    }
    EXPECT_TRUE(answer.endsWith("\r\n\r\n{}")) << answer.left(100).data();
    for (int probe : probes)
        ::close(probe);
    setrlimit(RLIMIT_NOFILE, &saved);
}

// Connections are taken, read and answered by the server's readers: a hall
// reconnecting at once is not held up while the server thread is busy (here:
// held on purpose until every request has its answer).
TEST_F(SubtitleServerTest, PlainRequestsAreAnsweredWhileTheServerThreadIsBusy)
{
    SubtitleServer::Options options;
    options.readerThreads = 3;
    make(options);
    start();
    server->publish("{\"n\":1}");
    server->sync();

    // The server thread is held inside a task of its own until released.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        server->sync([&] {
            held = true;
            release.wait(false);
        });
    });
    ASSERT_TRUE(waitUntil([&] { return held.load(); }, 5000));

    struct Pending {
        int fd;
        QByteArray received;
        bool closed = false;
    };
    std::vector<Pending> requests;
    const QByteArray request = "GET /state.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 500; ++i) {
        const int fd = rawConnect(port, "127.0.0.1");
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL), request.size());
        requests.push_back({fd, {}});
    }
    QElapsedTimer waited;
    waited.start();
    auto answered = [&] {
        return std::count_if(requests.begin(), requests.end(), [](const Pending& p) { return p.closed; });
    };
    while (answered() < qsizetype(requests.size()) && waited.elapsed() < 10'000) {
        // Until one of the connections still open has something to read.
        std::vector<pollfd> open;
        for (const Pending& p : requests)
            if (!p.closed)
                open.push_back({p.fd, POLLIN, 0});
        ::poll(open.data(), nfds_t(open.size()), 100);
        for (Pending& p : requests) {
            char buffer[4096];
            ssize_t n = -1;
            while (!p.closed && (n = ::recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT)) != 0) {
                if (n < 0)
                    break;
                p.received.append(buffer, n);
            }
            p.closed = p.closed || n == 0;
        }
    }
    const qsizetype whileHeld = answered();
    release = true;
    release.notify_all();
    holder.join();

    EXPECT_EQ(whileHeld, qsizetype(requests.size()));
    for (const Pending& p : requests) {
        EXPECT_TRUE(p.received.startsWith("HTTP/1.1 200 OK\r\n")) << p.received.left(40).data();
        EXPECT_TRUE(p.received.endsWith("\r\n\r\n{\"n\":1}"));
        ::close(p.fd);
    }
}
