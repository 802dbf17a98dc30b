// scripts/test-sanitized fails on every sanitizer report of its run. A program
// runs under the run's options (scripts/sanitizer/options.sh) with its output
// dropped and its exit unchecked, as a program a test starts often is; its
// report must still land in the log folder, and the collection step
// (scripts/sanitizer/reports) must then fail and show it. A program started
// without the options writes its report into the output ctest keeps, where the
// collection step finds it too. Built and run only with the sanitizers.
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Collected {
    bool ran = false;        // the program and the collection step both ended
    int exitCode = -1;       // the collection step's
    QString said;            // what the collection step showed
    QStringList logs;        // the files in the log folder
};

// Runs the faults program with `fault`, under the run's options (its reports
// into a log folder of this test's) or with no sanitizer options at all (its
// standard error into a file that stands for the tests' output), and then the
// collection step over that folder and that file.
Collected collect(const char* fault, bool withRunOptions)
{
    Collected result;
    QTemporaryDir dir;
    if (!dir.isValid())
        return result;
    const QString logs = dir.filePath(QStringLiteral("logs"));
    const QString output = dir.filePath(QStringLiteral("LastTest.log"));
    QDir().mkpath(logs);

    QProcess program;
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"),
                   QStringLiteral(R"(if [ "$5" = with ]; then source "$1" && sanitizer_options "$2" && exec "$3" "$4" 2>/dev/null
                                     else unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; exec "$3" "$4" 2>"$6"; fi)"),
                   QStringLiteral("bash"), TestSupport::sourcePath(QStringLiteral("scripts/sanitizer/options.sh")), logs,
                   QStringLiteral(TAVRINO_SANITIZER_FAULTS), QString::fromLatin1(fault),
                   withRunOptions ? QStringLiteral("with") : QStringLiteral("without"), output});
    if (!program.waitForFinished(TestSupport::scaled(60000))) {
        program.kill();
        program.waitForFinished();
        return result;
    }
    if (!QFile::exists(output))
        TestSupport::writeFile(output, {});

    QProcess reports;
    reports.setProcessChannelMode(QProcess::MergedChannels);
    reports.start(TestSupport::sourcePath(QStringLiteral("scripts/sanitizer/reports")), {logs, output});
    if (!reports.waitForFinished(TestSupport::scaled(60000))) {
        reports.kill();
        reports.waitForFinished();
        return result;
    }
    result.ran = true;
    result.exitCode = reports.exitCode();
    result.said = QString::fromUtf8(reports.readAll());
    result.logs = QDir(logs).entryList(QDir::Files);
    return result;
}

TEST(SanitizerReports, EachReportFailsTheCollectionAndIsShown)
{
    const struct {
        const char* fault;
        bool withRunOptions;
        const char* shown;   // in the report the collection step shows
    } rows[] = {
        // Under the run's options: the report is a file in the log folder.
        {"undefined", true, "runtime error: signed integer overflow"},
        {"overflow", true, "ERROR: AddressSanitizer: heap-buffer-overflow"},
        {"leak", true, "ERROR: LeakSanitizer: detected memory leaks"},
        // Without them: the report is in the tests' output.
        {"undefined", false, "runtime error: signed integer overflow"},
        {"overflow", false, "ERROR: AddressSanitizer: heap-buffer-overflow"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.fault) + (row.withRunOptions ? " under the run's options" : " without them"));
        const Collected collected = collect(row.fault, row.withRunOptions);
        ASSERT_TRUE(collected.ran);
        EXPECT_EQ(collected.exitCode, 1) << qPrintable(collected.said);
        EXPECT_TRUE(collected.said.contains(QLatin1String(row.shown))) << qPrintable(collected.said);
        EXPECT_TRUE(collected.said.contains(QLatin1String("SanitizerFaults.cpp"))) << qPrintable(collected.said);
        if (row.withRunOptions) {
            // One file, named after the program.
            ASSERT_EQ(collected.logs.size(), 1) << qPrintable(collected.logs.join(u' '));
            EXPECT_TRUE(collected.logs.first().contains(QLatin1String("tavrino_sanitizer_faults")))
                << qPrintable(collected.logs.first());
        } else {
            EXPECT_TRUE(collected.logs.isEmpty()) << qPrintable(collected.logs.join(u' '));
        }
    }
}

TEST(SanitizerReports, ARunWithoutReportsPasses)
{
    for (const bool withRunOptions : {true, false}) {
        SCOPED_TRACE(withRunOptions ? "under the run's options" : "without them");
        const Collected collected = collect("none", withRunOptions);
        ASSERT_TRUE(collected.ran);
        EXPECT_EQ(collected.exitCode, 0) << qPrintable(collected.said);
        EXPECT_TRUE(collected.logs.isEmpty()) << qPrintable(collected.logs.join(u' '));
        EXPECT_TRUE(collected.said.isEmpty()) << qPrintable(collected.said);
    }
}

} // namespace
