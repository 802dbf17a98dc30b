// The running application as a desktop program: its window icon, the main
// menu's keys in every window, and the launcher entry that follows
// "showInDock" (and stays shown where the desktop has no status area).

#include "AppController.h"
#include "Application.h"
#include "audio/AudioInputEngine.h"
#include "display/DisplayWindowManager.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "settingsui/SettingsWindow.h"
#include "panel/ControlPanelController.h"
#include "system/AppIcon.h"
#include "system/DesktopEntry.h"
#include "support/ControlTestSupport.h"
#include "support/FakeTranslationBackend.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are declared in the order they depend on each other: the store needs the folder, the
// settings point to the store and the secrets, and the application uses everything above it.
// Destruction runs the other way, so a new member that the application refers to belongs above
// `app`.
struct ShellRig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    FakeTranslationBackend backend;
    QString models = dir.filePath(QStringLiteral("models"));
    QString data = dir.filePath(QStringLiteral("data"));
    std::shared_ptr<ControlTest::InputScript> input = std::make_shared<ControlTest::InputScript>();
    std::unique_ptr<Application> app;

    // Builds the application with every outside service replaced. It answers false when the models
    // folder cannot be made or the posted events do not settle, so tests assert on it. A setting
    // that must already hold at start-up is changed on `settings` before this call.
    bool start(bool statusArea)
    {
        if (!SpeechTest::makeModelsFolder(models))
            return false;
        // Set before the application is built, so it starts with this already off.
        settings.setObsEnabled(false);
        // A scripted input: recognition can start without a sound server.
        Application::Options options{.modelsFolder = models,
                                     .useSystemBus = false,
                                     .clock = &clock,
                                     .translationBackend = &backend,
                                     .audioInput =
                                         [script = input] {
                                             // The script is captured as a shared pointer by
                                             // value, so it lives as long as the factory does.
                                             // Each call makes a new input that reads from the
                                             // same script.
                                             return std::unique_ptr<AudioInputEngine>(
                                                 std::make_unique<ControlTest::ScriptedInput>(script));
                                         },
                                     .desktopEntryFolder = data,
                                     .program = QStringLiteral("/opt/tav/Tavrino"),
                                     .statusAreaAvailable = [statusArea] { return statusArea; }};
        // The application gets the settings by reference and the clock and backend by address; the
        // rig owns them and has to outlive it.
        app = std::make_unique<Application>(settings, std::move(options));
        return TestSupport::processPostedEvents();
    }
    // The application goes first, while the settings, clock and backend it refers to still exist.
    // Then the status area notice is deleted if it is still around, even when closed, so that the
    // next test's notice() cannot find this one's.
    ~ShellRig()
    {
        app.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("noStatusArea"))
                delete w;
    }

    // Reads the file again on each call, so a test sees what is on disk now rather than what an
    // earlier call saw.
    QString entry() const { return QString::fromUtf8(TestSupport::readFile(DesktopEntry::entryPath(data))); }
    // The line breaks on both sides make this match a whole line. An entry without a NoDisplay
    // line is neither shown() nor hidden(), which is why the tests expect one of the two to be
    // true instead of the other to be false.
    bool shown() const { return entry().contains(QStringLiteral("\nNoDisplay=false\n")); }
    bool hidden() const { return entry().contains(QStringLiteral("\nNoDisplay=true\n")); }
    // Finds the notice among the top-level widgets by its object name. A closed one that still
    // exists does not count, so null means that nothing is on screen.
    QMessageBox* notice() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("noStatusArea") && w->isVisible())
                return qobject_cast<QMessageBox*>(w);
        return nullptr;
    }

    // A key pressed in `window` once it is the active window.
    static void press(QWidget* window, const QKeySequence& key)
    {
        // Window shortcuts only fire in the active window, so the key is sent after activation is
        // confirmed. When the wait fails, ASSERT_TRUE leaves only this helper; the calling test
        // carries on.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // A real key press goes to the focused widget and reaches the window's shortcuts from
        // there. The window itself is the target only when nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keySequence(target, key);
        EXPECT_TRUE(TestSupport::processPostedEvents());
    }
};

TEST(DesktopShell, TheLauncherEntryFollowsShowInDock)
{
    ShellRig rig;
    // Turned off before the start, so the first check covers the entry written at start-up; the
    // later switches cover changes while running.
    rig.settings.setShowInDock(false);
    ASSERT_TRUE(rig.start(true));
    EXPECT_TRUE(rig.hidden()) << rig.entry().toStdString();
    EXPECT_EQ(rig.notice(), nullptr);
    // The entry is read straight after the setter with no event handling in between, so the file
    // has to be rewritten before setShowInDock returns.
    rig.settings.setShowInDock(true);
    EXPECT_TRUE(rig.shown()) << rig.entry().toStdString();
    rig.settings.setShowInDock(false);
    EXPECT_TRUE(rig.hidden());
}

// With no status area and no launcher entry there would be no way left to reach the application,
// so the entry stays shown although the setting is off.
TEST(DesktopShell, WithoutAStatusAreaTheEntryStaysShownAndTheOperatorIsToldOnce)
{
    ShellRig rig;
    rig.settings.setShowInDock(false);
    ASSERT_TRUE(rig.start(false));
    EXPECT_TRUE(rig.shown()) << rig.entry().toStdString();
    // The notice may come up after start() has returned, so it gets up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.notice() != nullptr; }, 2000));
    EXPECT_EQ(rig.notice()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(rig.notice()->text().contains(QStringLiteral("Tavrino")));
    // Closing makes the notice invisible, so notice() is null from here on unless another one
    // appears.
    rig.notice()->close();

    // Switching the setting never hides it, and says nothing again.
    rig.settings.setShowInDock(true);
    // Turning it off again is the step that would hide the entry if a status area were there.
    rig.settings.setShowInDock(false);
    ASSERT_TRUE(TestSupport::processPostedEvents());
    EXPECT_TRUE(rig.shown());
    EXPECT_EQ(rig.notice(), nullptr);
    // The application's own answer has to agree with the file.
    EXPECT_TRUE(rig.app->inLauncher());
}

TEST(DesktopShell, TheEntrysActionsReachTheRunningApplication)
{
    ShellRig rig;
    ASSERT_TRUE(rig.start(true));
    // The settings window is closed first, so that finding it visible later can only come from the
    // `settings` action.
    rig.app->settingsWindow()->close();
    ASSERT_TRUE(TestSupport::processPostedEvents());
    rig.app->perform(DesktopEntry::controlPanel);
    EXPECT_TRUE(rig.app->controlPanel().window()->isVisible());
    rig.app->perform(DesktopEntry::settings);
    ASSERT_NE(rig.app->settingsWindow(), nullptr);
    EXPECT_TRUE(rig.app->settingsWindow()->isVisible());
    rig.app->perform(DesktopEntry::pause);   // paused already: nothing
    EXPECT_FALSE(rig.app->controller().hub().running());
    // The hub's state is checked directly after each action, without waiting, so start and pause
    // have to take effect within perform().
    rig.app->perform(DesktopEntry::start);
    EXPECT_TRUE(rig.app->controller().hub().running());
    rig.app->perform(DesktopEntry::start);   // running already: stays running
    EXPECT_TRUE(rig.app->controller().hub().running());
    rig.app->perform(DesktopEntry::pause);
    EXPECT_FALSE(rig.app->controller().hub().running());
}

TEST(DesktopShell, TheWindowsCarryTheBrandsIcon)
{
    ShellRig rig;
    ASSERT_TRUE(rig.start(true));
    const QImage expected = AppIcon::image(64);
    // QImage equality also depends on the pixel format, so the window's icon is converted to the
    // expected format and the comparison comes down to the pixels.
    const QImage shown = rig.app->settingsWindow()->windowIcon().pixmap(64, 64).toImage().convertToFormat(
        expected.format());
    // A window without an icon gives a null image; this reports that case apart from a wrong
    // picture.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, expected);
}

TEST(DesktopShell, TheMainMenusKeysWorkInEveryWindow)
{
    ShellRig rig;
    ASSERT_TRUE(rig.start(true));
    // Ctrl+K in the settings window: the control panel.
    ShellRig::press(rig.app->settingsWindow(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QWidget* panel = rig.app->controlPanel().window();   // none until it is shown
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());

    // Ctrl+, in the control panel with the settings window closed: it opens again.
    rig.app->settingsWindow()->close();
    // The window is gone only after the posted events have run. The null check that follows proves
    // that the window found after the key press is a new one.
    ASSERT_TRUE(TestSupport::processPostedEvents());
    ASSERT_EQ(rig.app->settingsWindow(), nullptr);
    ShellRig::press(panel, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    ASSERT_NE(rig.app->settingsWindow(), nullptr);
    EXPECT_TRUE(rig.app->settingsWindow()->isVisible());

    // And in a subtitle window.
    rig.app->settingsWindow()->close();
    ASSERT_TRUE(TestSupport::processPostedEvents());
    const QList<DisplayConfig> displays = rig.settings.displays();
    ASSERT_FALSE(displays.isEmpty());
    DisplayWindowManager& manager = rig.app->displays();
    manager.open(displays.first().id, true);
    ASSERT_TRUE(TestSupport::processPostedEvents());
    // The subtitle window is recognised by its class name among the visible top-level widgets, as
    // no pointer to it is fetched from the manager.
    QWidget* subtitles = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != panel && w->inherits("DisplayWindow"))
            subtitles = w;
    ASSERT_NE(subtitles, nullptr);
    ShellRig::press(subtitles, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    ASSERT_NE(rig.app->settingsWindow(), nullptr);
    EXPECT_TRUE(rig.app->settingsWindow()->isVisible());
    manager.close(displays.first().id);
}

} // namespace
