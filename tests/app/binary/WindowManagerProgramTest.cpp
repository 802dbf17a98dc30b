// The built program on an X server with a window manager (openbox) and
// without a status area, as a GNOME session without an extension has it: a
// window minimised by the operator or by the minimise-all key comes back with
// a second start or a launcher action, and the settings window and the
// control panel come back where they were moved to after the program was
// killed outright. Once the operator has closed every window, the program
// says once that it keeps running and how to come back (not with a status
// area, and not when it quits or the session ends).

#include "DesktopRig.h"
#include "brand/Brand.h"
#include "language/TargetLang.h"
#include "settings/DisplayConfig.h"
#include "support/AppRunSupport.h"
#include "support/SoundEnvironment.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>

namespace {

// The screen "大厅屏" is open at the start.
struct WmRig : DesktopRig {
    QString settingsFile() const { return config + QStringLiteral("/Tavrino/defaults.json"); }

    bool prepare()
    {
        return DesktopRig::prepare([](AppSettings& settings) {
            DisplayConfig hall;
            hall.name = QStringLiteral("大厅屏");
            hall.langs = {TargetLang(QStringLiteral("es"))};
            settings.setDisplays({hall});
            settings.setOpenDisplays({hall.id});
        });
    }

    // Launches the program under the window manager; its settings window
    // once shown (empty when it is not).
    QString start();

    // Closes the window titled `title` as the operator does: in front, with
    // the window manager's close key. True once it is gone from the screen.
    bool closeWithKey(const QString& title)
    {
        const QString window = shown(title);
        if (window.isEmpty())
            return false;
        const bool inFront = run(
            [&] {
                if (xdotool({QStringLiteral("getactivewindow")}) == window)
                    return true;
                xdotool({QStringLiteral("windowactivate"), window});
                return false;
            },
            20'000);
        if (!inFront)
            return false;
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")});
        return run([&] { return shown(title).isEmpty(); }, 20'000);
    }
    // Brings the window titled `title` in front and types `keys` into it.
    bool typeInto(const QString& title, const QStringList& keys)
    {
        const QString window = awaitShown(title);
        if (window.isEmpty())
            return false;
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        for (const QString& key : keys)
            xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
        return true;
    }

    // What the X tool `name` printed about the program's display.
    QString x11Tool(const QString& name, const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(
            AppRunSupport::onDisplayOf(programPid(), QProcessEnvironment::systemEnvironment()));
        tool.start(name, arguments);
        if (!tool.waitForFinished(10'000))
            return {};
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // The window manager's own state of the window (WM_STATE): "Normal",
    // "Iconic" (minimised), or empty while it does not manage the window.
    QString wmState(const QString& window)
    {
        static const QRegularExpression state(QStringLiteral("window state: (\\w+)"));
        return state.match(x11Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_STATE")}))
            .captured(1);
    }
    // Where the window manager shows the window: the top-left corner of its
    // frame (title bar and borders), as the operator sees and moves it; none
    // while the window manager has not taken the window over.
    std::optional<QPoint> place(const QString& window)
    {
        static const QRegularExpression extents(QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), \\d+, (\\d+)"));
        static const QRegularExpression corner(
            QStringLiteral("Absolute upper-left X:\\s*(-?\\d+)\\s+Absolute upper-left Y:\\s*(-?\\d+)"));
        const QRegularExpressionMatch frame = extents.match(
            x11Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}));
        const QRegularExpressionMatch inner =
            corner.match(x11Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}));
        if (!frame.hasMatch() || !inner.hasMatch() || wmState(window) != QLatin1String("Normal"))
            return std::nullopt;
        return QPoint(inner.captured(1).toInt() - frame.captured(1).toInt(),
                      inner.captured(2).toInt() - frame.captured(2).toInt());
    }
    std::optional<QPoint> awaitPlace(const QString& window)
    {
        std::optional<QPoint> at;
        run(
            [&] {
                at = place(window);
                return at.has_value();
            },
            20'000);
        return at;
    }

    QJsonValue stored(const QString& key) const
    {
        DefaultsStore store(settingsFile());
        return store.value(key).value_or(QJsonValue());
    }
};

QString WmRig::start()
{
    launch(true);
    if (!program.waitForStarted(TestSupport::scaled(10'000)))
        return {};
    return awaitShown(DesktopRig::settingsTitle());
}

bool haveWindowManager()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty();
}

const QString kSettingsFrame = QStringLiteral("Tavrino.settings");
const QString kPanelTitle = QStringLiteral("现场控制台");
const QString kScreenTitle = QStringLiteral("大厅屏");

struct MinimiseCase {
    const char* name;
    bool allKey;              // the minimise-all key; else the window manager minimises the settings window
    QStringList secondStart;  // how the operator comes back
    QString comesForward;     // the window that must be shown and in front
};

void PrintTo(const MinimiseCase& c, std::ostream* out)
{
    *out << c.name;
}

class MinimisedProgram : public ::testing::TestWithParam<MinimiseCase> {};

TEST_P(MinimisedProgram, ComesBackWithASecondStartOrALauncherAction)
{
    if (!haveWindowManager())
        GTEST_SKIP() << "needs openbox, xvfb-run, xprop and xwininfo";
    const MinimiseCase c = GetParam();
    WmRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare());
    const QString settings = rig.start();
    ASSERT_FALSE(settings.isEmpty()) << rig.output.toStdString();
    ASSERT_FALSE(rig.awaitShown(kScreenTitle).isEmpty()) << rig.output.toStdString();

    // The window manager has taken the window over before it is asked to
    // minimise it; the key goes to the focused window, so the settings window
    // is brought forward first (a busy window manager may take a while, and
    // a waiting xdotool would hold the loop).
    ASSERT_TRUE(rig.run(
        [&] {
            if (rig.wmState(settings) != QLatin1String("Normal"))
                return false;
            if (c.allKey && rig.xdotool({QStringLiteral("getactivewindow")}) != settings) {
                rig.xdotool({QStringLiteral("windowactivate"), settings});
                return false;
            }
            return true;
        },
        20'000))
        << "not taken over by the window manager";
    // Then asked once, and the window manager's own state followed: asking
    // again while it works (or bringing the window forward) would undo it.
    if (c.allKey)
        rig.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+h")});
    else
        rig.xdotool({QStringLiteral("windowminimize"), settings});
    ASSERT_TRUE(rig.run([&] { return rig.wmState(settings) == QLatin1String("Iconic"); }, 20'000))
        << "not minimised: " << rig.wmState(settings).toStdString();
    EXPECT_TRUE(rig.shown(DesktopRig::settingsTitle()).isEmpty());
    if (c.allKey) {
        ASSERT_TRUE(rig.run([&] { return rig.shown(kScreenTitle).isEmpty(); }, 10'000));
    }

    EXPECT_EQ(rig.secondStart(c.secondStart), 0);
    EXPECT_FALSE(rig.awaitShown(c.comesForward).isEmpty()) << c.name << "\n" << rig.output.toStdString();
    EXPECT_TRUE(rig.run(
        [&] {
            const QString active = rig.xdotool({QStringLiteral("getactivewindow")});
            return !active.isEmpty() && active == rig.shown(c.comesForward);
        },
        10'000))
        << c.name << ": not in front";
    if (c.allKey) { // what the key minimised comes back with it
        EXPECT_FALSE(rig.awaitShown(kScreenTitle).isEmpty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MinimisedProgram,
    ::testing::Values(MinimiseCase{"SettingsWindowMinimisedThenSecondStart", false, {}, DesktopRig::settingsTitle()},
                      MinimiseCase{"MinimiseAllThenSecondStart", true, {}, DesktopRig::settingsTitle()},
                      MinimiseCase{"MinimiseAllThenControlPanelAction",
                                   true,
                                   {QStringLiteral("--action"), QStringLiteral("control-panel")},
                                   kPanelTitle}),
    [](const ::testing::TestParamInfo<MinimiseCase>& info) { return std::string(info.param.name); });

// Said in the program's output with the notice that comes once every window is closed.
const QByteArray kWindowsClosed = QStringLiteral("窗口都关闭后").toUtf8();

struct LastWindowCase {
    const char* name;
    bool statusArea;       // the desktop has one
    bool recognising;
    bool closeAll;         // the operator closes every window; else the program is ended with them open
    bool quitFromNotice;   // the notice's quit button ends the program
    bool sessionEnding;    // the session's manager has asked the program to save for a logout
};

void PrintTo(const LastWindowCase& c, std::ostream* out)
{
    *out << c.name;
}

class LastWindowClosed : public ::testing::TestWithParam<LastWindowCase> {};

TEST_P(LastWindowClosed, SaysOnceThatTheProgramGoesOnWhereNothingElseShowsIt)
{
    if (!haveWindowManager() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs openbox, xvfb-run, xprop, xwininfo and xdotool";
    const LastWindowCase c = GetParam();
    const bool notice = !c.statusArea && c.closeAll && !c.sessionEnding;
    const QString appName = Brand::current().appName;
    WmRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare());
    if (c.statusArea) {
        ASSERT_TRUE(rig.addStatusArea());
    }
    if (c.sessionEnding) {
        rig.session = std::make_unique<FakeSessionManager>();
        ASSERT_FALSE(rig.session->address().isEmpty()) << rig.session->error().toStdString();
        ASSERT_TRUE(rig.seeWidgets());
    }
    ASSERT_FALSE(rig.start().isEmpty()) << rig.output.toStdString();
    ASSERT_FALSE(rig.awaitShown(kScreenTitle).isEmpty()) << rig.output.toStdString();
    if (c.statusArea) { // the program has seen the status area: its item is there
        ASSERT_TRUE(rig.run([&] { return !rig.watcher.owners.isEmpty(); }, 30'000)) << rig.output.toStdString();
    }
    if (c.recognising) {
        ASSERT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("start")}), 0);
        ASSERT_TRUE(rig.transcriptBegins()) << rig.output.toStdString();
    }
    ASSERT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("control-panel")}), 0);
    ASSERT_FALSE(rig.awaitShown(kPanelTitle).isEmpty()) << rig.output.toStdString();

    // The operator's last press in the panel was on its start button, which
    // keeps the focus while the session ends and the panel goes.
    const auto focusOnStart = [&] {
        const QString start = c.recognising ? QStringLiteral("暂停") : QStringLiteral("开始");
        return rig.click(kPanelTitle, start, true)
               && rig.run([&] { return rig.widgets.focused(rig.programPid(), kPanelTitle, QStringLiteral("push button"),
                                                           start); },
                          20'000);
    };
    if (c.sessionEnding) {
        ASSERT_TRUE(focusOnStart()) << rig.output.toStdString();
        // A logout: the program saves, and the desktop then closes its windows.
        ASSERT_TRUE(rig.run([&] { return rig.session->clients() == 1; }, 10'000)) << rig.output.toStdString();
        rig.session->logout(FakeSessionManager::Finish::cancel);
        ASSERT_TRUE(rig.run([&] { return rig.session->saved() == 1; }, 10'000)) << rig.output.toStdString();
    }
    if (c.closeAll) {
        for (const QString& title : {kPanelTitle, kScreenTitle, DesktopRig::settingsTitle()}) {
            ASSERT_TRUE(rig.closeWithKey(title)) << title.toStdString() << "\n" << rig.output.toStdString();
        }
    }
    const auto panelAgain = [&] {
        return rig.secondStart({QStringLiteral("--action"), QStringLiteral("control-panel")}) == 0
               && !rig.awaitShown(kPanelTitle).isEmpty();
    };
    if (notice) {
        ASSERT_FALSE(rig.awaitShown(appName).isEmpty()) << rig.output.toStdString();
        ASSERT_TRUE(rig.run([&] { return rig.output.contains(kWindowsClosed); }, 10'000)) << rig.output.toStdString();
        const QString headline = c.recognising ? appName + QStringLiteral(" 仍在运行，并在继续识别语音。")
                                               : appName + QStringLiteral(" 仍在运行。");
        EXPECT_TRUE(rig.output.contains(headline.toUtf8())) << rig.output.toStdString();
        if (c.quitFromNotice) {
            // From the default button (it goes on) to the quit button.
            ASSERT_TRUE(rig.typeInto(appName, {QStringLiteral("Tab"), QStringLiteral("space")}));
            ASSERT_TRUE(rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 30'000))
                << rig.output.toStdString();
            EXPECT_EQ(rig.program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(rig.program.exitCode(), 0) << rig.output.toStdString();
            EXPECT_EQ(rig.output.count(kWindowsClosed), 1) << rig.output.toStdString();
            return;
        }
        // Its default answer leaves the program running; closing the last
        // window again says nothing more.
        ASSERT_TRUE(rig.typeInto(appName, {QStringLiteral("Escape")}));
        ASSERT_TRUE(rig.run([&] { return rig.shown(appName).isEmpty(); }, 20'000));
        ASSERT_TRUE(panelAgain()) << rig.output.toStdString();
        ASSERT_TRUE(rig.closeWithKey(kPanelTitle)) << rig.output.toStdString();
    }
    // Once this start has been handled, whatever the closes led to has been said.
    if (c.closeAll) {
        ASSERT_TRUE(panelAgain()) << rig.output.toStdString();
    }
    if (c.sessionEnding) {
        ASSERT_TRUE(focusOnStart()) << rig.output.toStdString();
    }
    // A quit closes the windows itself, which says nothing either.
    EXPECT_TRUE(rig.terminate()) << rig.output.toStdString();
    EXPECT_EQ(rig.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rig.program.exitCode(), 0) << rig.output.toStdString();
    EXPECT_EQ(rig.output.count(kWindowsClosed), notice ? 1 : 0) << rig.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, LastWindowClosed,
    ::testing::Values(LastWindowCase{"NoStatusAreaWhileRecognising", false, true, true, false, false},
                      LastWindowCase{"NoStatusAreaPausedThenQuitFromTheNotice", false, false, true, true, false},
                      LastWindowCase{"NoStatusAreaQuitWithWindowsOpen", false, true, false, false, false},
                      LastWindowCase{"NoStatusAreaSessionEnding", false, true, true, false, true},
                      LastWindowCase{"StatusAreaWhileRecognising", true, true, true, false, false}),
    [](const ::testing::TestParamInfo<LastWindowCase>& info) { return std::string(info.param.name); });

// The notice that comes once every window is closed holds no window of the
// program: following it without answering it first, the operator opens the
// settings window again from the launcher, and its Pause stops recording at
// once. The notice stays until it is answered, and its quit button still quits.
TEST(WindowManagerProgram, TheSettingsWindowOpenedAgainTakesInputBesideTheNoticeOfClosedWindows)
{
    if (!haveWindowManager() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs openbox, xvfb-run, xprop, xwininfo and xdotool";
    SoundServer* sound = SoundEnvironment::server();
    ASSERT_TRUE(sound && sound->error().isEmpty()) << (sound ? sound->error().toStdString() : "no sound server");
    const QString appName = Brand::current().appName;
    WmRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare());
    ASSERT_TRUE(rig.seeWidgets());
    ASSERT_FALSE(rig.start().isEmpty()) << rig.output.toStdString();
    ASSERT_FALSE(rig.awaitShown(kScreenTitle).isEmpty()) << rig.output.toStdString();
    ASSERT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("start")}), 0);
    ASSERT_TRUE(rig.run([&] { return sound->recordsFor(rig.programPid()); }, 30'000)) << rig.output.toStdString();

    for (const QString& title : {kScreenTitle, DesktopRig::settingsTitle()}) {
        ASSERT_TRUE(rig.closeWithKey(title)) << title.toStdString() << "\n" << rig.output.toStdString();
    }
    ASSERT_FALSE(rig.awaitShown(appName).isEmpty()) << rig.output.toStdString();

    // As the notice says: from the applications list, without answering it.
    ASSERT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("settings")}), 0);
    ASSERT_FALSE(rig.awaitShown(DesktopRig::settingsTitle()).isEmpty()) << rig.output.toStdString();
    ASSERT_TRUE(rig.click(DesktopRig::settingsTitle(), QStringLiteral("暂停"))) << "no Pause in the settings window";
    EXPECT_TRUE(rig.run([&] { return !sound->recordsFor(rig.programPid()); }, 20'000))
        << "still recording: the settings window took no input\n" << rig.output.toStdString();
    // Back to the settings window, which says so too.
    EXPECT_TRUE(rig.run(
        [&] {
            return rig.widgets
                .find(rig.programPid(), DesktopRig::settingsTitle(), QStringLiteral("push button"), QStringLiteral("开始"))
                .has_value();
        },
        20'000));

    // The notice is still there, unanswered; its quit button ends the program.
    ASSERT_FALSE(rig.shown(appName).isEmpty());
    ASSERT_TRUE(rig.typeInto(appName, {QStringLiteral("Tab"), QStringLiteral("space")}));
    ASSERT_TRUE(rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 30'000))
        << rig.output.toStdString();
    EXPECT_EQ(rig.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rig.program.exitCode(), 0) << rig.output.toStdString();
}

// Moved windows are stored shortly after the move, so kill -9 keeps them.
TEST(WindowManagerProgram, SettingsWindowAndControlPanelKeepTheirPlaceAfterAKill)
{
    if (!haveWindowManager())
        GTEST_SKIP() << "needs openbox, xvfb-run, xprop and xwininfo";
    WmRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare());
    const QString settings = rig.start();
    ASSERT_FALSE(settings.isEmpty()) << rig.output.toStdString();
    ASSERT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("control-panel")}), 0);
    const QString panel = rig.awaitShown(kPanelTitle);
    ASSERT_FALSE(panel.isEmpty()) << rig.output.toStdString();
    // Both come up centred: let their first frames be stored before moving them.
    rig.run(
        [&] { return !rig.stored(kSettingsFrame).isNull() && !rig.stored(QStringLiteral("Tavrino.control")).isNull(); },
        5000);
    const QJsonValue firstSettings = rig.stored(kSettingsFrame);
    // The window manager takes windows over in its own time (a busy one may
    // take seconds): moved and measured before that, a window has neither
    // frame nor title bar and would come back inside one.
    ASSERT_TRUE(rig.awaitPlace(settings) && rig.awaitPlace(panel)) << "the window manager did not take them over";

    rig.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), settings, QStringLiteral("40"),
                 QStringLiteral("30")});
    rig.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), panel, QStringLiteral("820"),
                 QStringLiteral("60")});
    // Stored by the program while it runs, once the moves have stopped.
    ASSERT_TRUE(rig.run(
        [&] {
            const QJsonObject p = rig.stored(QStringLiteral("Tavrino.control")).toObject();
            return p.value(QStringLiteral("x")).toInt() > 700 && rig.stored(kSettingsFrame) != firstSettings;
        },
        10'000))
        << "the moved frames were not stored before the kill";
    // Where the window manager has put them, now that they stay.
    const std::optional<QPoint> settingsAt = rig.place(settings), panelAt = rig.place(panel);
    ASSERT_TRUE(settingsAt && panelAt);
    EXPECT_LT(settingsAt->x(), 200);
    EXPECT_GT(panelAt->x(), 700);

    const qint64 pid = rig.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 30'000));

    const QString settingsAgain = rig.start();
    ASSERT_FALSE(settingsAgain.isEmpty()) << rig.output.toStdString();
    const auto comesBackTo = [&](const QString& window, const QPoint& was) {
        std::optional<QPoint> at;
        if (rig.run(
                [&] {
                    at = rig.place(window);
                    return at == was;
                },
                20'000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "was at " << was.x() << "," << was.y() << ", now "
                                             << (at ? QStringLiteral("%1,%2").arg(at->x()).arg(at->y())
                                                    : QStringLiteral("not taken over by the window manager"))
                                                    .toStdString();
    };
    EXPECT_TRUE(comesBackTo(settingsAgain, *settingsAt)) << "settings window";
    ASSERT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("control-panel")}), 0);
    const QString panelAgain = rig.awaitShown(kPanelTitle);
    ASSERT_FALSE(panelAgain.isEmpty()) << rig.output.toStdString();
    EXPECT_TRUE(comesBackTo(panelAgain, *panelAt)) << "control panel";
}

} // namespace
