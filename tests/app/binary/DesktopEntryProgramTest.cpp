// The built program on a desktop without a status area (a bus without a
// status-area watcher, as GNOME has by default): it writes its desktop entry,
// says once that it has no status-area icon, and stays reachable through a
// second start and through the entry's actions, which a launcher runs as
// written in the entry.

#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/AppRunSupport.h"
#include "support/PrivateBus.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct DesktopRig {
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("config"));
    QString data = dir.filePath(QStringLiteral("data"));
    QString runtime = dir.filePath(QStringLiteral("runtime"));
    QString transcripts = dir.filePath(QStringLiteral("transcripts"));
    PrivateBus bus;
    QProcess program;
    QByteArray output;

    ~DesktopRig()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(TestSupport::scaled(5000));
        }
    }

    bool prepare(bool showInDock)
    {
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!SpeechTest::makeModelsFolder(data + QStringLiteral("/Tavrino/models")))
            return false;
        DefaultsStore store(config + QStringLiteral("/Tavrino/defaults.json"));
        MemorySecretStore secrets;
        AppSettings settings(&store, &secrets);
        settings.setUiLanguage(QStringLiteral("zh-Hans"));
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTranscriptEnabled(true);
        settings.setTranscriptFolder(transcripts);
        settings.setObsEnabled(false);
        settings.setShowInDock(showInDock);
        store.flush();
        return bus.ok();
    }

    QProcessEnvironment environment(const QString& platform) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        return env;
    }

    void launch()
    {
        program.setProcessEnvironment(environment(QStringLiteral("xcb")));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("-n"), QStringLiteral("340"),
                                                   QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                                                   QStringLiteral(TAVRINO_APP_BINARY)});
    }

    // Scaled: the program is slower in a build with sanitizers.
    bool run(const std::function<bool()>& done, int timeoutMs)
    {
        return TestSupport::waitUntil(
            [&] {
                output += program.readAll();
                return done();
            },
            TestSupport::scaled(timeoutMs));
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

    // Runs a command line of the entry as a launcher does (a second start of
    // the program, here without a display of its own); its exit code.
    int launchAs(const QString& execLine, QByteArray& seen)
    {
        QStringList words = QProcess::splitCommand(execLine);
        if (words.isEmpty())
            return -1;
        QProcess second;
        second.setProcessEnvironment(environment(QStringLiteral("offscreen")));
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(words.takeFirst(), words);
        if (!second.waitForFinished(TestSupport::scaled(30'000)))
            return -1;
        seen = second.readAll();
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }
};

const char* const kNoStatusArea = "这个桌面没有状态栏";

struct Case {
    bool showInDock;
    bool saysSo;   // the one-time notice
};

class DesktopEntryProgram : public ::testing::TestWithParam<Case> {};

TEST_P(DesktopEntryProgram, WithoutAStatusAreaTheEntryAndASecondStartReachTheRunningInstance)
{
    const Case c = GetParam();
    DesktopRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare(c.showInDock));
    rig.launch();
    ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));

    // The entry is written at start, shown in the launcher either way.
    ASSERT_TRUE(rig.run([&] { return QFile::exists(rig.entryPath()) && rig.output.contains("running"); }, 30'000))
        << rig.output.toStdString();
    const auto entry = rig.entry();
    const QMap<QString, QString> main = entry.value(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(main.value(QStringLiteral("NoDisplay")), QStringLiteral("false"));
    EXPECT_EQ(main.value(QStringLiteral("Icon")), QStringLiteral("org.tavrino.Tavrino"));
    const QString exec = main.value(QStringLiteral("Exec"));
    EXPECT_TRUE(QFile::exists(rig.data + QStringLiteral("/icons/hicolor/256x256/apps/org.tavrino.Tavrino.png")));
    rig.run([] { return false; }, 1000);
    EXPECT_EQ(rig.output.count(kNoStatusArea), c.saysSo ? 1 : 0) << rig.output.toStdString();

    // A second start, as from the launcher, hands over and ends.
    QByteArray seen;
    EXPECT_EQ(rig.launchAs(exec, seen), 0) << seen.toStdString();
    EXPECT_FALSE(seen.contains("running")) << seen.toStdString();

    // The entry's start action starts recognition in the running instance:
    // the transcript begins.
    QString start;
    for (auto group = entry.begin(); group != entry.end(); ++group) {
        if (group.key().startsWith(QStringLiteral("Desktop Action ")) &&
            group->value(QStringLiteral("Name")) == QStringLiteral("开始识别"))
            start = group->value(QStringLiteral("Exec"));
    }
    ASSERT_FALSE(start.isEmpty());
    EXPECT_EQ(rig.launchAs(start, seen), 0) << seen.toStdString();
    EXPECT_TRUE(rig.run([&] { return !AppRunSupport::transcript(rig.transcripts, QStringLiteral(".md")).isEmpty(); },
                        30'000))
        << rig.output.toStdString();

    const qint64 pid = rig.programPid();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 30'000));
}

INSTANTIATE_TEST_SUITE_P(Dock, DesktopEntryProgram,
                         ::testing::Values(Case{false, true}, Case{true, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.showInDock ? std::string("ShownInDock") : std::string("HiddenFromDock");
                         });

} // namespace
