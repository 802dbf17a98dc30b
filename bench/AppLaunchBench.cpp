// The built program started as a user starts it, with a private glossary of
// 0, 5,000 and 50,000 terms: the time from starting the process to its
// settings window shown on the X display (a virtual one of the benchmark's
// own, started once), on a session bus of its own; then, told to quit
// (SIGTERM) as soon as that window is there, while a large glossary is still
// being indexed, the time until the process has ended. Each larger glossary is
// started in pairs with the empty one, back to back (alternating which comes
// first), so that a pair's ratio sees one load of the machine; the median of
// the pairs' ratios counts. Targets: the 50,000-term launch within 1.3x the
// empty one; every quit ended within 1 s. Run it pinned as an operator's
// laptop would be loaded:
//   taskset -c 0,1 AppLaunchBench [RUNS] [PROGRAM]
// RUNS: pairs per size (default 3). PROGRAM: another build of the program to
// compare (by default this build's).

#include "PairedLegs.h"
#include "ProcStatus.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/AppRunSupport.h"
#include "support/BigGlossary.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <optional>
#include <cstdio>
#include <vector>

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The first line a process writes, once it is whole; empty after `ms`.
QString firstLine(QProcess& process, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!process.canReadLine() && timer.elapsed() < ms)
        process.waitForReadyRead(50);
    return process.canReadLine() ? QString::fromUtf8(process.readLine()).trimmed() : QString();
}

// The virtual X display, for as long as the benchmark runs.
struct Display {
    QProcess server;
    QString name;
    // A display number far from the usual ones (another program of the
    // machine may take or end the first free one), the next when it is taken.
    // No reset when a program closes its last connection: the next start
    // could not connect while it runs.
    bool start()
    {
        for (int number = 600 + int(QCoreApplication::applicationPid() % 200); number < 1000; ++number) {
            server.start(QStringLiteral("Xvfb"),
                         {u':' + QString::number(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1366x768x24"),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
            if (!server.waitForStarted(5000))
                return false;
            if (firstLine(server, 10'000) == QString::number(number)) {
                name = u':' + QString::number(number);
                return true;
            }
            server.kill();
            server.waitForFinished(5000);
        }
        return false;
    }
    ~Display()
    {
        server.terminate();
        server.waitForFinished(5000);
    }
};

// Ends the processes this one has taken over as their subreaper (the
// services the session bus started, once their own parent has gone) and
// collects them; `keep` are its own children that stay. Until none is left:
// one that ends may leave a child of its own here.
void endTakenOver(const QList<qint64>& keep)
{
    const auto taken = [&keep] {
        QList<qint64> pids = AppRunSupport::childrenOf(QCoreApplication::applicationPid());
        pids.removeIf([&keep](qint64 pid) { return keep.contains(pid); });
        return pids;
    };
    for (QList<qint64> pids = taken(); !pids.isEmpty(); pids = taken()) {
        for (const qint64 pid : std::as_const(pids)) {
            // A service that has not ended five seconds after SIGTERM is killed.
            const int handle = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
            ::kill(pid_t(pid), SIGTERM);
            pollfd ended{handle, POLLIN, 0};
            if (handle < 0 || ::poll(&ended, 1, 5000) != 1)
                ::kill(pid_t(pid), SIGKILL);
            if (handle >= 0)
                ::close(handle);
            ::waitpid(pid_t(pid), nullptr, 0);
        }
    }
}

struct Times {
    double shown = -1;   // from the start to the settings window shown
    double ended = -1;   // from the quit to the end of the process
};

// One start of the program with `terms` glossary terms, quit once its
// settings window is shown; milliseconds, -1 for what did not happen.
Times launchOnce(const Display& display, const QString& program, int terms)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    {
        DefaultsStore store(config + QStringLiteral("/Tavrino/defaults.json"));
        MemorySecretStore secrets;
        AppSettings settings(&store, &secrets);
        settings.setUiLanguage(QStringLiteral("zh-Hans"));
        settings.setMainLanguage(QStringLiteral("zh"));
        settings.setGlossary(bigGlossary(terms));
        store.flush();
    }

    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    const QString busAddress = bus.waitForStarted(5000) ? firstLine(bus, 5000) : QString();
    if (busAddress.isEmpty())
        return {};

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime folder of its own: the one-instance lock lives there, and
    // another program of this user may be running.
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("DISPLAY"), display.name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("SESSION_MANAGER"));

    QProcess running;
    running.setProcessEnvironment(env);
    running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    running.start(program, {});
    Times times;
    const bool shown = TestSupport::waitUntil(
        [&] {
            QProcess search;
            QProcessEnvironment searchEnv = QProcessEnvironment::systemEnvironment();
            searchEnv.insert(QStringLiteral("DISPLAY"), display.name);
            search.setProcessEnvironment(searchEnv);
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral(" 设置$")});
            search.waitForFinished(5000);
            if (search.readAllStandardOutput().trimmed().isEmpty())
                return false;
            times.shown = double(timer.nsecsElapsed()) / 1e6;
            return true;
        },
        120'000);
    timer.restart();
    running.terminate();
    if (running.waitForFinished(60'000))
        times.ended = double(timer.nsecsElapsed()) / 1e6;
    else
        running.kill();
    running.waitForFinished(5000);
    bus.terminate();
    if (!bus.waitForFinished(5000)) {
        bus.kill();
        bus.waitForFinished(5000);
    }
    // What the bus started on demand (the keyring among them) has come to
    // this process, and ends here.
    endTakenOver({display.server.processId()});
    if (!shown)
        times.shown = -1;
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // The services a session bus starts leave the bus's helper that started
    // them: they come to this process instead of the system's first one, so
    // that each run ends what it started.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TAVRINO_APP_BINARY);
    Display display;
    if (!display.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    // Every start's quit counts, the empty glossary's too: [0] empty, then by size.
    std::vector<double> ended[3];
    const auto launch = [&](int terms, std::vector<double>& quits) -> std::optional<double> {
        const Times one = launchOnce(display, program, terms);
        if (one.shown < 0) {
            std::fprintf(stderr, "%d terms: the settings window did not appear\n", terms);
            return std::nullopt;
        }
        if (one.ended < 0) {
            std::fprintf(stderr, "%d terms: the program did not end within 60 s of the quit\n", terms);
            return std::nullopt;
        }
        quits.push_back(one.ended);
        return one.shown;
    };
    const int sizes[] = {5000, 50000};
    PairedLegs pairs[std::size(sizes)];
    for (int i = 0; i < runs; ++i) {
        for (size_t n = 0; n < std::size(sizes); ++n) {
            if (!pairs[n].pair([&] { return launch(0, ended[0]); }, [&] { return launch(sizes[n], ended[n + 1]); },
                               (i + int(n)) % 2 == 0))
                return 1;
        }
    }
    const auto spread = [](const std::vector<double>& ms) {
        return std::pair(*std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
    };
    std::vector<double> empty;
    for (const PairedLegs& p : pairs)
        empty.insert(empty.end(), p.base.begin(), p.base.end());
    const auto [emptyMin, emptyMax] = spread(empty);
    std::printf("%6d terms: launch to settings window median %7.0f ms  min %7.0f  max %7.0f  (%zu runs)\n", 0,
                PairedLegs::median(empty), emptyMin, emptyMax, empty.size());
    for (size_t n = 0; n < std::size(sizes); ++n) {
        const auto [min, max] = spread(pairs[n].other);
        std::printf("%6d terms: launch to settings window median %7.0f ms  min %7.0f  max %7.0f  (%zu runs); "
                    "against the empty one in the same pair: median %.2fx\n",
                    sizes[n], pairs[n].medianOther(), min, max, pairs[n].other.size(), pairs[n].medianRatio());
    }
    for (size_t n = 0; n < std::size(ended); ++n) {
        const auto [min, max] = spread(ended[n]);
        std::printf("%6d terms: quit to end of process     median %7.0f ms  min %7.0f  max %7.0f  (target 1000)\n",
                    n == 0 ? 0 : sizes[n - 1], PairedLegs::median(ended[n]), min, max);
    }
    std::printf("50,000 terms / empty: %.2fx, the median of %zu pairs' ratios (target 1.3x)\n",
                pairs[1].medianRatio(), pairs[1].ratios.size());
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
