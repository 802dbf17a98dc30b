// The built program on an X server with a window manager (openbox) and
// without a status area, as a GNOME session without an extension has it: a
// window minimised by the operator or by the minimise-all key comes back with
// a second start or a launcher action, and the settings window and the
// control panel come back where they were moved to after the program was
// killed outright.

#include "brand/Brand.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/DisplayConfig.h"
#include "settings/SecretStore.h"
#include "language/TargetLang.h"
#include "support/AppRunSupport.h"
#include "support/PrivateBus.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>

namespace {

struct WmRig {
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("config"));
    QString data = dir.filePath(QStringLiteral("data"));
    QString runtime = dir.filePath(QStringLiteral("runtime"));
    PrivateBus bus;
    QProcess program;
    QByteArray output;

    ~WmRig() { end(); }

    void end()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(TestSupport::scaled(5000));
        }
    }

    QString settingsFile() const { return config + QStringLiteral("/Tavrino/defaults.json"); }

    // English speech; one subtitle screen, "大厅屏", open.
    bool prepare()
    {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!SpeechTest::makeModelsFolder(data + QStringLiteral("/Tavrino/models")))
            return false;
        DefaultsStore store(settingsFile());
        MemorySecretStore secrets;
        AppSettings settings(&store, &secrets);
        settings.setUiLanguage(QStringLiteral("zh-Hans"));
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setObsEnabled(false);
        DisplayConfig hall;
        hall.name = QStringLiteral("大厅屏");
        hall.langs = {TargetLang(QStringLiteral("es"))};
        settings.setDisplays({hall});
        settings.setOpenDisplays({hall.id});
        store.flush();
        return bus.ok();
    }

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
        env.remove(QStringLiteral("SESSION_MANAGER"));
        return env;
    }

    // The program on a display of its own, with openbox managing its windows.
    void launch()
    {
        output.clear();
        program.setProcessEnvironment(environment(QStringLiteral("xcb")));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("-n"), QStringLiteral("380"), QStringLiteral("-s"),
                       QStringLiteral("-screen 0 1280x800x24"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("openbox >/dev/null 2>&1 & exec \"$0\""), QStringLiteral(TAVRINO_APP_BINARY)});
    }

    // Launches the program; its settings window once shown (empty when it is not).
    QString start();

    bool run(const std::function<bool()>& done, int timeoutMs)
    {
        return TestSupport::waitUntil(
            [&] {
                output += program.readAll();
                return done();
            },
            TestSupport::scaled(timeoutMs));
    }

    // The program's own process: the child of xvfb-run named like it.
    qint64 programPid() const { return AppRunSupport::programPid(program); }

    // xdotool on the program's display, as the operator's keyboard and window manager act.
    QString xdotool(const QStringList& arguments) { return AppRunSupport::xdotool(programPid(), arguments); }

    // The shown (mapped, so not minimised) window titled `title`; empty when there is none.
    QString shown(const QString& title)
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')})
            .section(u'\n', 0, 0);
    }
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
    std::optional<QPoint> position(const QString& window)
    {
        return AppRunSupport::windowPosition(programPid(), window);
    }

    // A second start as the launcher runs it (without a display of its own:
    // it only hands over to the running program); its exit code.
    int secondStart(const QStringList& arguments)
    {
        QProcess second;
        second.setProcessEnvironment(environment(QStringLiteral("offscreen")));
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(TAVRINO_APP_BINARY), arguments);
        if (!second.waitForFinished(TestSupport::scaled(30'000)))
            return -1;
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    QJsonValue stored(const QString& key) const
    {
        DefaultsStore store(settingsFile());
        return store.value(key).value_or(QJsonValue());
    }
};

QString settingsTitle()
{
    return Brand::current().appName + QStringLiteral(" 设置");
}

QString WmRig::start()
{
    launch();
    if (!program.waitForStarted(TestSupport::scaled(10'000)))
        return {};
    return awaitShown(settingsTitle());
}

bool haveWindowManager()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty();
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
        GTEST_SKIP() << "needs openbox and xvfb-run";
    const MinimiseCase c = GetParam();
    WmRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare());
    const QString settings = rig.start();
    ASSERT_FALSE(settings.isEmpty()) << rig.output.toStdString();
    ASSERT_FALSE(rig.awaitShown(kScreenTitle).isEmpty()) << rig.output.toStdString();

    // Asked again while the window is still shown: the window manager may
    // still be taking the window over when the first request comes.
    ASSERT_TRUE(rig.run(
        [&] {
            if (rig.shown(settingsTitle()).isEmpty())
                return true;
            if (c.allKey) {
                // The key goes to the focused settings window.
                rig.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), settings});
                rig.xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+h")});
            } else {
                rig.xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), settings});
            }
            return false;
        },
        20'000))
        << "not minimised";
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
    ::testing::Values(MinimiseCase{"SettingsWindowMinimisedThenSecondStart", false, {}, settingsTitle()},
                      MinimiseCase{"MinimiseAllThenSecondStart", true, {}, settingsTitle()},
                      MinimiseCase{"MinimiseAllThenControlPanelAction",
                                   true,
                                   {QStringLiteral("--action"), QStringLiteral("control-panel")},
                                   kPanelTitle}),
    [](const ::testing::TestParamInfo<MinimiseCase>& info) { return std::string(info.param.name); });

// Moved windows are stored shortly after the move, so kill -9 keeps them.
TEST(WindowManagerProgram, SettingsWindowAndControlPanelKeepTheirPlaceAfterAKill)
{
    if (!haveWindowManager())
        GTEST_SKIP() << "needs openbox and xvfb-run";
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
    // Where the window manager has put them (its decorations included), now that they stay.
    const std::optional<QPoint> settingsAt = rig.position(settings), panelAt = rig.position(panel);
    ASSERT_TRUE(settingsAt && panelAt);
    EXPECT_LT(settingsAt->x(), 200);
    EXPECT_GT(panelAt->x(), 700);

    const qint64 pid = rig.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 30'000));

    const QString settingsAgain = rig.start();
    ASSERT_FALSE(settingsAgain.isEmpty()) << rig.output.toStdString();
    EXPECT_TRUE(rig.run([&] { return rig.position(settingsAgain) == settingsAt; }, 10'000))
        << rig.xdotool({QStringLiteral("getwindowgeometry"), settingsAgain}).toStdString();
    ASSERT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("control-panel")}), 0);
    const QString panelAgain = rig.awaitShown(kPanelTitle);
    ASSERT_FALSE(panelAgain.isEmpty()) << rig.output.toStdString();
    EXPECT_TRUE(rig.run([&] { return rig.position(panelAgain) == panelAt; }, 10'000))
        << rig.xdotool({QStringLiteral("getwindowgeometry"), panelAgain}).toStdString();
}

} // namespace
