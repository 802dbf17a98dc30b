// The built program's command line as a user types it: --help and --version
// print and end, and an option or action it does not know is refused with
// the usage on standard error and status 2. Both without a display (nothing
// of the interface starts) and while an instance runs (nothing is handed to
// it); a valid action still reaches the running instance. An action is
// carried out in either form ("--action NAME", "--action=NAME"), by the
// instance it starts or by the running one it is handed to.

#include "DesktopRig.h"
#include "brand/Brand.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>


namespace {

struct Answer {
    int status = -1;
    QString out;
    QString err;
};

// The program started with `arguments` in `env`; its status and output once it
// has ended (status -1 when it did not end by itself or crashed).
Answer runWith(const QProcessEnvironment& env, const QStringList& arguments)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TAVRINO_APP_BINARY), arguments);
    Answer answer;
    if (!program.waitForFinished(TestSupport::scaled(30'000))) {
        program.kill();
        program.waitForFinished();
    } else if (program.exitStatus() == QProcess::NormalExit) {
        answer.status = program.exitCode();
    }
    answer.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    answer.err = QString::fromLocal8Bit(program.readAllStandardError());
    return answer;
}

// The usage names every action of the desktop entry and the options.
bool isUsage(const QString& text)
{
    for (const char* word : {"Usage: Tavrino", "--action ACTION", "--help", "--version", "  start ", "  pause ",
                             "  control-panel ", "  settings "})
        if (!text.contains(QLatin1String(word)))
            return false;
    return true;
}

struct Case {
    QStringList arguments;
    int status;
    const char* stdoutHas;   // empty: standard output stays empty
    const char* stderrHas;   // empty: standard error stays empty
};

const Case kCases[] = {
    {{QStringLiteral("--help")}, 0, "Usage: Tavrino", ""},
    {{QStringLiteral("-h")}, 0, "Usage: Tavrino", ""},
    {{QStringLiteral("--version")}, 0, "Tavrino ", ""},
    // Qt's own options are Qt's, not faults.
    {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--version")}, 0, "Tavrino ", ""},
    {{QStringLiteral("--bogus")}, 2, "", "unknown option '--bogus'"},
    {{QStringLiteral("--action"), QStringLiteral("quit")}, 2, "", "unknown action 'quit'"},
    {{QStringLiteral("--action=quit")}, 2, "", "unknown action 'quit'"},
    {{QStringLiteral("--action")}, 2, "", "--action needs the name of an action"},
    // A valid action with a fault beside it is refused as a whole.
    {{QStringLiteral("--action"), QStringLiteral("start"), QStringLiteral("stray")}, 2, "",
     "unexpected argument 'stray'"},
};

void expectAnswers(const QProcessEnvironment& env, const char* where)
{
    static const QRegularExpression version(QStringLiteral("^Tavrino \\d+\\.\\d+\\.\\d+\\n$"));
    for (const Case& c : kCases) {
        const std::string label = where + std::string(": ") + c.arguments.join(u' ').toStdString();
        const Answer answer = runWith(env, c.arguments);
        EXPECT_EQ(answer.status, c.status) << label << "\n" << answer.out.toStdString() << answer.err.toStdString();
        const QString& printed = c.status == 0 ? answer.out : answer.err;
        const QString& quiet = c.status == 0 ? answer.err : answer.out;
        const char* has = c.status == 0 ? c.stdoutHas : c.stderrHas;
        EXPECT_TRUE(printed.contains(QLatin1String(has))) << label << "\n" << printed.toStdString();
        EXPECT_TRUE(quiet.isEmpty()) << label << "\n" << quiet.toStdString();
        if (c.arguments.last() == u"--version") {
            EXPECT_TRUE(version.match(answer.out).hasMatch()) << label << "\n" << answer.out.toStdString();
        } else {
            EXPECT_TRUE(isUsage(printed)) << label << "\n" << printed.toStdString();
        }
        if (c.status != 0) {
            EXPECT_TRUE(printed.startsWith(QStringLiteral("Tavrino: "))) << label << "\n" << printed.toStdString();
        }
    }
}

TEST(CommandLineProgram, HelpVersionAndRefusalsWithoutADisplayOrWithARunningInstance)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepare());

    // No display at all: the answers need none.
    QProcessEnvironment bare = rig.environment(QStringLiteral("xcb"));
    bare.remove(QStringLiteral("DISPLAY"));
    bare.remove(QStringLiteral("WAYLAND_DISPLAY"));
    expectAnswers(bare, "no instance, no display");

    // An instance runs: the same answers, as a launcher's second start gets them.
    rig.launch();
    ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
    ASSERT_TRUE(rig.run([&] { return rig.output.contains("running"); }, 30'000)) << rig.output.toStdString();
    expectAnswers(rig.environment(QStringLiteral("offscreen")), "with a running instance");
    expectAnswers(bare, "with a running instance, no display");

    // A valid action still reaches the running instance: recognition starts
    // and the transcript begins.
    EXPECT_EQ(rig.secondStart({QStringLiteral("--action"), QStringLiteral("start")}), 0);
    EXPECT_TRUE(rig.transcriptBegins()) << rig.output.toStdString();
    EXPECT_TRUE(rig.terminate()) << rig.output.toStdString();
}

struct ActionCase {
    const char* name;
    QStringList arguments;
    bool opensPanel;   // else recognition starts
};

void PrintTo(const ActionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ActionForms : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionForms, AreCarriedOutByANewInstanceAndByARunningOne)
{
    const ActionCase c = GetParam();
    const QString panel = QStringLiteral("现场控制台");
    const QString settings = Brand::current().appName + QStringLiteral(" 设置");
    for (const bool handedOver : {false, true}) {
        const char* where = handedOver ? "handed to the running instance" : "given to the first start";
        DesktopRig rig;
        ASSERT_TRUE(rig.dir.isValid());
        ASSERT_TRUE(rig.prepare());
        rig.launch(false, handedOver ? QStringList() : c.arguments);
        ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));
        ASSERT_FALSE(rig.awaitShown(settings).isEmpty()) << where << "\n" << rig.output.toStdString();
        if (handedOver) {
            // Nothing of it was done before the second start.
            EXPECT_TRUE(rig.shown(panel).isEmpty()) << where;
            EXPECT_TRUE(AppRunSupport::transcript(rig.transcripts, QStringLiteral(".md")).isEmpty()) << where;
            EXPECT_EQ(rig.secondStart(c.arguments), 0) << where;
        }
        if (c.opensPanel) {
            EXPECT_FALSE(rig.awaitShown(panel).isEmpty()) << where << "\n" << rig.output.toStdString();
        } else {
            EXPECT_TRUE(rig.transcriptBegins()) << where << "\n" << rig.output.toStdString();
        }
        EXPECT_TRUE(rig.terminate()) << where << "\n" << rig.output.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothForms, ActionForms,
    ::testing::Values(
        ActionCase{"ControlPanelSpaced", {QStringLiteral("--action"), QStringLiteral("control-panel")}, true},
        ActionCase{"ControlPanelJoined", {QStringLiteral("--action=control-panel")}, true},
        ActionCase{"StartSpaced", {QStringLiteral("--action"), QStringLiteral("start")}, false},
        ActionCase{"StartJoined", {QStringLiteral("--action=start")}, false}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

} // namespace
