#pragma once

// The built program on a desktop without a status area (a private session
// bus without a status-area watcher, as GNOME has by default; or with one
// when the test asks for it), with settings prepared in its own
// configuration folder, started under xvfb-run, and started again as a
// launcher does.

#include "AccessibleWidgets.h"
#include "FakeSessionManager.h"
#include "ProgramSettings.h"
#include "StatusWatcher.h"
#include "brand/Brand.h"
#include "support/AppRunSupport.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

struct DesktopRig {
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("config"));
    QString data = dir.filePath(QStringLiteral("data"));
    QString runtime = dir.filePath(QStringLiteral("runtime"));
    QString transcripts = dir.filePath(QStringLiteral("transcripts"));
    PrivateBus bus;
    QProcess program;
    QByteArray output;

    ~DesktopRig() { AppRunSupport::killWithChildren(program); }

    // English speech, transcripts on, no audience server; `more` sets the
    // test's own settings on top.
    bool prepare(const std::function<void(AppSettings&)>& more = {})
    {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return writeProgramSettings(config, data, transcripts,
                                    [&](AppSettings& settings) {
                                        settings.setObsEnabled(false);
                                        if (more)
                                            more(settings);
                                    })
            && bus.ok();
    }

    // Puts a status-area watcher with its host on the bus, as a desktop with
    // a status area has; true once it is there.
    bool addStatusArea()
    {
        QDBusConnection connection = bus.connect(QStringLiteral("status-area"));
        return connection.isConnected()
               && connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
               && connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }
    StatusWatcher watcher;
    // The program's widgets as assistive technology sees them, once
    // seeWidgets() has been called before the launch.
    AccessibilityBus widgets;
    bool accessible = false;
    bool seeWidgets()
    {
        accessible = true;
        return widgets.serve(bus.connect(QStringLiteral("accessibility")), bus.address());
    }
    // Presses the push button `name` of the window titled `window` with the
    // pointer, where it shows (30 s at most to find it); true once pressed.
    // With `letGoOutside`, the pointer leaves the button before it is let go:
    // the button takes the focus, and is not clicked.
    bool click(const QString& window, const QString& name, bool letGoOutside = false)
    {
        std::optional<QRect> at;
        if (!run(
                [&] {
                    at = widgets.find(programPid(), window, QStringLiteral("push button"), name);
                    return at.has_value();
                },
                30'000))
            return false;
        const auto to = [](const QPoint& p) {
            return QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                               QString::number(p.y())};
        };
        if (!letGoOutside) {
            xdotool(to(at->center()) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
            return true;
        }
        xdotool(to(at->center()) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
        xdotool(to(at->center() - QPoint(0, at->height())) + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
        return true;
    }
    // The desktop session's manager, when the test runs one.
    std::unique_ptr<FakeSessionManager> session;

    QProcessEnvironment environment(const QString& platform) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (session)
            env.insert(QStringLiteral("SESSION_MANAGER"), session->address());
        else
            env.remove(QStringLiteral("SESSION_MANAGER"));
        if (accessible)
            AccessibilityBus::enable(env);
        return env;
    }

    // The program on an X server of its own; with `windowManager`, openbox
    // manages its windows there. The program starts once openbox holds the
    // screen (30 s at most): now and then openbox cannot open the display at
    // its start and ends at once, and is then started again (a few times).
    // openbox stays out of the test's session manager, where only the
    // program is to be a client.
    // `arguments` go to the program.
    void launch(bool windowManager = false, const QStringList& arguments = {})
    {
        output.clear();
        program.setProcessEnvironment(environment(QStringLiteral("xcb")));
        program.setProcessChannelMode(QProcess::MergedChannels);
        QStringList command = QStringList{QStringLiteral(TAVRINO_APP_BINARY)} + arguments;
        if (windowManager)
            command = QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                  QStringLiteral("n=0; for try in 1 2 3 4 5; do"
                                                 " openbox --sm-disable >/dev/null 2>&1 & wm=$!;"
                                                 " while kill -0 $wm 2>/dev/null && [ $n -lt 600 ]; do"
                                                 " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null"
                                                 " | grep -q 'window id' && exec \"$0\" \"$@\";"
                                                 " n=$((n + 1)); sleep 0.05; done;"
                                                 " [ $n -lt 600 ] || break;"
                                                 " done; exec \"$0\" \"$@\"")}
                      + command;
        program.start(QStringLiteral("xvfb-run"), AppRunSupport::xvfbRunArguments(command));
    }

    // Scaled: the program is slower in a build with sanitizers.
    bool run(const std::function<bool()>& done, int timeoutMs)
    {
        return AppRunSupport::runProgram(program, output, done, timeoutMs);
    }

    QString entryPath() const { return data + QStringLiteral("/applications/org.tavrino.Tavrino.desktop"); }

    // The entry's groups, each a map of its keys (values as written).
    QMap<QString, QMap<QString, QString>> entry() const
    {
        QMap<QString, QMap<QString, QString>> groups;
        QString group;
        for (const QString& line : QString::fromUtf8(TestSupport::readFile(entryPath())).split(u'\n')) {
            if (line.startsWith(u'[') && line.endsWith(u']'))
                group = line.mid(1, line.size() - 2);
            else if (const qsizetype eq = line.indexOf(u'='); eq > 0)
                groups[group][line.left(eq)] = line.mid(eq + 1);
        }
        return groups;
    }

    // The program's own process: the child of xvfb-run named like it.
    qint64 programPid() const { return AppRunSupport::programPid(program); }

    // xdotool on the program's display, as the operator's keyboard and window manager act.
    QString xdotool(const QStringList& arguments) { return AppRunSupport::xdotool(programPid(), arguments); }

    // The title of the program's settings window.
    static QString settingsTitle() { return Brand::current().appName + QStringLiteral(" 设置"); }
    // The shown (mapped, so not minimised) window titled `title`; empty when there is none.
    QString shown(const QString& title)
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
            .section(u'\n', 0, 0);
    }
    // The window titled `title` once it is shown (30 s at most); empty when it is not.
    QString awaitShown(const QString& title)
    {
        QString id;
        run(
            [&] {
                id = shown(title);
                return !id.isEmpty();
            },
            30'000);
        return id;
    }

    // True once recognition has begun the Markdown transcript (30 s at most).
    bool transcriptBegins()
    {
        return run([&] { return !AppRunSupport::transcript(transcripts, QStringLiteral(".md")).isEmpty(); },
                   30'000);
    }

    // Ends the program with SIGTERM, as a session does; true once it has ended.
    bool terminate()
    {
        const qint64 pid = programPid();
        if (pid <= 0)
            return false;
        ::kill(pid_t(pid), SIGTERM);
        return run([&] { return program.state() == QProcess::NotRunning; }, 30'000);
    }

    // Runs a command line of the entry as a launcher does (a second start of
    // the program, here without a display of its own); its exit code.
    int launchAs(const QString& execLine, QByteArray& seen)
    {
        QStringList words = QProcess::splitCommand(execLine);
        if (words.isEmpty())
            return -1;
        const QString program = words.takeFirst();
        return startAgain(program, words, seen);
    }
    // A second start with `arguments`, as the launcher's entry or one of its
    // actions runs it; its exit code.
    int secondStart(const QStringList& arguments)
    {
        QByteArray seen;
        return startAgain(QStringLiteral(TAVRINO_APP_BINARY), arguments, seen);
    }
    int startAgain(const QString& binary, const QStringList& arguments, QByteArray& seen)
    {
        QProcess second;
        second.setProcessEnvironment(environment(QStringLiteral("offscreen")));
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(binary, arguments);
        if (!second.waitForFinished(TestSupport::scaled(30'000)))
            return -1;
        seen = second.readAll();
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }
};

