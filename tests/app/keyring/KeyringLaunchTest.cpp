// The built program started again and again as an operator starts it: under
// a virtual X server, on a session bus of its own with a real keyring
// (gnome-keyring) that is unlocked, locked, stopped (SIGSTOP: it takes the
// messages and answers none) or not running. A signed-in operator in the
// official mode with two cloud rooms and a custom gateway address keeps the
// account, the rooms, the active room and every keychain item, launch after
// launch. A keyring that does not answer holds up neither the first window
// nor a second start, which hands over without asking the keyring anything.

#include "support/AppRunSupport.h"
#include "support/FakeHttpServer.h"
#include "support/SanitizerEnvironment.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");

struct Session {
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("config"));
    QString settingsFolder = config + QStringLiteral("/Tavrino");
    QProcess bus;
    QString busAddress;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<QProcess> keyring;
    // The custom gateway: a refresh is answered "unavailable", which changes nothing.
    FakeHttpServer gateway{[](const FakeHttpRequest&) { return FakeHttpReply::json("{}", 503); }};
    QProcess program;
    QByteArray output;

    Session()
    {
        for (const char* sub : {"home", "run", "data", "config/Tavrino"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    ~Session()
    {
        AppRunSupport::killWithChildren(program);
        if (const qint64 pid = keyringPid(); pid > 0) {
            ::kill(pid_t(pid), SIGCONT);
            ::kill(pid_t(pid), SIGTERM);
            keyring->waitForFinished(5000);
        }
        if (connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("keyring-test"));
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished(5000);
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress); // no logind here
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("SESSION_MANAGER"));
        TestSupport::keepSanitizerOptions(env);
        return env;
    }

    // A session bus that starts no service by itself: "not running" means none.
    bool startBus()
    {
        busAddress = AppRunSupport::startOwnSessionBus(bus, dir.path());
        if (busAddress.isEmpty())
            return false;
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(busAddress, QStringLiteral("keyring-test")));
        return connection->isConnected();
    }

    qint64 pidOf(const QString& name) const
    {
        const QDBusReply<uint> pid = connection->interface()->servicePid(name);
        return pid.isValid() ? qint64(pid.value()) : 0;
    }
    bool keyringOnBus() const { return connection->interface()->isServiceRegistered(kSecrets).value(); }
    // The keyring's login collection is there and unlocked.
    bool loginUnlocked() const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            kSecrets, QStringLiteral("/org/freedesktop/secrets/collection/login"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
        get.setAutoStartService(false);
        const QDBusReply<QDBusVariant> locked = connection->call(get, QDBus::Block, 5000);
        return locked.isValid() && !locked.value().variant().toBool();
    }

    // The keyring daemon's process while it runs (stopped too), else 0.
    qint64 keyringPid() const { return keyring ? keyring->processId() : 0; }

    // gnome-keyring's Secret Service in the foreground, a child of this test
    // (its pid and its output are ours to see), its login collection unlocked
    // with a known password. Empty once it is ready; otherwise what went wrong,
    // with what the daemon printed.
    QString startKeyring()
    {
        keyring = std::make_unique<QProcess>();
        keyring->setProcessEnvironment(environment());
        keyring->setProcessChannelMode(QProcess::MergedChannels);
        keyring->start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        if (!keyring->waitForStarted(TestSupport::scaled(30'000)))
            return QStringLiteral("gnome-keyring-daemon did not start: ") + keyring->errorString();
        keyring->write("test-password");
        keyring->closeWriteChannel();
        const bool ready = TestSupport::waitUntil(
            [&] { return keyring->state() == QProcess::NotRunning || (keyringOnBus() && loginUnlocked()); },
            TestSupport::scaled(30'000));
        const QString log = QString::fromUtf8(keyring->readAll());
        if (keyring->state() == QProcess::NotRunning)
            return QStringLiteral("gnome-keyring-daemon ended (exit code %1):\n%2").arg(keyring->exitCode()).arg(log);
        if (!ready)
            return QStringLiteral("gnome-keyring-daemon not ready after the wait (%1 on the bus, login %2):\n%3")
                .arg(keyringOnBus() ? u"its name" : u"no name")
                .arg(loginUnlocked() ? u"unlocked" : u"not unlocked")
                .arg(log);
        if (pidOf(kSecrets) != keyringPid())
            return QStringLiteral("another process owns %1 on this bus").arg(kSecrets);
        return {};
    }
    bool stopKeyring()
    {
        const qint64 pid = keyringPid();
        if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
            return false;
        return TestSupport::waitUntil([&] { return !keyringOnBus() && keyring->state() == QProcess::NotRunning; },
                                      TestSupport::scaled(30'000));
    }
    bool lockKeyring()
    {
        QDBusMessage lock =
            QDBusMessage::createMethodCall(kSecrets, QStringLiteral("/org/freedesktop/secrets"),
                                           QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
        lock.setArguments({QVariant::fromValue(
            QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/collection/login")})});
        return connection->call(lock, QDBus::Block, TestSupport::scaled(30'000)).type() == QDBusMessage::ReplyMessage;
    }

    // The settings helper on this bus, its output by lines.
    QStringList helper(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(TAVRINO_SETTINGS_HELPER), arguments);
        if (!process.waitForFinished(TestSupport::scaled(60'000))) {
            process.kill();
            process.waitForFinished();
            return {QStringLiteral("timeout")};
        }
        QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.trimmed();
        return lines;
    }
    QStringList dump() { return helper({QStringLiteral("program-dump"), settingsFolder}); }

    void launch()
    {
        output.clear();
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral("xvfb-run"), AppRunSupport::xvfbRunArguments({QStringLiteral(TAVRINO_APP_BINARY)}));
    }
    // Real time passes while the program runs; its output is kept.
    bool run(const std::function<bool()>& done, int timeoutMs)
    {
        return AppRunSupport::runProgram(program, output, done, timeoutMs);
    }
    // The program's own process: the child of xvfb-run named like it.
    qint64 programPid() const { return AppRunSupport::programPid(program); }
    // This session's environment with the program's X display.
    QProcessEnvironment onDisplay() const { return AppRunSupport::onDisplayOf(programPid(), environment()); }
    // A window of the program is shown on its display.
    bool windowShown()
    {
        const qint64 pid = programPid();
        if (pid <= 0)
            return false;
        QProcess tool;
        tool.setProcessEnvironment(onDisplay());
        tool.start(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
        return tool.waitForFinished(10'000) && !tool.readAllStandardOutput().trimmed().isEmpty();
    }
    bool has(const char* line) const { return output.contains(line); }
    // SIGTERM, as the session ends it: an orderly quit.
    bool quit()
    {
        const qint64 pid = programPid();
        if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
            return false;
        return run([&] { return program.state() == QProcess::NotRunning; }, 60'000)
            && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }
    int refreshes() const
    {
        int n = 0;
        for (const FakeHttpRequest& r : gateway.requests())
            n += r.path == u"/v1/auth/refresh" && r.body.contains("refresh-1");
        return n;
    }
};

bool haveTools()
{
    for (const char* program : {"dbus-daemon", "gnome-keyring-daemon", "xvfb-run", "xdotool", "dbus-monitor"})
        if (!TestSupport::haveProgram(QString::fromLatin1(program)))
            return false;
    return true;
}

const char* const kKept = "official mode: signed in, the cloud rooms are kept";
const char* const kCleared = "official mode: nobody is signed in";
const char* const kNoAnswer = "the keychain did not answer";

} // namespace

// Three launches for each state of the keyring; after each (the keyring back
// to unlocked for the look) the keychain and the settings file hold what was
// seeded, and the program said it kept the rooms.
TEST(KeyringLaunch, ACustomGatewayKeepsTheAccountAndTheRoomsLaunchAfterLaunch)
{
    if (!haveTools())
        GTEST_SKIP() << "dbus-daemon, gnome-keyring-daemon, xvfb-run, xdotool or dbus-monitor is not installed";
    enum class Keyring { unlocked, locked, stopped, notRunning };
    const struct {
        const char* name;
        Keyring state;
    } cases[] = {
        {"unlocked", Keyring::unlocked},
        {"locked", Keyring::locked},
        {"stopped", Keyring::stopped},
        {"not running", Keyring::notRunning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        ASSERT_TRUE(s.startBus());
        ASSERT_EQ(s.startKeyring().toStdString(), "");
        const QString gateway = s.gateway.url().toString();
        ASSERT_TRUE(s.helper({QStringLiteral("program-seed"), s.settingsFolder, gateway}).contains("seeded ok"));
        const QStringList seeded = s.dump();
        ASSERT_EQ(seeded.filter(QStringLiteral(" found ")).size(), 5) << seeded.join(u'\n').toStdString();
        ASSERT_TRUE(seeded.contains(QStringLiteral(R"(activeCloudRoomID "room-a")")));

        for (int launch = 1; launch <= 3; ++launch) {
            SCOPED_TRACE(launch);
            switch (c.state) {
            case Keyring::unlocked: break;
            case Keyring::locked: ASSERT_TRUE(s.lockKeyring()); break;
            case Keyring::stopped: ASSERT_EQ(::kill(pid_t(s.keyringPid()), SIGSTOP), 0); break;
            case Keyring::notRunning: ASSERT_TRUE(s.stopKeyring()); break;
            }
            const int refreshesBefore = s.refreshes();
            s.launch();
            // The launch has decided on the account (after the keyring's
            // answer or the end of the wait for it)…
            const bool decided = s.run([&] { return s.has(kKept) || s.has(kCleared); }, 90'000);
            // …and an unlocked keyring gave the refresh token to the operator's own gateway.
            if (c.state == Keyring::unlocked) {
                EXPECT_TRUE(s.run([&] { return s.refreshes() > refreshesBefore; }, 30'000));
            }
            EXPECT_TRUE(decided) << s.output.toStdString();
            EXPECT_TRUE(s.has(kKept)) << s.output.toStdString();
            EXPECT_FALSE(s.has(kCleared)) << s.output.toStdString();
            ASSERT_TRUE(s.quit()) << s.output.toStdString();

            switch (c.state) {
            case Keyring::unlocked: break;
            case Keyring::locked:
                ASSERT_TRUE(
                    s.helper({QStringLiteral("unlock"), QStringLiteral("test-password")}).contains("unlock ok"));
                break;
            case Keyring::stopped: ASSERT_EQ(::kill(pid_t(s.keyringPid()), SIGCONT), 0); break;
            case Keyring::notRunning: ASSERT_EQ(s.startKeyring().toStdString(), ""); break;
            }
            EXPECT_EQ(s.dump(), seeded);
        }
    }
}

// The keyring stopped: the first window comes and a second start hands over
// before the program's first read of the keyring has waited its limit, and
// the second start sends the keyring nothing. Once the limit has passed the
// program says it could not read its secrets (the status line's cause).
TEST(KeyringLaunch, AStoppedKeyringHoldsUpNeitherTheWindowNorASecondStart)
{
    if (!haveTools())
        GTEST_SKIP() << "dbus-daemon, gnome-keyring-daemon, xvfb-run, xdotool or dbus-monitor is not installed";
    Session s;
    ASSERT_TRUE(s.startBus());
    ASSERT_EQ(s.startKeyring().toStdString(), "");
    ASSERT_TRUE(
        s.helper({QStringLiteral("program-seed"), s.settingsFolder, s.gateway.url().toString()}).contains("seeded ok"));
    const QStringList seeded = s.dump();

    // Every method call that reaches the keyring, by its sender.
    const QString keyringName = s.connection->interface()->serviceOwner(kSecrets).value();
    QProcess monitor;
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--address"), s.busAddress, QStringLiteral("destination='%1'").arg(kSecrets),
                   QStringLiteral("destination='%1'").arg(keyringName)});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    QByteArray monitored;
    // The monitor is in place once it sees a message sent to the keyring now.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            QDBusMessage ping = QDBusMessage::createMethodCall(
                kSecrets, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
            s.connection->call(ping, QDBus::Block, 1000);
            monitored += monitor.readAll();
            return monitored.contains("member=Ping");
        },
        TestSupport::scaled(20'000)));
    const auto senders = [&] {
        monitored += monitor.readAll();
        QSet<QString> out;
        const QRegularExpression sender(QStringLiteral("^method call time=\\S+ sender=(\\S+) -> destination"),
                                        QRegularExpression::MultilineOption);
        for (auto it = sender.globalMatch(QString::fromUtf8(monitored)); it.hasNext();)
            out.insert(it.next().captured(1));
        return out;
    };
    // The bus names of the running program's connections.
    const auto programNames = [&] {
        QSet<QString> out;
        const qint64 pid = s.programPid();
        for (const QString& name : s.connection->interface()->registeredServiceNames().value())
            if (name.startsWith(u':') && s.pidOf(name) == pid)
                out.insert(name);
        return out;
    };

    ASSERT_EQ(::kill(pid_t(s.keyringPid()), SIGSTOP), 0);
    s.launch();
    ASSERT_TRUE(s.run([&] { return s.windowShown(); }, 60'000)) << s.output.toStdString();
    QSet<QString> ours = programNames();
    ours.insert(s.connection->baseService());

    QProcess second;
    second.setProcessEnvironment(s.onDisplay());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(TAVRINO_APP_BINARY));
    ASSERT_TRUE(s.run([&] { return second.state() == QProcess::NotRunning; }, 60'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
    // Window and hand-over came before any read had waited its limit.
    EXPECT_FALSE(s.has(kNoAnswer)) << s.output.toStdString();
    ours += programNames();
    const QSet<QString> others = senders() - ours;
    EXPECT_TRUE(others.isEmpty()) << "the second start asked the keyring: " << monitored.toStdString();

    // The first read's limit passes: the secrets cannot be read now, nothing is decided on that.
    EXPECT_TRUE(s.run([&] { return s.has(kNoAnswer); }, 60'000)) << s.output.toStdString();
    EXPECT_TRUE(s.run([&] { return s.has(kKept); }, 60'000)) << s.output.toStdString();
    ASSERT_EQ(::kill(pid_t(s.keyringPid()), SIGCONT), 0);
    ASSERT_TRUE(s.quit()) << s.output.toStdString();
    EXPECT_EQ(s.dump(), seeded);
    monitor.kill();
    monitor.waitForFinished(5000);
}
