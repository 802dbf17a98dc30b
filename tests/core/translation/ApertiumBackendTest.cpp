/*
 * Tests of the translation backend that runs Apertium stages as a pipeline of processes. Most
 * tests write a mode file into a temporary directory, several with shell scripts as stages, so
 * that slow, hanging and failing pipelines can be produced without Apertium. The tests that need
 * the real English-Spanish pair are skipped where it is missing. Answers come through callbacks
 * after translate() has returned, so the tests wait for them with waitUntil(). Sessions of one
 * pair share a pipeline while it answers, and the backend ends its processes when it is destroyed.
 */
#include "platform/ApertiumBackend.h"

#include "support/TestSupport.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include <signal.h>

namespace {

// A pair "eng-spa" whose stages are the given shell scripts, in order.
class FakePair {
public:
    // Writes one executable script per stage and a mode line that joins their quoted paths, for
    // example '/tmp/x/stage0' | '/tmp/x/stage1'. If a file cannot be opened, ok stays false, so
    // tests check it before they go on. An empty list gives a mode file with only a line break,
    // which a test can then overwrite.
    explicit FakePair(const QList<QByteArray>& scripts)
    {
        QByteArray mode;
        for (qsizetype i = 0; i < scripts.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("stage%1").arg(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return;
            file.write("#!/bin/sh\n" + scripts[i]);
            // The script has to be closed before it is started, because Linux refuses to execute a
            // file that is still open for writing.
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            mode += (i ? " | '" : "'") + path.toUtf8() + "'";
        }
        QFile file(dir.filePath(QStringLiteral("eng-spa.mode")));
        ok = file.open(QIODevice::WriteOnly) && file.write(mode + "\n") > 0;
    }

    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }

    // Deletes the scripts together with this object, so a FakePair is declared before the backend
    // that runs them and is destroyed after it.
    QTemporaryDir dir;
    bool ok = false;
};

// The process id a stage wrote into `path`, once it is there.
pid_t waitForPid(const QString& path)
{
    pid_t pid = 0;
    // The shell creates the file before it writes the number. An empty file reads as 0 and the
    // wait goes on; if no number ever comes, the result is 0.
    TestSupport::waitUntil([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        pid = pid_t(file.readAll().trimmed().toLong());
        return pid > 0;
    });
    return pid;
}

// Whether a process with this id exists (a zombie not yet reaped counts).
bool exists(pid_t pid)
{
    // Signal 0 delivers nothing and only checks that the process can be signalled. The stages run
    // as the same user, so a failure here means that the process is gone.
    return ::kill(pid, 0) == 0;
}

// The scripts are run by sh and hand over to cat, so both are needed.
bool haveShell()
{
    return TestSupport::haveProgram(QStringLiteral("sh")) && TestSupport::haveProgram(QStringLiteral("cat"));
}

// The mode file shows that the pair's data is there, and lt-proc that the tools are there too. One
// without the other is not enough.
bool haveEnglishSpanish()
{
    return QFile::exists(ApertiumBackend::defaultModesDir() + QStringLiteral("/eng-spa.mode"))
        && TestSupport::haveProgram(QStringLiteral("lt-proc"));
}

TEST(ApertiumBackend, ModeFileBecomesArgumentVectorsWithNullFlush)
{
    // Covers the quoting and the placeholders. The quoted path with a space stays one argument, $1
    // becomes -n and $2 disappears. The -z goes directly after each program name, and a pipe sign
    // with no space before it still ends a stage.
    const QString mode = QStringLiteral(
        "lt-proc '/data/a b/eng-spa.automorf.bin' | apertium-tagger -g $2 '/data/eng-spa.prob' | "
        "apertium-pretransfer| lt-proc $1 \"/data/eng-spa.autogen.bin\"\n");
    const auto stages = ApertiumBackend::parseMode(mode);
    ASSERT_TRUE(stages);
    const QList<QStringList> expected = {
        {"lt-proc", "-z", "/data/a b/eng-spa.automorf.bin"},
        {"apertium-tagger", "-z", "-g", "/data/eng-spa.prob"},
        {"apertium-pretransfer", "-z"},
        {"lt-proc", "-z", "-n", "/data/eng-spa.autogen.bin"},
    };
    EXPECT_EQ(*stages, expected);

    // Anything beyond a plain pipeline is refused rather than handed to a shell.
    for (const char* bad : {"lt-proc x; rm -rf /", "lt-proc $(echo x)", "lt-proc `x`", "lt-proc x > out",
                            "lt-proc 'open", "", "a || b", "lt-proc $HOME/x"}) {
        // Besides shell syntax, the list has an unclosed quote, an empty line, an empty stage
        // between two pipe signs and a variable other than $1 and $2.
        EXPECT_FALSE(ApertiumBackend::parseMode(QString::fromLatin1(bad))) << bad;
    }
}

TEST(ApertiumBackend, StreamEscapingRoundTrips)
{
    // The samples contain characters that have a meaning in the Apertium stream format, the
    // backslash itself and a line break. All of them have to come back unchanged.
    for (const char* text : {"plain words", "a [T1] b", "x/y <b> @home ^$ {z} \\ *#+~|", "two\nlines"}) {
        const QString original = QString::fromUtf8(text);
        const QByteArray stream = ApertiumBackend::escape(original);
        // With -z a zero byte marks the end of a text, so one inside the text would split it in
        // two.
        EXPECT_FALSE(stream.contains('\0'));
        EXPECT_EQ(ApertiumBackend::unescape(stream), original) << text;
    }
    EXPECT_EQ(ApertiumBackend::escape(QStringLiteral("a/b")), QByteArray("a\\/b"));
    // The length is passed because the string contains a zero byte: 3 + 1 + 4 = 8. That byte is
    // dropped, so it is the one character here that does not survive the round trip.
    EXPECT_EQ(ApertiumBackend::escape(QString::fromUtf8("nul\0byte", 8)), QByteArray("nulbyte"));
}

TEST(ApertiumBackend, PairStatusFromModesAndKnownPackages)
{
    QTemporaryDir modes;
    ASSERT_TRUE(modes.isValid());
    QFile file(QDir(modes.path()).filePath(QStringLiteral("eng-spa.mode")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("lt-proc x\n");
    file.close();
    // The directory holds a single mode file, so en to es is the only pair that can count as
    // installed. Its content does not matter here, as no stage is started.
    ApertiumBackend backend(modes.path());

    struct Case {
        const char* source;
        const char* target;
        TranslationAvailability status;
    };
    const Case cases[] = {
        {"en", "es", TranslationAvailability::installed},
        {"es", "en", TranslationAvailability::supported},     // other direction, same package
        {"pt-BR", "es", TranslationAvailability::supported},
        {"fr", "es", TranslationAvailability::supported},
        {"en", "zh-Hans", TranslationAvailability::unsupported},
        {"zh-Hans", "en", TranslationAvailability::unsupported},
        {"en", "xx", TranslationAvailability::unsupported},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backend.statusNow(QString::fromLatin1(c.source), QString::fromLatin1(c.target)), c.status)
            << c.source << ">" << c.target;
    }
    // The package name does not follow the direction asked for: es to en is served by the package
    // named eng-spa.
    EXPECT_EQ(ApertiumBackend::packageFor(QStringLiteral("es"), QStringLiteral("en")), QStringLiteral("apertium-eng-spa"));
    // Without a target, the one installed pair from English is enough.
    EXPECT_EQ(backend.statusNow(QStringLiteral("en"), std::nullopt), TranslationAvailability::installed);

    // A session for a pair that is not installed fails its texts.
    std::optional<TranslationOutcome> outcome;
    // The session is a temporary and is gone at the end of this statement, yet its callback still
    // has to be called.
    backend.makeSession(QStringLiteral("en"), QStringLiteral("zh-Hans"))
        ->translate(QStringLiteral("hello"), [&](TranslationOutcome o) { outcome = o; });
    EXPECT_FALSE(outcome);   // never from inside the call
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->text);
    // The message names the languages without the script part, so zh-Hans appears as zh.
    EXPECT_TRUE(outcome->error.contains(QStringLiteral("en → zh")));
}

TEST(ApertiumBackend, HungPipelineIsEndedWhenTheNextSessionIsMade)
{
    if (!TestSupport::haveProgram(QStringLiteral("sh")) || !TestSupport::haveProgram(QStringLiteral("cat")))
        GTEST_SKIP() << "no sh or cat";
    QTemporaryDir modes;
    ASSERT_TRUE(modes.isValid());
    // A stage that swallows every text and never answers.
    const QString stage = QDir(modes.path()).filePath(QStringLiteral("swallow"));
    QFile script(stage);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // exec replaces the shell with cat, so the stage is a single process and ending it leaves no
    // child behind.
    script.write("#!/bin/sh\nexec cat >/dev/null\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile mode(QDir(modes.path()).filePath(QStringLiteral("eng-spa.mode")));
    ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
    mode.write(QByteArray("'") + stage.toUtf8() + "'\n");
    mode.close();

    ApertiumBackend backend(modes.path());
    // Held by the callback too: an answer may come after this test.
    auto hung = std::make_shared<std::optional<TranslationOutcome>>();
    auto stuck = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    stuck->translate(QStringLiteral("hello"), [hung](TranslationOutcome o) { *hung = o; });
    // The pipeline counts as running as soon as translate() has returned, before any answer.
    EXPECT_EQ(backend.runningPipelines(), 1);

    // The next session of the pair runs apart from the hung pipeline, which is
    // ended: the text it held fails instead of keeping it alive for good.
    auto fresh = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hung->has_value(); }));
    EXPECT_FALSE((*hung)->text);
    EXPECT_FALSE((*hung)->error.isEmpty());
}

TEST(ApertiumBackend, TextsWrittenWhileTheStagesStartComeOutInOrder)
{
    if (!haveShell())
        GTEST_SKIP() << "no sh or cat";
    // A slow first stage: the texts wait in the pipeline until it runs.
    FakePair pair({"sleep 0.3\nexec cat\n", "exec cat\n"});
    ASSERT_TRUE(pair.ok);
    ApertiumBackend backend(pair.path());
    auto session = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    QStringList out;
    // "!" stands for a failed text, so a failure shows up in the list instead of shortening it.
    session->translate(QStringLiteral("first a/b"), [&](TranslationOutcome o) { out.append(o.text.value_or("!")); });
    session->translate(QStringLiteral("second"), [&](TranslationOutcome o) { out.append(o.text.value_or("!")); });
    EXPECT_TRUE(out.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return out.size() == 2; }));
    // cat copies its input, so the output equals the original texts. This checks the order and
    // also that the slash is escaped on the way in and restored on the way out.
    EXPECT_EQ(out, (QStringList{QStringLiteral("first a/b"), QStringLiteral("second")}));
    // Both texts went through the same pipeline.
    EXPECT_EQ(backend.runningPipelines(), 1);
}

TEST(ApertiumBackend, AStageThatCannotRunFailsItsTextAndEndsThePipeline)
{
    // No scripts are needed here. Opening the mode file for writing below replaces the content
    // that the constructor gave it.
    FakePair pair({});
    QFile mode(pair.file(QStringLiteral("eng-spa.mode")));
    ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
    // Nothing exists at this path, so the stage cannot start. The line itself is a valid mode,
    // which means the failure comes from starting the process and not from parsing.
    mode.write("/nonexistent/tavrino-stage\n");
    mode.close();
    ApertiumBackend backend(pair.path());
    std::optional<TranslationOutcome> outcome;
    backend.makeSession(QStringLiteral("en"), QStringLiteral("es"))
        ->translate(QStringLiteral("hello"), [&](TranslationOutcome o) { outcome = o; });
    EXPECT_FALSE(outcome);   // never from inside the call
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->text);
    EXPECT_FALSE(outcome->error.isEmpty());
    // When the failure is reported, the pipeline is already off the count.
    EXPECT_EQ(backend.runningPipelines(), 0);
}

TEST(ApertiumBackend, EndingAPipelineDoesNotWaitForItsProcesses)
{
    if (!haveShell())
        GTEST_SKIP() << "no sh or cat";
    // A stage that ignores the request to terminate and never answers.
    FakePair pair({"trap '' TERM\necho $$ > \"$(dirname \"$0\")/pid\"\nexec cat >/dev/null\n"});
    ASSERT_TRUE(pair.ok);
    ApertiumBackend backend(pair.path());
    auto stuck = std::make_shared<std::optional<TranslationOutcome>>();
    auto session = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    session->translate(QStringLiteral("hello"), [stuck](TranslationOutcome o) { *stuck = o; });
    // The script writes its id after setting the trap, so once the id is there the stage already
    // ignores TERM. exec keeps both the process id and the ignored signal, so the number read here
    // is that of the cat that has to be killed.
    const pid_t pid = waitForPid(pair.file(QStringLiteral("pid")));
    ASSERT_GT(pid, 0);

    // A new session of the pair ends the hung pipeline: the call returns while
    // the stage is still there, its text fails, and the stage is killed once
    // its grace period is over.
    auto fresh = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    EXPECT_TRUE(exists(pid)) << "the hung stage was waited for";
    // The text fails on its own, without waiting for the process to go away. That is why there are
    // two separate waits here.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stuck->has_value(); }));
    EXPECT_FALSE((*stuck)->text);
    // A killed process that has not been reaped still exists for kill(), so this also proves that
    // its exit status was collected.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !exists(pid); })) << "the stage was never killed and reaped";
}

TEST(ApertiumBackend, NothingRunsOnceTheBackendIsGone)
{
    if (!haveShell())
        GTEST_SKIP() << "no sh or cat";
    // Appends with >> because two pipelines run this same script, and the id of the first must not
    // be overwritten.
    FakePair pair({"trap '' TERM\necho $$ >> \"$(dirname \"$0\")/pids\"\nexec cat >/dev/null\n"});
    ASSERT_TRUE(pair.ok);
    // Held by pointer so that the backend can be destroyed while a session still exists.
    auto backend = std::make_unique<ApertiumBackend>(pair.path());
    auto ignore = [](TranslationOutcome) {};
    // One pipeline being ended (its stage ignores the request) and one running,
    // held by a session that outlives the backend.
    QList<pid_t> pids;
    // Waits until exactly count ids are in the file. Each try reads the whole file again and
    // clears the list first, so no id is added twice. The empty piece after the last line break
    // converts to 0 and is skipped.
    const auto pidsWritten = [&](qsizetype count) {
        return TestSupport::waitUntil([&] {
            QFile file(pair.file(QStringLiteral("pids")));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            pids.clear();
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.toLong() > 0)
                    pids.append(pid_t(line.toLong()));
            return pids.size() == count;
        });
    };
    backend->makeSession(QStringLiteral("en"), QStringLiteral("es"))->translate(QStringLiteral("a"), ignore);
    // The first stage must have set its trap before it is told to end, or it would die at once and
    // there would be no stubborn process to test.
    ASSERT_TRUE(pidsWritten(1));
    // The text "a" is still unanswered, so this call starts ending the first pipeline. The second
    // one starts for "b".
    auto session = backend->makeSession(QStringLiteral("en"), QStringLiteral("es"));
    session->translate(QStringLiteral("b"), ignore);
    ASSERT_TRUE(pidsWritten(2));

    // The destructor has to kill and reap both stages before it returns, since the checks that
    // follow do not wait.
    backend.reset();
    for (const pid_t pid : pids)
        EXPECT_FALSE(exists(pid)) << pid;

    // The session left behind fails its texts instead of starting processes again.
    std::optional<TranslationOutcome> late;
    // The session must stay usable without its backend: the callback still comes, with no text.
    session->translate(QStringLiteral("c"), [&](TranslationOutcome o) { late = o; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return late.has_value(); }));
    EXPECT_FALSE(late->text);
}

TEST(ApertiumBackend, InstalledPairsOnThisMachine)
{
    if (!haveEnglishSpanish())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    ApertiumBackend backend;
    std::optional<TranslationAvailability> english, chinese;
    // Both callbacks write into local variables, so the test waits for both before it reads them.
    backend.availability(QStringLiteral("en"), QStringLiteral("es"), [&](TranslationAvailability s) { english = s; });
    backend.availability(QStringLiteral("en"), QStringLiteral("zh-Hans"), [&](TranslationAvailability s) { chinese = s; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return english && chinese; }));
    EXPECT_EQ(*english, TranslationAvailability::installed);
    EXPECT_EQ(*chinese, TranslationAvailability::unsupported);
}

TEST(ApertiumBackend, PipelineTranslatesSentenceAfterSentence)
{
    if (!haveEnglishSpanish())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    ApertiumBackend backend;
    auto session = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    QStringList out;
    // The second text is sent without waiting for the first, and the answers have to come back in
    // the order of sending.
    session->translate(QStringLiteral("The weather is nice today."), [&](TranslationOutcome o) { out.append(o.text.value_or("!")); });
    session->translate(QStringLiteral("Hello, my friend."), [&](TranslationOutcome o) { out.append(o.text.value_or("!")); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return out.size() == 2; }, 20000));
    // The exact wording comes from the installed language data, so other data may translate these
    // sentences differently.
    EXPECT_EQ(out[0], QStringLiteral("El tiempo es bueno hoy."));
    EXPECT_EQ(out[1], QStringLiteral("Hola, mi amigo."));

    // A later session of the pair reuses the running pipeline and still works.
    std::optional<QString> third;
    // All earlier texts are answered by now, so the running pipeline is shared. A pipeline with an
    // open text would be ended instead.
    backend.makeSession(QStringLiteral("en"), QStringLiteral("es"))
        ->translate(QStringLiteral("a/b <c> [d]"), [&](TranslationOutcome o) { third = o.text.value_or("!"); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return third.has_value(); }, 20000));
    // Only success is checked, as the sample is there for its special characters and not for its
    // wording.
    EXPECT_NE(*third, QStringLiteral("!"));
    EXPECT_EQ(backend.runningPipelines(), 1);

    // A pipeline that a session still holds stays; once released it can close.
    backend.closeIdle(0);
    EXPECT_EQ(backend.runningPipelines(), 1);
    // The session has to be released before the second closeIdle(), or the count would stay at 1.
    session.reset();
    backend.closeIdle(0);
    EXPECT_EQ(backend.runningPipelines(), 0);
}

TEST(ApertiumBackend, GlossaryTermSurvivesTranslationThroughTheManager)
{
    if (!haveEnglishSpanish())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    // The manager and the host are built on this backend. Declared after it, they are destroyed
    // before it.
    ApertiumBackend backend;
    TranslationManager manager(backend);
    TranslationHost host(manager, backend);
    const TargetLang spanish(QStringLiteral("es"));
    manager.setTargets({spanish, TargetLang(QStringLiteral("zh-Hans"))});
    manager.terms = {GlossaryTerm(QStringLiteral("Tavrino Cloud"), {{QStringLiteral("es"), QStringLiteral("Nube Tavrino")}})};
    QStringList hints;
    manager.onHint = [&](const QString& text) { hints.append(text); };
    // A failed translation is stored as an empty optional under its target, so the wait for two
    // entries ends when both targets have reported, whether they succeeded or not.
    QMap<QString, std::optional<QString>> results;
    manager.onResult = [&](const QUuid&, const TargetLang& target, const std::optional<QString>& text) {
        results.insert(target.rawValue(), text);
    };
    manager.refreshStatus();
    manager.translate(QUuid::createUuid(), QStringLiteral("The weather in Tavrino Cloud is nice today."),
                      QStringLiteral("en"), {spanish, TargetLang(QStringLiteral("zh-Hant"))});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return results.size() == 2; }, 20000));

    ASSERT_TRUE(results.value(QStringLiteral("es")).has_value());
    const QString es = *results.value(QStringLiteral("es"));
    // The term has to appear in its glossary translation, and "hoy" shows that the words around it
    // were translated too. No T1 marker may be left in the text.
    EXPECT_TRUE(es.contains(QStringLiteral("Nube Tavrino"))) << es.toStdString();
    EXPECT_TRUE(es.contains(QStringLiteral("hoy"))) << es.toStdString();
    EXPECT_FALSE(es.contains(QStringLiteral("T1"))) << es.toStdString();
    EXPECT_FALSE(results.value(QStringLiteral("zh-Hans")).has_value());
    EXPECT_EQ(manager.status().value(QStringLiteral("en>es")), TranslationAvailability::installed);
    // Status keys use only the language part, so the Chinese target is found under "en>zh".
    EXPECT_EQ(manager.status().value(QStringLiteral("en>zh")), TranslationAvailability::unsupported);
    // The whole list is compared, so exactly one hint is expected, for the Chinese direction, and
    // none for Spanish.
    EXPECT_EQ(hints, QStringList{QStringLiteral("系统不支持这个翻译方向（英语 → 中文（简体））")});
}

} // namespace
