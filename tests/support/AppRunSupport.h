#pragma once

#include "support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <functional>
#include <optional>

#include <signal.h>

// Helpers of the tests that run the whole application and watch it from
// outside: its audience event stream and its transcript files.
namespace AppRunSupport {

// One try to open the audience event stream on the loopback `port` as the
// viewer `vid`: true once connected and the request is sent. The server
// starts on its own thread, so callers try again until it answers.
inline bool openEventStream(QTcpSocket& socket, quint16 port, const QByteArray& query)
{
    if (socket.state() == QAbstractSocket::ConnectedState)
        return true;
    socket.abort();
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(200))
        return false;
    socket.write("GET /events?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
    return true;
}

// The text of the first file in `folder` whose name ends with `suffix`;
// empty when there is none.
inline QString transcript(const QString& folder, const QString& suffix)
{
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.endsWith(suffix))
            return QString::fromUtf8(TestSupport::readFile(QDir(folder).filePath(name)));
    return {};
}

// Where xvfb-run begins its search for a free display for this test process.
// xvfb-run takes the first number without a lock file and only then starts
// the server, so two tests that begin at the same number at the same moment
// can both take it: one server fails and its program finds no display. Each
// test process begins at a number of its own (ctest runs one test a process),
// ten apart from its neighbours' and above the screenshot suites' range.
inline QString xvfbSearchStart()
{
    return QString::number(1000 + (QCoreApplication::applicationPid() % 5000) * 10);
}

// The arguments of xvfb-run for `command` on a display of its own (searched
// from xvfbSearchStart()) with one 1280 × 800 screen. The X server's own
// messages go with the program's output (xvfb-run drops them otherwise), so
// that a failure to reach the display says what the server did. The server
// never resets: by default it does each time its last client leaves, and a
// test that looks for a window (xdotool, xprop) before the program has
// connected is such a client, so the program's own connection would now and
// then come in the middle of the reset and be refused.
inline QStringList xvfbRunArguments(const QStringList& command)
{
    return QStringList{QStringLiteral("-a"), QStringLiteral("-n"), xvfbSearchStart(), QStringLiteral("-e"),
                       QStringLiteral("/dev/stderr"), QStringLiteral("-s"),
                       QStringLiteral("-screen 0 1280x800x24 -noreset")}
        + command;
}

// Starts `bus` as a session bus daemon listening in `folder` that starts no
// service by itself and lets a monitor see every message; its address, or
// empty text when it did not start.
inline QString startOwnSessionBus(QProcess& bus, const QString& folder)
{
    const QString conf = folder + QStringLiteral("/bus.conf");
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                              "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<auth>EXTERNAL</auth><policy context=\"default\">"
                              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                              "<allow own=\"*\"/></policy></busconfig>\n")
                   .arg(folder)
                   .toUtf8());
    file.close();
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + conf, QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
    if (!bus.waitForStarted(5000) || !TestSupport::waitUntil([&] { return bus.canReadLine(); }, 5000))
        return {};
    return QString::fromUtf8(bus.readLine()).trimmed();
}

// Waits until `done` holds while `program` runs, keeping its output in
// `output`. A program that ends first ends the wait there: what `done`
// awaited is then decided, and the output says why. Scaled: the program is
// slower in a build with sanitizers.
inline bool runProgram(QProcess& program, QByteArray& output, const std::function<bool()>& done, int timeoutMs)
{
    TestSupport::waitUntil(
        [&] {
            output += program.readAll();
            return done() || program.state() == QProcess::NotRunning;
        },
        TestSupport::scaled(timeoutMs));
    output += program.readAll();
    return done();
}

// The processes `parent` started or took over (from any of its threads),
// ended ones not yet collected too.
inline QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> pids;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(parent);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks + u'/' + task + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : children.readAll().split(' '))
            if (const qint64 child = pid.trimmed().toLongLong(); child > 0)
                pids.append(child);
    }
    return pids;
}

// The processes `launcher` (xvfb-run or a shell) started and still has.
inline QList<qint64> childrenOf(const QProcess& launcher)
{
    return childrenOf(launcher.processId());
}

// The program's own process under `launcher` (xvfb-run or a shell): its
// child named like it; 0 while there is none.
inline qint64 programPid(const QProcess& launcher)
{
    for (const qint64 pid : childrenOf(launcher)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Tavrino")
            return pid;
    }
    return 0;
}

// Whether process `watcher` holds a process descriptor (pidfd) of `watched`:
// only those name a process ("Pid:") in their descriptor information.
inline bool watchesProcess(qint64 watcher, qint64 watched)
{
    const QByteArray line = QStringLiteral("\nPid:\t%1\n").arg(watched).toLatin1();
    const QStringList fds = QDir(QStringLiteral("/proc/%1/fd").arg(watcher)).entryList(QDir::AllEntries | QDir::System);
    for (const QString& fd : fds) {
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(watcher).arg(fd));
        if (info.open(QIODevice::ReadOnly) && info.readAll().contains(line))
            return true;
    }
    return false;
}

// Ends `launcher` with what it started, when a test leaves it running: its
// children first (the program, and under xvfb-run the X server). xvfb-run
// killed alone never stops its server, which then runs on after the test.
inline void killWithChildren(QProcess& launcher)
{
    if (launcher.state() == QProcess::NotRunning)
        return;
    for (const qint64 pid : childrenOf(launcher))
        ::kill(pid_t(pid), SIGKILL);
    launcher.kill();
    launcher.waitForFinished(TestSupport::scaled(5000));
}

// `env` with the X display (DISPLAY, XAUTHORITY) of the process `pid`.
inline QProcessEnvironment onDisplayOf(qint64 pid, QProcessEnvironment env)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return env;
    for (const QByteArray& entry : environ.readAll().split('\0')) {
        for (const QByteArray& name : {QByteArrayLiteral("DISPLAY"), QByteArrayLiteral("XAUTHORITY")})
            if (entry.startsWith(name + '='))
                env.insert(QString::fromLatin1(name), QString::fromLocal8Bit(entry.mid(name.size() + 1)));
    }
    return env;
}

// xdotool on the X display of the process `pid`, as the user's pointer,
// keyboard and window manager act on it; what it printed.
inline QString xdotool(qint64 pid, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(onDisplayOf(pid, QProcessEnvironment::systemEnvironment()));
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10'000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Where the X window `window` of the process `pid` is, as xdotool reports it.
inline std::optional<QPoint> windowPosition(qint64 pid, const QString& window)
{
    static const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    const QRegularExpressionMatch m = position.match(xdotool(pid, {QStringLiteral("getwindowgeometry"), window}));
    if (!m.hasMatch())
        return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

} // namespace AppRunSupport
