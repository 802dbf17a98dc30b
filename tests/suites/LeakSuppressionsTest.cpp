// The leak suppressions of scripts/test-sanitized drop only the third-party
// leaks they name. LeakSanitizer drops a report when any frame of its stack
// matches an entry, so an entry naming a whole library would also drop a leak
// of ours whose stack passes through that library: for each entry a helper
// program loses blocks of its own on the paths through the entry's library,
// and each block must still be reported under the suppression file. Built and
// run only with the sanitizers.
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// An entry of the suppression file, the program that loses blocks of ours on
// the paths through the entry's library, the frames of ours that must be
// reported and the libraries those stacks pass through.
struct Probe {
    const char* entry;
    const char* program;
    std::vector<const char*> ours;
    std::vector<const char*> through;
};

const std::vector<Probe>& probes()
{
    // Lost in a filter the bus library calls while it dispatches, and in a
    // slot Qt D-Bus calls on its thread.
    static const std::vector<Probe> all = {
        {"leak:_dbus_read",
         TAVRINO_DBUS_THREAD_LEAKS,
         {"loseInFilter", "loseInSlot"},
         {"libdbus-1.so", "libQt6DBus.so"}},
    };
    return all;
}

TEST(LeakSuppressions, EveryEntryHasAProbe)
{
    const QString text = QString::fromUtf8(TestSupport::readFile(suppressionFile()));
    ASSERT_FALSE(text.isEmpty());
    const QRegularExpression entryLine(QStringLiteral("^\\s*(\\w+:\\S+)"), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : entryLine.globalMatch(text)) {
        const QString entry = match.captured(1);
        const bool probed = std::any_of(probes().begin(), probes().end(),
                                        [&](const Probe& probe) { return entry == QLatin1String(probe.entry); });
        EXPECT_TRUE(probed) << qPrintable(entry) << " has no program that shows our leaks through it are reported";
    }
}

TEST(LeakSuppressions, LeaksOfOursThroughASuppressedLibraryAreReported)
{
    ASSERT_TRUE(TestSupport::haveProgram(QStringLiteral("dbus-daemon")));
    for (const Probe& probe : probes()) {
        SCOPED_TRACE(probe.entry);
        const LeakRun run = runUnderLeakCheck(QString::fromLocal8Bit(probe.program), suppressionFile());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, leaksFound) << qPrintable(run.report);
        for (const char* frame : probe.ours)
            EXPECT_TRUE(run.report.contains(QLatin1String(frame))) << frame << "\n" << qPrintable(run.report);
        for (const char* library : probe.through)
            EXPECT_TRUE(run.report.contains(QLatin1String(library))) << library << "\n" << qPrintable(run.report);
    }
}

} // namespace
