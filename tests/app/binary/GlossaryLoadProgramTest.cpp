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
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sched.h>
#include <vector>

namespace {

// The last `count` processors of those this test may use, each kept busy by
// two endless loops of ordinary priority for as long as the object lives.
struct BusyProcessors {
    std::vector<int> cpus;
    std::vector<std::unique_ptr<QProcess>> loops;

    explicit BusyProcessors(int count = 1)
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return;
        for (int i = CPU_SETSIZE - 1; i >= 0 && int(cpus.size()) < count; --i)
            if (CPU_ISSET(i, &allowed))
                cpus.insert(cpus.begin(), i);
        if (int(cpus.size()) < count) {
            cpus.clear();
            return;
        }
        for (const int cpu : cpus)
            for (int i = 0; i < 2; ++i) {
                auto loop = std::make_unique<QProcess>();
                loop->start(QStringLiteral("taskset"),
                            {QStringLiteral("-c"), QString::number(cpu), QStringLiteral("sh"), QStringLiteral("-c"),
                             QStringLiteral("while :; do :; done")});
                loops.push_back(std::move(loop));
            }
    }
    ~BusyProcessors()
    {
        for (const auto& loop : loops) {
            loop->kill();
            loop->waitForFinished(5000);
        }
    }
    bool busy() const
    {
        return !cpus.empty() && std::all_of(loops.begin(), loops.end(), [](const auto& loop) {
                   return loop->waitForStarted(5000) && loop->state() == QProcess::Running;
               });
    }
    QString list() const
    {
        QStringList numbers;
        for (const int cpu : cpus)
            numbers.append(QString::number(cpu));
        return numbers.join(u',');
    }
    // Moves every thread of the process `pid` onto those processors.
    bool take(qint64 pid) const
    {
        return QProcess::execute(QStringLiteral("taskset"), {QStringLiteral("-a"), QStringLiteral("-p"),
                                                             QStringLiteral("-c"), list(), QString::number(pid)})
            == 0;
    }
    // While the object lives, what this thread starts runs on those
    // processors only (a child takes the affinity of the thread that starts it).
    struct Starting {
        cpu_set_t before;
        explicit Starting(const BusyProcessors& busy)
        {
            sched_getaffinity(0, sizeof before, &before);
            cpu_set_t only;
            CPU_ZERO(&only);
            for (const int cpu : busy.cpus)
                CPU_SET(cpu, &only);
            sched_setaffinity(0, sizeof only, &only);
        }
        ~Starting() { sched_setaffinity(0, sizeof before, &before); }
    };
};

// SIGTERM, as the session or `kill` ends the program: the process ends with
// status 0 within 10 s (a hang check, far above what a quit takes).
::testing::AssertionResult quitEnds(DesktopRig& rig, qint64 pid)
{
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return ::testing::AssertionFailure() << "SIGTERM could not be sent";
    if (!rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 10'000))
        return ::testing::AssertionFailure() << "still running 10 s after SIGTERM\n" << rig.output.toStdString();
    if (rig.program.exitStatus() != QProcess::NormalExit || rig.program.exitCode() != 0)
        return ::testing::AssertionFailure() << "ended with status " << rig.program.exitCode() << "\n"
                                             << rig.output.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(GlossaryLoadProgram, AQuitWhileALargeGlossaryIsIndexedEndsTheProcessAndAStartRightAfterComesUp)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare([](AppSettings& settings) { settings.setGlossary(bigGlossary(50'000)); }));
    BusyProcessors busy;
    ASSERT_TRUE(busy.busy());

    for (const char* start : {"first", "right after the quit"}) {
        SCOPED_TRACE(start);
        rig.launch();
        ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
        // Up: the instance runs, has written its desktop entry and shows its
        // settings window. (A start whose windows stay where they were saved
        // may have nothing to write in the settings file.)
        ASSERT_TRUE(rig.run(
            [&] {
                return rig.output.contains("running") && QFile::exists(rig.entryPath())
                    && !rig.shown(DesktopRig::settingsTitle()).isEmpty();
            },
            60'000))
            << rig.output.toStdString();
        const qint64 pid = rig.programPid();
        ASSERT_GT(pid, 0);
        // From now on the program shares one processor with other work:
        // indexing 50,000 terms there takes far longer than what follows.
        ASSERT_TRUE(busy.take(pid));
        // The process ends without indexing the rest.
        ASSERT_TRUE(quitEnds(rig, pid));
    }
}

// The program started on one or two processors that other work keeps busy,
// with a large saved glossary: its settings window comes up while the
// glossary is still being indexed, and a quit (as soon as the window is
// there, or once the first save after the start is written) ends the
// process while the index is still being built, with the glossary kept in
// the settings file as it was.
TEST(GlossaryLoadProgram, OnBusyProcessorsTheWindowComesUpAndAQuitEndsTheProcessWhileTheIndexIsBuilt)
{
    struct Case {
        int processors;
        bool afterFirstSave;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 busy processor(s), quit %2")
                         .arg(c.processors)
                         .arg(c.afterFirstSave ? QStringLiteral("after the first save") : QStringLiteral("at once"))
                         .toStdString());
        DesktopRig rig;
        ASSERT_TRUE(rig.dir.isValid());
        ASSERT_TRUE(rig.prepare([](AppSettings& settings) { settings.setGlossary(bigGlossary(50'000)); }));
        const QString settingsFile = rig.config + QStringLiteral("/Tavrino/defaults.json");
        const QJsonValue glossary = DefaultsStore(settingsFile).value(QStringLiteral("glossary")).value_or(QJsonValue());
        ASSERT_EQ(glossary.toObject().value(u"terms").toArray().size(), 50'000);
        const QDateTime written = QFileInfo(settingsFile).lastModified();

        BusyProcessors busy(c.processors);
        if (busy.cpus.empty() && c.processors > 1) {
            std::printf("fewer than %d processors to run on: that case is left out\n", c.processors);
            continue;
        }
        ASSERT_TRUE(busy.busy());
        {
            const BusyProcessors::Starting pinned(busy);
            rig.launch();
        }
        ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
        // The settings window a first start opens is shown; indexing 50,000
        // terms on a busy processor goes on far longer than that.
        ASSERT_TRUE(rig.run([&] { return rig.programPid() > 0 && !rig.shown(DesktopRig::settingsTitle()).isEmpty(); },
                            60'000))
            << rig.output.toStdString();
        if (c.afterFirstSave) {
            ASSERT_TRUE(rig.run([&] { return QFileInfo(settingsFile).lastModified() != written; }, 60'000))
                << rig.output.toStdString();
        }
        const qint64 pid = rig.programPid();
        ASSERT_GT(pid, 0);
        // The process must not wait for the index (or the glossary's
        // encoding) to be done.
        const ::testing::AssertionResult quit = quitEnds(rig, pid);
        EXPECT_TRUE(quit);
        if (!quit)
            continue;   // the next case still runs
        // Nothing lost: the saved glossary is there as it was.
        EXPECT_TRUE(DefaultsStore(settingsFile).value(QStringLiteral("glossary")) == glossary);
    }
}
