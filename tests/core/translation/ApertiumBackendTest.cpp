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

namespace {

bool haveEnglishSpanish()
{
    return QFile::exists(ApertiumBackend::defaultModesDir() + QStringLiteral("/eng-spa.mode"))
        && TestSupport::haveProgram(QStringLiteral("lt-proc"));
}

TEST(ApertiumBackend, ModeFileBecomesArgumentVectorsWithNullFlush)
{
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
        EXPECT_FALSE(ApertiumBackend::parseMode(QString::fromLatin1(bad))) << bad;
    }
}

TEST(ApertiumBackend, StreamEscapingRoundTrips)
{
    for (const char* text : {"plain words", "a [T1] b", "x/y <b> @home ^$ {z} \\ *#+~|", "two\nlines"}) {
        const QString original = QString::fromUtf8(text);
        const QByteArray stream = ApertiumBackend::escape(original);
        EXPECT_FALSE(stream.contains('\0'));
        EXPECT_EQ(ApertiumBackend::unescape(stream), original) << text;
    }
    EXPECT_EQ(ApertiumBackend::escape(QStringLiteral("a/b")), QByteArray("a\\/b"));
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
    EXPECT_EQ(ApertiumBackend::packageFor(QStringLiteral("es"), QStringLiteral("en")), QStringLiteral("apertium-eng-spa"));
    EXPECT_EQ(backend.statusNow(QStringLiteral("en"), std::nullopt), TranslationAvailability::installed);

    // A session for a pair that is not installed fails its texts.
    std::optional<TranslationOutcome> outcome;
    backend.makeSession(QStringLiteral("en"), QStringLiteral("zh-Hans"))
        ->translate(QStringLiteral("hello"), [&](TranslationOutcome o) { outcome = o; });
    EXPECT_FALSE(outcome);   // never from inside the call
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->text);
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
    EXPECT_EQ(backend.runningPipelines(), 1);

    // The next session of the pair runs apart from the hung pipeline, which is
    // ended: the text it held fails instead of keeping it alive for good.
    auto fresh = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hung->has_value(); }));
    EXPECT_FALSE((*hung)->text);
    EXPECT_FALSE((*hung)->error.isEmpty());
}

TEST(ApertiumBackend, InstalledPairsOnThisMachine)
{
    if (!haveEnglishSpanish())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    ApertiumBackend backend;
    std::optional<TranslationAvailability> english, chinese;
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
    session->translate(QStringLiteral("The weather is nice today."), [&](TranslationOutcome o) { out.append(o.text.value_or("!")); });
    session->translate(QStringLiteral("Hello, my friend."), [&](TranslationOutcome o) { out.append(o.text.value_or("!")); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return out.size() == 2; }, 20000));
    EXPECT_EQ(out[0], QStringLiteral("El tiempo es bueno hoy."));
    EXPECT_EQ(out[1], QStringLiteral("Hola, mi amigo."));

    // A later session of the pair reuses the running pipeline and still works.
    std::optional<QString> third;
    backend.makeSession(QStringLiteral("en"), QStringLiteral("es"))
        ->translate(QStringLiteral("a/b <c> [d]"), [&](TranslationOutcome o) { third = o.text.value_or("!"); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return third.has_value(); }, 20000));
    EXPECT_NE(*third, QStringLiteral("!"));
    EXPECT_EQ(backend.runningPipelines(), 1);

    // A pipeline that a session still holds stays; once released it can close.
    backend.closeIdle(0);
    EXPECT_EQ(backend.runningPipelines(), 1);
    session.reset();
    backend.closeIdle(0);
    EXPECT_EQ(backend.runningPipelines(), 0);
}

TEST(ApertiumBackend, GlossaryTermSurvivesTranslationThroughTheManager)
{
    if (!haveEnglishSpanish())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    ApertiumBackend backend;
    TranslationManager manager(backend);
    TranslationHost host(manager, backend);
    const TargetLang spanish(QStringLiteral("es"));
    manager.setTargets({spanish, TargetLang(QStringLiteral("zh-Hans"))});
    manager.terms = {GlossaryTerm(QStringLiteral("Tavrino Cloud"), {{QStringLiteral("es"), QStringLiteral("Nube Tavrino")}})};
    QStringList hints;
    manager.onHint = [&](const QString& text) { hints.append(text); };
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
    EXPECT_TRUE(es.contains(QStringLiteral("Nube Tavrino"))) << es.toStdString();
    EXPECT_TRUE(es.contains(QStringLiteral("hoy"))) << es.toStdString();
    EXPECT_FALSE(es.contains(QStringLiteral("T1"))) << es.toStdString();
    EXPECT_FALSE(results.value(QStringLiteral("zh-Hans")).has_value());
    EXPECT_EQ(manager.status().value(QStringLiteral("en>es")), TranslationAvailability::installed);
    EXPECT_EQ(manager.status().value(QStringLiteral("en>zh")), TranslationAvailability::unsupported);
    EXPECT_EQ(hints, QStringList{QStringLiteral("系统不支持这个翻译方向（en>zh）")});
}

} // namespace
