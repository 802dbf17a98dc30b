// What the whole application tells the operator from its launch on, in the
// settings window and in the control panel: a settings file that was damaged
// and kept aside, a stored setting that could not be read and the copy kept
// before it is replaced, and a recognition model that is missing when Start
// is clicked.

#include "AppController.h"
#include "Application.h"
#include "flow/SubtitleHub.h"
#include "panel/ControlPanelController.h"
#include "panel/ControlPanelView.h"
#include "panel/HintButton.h"
#include "panel/StatusSection.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/DisplayConfig.h"
#include "settings/ProTemplate.h"
#include "settings/SecretStore.h"
#include "settingsui/RecognitionStatusSection.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/SettingsWindow.h"
#include "support/BigGlossary.h"
#include "support/FakeTranslationBackend.h"
#include "system/Appearance.h"
#include "support/InProcessApp.h"
#include "text/Glossary.h"
#include "support/SmallDisk.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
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

// The copies beside the settings file, by name.
QStringList copiesBeside(const QString& file)
{
    const QFileInfo info(file);
    return QDir(info.path()).entryList({info.fileName() + QStringLiteral(".bad*")}, QDir::Files, QDir::Name);
}

QJsonObject settingsIn(const QString& file)
{
    return QJsonDocument::fromJson(TestSupport::readFile(file)).object();
}

// A settings file as the operator has it, with `key` holding `value`.
bool writeSettings(const QString& file, const QString& key, const QJsonValue& value)
{
    QDir().mkpath(QFileInfo(file).path());
    const QJsonObject settings{{QStringLiteral("accessKey"), QStringLiteral("abcdefghjk")},
                               {QStringLiteral("appearance"), QStringLiteral("light")},
                               {QStringLiteral("migrated.clearAfter.v31"), true},
                               {key, value}};
    return TestSupport::writeFile(file, QJsonDocument(settings).toJson());
}

QJsonArray replaced(QJsonArray list, qsizetype at, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject item = list.at(at).toObject();
    change(item);
    list.replace(at, item);
    return list;
}

QJsonObject glossaryWithTerms(const QJsonArray& terms)
{
    QJsonObject glossary = bigGlossary(300).toJson().toQt().toObject();
    glossary.insert(QStringLiteral("terms"), terms);
    return glossary;
}

// Both windows' lines, once they say `wanted` (all of its parts).
bool bothLinesSay(Launch& launch, const QStringList& wanted)
{
    return TestSupport::waitUntil(
        [&] {
            const QString text = launch.window().storageLine()->text();
            for (const QString& part : wanted)
                if (!text.contains(part))
                    return false;
            return launch.window().storageLine()->isVisible() && launch.panel().storageLine()->text() == text;
        },
        TestSupport::scaled(30'000));
}

// The operator adds a term in the glossary tab.
void addATermInTheGlossaryTab(Launch& l)
{
    l.window().setTab(SettingsTab::glossary);
    auto* tab = qobject_cast<GlossaryTab*>(l.window().page(SettingsTab::glossary));
    ASSERT_NE(tab, nullptr);
    QPushButton* add = tab->button(QStringLiteral("添加术语"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return add->isVisible() && add->isEnabled(); }));
    const qsizetype before = l.settings.glossary().terms.size();
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(l.settings.glossary().terms.size(), before + 1);
}

// One stored list with one item that does not read, in a settings file that
// is otherwise sound: the list falls back to its default, both windows say
// which setting and where its value is, a change elsewhere keeps the value in
// the file, a second launch keeps no copy of its own, and the first
// assignment of the setting keeps the file as it was beside it first. A
// sound file says nothing and keeps nothing; a later, different damage keeps
// a copy of its own beside the first.
TEST(LaunchNotices, AStoredListThatDoesNotReadIsKeptAsideBeforeItIsFirstReplaced)
{
    const QJsonArray terms = bigGlossary(300).toJson().toQt().toObject().value(QStringLiteral("terms")).toArray();
    const QJsonArray displays{
        QJsonObject{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"name", "大厅"}, {"langs", QJsonArray{"en"}}},
        QJsonObject{{"id", "7F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"name", "舞台"}, {"langs", QJsonArray{"zh-Hans"}}},
        QJsonObject{{"id", "8F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"name", "后台"}, {"originalPosition", "bottom"}}};
    ProTemplate kept;
    kept.name = QStringLiteral("周会");
    kept.savedAt = QDateTime::fromSecsSinceEpoch(1'780'000'000, QTimeZone::utc());
    kept.targets = {TargetLang::en};
    kept.enabledPacks = {QStringLiteral("medical")};
    ProTemplate other = kept;
    other.id = QUuid::createUuid();
    other.name = QStringLiteral("发布会");
    const QJsonArray templates{kept.toJson().toQt(), other.toJson().toQt()};

    const struct {
        const char* key;
        QJsonValue sound;
        QJsonValue bad;        // one item does not read
        QJsonValue worse;      // another damage, found later
        std::function<void(Launch&)> assign;
    } cases[] = {
        {"glossary", glossaryWithTerms(terms),
         glossaryWithTerms(replaced(terms, 150, [](QJsonObject& t) {
             t.insert("translations", QJsonObject{{"en", 42}, {"ja", "用語150番"}});
         })),
         glossaryWithTerms(replaced(terms, 7, [](QJsonObject& t) { t.remove("id"); })),
         addATermInTheGlossaryTab},
        {"displays", displays,
         replaced(displays, 1, [](QJsonObject& d) { d.insert("langs", QJsonArray{"xx"}); }),
         replaced(displays, 2, [](QJsonObject& d) { d.insert("newestOnTop", "yes"); }),
         [](Launch& l) {
             DisplayConfig one;
             one.name = QStringLiteral("新屏幕");
             l.settings.setDisplays({one});
         }},
        {"templates", templates,
         replaced(templates, 1, [](QJsonObject& t) { t.remove("enabledPacks"); }),
         replaced(templates, 0, [](QJsonObject& t) { t.insert("targets", QJsonArray{"xx"}); }),
         [](Launch& l) { l.settings.setTemplates({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("config/Tavrino/defaults.json"));
        const QString models = dir.filePath(QStringLiteral("models"));
        ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
        const QString setting = QStringLiteral("设置项 %1 无法读取").arg(key);

        // Sound: nothing to say, and its replacement keeps no copy.
        ASSERT_TRUE(writeSettings(file, key, c.sound));
        {
            Launch launch(file, models);
            ASSERT_TRUE(shownNow(&launch.window()));
            launch.settings.glossary();   // read whole
            QApplication::processEvents();
            EXPECT_FALSE(launch.window().storageLine()->isVisible())
                << launch.window().storageLine()->text().toStdString();
            EXPECT_TRUE(launch.panel().storageLine()->text().isEmpty());
            c.assign(launch);
            launch.store.flush();
        }
        EXPECT_EQ(copiesBeside(file), QStringList());

        // Read at launch: said in both windows, the value stays in the file
        // through a change elsewhere, and no copy is made yet.
        ASSERT_TRUE(writeSettings(file, key, c.bad));
        {
            Launch launch(file, models);
            ASSERT_TRUE(shownNow(&launch.window()));
            EXPECT_TRUE(bothLinesSay(launch, {setting, QDir::toNativeSeparators(file)}))
                << launch.window().storageLine()->text().toStdString();
            launch.settings.setAppearance(QStringLiteral("dark"));
            launch.store.flush();
            EXPECT_EQ(settingsIn(file).value(key), c.bad);
            EXPECT_EQ(copiesBeside(file), QStringList());
        }
        EXPECT_EQ(settingsIn(file).value(key), c.bad);
        EXPECT_EQ(copiesBeside(file), QStringList());

        // The next launch finds it again: still no copy until it is replaced,
        // and then the file as it was is kept before anything is written.
        const QByteArray before = TestSupport::readFile(file);
        const QString aside = file + QStringLiteral(".bad");
        {
            Launch launch(file, models);
            ASSERT_TRUE(shownNow(&launch.window()));
            EXPECT_TRUE(bothLinesSay(launch, {setting, QDir::toNativeSeparators(file)}));
            EXPECT_EQ(copiesBeside(file), QStringList());
            c.assign(launch);
            EXPECT_EQ(TestSupport::readFile(aside), before);
            EXPECT_EQ(settingsIn(aside).value(key), c.bad);
            EXPECT_TRUE(bothLinesSay(launch, {setting, QDir::toNativeSeparators(aside)}))
                << launch.window().storageLine()->text().toStdString();
            c.assign(launch);   // replaced again: no second copy
        }
        EXPECT_EQ(copiesBeside(file), QStringList{QStringLiteral("defaults.json.bad")});
        EXPECT_EQ(TestSupport::readFile(aside), before);
        EXPECT_NE(settingsIn(file).value(key), c.bad);
        EXPECT_EQ(settingsIn(file).value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));

        // What was written since reads: nothing to say, nothing kept.
        {
            Launch launch(file, models);
            ASSERT_TRUE(shownNow(&launch.window()));
            launch.settings.glossary();
            QApplication::processEvents();
            EXPECT_FALSE(launch.window().storageLine()->isVisible())
                << launch.window().storageLine()->text().toStdString();
            c.assign(launch);
            launch.store.flush();
        }
        EXPECT_EQ(copiesBeside(file), QStringList{QStringLiteral("defaults.json.bad")});

        // Another damage later: kept beside the first, which stays as it was.
        QJsonObject damagedAgain = settingsIn(file);
        damagedAgain.insert(key, c.worse);
        ASSERT_TRUE(TestSupport::writeFile(file, QJsonDocument(damagedAgain).toJson()));
        const QByteArray second = TestSupport::readFile(file);
        {
            Launch launch(file, models);
            ASSERT_TRUE(shownNow(&launch.window()));
            EXPECT_TRUE(bothLinesSay(launch, {setting}));
            // Whatever the launch saves before the setting is changed (a slow
            // machine gets there first) changes no value: the file stays as
            // the user left it, in the user's layout.
            launch.store.flush();
            EXPECT_EQ(TestSupport::readFile(file), second);
            c.assign(launch);
            EXPECT_TRUE(bothLinesSay(launch, {setting, QDir::toNativeSeparators(file + QStringLiteral(".bad.2"))}));
        }
        EXPECT_EQ(copiesBeside(file),
                  (QStringList{QStringLiteral("defaults.json.bad"), QStringLiteral("defaults.json.bad.2")}));
        EXPECT_EQ(TestSupport::readFile(aside), before);
        EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bad.2")), second);
    }
}

// A settings file kept by a dotfile manager: defaults.json is a symbolic
// link into another folder. A glossary term that does not read, then a term
// added in the glossary tab: the copy both windows name holds the file the
// user left, byte for byte, and the link still leads to the saved glossary.
// The file is one an earlier run has completed (its subtitle screen stored),
// so that whenever this launch saves, on a fast machine or a slow one, it
// changes nothing before the term is added.
TEST(LaunchNotices, ALinkedSettingsFileIsKeptAsideAsTheUserLeftIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("config/Tavrino/defaults.json"));
    const QString real = dir.filePath(QStringLiteral("dotfiles/tavrino.json"));
    const QString models = dir.filePath(QStringLiteral("models"));
    ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
    const QJsonArray terms = bigGlossary(300).toJson().toQt().toObject().value(QStringLiteral("terms")).toArray();
    ASSERT_TRUE(writeSettings(real, QStringLiteral("glossary"), glossaryWithTerms(replaced(terms, 150, [](QJsonObject& t) {
        t.insert("translations", QJsonObject{{"en", 42}});
    }))));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../dotfiles/tavrino.json"), file));
    const QString aside = file + QStringLiteral(".bad");
    {
        Launch launch(file, models);
        ASSERT_TRUE(shownNow(&launch.window()));
        launch.store.flush();
    }
    ASSERT_EQ(copiesBeside(file), QStringList());
    ASSERT_TRUE(QFileInfo(file).isSymLink());
    const QByteArray original = TestSupport::readFile(real);
    {
        Launch launch(file, models);
        ASSERT_TRUE(shownNow(&launch.window()));
        launch.store.flush();
        EXPECT_EQ(TestSupport::readFile(real), original);
        addATermInTheGlossaryTab(launch);
        EXPECT_TRUE(bothLinesSay(launch, {QStringLiteral("设置项 glossary 无法读取"), QDir::toNativeSeparators(aside)}))
            << launch.window().storageLine()->text().toStdString();
    }
    EXPECT_FALSE(QFileInfo(aside).isSymLink());
    EXPECT_EQ(TestSupport::readFile(aside), original);
    EXPECT_EQ(QFileInfo(file).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    EXPECT_EQ(settingsIn(real).value(QStringLiteral("glossary")).toObject().value(QStringLiteral("terms")).toArray().size(), 1);
}

// The line in both windows, both appearances (run under Xvfb).
TEST(Xvfb, DamagedSettingsLineScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    // A damaged file, and a sound one with a stored setting that does not read.
    const struct {
        const char* name;
        std::function<bool(const QString&)> write;
    } files[] = {
        {"damaged-settings", writeDamaged},
        {"unread-setting",
         [](const QString& file) {
             return writeSettings(file, QStringLiteral("displays"),
                                  QJsonArray{QJsonObject{{"langs", QJsonArray{"xx"}}}});
         }},
    };
    for (const auto& [name, write] : files) {
        for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("config/Tavrino/defaults.json"));
            const QString models = dir.filePath(QStringLiteral("models"));
            ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
            ASSERT_TRUE(write(file));
            Launch launch(file, models);
            launch.settings.setAppearance(appearance);
            Appearance::apply(appearance);
            ASSERT_TRUE(shownNow(&launch.window()));
            launch.panel();
            QWidget* panel = launch.app.controlPanel().window();
            ASSERT_TRUE(shownNow(panel));
            // Pictured once the line stands in both windows.
            ASSERT_TRUE(TestSupport::waitUntil([&] {
                return launch.window().storageLine()->isVisible() && launch.panel().storageLine()->isVisible();
            }));
            EXPECT_TRUE(launch.window().grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name, appearance)));
            EXPECT_TRUE(panel->grab().save(QStringLiteral("%1/%2-panel-%3.png").arg(folder, name, appearance)));
        }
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
