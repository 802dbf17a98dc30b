// The built program quit while it still indexes a large saved glossary, on a
// processor that other work keeps busy, as an operator's laptop often is:
// the process ends at once instead of finishing the index first, and a start
// right after it comes up and can be quit the same way.

#include "DesktopRig.h"
#include "support/BigGlossary.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sched.h>
#include <vector>

namespace {

// One processor of those this test may use, kept busy by two endless loops
// of ordinary priority for as long as the object lives.
struct BusyProcessor {
    int cpu = -1;
    std::vector<std::unique_ptr<QProcess>> loops;

    BusyProcessor()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return;
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &allowed))
                cpu = i;
        for (int i = 0; i < 2 && cpu >= 0; ++i) {
            auto loop = std::make_unique<QProcess>();
            loop->start(QStringLiteral("taskset"), {QStringLiteral("-c"), QString::number(cpu), QStringLiteral("sh"),
                                                    QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            loops.push_back(std::move(loop));
        }
    }
    ~BusyProcessor()
    {
        for (const auto& loop : loops) {
            loop->kill();
            loop->waitForFinished(5000);
        }
    }
    bool busy() const
    {
        return cpu >= 0 && std::all_of(loops.begin(), loops.end(), [](const auto& loop) {
                   return loop->waitForStarted(5000) && loop->state() == QProcess::Running;
               });
    }
    // Moves every thread of the process `pid` onto that processor.
    bool take(qint64 pid) const
    {
        return QProcess::execute(QStringLiteral("taskset"), {QStringLiteral("-a"), QStringLiteral("-p"),
                                                             QStringLiteral("-c"), QString::number(cpu),
                                                             QString::number(pid)})
            == 0;
    }
};

} // namespace

TEST(GlossaryLoadProgram, AQuitWhileALargeGlossaryIsIndexedEndsTheProcessAndAStartRightAfterComesUp)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare([](AppSettings& settings) { settings.setGlossary(bigGlossary(50'000)); }));
    BusyProcessor busy;
    ASSERT_TRUE(busy.busy());

    const QString settingsFile = rig.config + QStringLiteral("/Tavrino/defaults.json");
    for (const char* start : {"first", "right after the quit"}) {
        SCOPED_TRACE(start);
        const QDateTime written = QFileInfo(settingsFile).lastModified();
        rig.launch();
        ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
        // Up: the instance runs, has written its desktop entry and has saved
        // where its windows are.
        ASSERT_TRUE(rig.run(
            [&] {
                return rig.output.contains("running") && QFile::exists(rig.entryPath())
                    && QFileInfo(settingsFile).lastModified() != written;
            },
            60'000))
            << rig.output.toStdString();
        const qint64 pid = rig.programPid();
        ASSERT_GT(pid, 0);
        // From now on the program shares one processor with other work:
        // indexing 50,000 terms there takes far longer than what follows.
        ASSERT_TRUE(busy.take(pid));
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        // The process ends without indexing the rest.
        ASSERT_TRUE(rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 10'000))
            << rig.output.toStdString();
        EXPECT_EQ(rig.program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(rig.program.exitCode(), 0) << rig.output.toStdString();
    }
}
