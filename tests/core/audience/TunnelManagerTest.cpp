/*
 * Drives TunnelManager against a fake cloudflared whose behaviour is set through environment
 * variables and which logs its own launches. A test builds a TunnelRig, starts the tunnel and
 * waits for real process events with waitUntil, while restart and kill delays mostly run on a
 * ManualClock that the test advances itself. A child gets its environment at launch, so variables
 * must be set before the launch that should see them. The final test checks the public address
 * against a fake web server instead.
 */
#include "audience/TunnelManager.h"

#include "net/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using TestSupport::waitUntil;
using Status = TunnelManager::Status;

namespace {

// The environment belongs to the whole test process, so the constructor sets all three variables
// every time and no mode is left over from an earlier rig. A test that wants another exit delay
// has to set it after building the rig.
struct TunnelRig {
    explicit TunnelRig(const char* mode, Clock& clock) : tunnel(clock)
    {
        qputenv("FAKE_TUNNEL_MODE", mode);
        qputenv("FAKE_TUNNEL_LOG", log().toLocal8Bit());
        qputenv("FAKE_TUNNEL_EXIT_AFTER", "0");
        // The first path does not exist, so a launch succeeds only if the search goes on to the
        // second.
        tunnel.candidates = {dir.filePath("missing/cloudflared"), TestSupport::fixturePath("tunnel/fake-cloudflared")};
    }
    ~TunnelRig()
    {
        tunnel.lastArgs.reset();
        tunnel.halt();
    }
    QString log() const { return dir.filePath("tunnel.log"); }
    // Until the program has written something there is no log, and the empty list then counts as
    // no launches. That lets launches() be polled right after a start.
    QStringList logLines() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // One run can log a "token:" line as well, so only the "args:" lines are counted.
    int launches() const { return int(logLines().filter(QStringLiteral("args:")).size()); }
    // Arguments and retry count must be in place before launch(), which is given neither. Zero
    // retries makes the first restart delay five seconds.
    void start(PublicMode mode, const QString& token, const QString& host)
    {
        tunnel.lastArgs = TunnelManager::Args{mode, 8080, token, host};
        tunnel.retries = 0;
        tunnel.launch();
    }

    // Declared before the tunnel so that it is destroyed after it: the log's directory still
    // exists while the tunnel is being torn down.
    QTemporaryDir dir;
    TunnelManager tunnel;
};

} // namespace

TEST(TunnelManager, ConnectsOnALineThatArrivesInPiecesAndKeepsTheTokenOffTheCommandLine)
{
    ManualClock clock;
    TunnelRig rig("connect", clock);
    // Token and host carry stray spaces, a newline, a scheme and a trailing slash; the checks
    // below expect all of these to be stripped.
    rig.start(PublicMode::named, "  secret-token\n", " https://live.example.org/ ");
    EXPECT_EQ(rig.tunnel.state().status, Status::starting);
    EXPECT_EQ(rig.tunnel.publicBase(), "https://live.example.org");
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.buffer().contains("Registered tun"); }));
    EXPECT_EQ(rig.tunnel.state().status, Status::starting);   // half a line is not a connection
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::connected; }));
    EXPECT_EQ(rig.tunnel.statusText(), "已连接");

    const QStringList lines = rig.logLines();
    // The arguments show no token, yet the program reports having received it, already trimmed.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "args: tunnel --no-autoupdate run");
    EXPECT_EQ(lines[1], "token: secret-token");

    rig.tunnel.halt();
    EXPECT_EQ(rig.tunnel.state().status, Status::stopped);
    EXPECT_FALSE(rig.tunnel.publicBase());
    EXPECT_FALSE(rig.tunnel.isRunning());
}

TEST(TunnelManager, OfficialTunnelWithoutHostConnectsAndTakesItsHostLater)
{
    ManualClock clock;
    TunnelRig rig("connect", clock);
    rig.start(PublicMode::official, "tok", "");
    EXPECT_FALSE(rig.tunnel.publicBase());
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::connected; }));
    // The host is trimmed and written back to lastArgs, the same place start() fills for launch().
    rig.tunnel.setOfficialBase(" room-1.rooms.example ");
    EXPECT_EQ(rig.tunnel.publicBase(), "https://room-1.rooms.example");
    EXPECT_EQ(rig.tunnel.lastArgs->hostname, "room-1.rooms.example");
    EXPECT_EQ(rig.launches(), 1);   // no restart for a new host
}

TEST(TunnelManager, ARefusalWinsOverAConnectionAndStopsRestarts)
{
    ManualClock clock;
    TunnelRig rig("refuse", clock);
    int told = 0;
    rig.tunnel.onOfficialTokenInvalid = [&] { ++told; };
    rig.start(PublicMode::official, "tok", "room.example");
    ASSERT_TRUE(waitUntil([&] { return !rig.tunnel.isRunning(); }));
    EXPECT_EQ(rig.tunnel.state(), (TunnelManager::State{Status::failed, "隧道令牌无效"}));
    EXPECT_EQ(told, 1);
    // A launch changes the generation at once, whereas launches() lags behind until the new
    // program has written its log. Comparing both rules out a restart that has only just begun.
    const quint64 generation = rig.tunnel.generation();
    clock.advance(120'000);   // a restart would launch within this call
    EXPECT_EQ(rig.tunnel.generation(), generation);
    EXPECT_FALSE(rig.tunnel.isRunning());
    EXPECT_EQ(rig.launches(), 1);
}

TEST(TunnelManager, ExitsRestartWithGrowingDelaysUntilHalted)
{
    ManualClock clock;
    TunnelRig rig("exit", clock);
    rig.start(PublicMode::named, "tok", "live.example.org");
    int attempt = 0;
    // The delay doubles from 5 s with each failure in a row and stops at 60 s: the fifth would be
    // 80 and becomes 60.
    for (int delay : {5, 10, 20, 40, 60, 60}) {
        ++attempt;
        ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::failed; })) << attempt;
        EXPECT_EQ(rig.tunnel.state().message,
                  QStringLiteral("连接中断，%1 秒后自动重连（第 %2 次）").arg(delay).arg(attempt));
        const quint64 generation = rig.tunnel.generation();
        // Stops one millisecond short of the delay, where nothing may start yet; the next
        // millisecond is the one that launches.
        clock.advance(qint64(delay) * 1000 - 1);
        EXPECT_EQ(rig.tunnel.generation(), generation);
        clock.advance(1);
        EXPECT_TRUE(waitUntil([&] { return rig.launches() == attempt + 1; })) << attempt;
    }
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::failed; }));
    rig.tunnel.halt();
    EXPECT_EQ(rig.tunnel.state().status, Status::stopped);
    const quint64 generation = rig.tunnel.generation();
    clock.advance(600'000);   // a restart would launch within this call
    EXPECT_EQ(rig.tunnel.generation(), generation);
    EXPECT_FALSE(rig.tunnel.isRunning());
    // The first start and six restarts. The seventh exit was counted as a retry too, but halt()
    // came before its restart was due.
    EXPECT_EQ(rig.launches(), 7);
    EXPECT_EQ(rig.tunnel.retries, 7);   // left as it was; the controller resets it before a start
}

TEST(TunnelManager, HaltIgnoresTheOldProcessesLateExit)
{
    ManualClock clock;
    TunnelRig rig("exit", clock);
    // Keeps the program alive for a moment so that halt() arrives while it is still running.
    qputenv("FAKE_TUNNEL_EXIT_AFTER", "0.3");
    rig.start(PublicMode::named, "tok", "live.example.org");
    ASSERT_TRUE(rig.tunnel.isRunning());
    // Taken before halt(), because the old process has to be followed after the manager has let go
    // of it.
    const qint64 pid = rig.tunnel.processId();
    ASSERT_GT(pid, 0);
    rig.tunnel.halt();
    // The old process ends and is reaped: its exit has reached the event loop.
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }));
    // If the late exit were taken for a dropped connection, the state would turn to failed and a
    // restart would fall due within these ten minutes.
    clock.advance(600'000);
    EXPECT_EQ(rig.tunnel.state().status, Status::stopped);
    // Zero is also possible: the program may be stopped before it has logged its arguments.
    EXPECT_LE(rig.launches(), 1);
}

TEST(TunnelManager, RestartsOnTheRealClock)
{
    TunnelRig rig("exit", Clock::system());
    rig.start(PublicMode::named, "tok", "live.example.org");
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::failed; }));
    // The first delay is five real seconds, so this wait needs a longer limit of ten.
    EXPECT_TRUE(waitUntil([&] { return rig.launches() == 2; }, 10'000));
}

TEST(TunnelManager, OutputIsKeptToItsLast8000Characters)
{
    ManualClock clock;
    TunnelRig rig("flood", clock);
    rig.start(PublicMode::named, "tok", "live.example.org");
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::connected; }));
    // Exactly the limit, so the oldest text was cut and the newest kept. The connection line is
    // still recognized at the end of the flood.
    EXPECT_EQ(rig.tunnel.buffer().size(), TunnelManager::kBufferChars);
    EXPECT_TRUE(rig.tunnel.buffer().endsWith("Registered tunnel connection connIndex=0\n"));
    EXPECT_FALSE(rig.tunnel.buffer().contains(QString(99, u'0')));   // the first line is gone
}

namespace {

// The state letter of a process in /proc ('Z' for a zombie); none once it
// has been reaped.
std::optional<char> processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself contain spaces or ')', so the last ')'
    // is the one that counts. In "12 (a) b) S 1" it is at index 8 and the state letter at index
    // 10.
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || end + 2 >= line.size() ? std::nullopt : std::optional<char>(line[end + 2]);
}

} // namespace

TEST(TunnelManager, AProgramThatIgnoresTerminateIsKilledFiveSecondsLaterAndReaped)
{
    ManualClock clock;
    TunnelRig rig("stubborn", clock);
    rig.start(PublicMode::named, "tok", "live.example.org");
    // Output from the program proves that it is really running before it is told to stop.
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.buffer().contains("Starting tunnel"); }));
    const qint64 pid = rig.tunnel.processId();
    ASSERT_GT(pid, 0);
    rig.tunnel.halt();
    clock.advance(4'999);
    const std::optional<char> before = processState(pid);
    ASSERT_TRUE(before.has_value());
    EXPECT_NE(*before, 'Z') << "still running just before 5 s have passed";
    clock.advance(1);
    // A killed process that nobody has waited for would still show 'Z' here, so only a reaped one
    // passes.
    EXPECT_TRUE(waitUntil([&] { return !processState(pid).has_value(); }))
        << "killed and reaped: state " << processState(pid).value_or('-');
}

TEST(TunnelManager, AConnectionResetsTheBackOffToFiveSeconds)
{
    ManualClock clock;
    TunnelRig rig("exit", clock);
    rig.start(PublicMode::named, "tok", "live.example.org");
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::failed; }));
    clock.advance(5'000);
    // Waits for the text rather than the status, because the first failure has the same status and
    // only the message tells the two apart.
    ASSERT_TRUE(waitUntil([&] {
        return rig.tunnel.state().message == QStringLiteral("连接中断，10 秒后自动重连（第 2 次）");
    })) << rig.tunnel.state().message.toStdString();

    // The next run connects, then drops.
    qputenv("FAKE_TUNNEL_MODE", "blip");
    // Set while the restart is pending, so the third run is the first to see it. The delay leaves
    // time for the connection to be noticed before the program exits.
    qputenv("FAKE_TUNNEL_EXIT_AFTER", "0.3");
    clock.advance(10'000);
    // The launch count is needed as well, since the second run had already left the status at
    // failed.
    ASSERT_TRUE(waitUntil([&] { return rig.launches() == 3 && rig.tunnel.state().status == Status::failed; }));
    // Without the reset this would be the third failure in a row, with a delay of 20 s.
    EXPECT_EQ(rig.tunnel.state().message, QStringLiteral("连接中断，5 秒后自动重连（第 1 次）"));
    EXPECT_EQ(rig.tunnel.retries, 1);
}

TEST(TunnelManager, AProgramThatCannotRunFailsWithTheSystemsReasonAndIsNotRestarted)
{
    ManualClock clock;
    TunnelRig rig("connect", clock);
    const QString program = rig.dir.filePath("cloudflared");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and is executable, so the search accepts it, but its interpreter is missing
    // and the system cannot run it. This is a failed start, not an exit.
    file.write("#!/nonexistent/interpreter\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    rig.tunnel.candidates = {program};

    rig.start(PublicMode::named, "tok", "live.example.org");
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::failed; }));
    const QString message = rig.tunnel.state().message;
    EXPECT_FALSE(message.isEmpty());
    // Messages that announce a restart begin with these words, so any other text promises none.
    EXPECT_FALSE(message.startsWith(QStringLiteral("连接中断"))) << message.toStdString();
    EXPECT_FALSE(rig.tunnel.isRunning());
    const quint64 generation = rig.tunnel.generation();
    clock.advance(600'000);   // a restart would launch within this call
    EXPECT_EQ(rig.tunnel.generation(), generation);
    EXPECT_EQ(rig.tunnel.state(), (TunnelManager::State{Status::failed, message}));
}

TEST(TunnelManager, MissingProgramOrSettingsFailWithoutStarting)
{
    ManualClock clock;
    struct Case {
        PublicMode mode;
        QString token, host;
        bool haveProgram;
        QString message;
    };
    const QList<Case> cases = {
        {PublicMode::named, "tok", "h", false, "找不到 cloudflared。请从 Cloudflare 下载 Linux 版 cloudflared（.deb 或单个程序），放到 /usr/local/bin 或 PATH 里的目录"},
        {PublicMode::official, " \n", "", true, "登录账户后自动开通"},
        {PublicMode::named, "", "h", true, "请填写隧道令牌和公网域名"},
        {PublicMode::named, "tok", " https:/// ", true, "请填写隧道令牌和公网域名"},
    };
    for (const Case& c : cases) {
        TunnelRig rig("connect", clock);
        if (!c.haveProgram)
            rig.tunnel.candidates = {rig.dir.filePath("missing/cloudflared"), rig.log()};   // the log is not executable
        const quint64 generation = rig.tunnel.generation();
        rig.start(c.mode, c.token, c.host);
        EXPECT_EQ(rig.tunnel.state(), (TunnelManager::State{Status::failed, c.message})) << c.message.toStdString();
        // An unchanged generation shows that the settings were turned down before any launch was
        // counted.
        EXPECT_EQ(rig.tunnel.generation(), generation);
        EXPECT_FALSE(rig.tunnel.isRunning());
    }
}

TEST(TunnelManager, ReachabilityCheckReportsWhatThePublicAddressAnswers)
{
    ManualClock clock;
    HttpClient http(clock);
    QObject context;
    // The server's handler captures this by reference, so assigning to it changes the next reply.
    int status = 200;
    FakeHttpServer site([&](const FakeHttpRequest&) { return FakeHttpReply::json("{}", status); });
    // Turns the callback into a return value by running the event loop until the result is there.
    const auto run = [&](const QString& base) {
        std::optional<TunnelManager::CheckResult> result;
        TunnelManager::check(http, clock, base, "k1", &context, [&](const auto& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(TunnelManager::CheckResult{});
    };
    // Drops the trailing slash, giving the same form as publicBase(), so that the path appended to
    // it starts with a single slash.
    const QString base = site.url().toString().chopped(1);
    auto r = run(base);
    EXPECT_TRUE(r.ok);
    // The time is taken from the manual clock, which nobody advances here, so it is exactly 0 ms.
    EXPECT_EQ(r.message, "公网可以打开（0 ms）");
    EXPECT_EQ(site.requests().last().path, "/brand.json");
    EXPECT_EQ(site.requests().last().query.queryItemValue("k"), "k1");
    // 530 gets an explanation of its own, while 404 below is reported by its number alone.
    status = 530;
    r = run(base);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("域名能解析，但隧道没有连到这台电脑（530）")) << r.message.toStdString();
    status = 404;
    EXPECT_EQ(run(base).message, "公网返回 404");
    // An address that cannot be parsed still has to reach the callback, or run() would wait until
    // its time limit.
    EXPECT_EQ(run("::not a url").message, "地址不对");
}
