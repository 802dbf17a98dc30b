// What the whole application tells the operator from its launch on, in the
// settings window and in the control panel: a settings file that was damaged
// and kept aside, and a recognition model that is missing when Start is
// clicked.

#include "AppController.h"
#include "Application.h"
#include "flow/SubtitleHub.h"
#include "panel/ControlPanelController.h"
#include "panel/ControlPanelView.h"
#include "panel/HintButton.h"
#include "panel/StatusSection.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "settingsui/RecognitionStatusSection.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/SettingsWindow.h"
#include "support/FakeTranslationBackend.h"
#include "system/Appearance.h"
#include "support/InProcessApp.h"
#include "support/SmallDisk.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>

namespace {

// The application as main() builds it, on a settings file in a folder of the
// test's own; its models folder is `models`.
struct Launch {
    explicit Launch(const QString& settingsFile, const QString& models)
        : store(settingsFile)
        , settings(&store, &secrets)
        , app(settings, InProcessApp::options(models, clock, backend, InProcessApp::Audio::none))
    {
    }
    DefaultsStore store;
    MemorySecretStore secrets;
    AppSettings settings;
    ManualClock clock;
    FakeTranslationBackend backend;
    Application app;

    SettingsWindow& window() { return *app.settingsWindow(); }
    StatusSection& panel()
    {
        app.showControlPanel();
        return *app.controlPanel().view()->status();
    }
};

bool shownNow(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowExposed(window);
}

// Cut off in the middle, as a full disk or a crash during a copy leaves it.
const QByteArray damaged = R"({"mainLanguage": "en", "targets": ["es", "fr"], "obsPo)";

bool writeDamaged(const QString& file)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(damaged) == damaged.size();
}

TEST(LaunchNotices, ADamagedSettingsFileIsNamedInTheSettingsWindowAndThePanelForThatRunOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("config/Tavrino/defaults.json"));
    const QString models = dir.filePath(QStringLiteral("models"));
    ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
    ASSERT_TRUE(writeDamaged(file));
    const QString aside = file + QStringLiteral(".bad");
    {
        Launch launch(file, models);
        ASSERT_TRUE(shownNow(&launch.window()));
        QLabel* line = launch.window().storageLine();
        EXPECT_TRUE(line->isVisible());
        EXPECT_TRUE(line->text().contains(QDir::toNativeSeparators(aside))) << line->text().toStdString();
        QLabel* panelLine = launch.panel().storageLine();
        EXPECT_TRUE(panelLine->isVisibleTo(launch.app.controlPanel().window()));
        EXPECT_EQ(panelLine->text(), line->text());
        EXPECT_EQ(TestSupport::readFile(aside), damaged);
    }
    // The next launch reads the file written since: nothing to say, and the
    // damaged bytes are still kept aside.
    Launch again(file, models);
    ASSERT_TRUE(shownNow(&again.window()));
    EXPECT_FALSE(again.window().storageLine()->isVisible()) << again.window().storageLine()->text().toStdString();
    EXPECT_EQ(TestSupport::readFile(aside), damaged);
}

// A damaged settings file that cannot be moved aside (a file mounted in its
// own place, which no rename takes away): both windows say it is left as it
// was and that this run's changes are not saved, name no copy, and it is
// still the damaged file when the run ends.
TEST(LaunchNotices, ADamagedSettingsFileThatCannotBeMovedIsSaidToStayAsItIs)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    const QString file = folder + QStringLiteral("/config/Tavrino/defaults.json");
    QTemporaryDir modelsDir;   // the models do not fit on the small disk
    const QString models = modelsDir.filePath(QStringLiteral("models"));
    ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
    ASSERT_TRUE(writeDamaged(file));
    const QByteArray path = QFile::encodeName(file);
    ASSERT_EQ(::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    {
        Launch launch(file, models);
        ASSERT_TRUE(shownNow(&launch.window()));
        const QString text = launch.window().storageLine()->text();
        EXPECT_TRUE(launch.window().storageLine()->isVisible());
        EXPECT_EQ(text, QStringLiteral("设置文件已损坏，已改用默认设置；原文件无法另存，仍原样保留在 %1，本次运行中的更改不会保存")
                            .arg(QDir::toNativeSeparators(file)));
        EXPECT_EQ(launch.panel().storageLine()->text(), text);
        launch.settings.setAppearance(QStringLiteral("dark"));
    }
    EXPECT_EQ(TestSupport::readFile(file), damaged);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bad")));
    ::umount2(path.constData(), MNT_DETACH);
}

// The line in both windows, both appearances (run under Xvfb).
TEST(Xvfb, DamagedSettingsLineScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("config/Tavrino/defaults.json"));
        const QString models = dir.filePath(QStringLiteral("models"));
        ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
        ASSERT_TRUE(writeDamaged(file));
        Launch launch(file, models);
        launch.settings.setAppearance(appearance);
        Appearance::apply(appearance);
        ASSERT_TRUE(shownNow(&launch.window()));
        launch.panel();
        QWidget* panel = launch.app.controlPanel().window();
        ASSERT_TRUE(shownNow(panel));
        // Pictured once the line stands in both windows.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return launch.window().storageLine()->isVisible() && launch.panel().storageLine()->isVisible(); }));
        EXPECT_TRUE(launch.window().grab().save(QStringLiteral("%1/damaged-settings-%2.png").arg(folder, appearance)));
        EXPECT_TRUE(panel->grab().save(QStringLiteral("%1/damaged-settings-panel-%2.png").arg(folder, appearance)));
    }
    Appearance::apply(QStringLiteral("light"));
}

// Start clicked without the recognition model: recognition stays paused, the
// status beside the button says why, and the notice says again which files
// are missing and the command that fetches them, also after the operator has
// put the launch's notice away.
TEST(LaunchNotices, StartWithoutTheModelSaysWhatIsMissingAndHowToFetchIt)
{
    QTemporaryDir dir;
    const QString models = dir.filePath(QStringLiteral("models")); // never made
    Launch launch(dir.filePath(QStringLiteral("defaults.json")), models);
    SettingsWindow& window = launch.window();
    ASSERT_TRUE(shownNow(&window));
    auto* tab = qobject_cast<RecognitionTab*>(window.page(SettingsTab::recognition));
    ASSERT_NE(tab, nullptr);
    RecognitionStatusSection* section = tab->statusSection();
    // The operator puts the launch's notice away.
    if (section->hintShown())
        QTest::mouseClick(section->clearButton(), Qt::LeftButton);
    ASSERT_FALSE(section->hintShown());

    const auto missingAndCommand = [](const QString& text) {
        return text.contains(QStringLiteral("model.int8.onnx")) && text.contains(QStringLiteral("tokens.txt"))
               && text.contains(QStringLiteral("scripts/run"));
    };
    const QString paused = launch.app.controller().hub().status();
    QTest::mouseClick(section->runButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(launch.app.controller().hub().running());
    const QString refused = launch.app.controller().hub().status();
    EXPECT_NE(refused, paused) << "the click changed nothing beside the button";
    EXPECT_TRUE(section->hintShown());
    EXPECT_TRUE(missingAndCommand(section->hintLabel()->text())) << section->hintLabel()->text().toStdString();

    // The same from the control panel's Start.
    QTest::mouseClick(section->clearButton(), Qt::LeftButton);
    StatusSection& panel = launch.panel();
    ASSERT_TRUE(shownNow(launch.app.controlPanel().window()));
    QTest::mouseClick(panel.startButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(launch.app.controller().hub().running());
    EXPECT_EQ(launch.app.controller().hub().status(), refused);
    const std::optional<QString> hint = launch.app.controller().hub().hint();
    ASSERT_TRUE(hint.has_value());
    EXPECT_TRUE(missingAndCommand(*hint)) << hint->toStdString();
    EXPECT_TRUE(section->hintShown());
}

} // namespace
