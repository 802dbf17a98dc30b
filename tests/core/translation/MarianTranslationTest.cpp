#include "support/FakePackServer.h"
#include "support/TestSupport.h"
#include "support/TranslationTestSupport.h"

#include "net/HttpClient.h"
#include "packs/TranslationPackStore.h"
#include "platform/ApertiumBackend.h"
#include "platform/MarianBackend.h"
#include "translation/CombinedTranslationBackend.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

using TranslationTestSupport::modelFolder;
using TranslationTestSupport::servedPack;

const QString zh = QStringLiteral("zh-Hans");
const QString en = QStringLiteral("en");
const QString ja = QStringLiteral("ja");

QList<TargetLang> langs(std::initializer_list<const char*> codes)
{
    QList<TargetLang> list;
    for (const char* code : codes)
        list.append(TargetLang(QString::fromLatin1(code)));
    return list;
}

struct Result {
    QString target;
    std::optional<QString> text;
};

// The application's translation stack: the rule-based engine (with no pair
// installed) and the neural packs behind one backend, the manager and its host.
struct Stack {
    QTemporaryDir modes;
    QTemporaryDir packs;
    FakePackServer server;
    HttpClient http;
    TranslationPackTable table;
    std::unique_ptr<TranslationPackStore> store;
    std::unique_ptr<ApertiumBackend> apertium;
    std::unique_ptr<MarianBackend> marian;
    std::unique_ptr<CombinedTranslationBackend> backend;
    std::unique_ptr<TranslationManager> manager;
    std::unique_ptr<TranslationHost> host;
    QList<Result> results;
    QStringList hints;
    // The rule-based engine's pairs: none (an empty folder) unless given.
    QString modesPath;

    explicit Stack(QString modesFolder = {})
        : modesPath(modesFolder.isEmpty() ? modes.path() : std::move(modesFolder))
    {
        // The first pack continues from the decoder's past, the second recomputes.
        table.packs = {servedPack(server, QStringLiteral("zh-en"), zh, en, modelFolder(QStringLiteral("zh"), en, TranslationTestSupport::Decoders::WithPast)),
                       servedPack(server, QStringLiteral("en-ja"), en, ja, modelFolder(en, QStringLiteral("ja")))};
        start();
    }

    // Builds everything over the same folders, as a start of the application does.
    void start()
    {
        host.reset();
        manager.reset();
        backend.reset();
        marian.reset();
        apertium.reset();
        store.reset();
        store = std::make_unique<TranslationPackStore>(http, &MarianBackend::checkPack, table, Clock::system(),
                                                       packs.path());
        store->files().availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        apertium = std::make_unique<ApertiumBackend>(modesPath);
        marian = std::make_unique<MarianBackend>(*store);
        backend = std::make_unique<CombinedTranslationBackend>(*apertium, *marian);
        manager = std::make_unique<TranslationManager>(*backend);
        host = std::make_unique<TranslationHost>(*manager, *backend);
        manager->onResult = [this](const QUuid&, const TargetLang& target, const std::optional<QString>& text) {
            results.append({target.rawValue(), text});
        };
        manager->onHint = [this](const QString& text) { hints.append(text); };
    }

    bool installAll()
    {
        store->install(zh, ja);
        return TestSupport::waitUntil([&] { return store->availability(zh, ja) == TranslationAvailability::installed; },
                                      20000);
    }

    QList<Result> translate(const QString& text, const QList<TargetLang>& targets,
                            const QString& detected = QStringLiteral("zh"))
    {
        results.clear();
        manager->setTargets(targets);
        manager->translate(QUuid::createUuid(), text, detected, targets);
        TestSupport::waitUntil([&] { return results.size() >= targets.size(); }, 20000);
        return results;
    }
};

std::optional<QString> textFor(const QList<Result>& results, const char* target)
{
    for (const Result& result : results)
        if (result.target == QLatin1String(target))
            return result.text;
    return QStringLiteral("<no result>");
}

TEST(MarianTranslation, ChineseReachesEnglishDirectlyAndJapaneseThroughEnglishWithTermsKept)
{
    Stack s;
    ASSERT_TRUE(s.installAll());
    const QList<Result> plain = s.translate(QStringLiteral("你好，世界。"), langs({"en", "ja"}));
    EXPECT_EQ(textFor(plain, "en"), QStringLiteral("Hello world."));
    EXPECT_EQ(textFor(plain, "ja"), QStringLiteral("こんにちは世界。"));
    // The Chinese→English pack ran once for both targets.
    EXPECT_EQ(s.marian->modelRuns(), 2u);

    // The glossary term is shielded before the model and put back after it,
    // through both packs of the Japanese route.
    s.manager->terms = {GlossaryTerm(QStringLiteral("世界"), {{QStringLiteral("en"), QStringLiteral("Tavrino")},
                                                            {QStringLiteral("ja"), QStringLiteral("タヴリノ")}})};
    const QList<Result> shielded = s.translate(QStringLiteral("你好，世界。"), langs({"en", "ja"}));
    EXPECT_EQ(textFor(shielded, "en"), QStringLiteral("Hello Tavrino."));
    EXPECT_EQ(textFor(shielded, "ja"), QStringLiteral("こんにちはタヴリノ。"));
    EXPECT_TRUE(s.hints.isEmpty()) << s.hints.join(u'|').toStdString();
}

// A Chinese speaker with the system's English→Spanish pair: Spanish runs
// through English, the model into English and the pair out of it, with the
// glossary term shielded through both legs. Until the model is in, the pair
// asks for its pack. English keeps its own model, Japanese its two models,
// and English speech reaches Spanish through the pair alone.
TEST(MarianTranslation, ChineseReachesSpanishThroughTheModelAndTheSystemPairWithTermsKept)
{
    if (!QFile::exists(ApertiumBackend::defaultModesDir() + QStringLiteral("/eng-spa.mode")))
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    Stack s(ApertiumBackend::defaultModesDir());
    const QList<Result> before = s.translate(QStringLiteral("你好，世界。"), langs({"es"}));
    EXPECT_EQ(textFor(before, "es"), std::nullopt);
    EXPECT_EQ(s.manager->status().value(QStringLiteral("zh>es")), TranslationAvailability::supported);
    EXPECT_EQ(s.hints, QStringList{QStringLiteral("缺少离线语言包（中文 → Español），请在 设置 › 翻译 里下载")});

    ASSERT_TRUE(s.installAll());
    const QList<Result> plain = s.translate(QStringLiteral("你好，世界。"), langs({"en", "es", "ja"}));
    EXPECT_EQ(textFor(plain, "en"), QStringLiteral("Hello world."));
    EXPECT_EQ(textFor(plain, "es"), QStringLiteral("Hola Mundo."));
    EXPECT_EQ(textFor(plain, "ja"), QStringLiteral("こんにちは世界。"));
    EXPECT_EQ(s.manager->status().value(QStringLiteral("zh>es")), TranslationAvailability::installed);
    // Chinese→English ran once, then English→Japanese: three targets, two model runs.
    EXPECT_EQ(s.marian->modelRuns(), 2u);

    s.manager->terms = {GlossaryTerm(QStringLiteral("世界"), {{QStringLiteral("en"), QStringLiteral("Tavrino")},
                                                            {QStringLiteral("es"), QStringLiteral("Nube Tavrino")},
                                                            {QStringLiteral("ja"), QStringLiteral("タヴリノ")}})};
    const QList<Result> shielded = s.translate(QStringLiteral("你好，世界。"), langs({"en", "es", "ja"}));
    EXPECT_EQ(textFor(shielded, "en"), QStringLiteral("Hello Tavrino."));
    EXPECT_EQ(textFor(shielded, "es"), QStringLiteral("Hola Nube Tavrino."));
    EXPECT_EQ(textFor(shielded, "ja"), QStringLiteral("こんにちはタヴリノ。"));

    const quint64 runs = s.marian->modelRuns();
    const QList<Result> english = s.translate(QStringLiteral("The weather is nice today."), langs({"es"}),
                                              QStringLiteral("en"));
    EXPECT_EQ(textFor(english, "es"), QStringLiteral("El tiempo es bueno hoy."));
    EXPECT_EQ(s.marian->modelRuns(), runs);
    EXPECT_EQ(s.hints.size(), 1) << s.hints.join(u'|').toStdString();
}

TEST(MarianTranslation, AvailabilityReportsBothKindsOfPack)
{
    Stack s;
    const QList<TargetLang> targets = langs({"en", "ja", "es", "ko"});
    s.manager->setTargets(targets);
    QList<LangPair> missing;
    bool answered = false;
    s.manager->missingPairs(targets, zh, [&](const QList<LangPair>& pairs) {
        missing = pairs;
        answered = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered; }));
    QStringList ids;
    for (const LangPair& pair : missing)
        ids << pair.id;
    // Chinese to English and Japanese need translation packs, to Spanish the
    // model into English and the system's pair out of it; to Korean nothing
    // serves Chinese.
    EXPECT_EQ(ids, (QStringList{"zh>en", "zh>ja", "zh>es"}));
    EXPECT_EQ(s.manager->status().value(QStringLiteral("zh>ko")), TranslationAvailability::unsupported);

    bool refreshed = false;
    s.manager->refreshStatus([&] { refreshed = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return refreshed; }));
    // English to Spanish is the rule-based engine's (a package provides it).
    EXPECT_EQ(s.manager->status().value(QStringLiteral("en>es")), TranslationAvailability::supported);

    // A text for a pair nobody serves gets no translation and the notice.
    const QList<Result> results = s.translate(QStringLiteral("你好，世界。"), langs({"ko"}));
    EXPECT_EQ(textFor(results, "ko"), std::nullopt);
    ASSERT_EQ(s.hints.size(), 1);
    EXPECT_TRUE(s.hints.first().contains(QStringLiteral("한국어"))) << s.hints.first().toStdString();
    EXPECT_FALSE(s.hints.first().contains(QStringLiteral("zh>ko"))) << s.hints.first().toStdString();

    ASSERT_TRUE(s.installAll());
    s.manager->setTargets(targets);
    bool again = false;
    s.manager->refreshStatus([&] { again = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return again; }));
    EXPECT_EQ(s.manager->status().value(QStringLiteral("zh>ja")), TranslationAvailability::installed);
}

TEST(MarianTranslation, InstalledPacksTranslateAfterARestart)
{
    Stack s;
    ASSERT_TRUE(s.installAll());
    const int requests = int(s.server.server.requests().size());
    EXPECT_EQ(requests, 13);
    s.start();
    EXPECT_EQ(s.store->availability(zh, ja), TranslationAvailability::installed);
    const QList<Result> results = s.translate(QStringLiteral("你好，世界。"), langs({"ja"}));
    EXPECT_EQ(textFor(results, "ja"), QStringLiteral("こんにちは世界。"));
    EXPECT_EQ(s.server.server.requests().size(), requests);
}

TEST(MarianTranslation, PackDamagedAfterInstallFailsItsTextsButNotTheProcess)
{
    Stack s;
    ASSERT_TRUE(s.installAll());
    // Someone overwrites the installed decoder; the next start loads it lazily.
    const QString decoder = QDir(s.store->directory(QStringLiteral("zh-en"))).filePath(QStringLiteral("decoder_model.onnx"));
    QFile file(decoder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();
    s.start();
    const QList<Result> results = s.translate(QStringLiteral("你好，世界。"), langs({"en"}));
    EXPECT_EQ(textFor(results, "en"), std::nullopt);
    // English to Japanese, which does not use the damaged pack, still works.
    auto session = s.backend->makeSession(en, ja);
    std::optional<TranslationOutcome> outcome;
    session->translate(QStringLiteral("Hello world."), [&](TranslationOutcome o) { outcome = std::move(o); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }, 20000));
    EXPECT_EQ(outcome->text, QStringLiteral("こんにちは世界。")) << outcome->error.toStdString();
}

TEST(MarianTranslation, RemovingAPackClosesItsModelAndLaterTextsFail)
{
    Stack s;
    ASSERT_TRUE(s.installAll());
    auto session = s.marian->makeSession(zh, en);
    std::optional<TranslationOutcome> first;
    session->translate(QStringLiteral("你好"), [&](TranslationOutcome o) { first = std::move(o); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first.has_value(); }, 20000));
    EXPECT_EQ(first->text, QStringLiteral("Hello world."));
    EXPECT_EQ(s.marian->workerCount(), 1);

    s.store->remove(QStringLiteral("zh-en"));
    EXPECT_EQ(s.marian->workerCount(), 0);
    std::optional<TranslationOutcome> later;
    session->translate(QStringLiteral("你好"), [&](TranslationOutcome o) { later = std::move(o); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return later.has_value(); }, 20000));
    EXPECT_EQ(later->text, std::nullopt);
    EXPECT_FALSE(later->error.isEmpty());
    // A session that outlives its backend fails its texts.
    auto orphan = s.marian->makeSession(en, ja);
    s.start();
    std::optional<TranslationOutcome> orphaned;
    orphan->translate(QStringLiteral("Hello"), [&](TranslationOutcome o) { orphaned = std::move(o); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return orphaned.has_value(); }));
    EXPECT_EQ(orphaned->text, std::nullopt);
    // A fresh session for the pair says it is not installed.
    std::optional<TranslationOutcome> fresh;
    s.marian->makeSession(zh, en)->translate(QStringLiteral("你好"), [&](TranslationOutcome o) { fresh = std::move(o); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fresh.has_value(); }));
    EXPECT_EQ(fresh->text, std::nullopt);
}

} // namespace
