// The leak suppressions of scripts/test-sanitized drop only the third-party
// leaks they name. LeakSanitizer drops a report when any frame of its stack
// matches an entry, so an entry naming a whole library would also drop a leak
// of ours whose stack passes through that library: a helper program loses
// blocks of its own on the paths through such libraries, and each block must
// still be reported under the suppression file. Built and run only with the
// sanitizers.
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exit code the program is given for a sanitizer report (its own failures
// end it with 1).
constexpr int leaksFound = 23;

struct LeakRun {
    bool finished = false;
    int exitCode = -1;
    QString report; // every sanitizer report the program wrote
};

// Runs `program` with leak detection and the suppression file `suppressions`,
// its reports written to a folder of the test's own.
LeakRun runUnderLeakCheck(const QString& program, const QString& suppressions)
{
    QTemporaryDir logs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("detect_leaks=1:exitcode=%1:log_path=%2/asan").arg(leaksFound).arg(logs.path()));
    env.insert(QStringLiteral("LSAN_OPTIONS"), "suppressions=" + suppressions + ":print_suppressions=0");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {});
    LeakRun run;
    run.finished = process.waitForFinished(TestSupport::scaled(60000));
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    for (const QFileInfo& file : QDir(logs.path()).entryInfoList(QDir::Files))
        run.report += QString::fromUtf8(TestSupport::readFile(file.filePath()));
    return run;
}

QString suppressionFile()
{
    return TestSupport::sourcePath(QStringLiteral("scripts/sanitizer/lsan.supp"));
}

TEST(LeakSuppressions, LeaksOfOursOnQtsDBusThreadAreReported)
{
    ASSERT_TRUE(TestSupport::haveProgram(QStringLiteral("dbus-daemon")));
    const LeakRun run = runUnderLeakCheck(QStringLiteral(TAVRINO_DBUS_THREAD_LEAKS), suppressionFile());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, leaksFound) << qPrintable(run.report);
    // Lost in a filter the bus library calls while it dispatches, and in a
    // slot Qt D-Bus calls on its thread; both libraries are on the stacks, so
    // an entry naming either would hide a block.
    for (const char* frame : {"loseInFilter", "loseInSlot", "libdbus-1.so", "libQt6DBus.so"})
        EXPECT_TRUE(run.report.contains(QLatin1String(frame))) << frame << "\n" << qPrintable(run.report);
}

} // namespace
