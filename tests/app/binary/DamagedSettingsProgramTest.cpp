// The built program and a settings file damaged again and again: each
// damage found at launch keeps a copy of its own, and a second start, which
// reads the file before it hands over to the running instance, leaves the
// file and every copy as they are.

#include "DesktopRig.h"
#include "support/AppRunSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The copies kept beside the settings file, by name.
QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("defaults.json.bad*")}, QDir::AllEntries | QDir::Hidden,
                                  QDir::Name);
}

bool readsAsSettings(const QString& file)
{
    return QJsonDocument::fromJson(TestSupport::readFile(file)).isObject();
}

bool quit(DesktopRig& rig)
{
    const qint64 pid = rig.programPid();
    if (pid <= 0)
        return false;
    ::kill(pid_t(pid), SIGTERM);
    return rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 30'000);
}

} // namespace

TEST(DamagedSettingsProgram, EveryDamageKeepsItsOwnCopyAndASecondStartTouchesNothing)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare());
    const QString folder = rig.config + QStringLiteral("/Tavrino");
    const QString file = folder + QStringLiteral("/defaults.json");
    const QByteArray settings = TestSupport::readFile(file);
    // Cut off part-way, as a crash during a copy leaves it.
    const QByteArray first = settings.left(settings.size() / 2);
    const QByteArray second = R"({"uiLanguage": "zh-Hans", "ta)";
    ASSERT_TRUE(TestSupport::writeFile(file, first));

    rig.launch();
    ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
    ASSERT_TRUE(rig.run(
        [&] {
            return rig.output.contains("running") && TestSupport::readFile(file + QStringLiteral(".bad")) == first
                   && readsAsSettings(file);
        },
        30'000))
        << rig.output.toStdString();

    // Damaged again while the program runs; a second start reads it and
    // hands over. (The running program may save its own settings over the
    // damage first: then the damage is made again.)
    bool sawDamage = false;
    for (int attempt = 0; attempt < 20 && !sawDamage; ++attempt) {
        ASSERT_TRUE(TestSupport::writeFile(file, second));
        QByteArray seen;
        ASSERT_EQ(rig.startAgain(QStringLiteral(TAVRINO_APP_BINARY), {}, seen), 0) << seen.toStdString();
        sawDamage = seen.contains(QFile::encodeName(file)) && !seen.contains("running");
    }
    ASSERT_TRUE(sawDamage);
    EXPECT_EQ(copiesIn(folder), QStringList{QStringLiteral("defaults.json.bad")});
    EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bad")), first);
    ASSERT_TRUE(quit(rig)) << rig.output.toStdString();

    // The next launch finds the second damage: kept beside the first.
    ASSERT_TRUE(TestSupport::writeFile(file, second));
    rig.launch();
    ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
    ASSERT_TRUE(rig.run(
        [&] {
            return rig.output.contains("running") && TestSupport::readFile(file + QStringLiteral(".bad.2")) == second
                   && readsAsSettings(file);
        },
        30'000))
        << rig.output.toStdString();
    EXPECT_EQ(copiesIn(folder), (QStringList{QStringLiteral("defaults.json.bad"), QStringLiteral("defaults.json.bad.2")}));
    EXPECT_EQ(TestSupport::readFile(file + QStringLiteral(".bad")), first);
    EXPECT_TRUE(rig.output.contains("kept as " + QFile::encodeName(file) + ".bad.2")) << rig.output.toStdString();
    EXPECT_TRUE(quit(rig)) << rig.output.toStdString();
}

// The built program where defaults.json is a symbolic link to no file. To a
// file not there yet, in a folder that is (dotfiles set up before the first
// start): a first start, whose save makes the file through the link. Round in
// a loop: the link is kept aside and the settings go into a plain file. Both
// times nothing is said to be damaged, and the settings are saved.
TEST(DamagedSettingsProgram, ASettingsLinkThatLeadsNowhereYetIsAFirstStart)
{
    const struct {
        const char* how;
        const char* link;
        bool keptAside;   // the link is moved aside for a plain file
    } cases[] = {
        {"a link to a file not there yet", "../../dotfiles/tavrino.json", false},
        {"a loop of links", "loop.json", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        DesktopRig rig;
        ASSERT_TRUE(rig.dir.isValid());
        ASSERT_TRUE(rig.prepare());
        const QString folder = rig.config + QStringLiteral("/Tavrino");
        const QString file = folder + QStringLiteral("/defaults.json");
        const QString dotfile = rig.dir.filePath(QStringLiteral("dotfiles/tavrino.json"));
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dotfile).path()));
        ASSERT_TRUE(QFile::link(QString::fromUtf8(c.link), file));
        ASSERT_TRUE(QFile::link(QStringLiteral("defaults.json"), folder + QStringLiteral("/loop.json")));

        rig.launch();
        ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
        ASSERT_TRUE(rig.run(
            [&] {
                if (!rig.output.contains("running"))
                    return false;
                if (c.keptAside)
                    return readsAsSettings(file) && QFileInfo(file + QStringLiteral(".bad")).isSymLink();
                return readsAsSettings(dotfile) && QFileInfo(file).isSymLink();
            },
            30'000))
            << rig.output.toStdString();
        EXPECT_FALSE(rig.output.contains("cannot be moved aside")) << rig.output.toStdString();
        EXPECT_FALSE(rig.output.contains("nothing is saved")) << rig.output.toStdString();
        if (c.keptAside) {
            EXPECT_FALSE(QFileInfo(file).isSymLink());
            EXPECT_TRUE(rig.output.contains("kept as " + QFile::encodeName(file) + ".bad")) << rig.output.toStdString();
        } else {
            EXPECT_EQ(copiesIn(folder), QStringList());
        }
        EXPECT_TRUE(quit(rig)) << rig.output.toStdString();
    }
}
