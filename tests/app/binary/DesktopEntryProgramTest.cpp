// The built program on a desktop without a status area (a bus without a
// status-area watcher, as GNOME has by default): it writes its desktop entry,
// says once that it has no status-area icon, and stays reachable through a
// second start and through the entry's actions, which a launcher runs as
// written in the entry.

#include "DesktopRig.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>


namespace {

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
    ASSERT_TRUE(rig.prepare([&](AppSettings& settings) { settings.setShowInDock(c.showInDock); }));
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
    EXPECT_TRUE(rig.transcriptBegins()) << rig.output.toStdString();

    ASSERT_GT(rig.programPid(), 0);
    EXPECT_TRUE(rig.terminate());
    // Its whole output is in now: the notice came once at start or never,
    // and neither the second start nor the action repeated it.
    EXPECT_EQ(rig.output.count(kNoStatusArea), c.saysSo ? 1 : 0) << rig.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dock, DesktopEntryProgram,
                         ::testing::Values(Case{false, true}, Case{true, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.showInDock ? std::string("ShownInDock") : std::string("HiddenFromDock");
                         });

} // namespace
