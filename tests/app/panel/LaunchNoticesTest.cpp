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
#include "support/EventCounter.h"
#include "support/FakeTranslationBackend.h"
#include "system/Appearance.h"
#include "system/WindowFrames.h"
#include "support/InProcessApp.h"
#include "text/Glossary.h"
#include "support/SmallDisk.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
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
#include <optional>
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
// The places of the settings window and the panel are kept once their moves
// stop, on the application's own clock: however slow the launch, nothing is
// written to the settings file until that clock has moved on (what is kept
// before a stored value is first replaced is the file as it was).
TEST(LaunchNotices, TheWindowsPlacesAreKeptOnTheApplicationsClock)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("config/Tavrino/defaults.json"));
    const QString models = dir.filePath(QStringLiteral("models"));
    ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
    Launch launch(file, models);
    ASSERT_TRUE(shownNow(&launch.window()));
    launch.panel();
    QWidget* panel = launch.app.controlPanel().view()->window();
    ASSERT_TRUE(shownNow(panel));
    const struct {
        const char* name;
        QWidget* window;
        QString key;
    } rows[] = {{"settings window", &launch.window(), SettingsWindow::frameName()},
                {"control panel", panel, QLatin1String(ControlPanelController::frameKey)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // What the launch left to keep is kept first.
        launch.clock.advance(WindowFrames::saveDelayMs);
        const std::optional<QJsonValue> before = launch.store.value(row.key);
        EventCounter moves(QEvent::Move);
        row.window->installEventFilter(&moves);
        row.window->move(row.window->pos() + QPoint(37, 23));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return moves.count > 0; }, 5000)) << "not moved";
        row.window->removeEventFilter(&moves);
        QApplication::processEvents();
        launch.clock.advance(WindowFrames::saveDelayMs - 1);
        QApplication::processEvents();
        EXPECT_EQ(launch.store.value(row.key), before) << "kept while it may still move";
        launch.clock.advance(1);
        EXPECT_NE(launch.store.value(row.key), before) << "not kept once its moves stopped";
    }
}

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

namespace {

// The operator's settings file with a setting written twice, which the first
// save writes anew (after keeping the file as it was).
QByteArray settingsWrittenTwice()
{
    QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("accessKey"), QStringLiteral("abcdefghjk")},
                                                {QStringLiteral("appearance"), QStringLiteral("light")},
                                                {QStringLiteral("migrated.clearAfter.v31"), true}})
                          .toJson();
    return json.insert(json.indexOf('\n') + 1, "    \"obsPort\": 8765,\n    \"obsPort\": 8766,\n");
}

// What the windows' lines say about stopped saving.
const QString savingStopped = QStringLiteral("设置暂停保存");

bool lineSays(Launch& launch, const QString& part)
{
    return launch.window().storageLine()->text().contains(part) || launch.panel().storageLine()->text().contains(part);
}

} // namespace

// A setting written twice in the settings file, and the copy of the file that
// its first save keeps cannot be made: both windows say that settings are not
// being saved and why, the file stays as it was, and once the copy can be
// made the next change makes it, names it and saves the run's changes. Where
// the file went after the launch nothing is left to keep: the save goes ahead
// and nothing is said.
TEST(LaunchNotices, ACopyThatCannotBeMadeIsSaidAndSavingGoesOnOnceItCan)
{
    TAVRINO_ON_SMALL_DISK(folder, 1 << 20);
    QTemporaryDir modelsDir;   // the models do not fit on the small disk
    const QString models = modelsDir.filePath(QStringLiteral("models"));
    ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
    const QString config = folder + QStringLiteral("/config/Tavrino");
    const QString file = config + QStringLiteral("/defaults.json");
    const QString dotfile = folder + QStringLiteral("/dotfiles/tavrino.json");
    const QByteArray original = settingsWrittenTwice();
    std::unique_ptr<TestSupport::ReadOnlyFolder> readOnly;
    const struct {
        const char* how;
        bool linked;                      // defaults.json links to the dot file
        std::function<bool()> block;      // once the launch has read the file
        std::function<bool()> unblock;
        const char* why;                  // the line while it lasts; null: nothing stops
    } cases[] = {
        {"a read-only folder holding a link to a writable file", true,
         [&] {
             readOnly = std::make_unique<TestSupport::ReadOnlyFolder>(config);
             return readOnly->readOnly();
         },
         [&] {
             readOnly.reset();
             return true;
         },
         "设置暂停保存：保存前要先把 %1 另存一份，但所在文件夹无法写入；可以写入后，下次更改时自动继续"},
        {"a disk without a free inode", false, [&] { return folderDisk->fillInodes(); },
         [&] { return folderDisk->makeRoom(); },
         "设置暂停保存：保存前要先把 %1 另存一份，但磁盘已满；腾出空间后，下次更改时自动继续"},
        {"the file removed after the launch", false, [&] { return QFile::remove(file); }, [] { return true; }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const QString real = c.linked ? dotfile : file;
        ASSERT_TRUE(QDir().mkpath(config));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dotfile).path()));
        ASSERT_TRUE(TestSupport::writeFile(real, original));
        if (c.linked) {
            ASSERT_TRUE(QFile::link(dotfile, file));
        }
        {
            Launch launch(file, models);
            // Before the launch handles any event (and may save).
            ASSERT_TRUE(c.block());
            ASSERT_TRUE(shownNow(&launch.window()));
            launch.settings.setAppearance(QStringLiteral("dark"));
            launch.store.flush();
            if (c.why) {
                const QString stopped = QString::fromUtf8(c.why).arg(QDir::toNativeSeparators(file));
                EXPECT_TRUE(bothLinesSay(launch, {stopped})) << launch.window().storageLine()->text().toStdString();
                EXPECT_EQ(TestSupport::readFile(real), original);
                // Still so at the next change.
                launch.settings.setMainTrackName(QStringLiteral("主持人"));
                launch.store.flush();
                EXPECT_TRUE(bothLinesSay(launch, {stopped}));
                EXPECT_EQ(TestSupport::readFile(real), original);

                ASSERT_TRUE(c.unblock());
                launch.settings.setMainTrackName(QStringLiteral("主讲人"));
                launch.store.flush();
                EXPECT_TRUE(bothLinesSay(launch, {QStringLiteral("设置项 obsPort 在设置文件中重复出现"),
                                                  QDir::toNativeSeparators(file + QStringLiteral(".bad"))}))
                    << launch.window().storageLine()->text().toStdString();
                EXPECT_FALSE(lineSays(launch, savingStopped)) << launch.window().storageLine()->text().toStdString();
                EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bad")), original);
            } else {
                launch.settings.setMainTrackName(QStringLiteral("主讲人"));
                launch.store.flush();
                QApplication::processEvents();
                EXPECT_FALSE(lineSays(launch, savingStopped)) << launch.window().storageLine()->text().toStdString();
                EXPECT_FALSE(launch.window().storageLine()->isVisible())
                    << launch.window().storageLine()->text().toStdString();
                EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bad")));
            }
        }
        EXPECT_EQ(QFileInfo(file).isSymLink(), c.linked);
        EXPECT_EQ(settingsIn(real).value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
        EXPECT_EQ(settingsIn(real).value(QStringLiteral("mainTrackName")).toString(), QStringLiteral("主讲人"));
        for (const QString& name : {file, file + QStringLiteral(".bad"), dotfile})
            QFile::remove(name);
    }
}

// defaults.json a symbolic link that leads to no file. To a file not there
// yet, in a folder that is (dotfiles set up before the first start): the
// defaults, nothing said, and the first save makes the file through the link.
// Into a folder that is not there, or round in a loop: both windows say so
// and where the link was kept, and the settings are saved in a plain file.
// The same when the file a link leads to goes while the application runs,
// with a stored setting that did not read: the line does not say the file
// stays as it was.
TEST(LaunchNotices, ASettingsLinkThatLeadsNowhereYetIsAFirstStart)
{
    const struct {
        const char* how;
        const char* link;
        bool whileRunning;   // a file with a setting that does not read is there at the launch
        const char* line;    // null: nothing to say
    } cases[] = {
        {"a link to a file not there yet", "../../dotfiles/tavrino.json", false, nullptr},
        {"a link into a folder not there", "../../nowhere/tavrino.json", false,
         "设置文件 %1 是一个指向不存在位置的链接；设置已改存为该位置的普通文件，原链接另存为 %2"},
        {"a loop of links", "loop.json", false,
         "设置文件 %1 是一个循环的链接；设置已改存为该位置的普通文件，原链接另存为 %2"},
        {"a link made a loop while the application runs", "../../dotfiles/tavrino.json", true,
         "设置文件 %1 是一个循环的链接；设置已改存为该位置的普通文件，原链接另存为 %2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("config/Tavrino/defaults.json"));
        const QString dotfile = dir.filePath(QStringLiteral("dotfiles/tavrino.json"));
        const QString models = dir.filePath(QStringLiteral("models"));
        ASSERT_TRUE(SpeechTest::makeModelsFolder(models));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dotfile).path()));
        ASSERT_TRUE(QFile::link(QString::fromUtf8(c.link), file));
        ASSERT_TRUE(QFile::link(QStringLiteral("defaults.json"), QFileInfo(file).path() + QStringLiteral("/loop.json")));
        if (c.whileRunning) {
            ASSERT_TRUE(writeSettings(dotfile, QStringLiteral("displays"), QJsonArray{QJsonObject{{"langs", QJsonArray{"xx"}}}}));
        }
        const QString aside = file + QStringLiteral(".bad");
        {
            Launch launch(file, models);
            ASSERT_TRUE(shownNow(&launch.window()));
            if (c.whileRunning) {
                ASSERT_TRUE(bothLinesSay(launch, {QStringLiteral("设置项 displays 无法读取")}));
                ASSERT_TRUE(QFile::remove(dotfile));
                ASSERT_TRUE(QFile::link(file, dotfile));
                DisplayConfig one;
                one.name = QStringLiteral("新屏幕");
                launch.settings.setDisplays({one});
            }
            launch.settings.setAppearance(QStringLiteral("dark"));
            launch.store.flush();
            QApplication::processEvents();
            const QString text = launch.window().storageLine()->text();
            EXPECT_FALSE(text.contains(QStringLiteral("损坏"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("仍原样保留"))) << text.toStdString();
            if (c.line) {
                EXPECT_TRUE(bothLinesSay(launch, {QString::fromUtf8(c.line).arg(QDir::toNativeSeparators(file),
                                                                              QDir::toNativeSeparators(aside))}))
                    << text.toStdString();
            } else {
                EXPECT_FALSE(launch.window().storageLine()->isVisible()) << text.toStdString();
                EXPECT_TRUE(launch.panel().storageLine()->text().isEmpty());
            }
            if (c.whileRunning) {
                EXPECT_TRUE(bothLinesSay(launch, {QStringLiteral("设置项 displays 无法读取，已改用默认值；更改时 %1 已不存在，没有可另存的内容")
                                                      .arg(QDir::toNativeSeparators(file))}))
                    << text.toStdString();
            }
        }
        if (c.line) {
            EXPECT_FALSE(QFileInfo(file).isSymLink());
            EXPECT_TRUE(QFileInfo(aside).isSymLink());
            EXPECT_EQ(settingsIn(file).value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
        } else {
            EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link stays a link";
            EXPECT_FALSE(QFileInfo::exists(aside));
            EXPECT_EQ(settingsIn(dotfile).value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
        }
        // The next start reads what was saved, and has nothing to say.
        Launch again(file, models);
        ASSERT_TRUE(shownNow(&again.window()));
        QApplication::processEvents();
        EXPECT_FALSE(again.window().storageLine()->isVisible()) << again.window().storageLine()->text().toStdString();
        EXPECT_EQ(again.settings.appearance(), QStringLiteral("dark"));
    }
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

// Whoever must fetch the model on another machine copies the notice's
// addresses from either window: the notice's text is selected with the mouse
// and copied with the copy keys, as plain text, the addresses whole.
TEST(LaunchNotices, TheMissingModelNoticeIsCopiedFromBothWindows)
{
    QTemporaryDir dir;
    const QString models = dir.filePath(QStringLiteral("models")); // never made
    Launch launch(dir.filePath(QStringLiteral("defaults.json")), models);
    const std::optional<QString> hint = launch.app.controller().hub().hint();
    ASSERT_TRUE(hint.has_value());
    const QStringList addresses = SpeechTest::pinnedModel().addresses();
    ASSERT_EQ(addresses.size(), 2);
    ASSERT_TRUE(shownNow(&launch.window()));
    auto* tab = qobject_cast<RecognitionTab*>(launch.window().page(SettingsTab::recognition));
    ASSERT_NE(tab, nullptr);
    StatusSection& panel = launch.panel();
    ASSERT_TRUE(shownNow(launch.app.controlPanel().window()));
    const struct {
        const char* name;
        QLabel* label;
    } windows[] = {{"the settings window", tab->statusSection()->hintLabel()}, {"the panel", panel.hintLabel()}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(w.label->isVisible());
        EXPECT_EQ(w.label->text(), *hint);
        EXPECT_EQ(w.label->textFormat(), Qt::PlainText);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        w.label->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.label->window()));
        // A drag across the text selects it and puts the focus there.
        const QPoint from(1, 1);
        const QPoint to(w.label->width() - 1, w.label->height() - 1);
        QTest::mousePress(w.label, Qt::LeftButton, {}, from);
        QTest::mouseMove(w.label, to);
        QTest::mouseRelease(w.label, Qt::LeftButton, {}, to);
        EXPECT_FALSE(w.label->selectedText().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), w.label);
        // Select all, then copy, with the keys.
        QTest::keyClick(w.label, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w.label->selectedText().size(), hint->size());
        QTest::keyClick(w.label, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        EXPECT_EQ(copied, *hint);
        for (const QString& address : addresses)
            EXPECT_TRUE(copied.contains(address)) << address.toStdString();
    }
}

// The missing-model notice in both windows, both appearances (run under Xvfb),
// with its text selected as for copying.
TEST(Xvfb, MissingModelNoticeScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        QTemporaryDir dir;
        Launch launch(dir.filePath(QStringLiteral("defaults.json")), dir.filePath(QStringLiteral("models")));
        launch.settings.setAppearance(appearance);
        Appearance::apply(appearance);
        ASSERT_TRUE(shownNow(&launch.window()));
        auto* tab = qobject_cast<RecognitionTab*>(launch.window().page(SettingsTab::recognition));
        ASSERT_NE(tab, nullptr);
        StatusSection& panel = launch.panel();
        QWidget* panelWindow = launch.app.controlPanel().window();
        ASSERT_TRUE(shownNow(panelWindow));
        for (QLabel* label : {tab->statusSection()->hintLabel(), panel.hintLabel()}) {
            ASSERT_TRUE(label->isVisible());
            label->setSelection(0, int(label->text().size()));
            EXPECT_TRUE(label->hasSelectedText());
        }
        EXPECT_TRUE(launch.window().grab().save(QStringLiteral("%1/missing-model-%2.png").arg(folder, appearance)));
        EXPECT_TRUE(panelWindow->grab().save(QStringLiteral("%1/missing-model-panel-%2.png").arg(folder, appearance)));
    }
    Appearance::apply(QStringLiteral("light"));
}

} // namespace
