// The built program started as a user starts it, with a private glossary of
// 0, 5,000 and 50,000 terms: the time from starting the process to its
// settings window shown on the X display (a virtual one of the benchmark's
// own, started once), on a session bus of its own; then, told to quit
// (SIGTERM) as soon as that window is there, while a large glossary is still
// being indexed, the time until the process has ended. Each size is started
// a few times; the median counts. Targets: the 50,000-term launch within
// 1.3x the empty one; every quit ended within 1 s. Run it pinned as an
// operator's laptop would be loaded:
//   taskset -c 0,1 AppLaunchBench [RUNS] [PROGRAM]
// PROGRAM: another build of the program to compare (by default this build's).

#include "ProcStatus.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/BigGlossary.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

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

struct Times {
    double shown = -1;   // from the start to the settings window shown
    double ended = -1;   // from the quit to the end of the process
};

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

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
    bus.kill();
    bus.waitForFinished(5000);
    if (!shown)
        times.shown = -1;
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TAVRINO_APP_BINARY);
    Display display;
    if (!display.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    std::vector<double> medians;
    for (const int terms : {0, 5000, 50000}) {
        std::vector<double> shown, ended;
        for (int i = 0; i < runs; ++i) {
            const Times one = launchOnce(display, program, terms);
            if (one.shown < 0) {
                std::fprintf(stderr, "%d terms: the settings window did not appear\n", terms);
                return 1;
            }
            if (one.ended < 0) {
                std::fprintf(stderr, "%d terms: the program did not end within 60 s of the quit\n", terms);
                return 1;
            }
            shown.push_back(one.shown);
            ended.push_back(one.ended);
        }
        medians.push_back(median(shown));
        std::printf("%6d terms: launch to settings window median %7.0f ms  min %7.0f  max %7.0f  (%d runs)\n", terms,
                    median(shown), *std::min_element(shown.begin(), shown.end()),
                    *std::max_element(shown.begin(), shown.end()), runs);
        std::printf("%6d terms: quit to end of process     median %7.0f ms  min %7.0f  max %7.0f  (target 1000)\n",
                    terms, median(ended), *std::min_element(ended.begin(), ended.end()),
                    *std::max_element(ended.begin(), ended.end()));
        std::fflush(stdout);
    }
    std::printf("50,000 terms / empty: %.2fx (target 1.3x)\n", medians.back() / medians.front());
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return 0;
}
