/*
 * Checks how a spoken language is routed to the built-in recogniser, an installed pack, a pack to
 * download or the cloud, and how pack recognisers are built, cached, retried and downloaded. The
 * fixture keeps packs in a temporary folder, and make() joins a store on that folder to a new
 * SpeechLanguages. A hand-driven clock steps through the back-off by exact milliseconds, and by
 * default a fake builder counts builds. Recognisers are handed over after the request has
 * returned, so tests wait for the answers.
 */
#include "support/FakePackServer.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"
#include "audio/EngineError.h"
#include "audio/SpeechLanguages.h"
#include "net/HttpClient.h"
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackStore.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

namespace {

class FakeRecognizer final : public ExtraRecognizer {
public:
    // Answers at once with an empty text. Tests that use this fake look at which object they were
    // given, not at what it recognises.
    void recognize(std::vector<float>, std::function<void(QString)> completion) override { completion({}); }
};

// With the larger amount the pack languages tested here are offered; with the smaller one none is,
// even if its pack is installed.
constexpr double plentyGB = 64;
constexpr double tinyGB = 1;

} // namespace

class SpeechLanguagesTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString root() const { return dir.filePath(QStringLiteral("SpeechPacks")); }

    // An installed pack folder; `kind` fills it with a tiny real model.
    QString install(const QString& id, const QString& kind = QString())
    {
        const QString folder = root() + QLatin1Char('/') + id + QStringLiteral("-v1");
        // A function that returns a value cannot use the ASSERT macros, so a failure is recorded
        // and the function goes on.
        EXPECT_TRUE(QDir().mkpath(folder));
        // Without a kind the folder holds just the marker. That is enough for routing and for the
        // fake builder, neither of which needs a real model.
        if (!kind.isEmpty()) {
            EXPECT_TRUE(SpeechTest::makePackFolder(kind, folder));
        }
        // The empty marker file is what makes the folder count as an installed pack.
        QFile marker(folder + QStringLiteral("/.complete"));
        EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
        return folder;
    }

    // Replaces the fixture's store, so tests let go of the previous result before they call this
    // again.
    std::unique_ptr<SpeechLanguages> make(double memoryGB, SpeechLanguages::Builder builder = nullptr,
                                          const QString& packBase = QString())
    {
        store = std::make_unique<SpeechPackStore>(packBase, http, clock, root());
        // Reports 2^40 bytes free, so a download does not depend on the space left on the machine
        // running the test.
        store->availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        if (!builder)
            builder = [this](const SpeechPackInfo&, const QString&) -> std::shared_ptr<ExtraRecognizer> {
                // Counted before the possible throw, so failed builds are included.
                ++builds;
                if (failBuilds)
                    throw EngineError(QStringLiteral("broken pack"));
                // A new object for each build, so equal pointers show that a recogniser was shared
                // or came from the cache.
                return std::make_shared<FakeRecognizer>();
            };
        // The fixed locale keeps titles and their order the same on any machine.
        return std::make_unique<SpeechLanguages>(*store, clock, builder, memoryGB, QLocale(QLocale::English));
    }

    // Asks for the recogniser of `code` `times` times in one go and waits for every answer.
    std::vector<std::shared_ptr<ExtraRecognizer>> ask(SpeechLanguages& langs, const QString& code, int times = 1)
    {
        std::vector<std::shared_ptr<ExtraRecognizer>> answers;
        int answered = 0;
        for (int i = 0; i < times; ++i)
            langs.recognizer(TargetLang(code), [&](std::shared_ptr<ExtraRecognizer> r) {
                answers.push_back(std::move(r));
                ++answered;
            });
        // No answer may come from inside recognizer(), not even one from the cache or a refusal
        // that needs no build. A caller can rely on its own code after the call running first.
        EXPECT_EQ(answered, 0) << "answered inside the call";
        EXPECT_TRUE(TestSupport::waitUntil([&] { return answered == times; }, 20000));
        return answers;
    }

    QTemporaryDir dir;
    // Members are destroyed in reverse order, so the store goes before the client and the clock it
    // was given. The client also needs the clock to be constructed first.
    ManualClock clock;
    HttpClient http{clock};
    std::unique_ptr<SpeechPackStore> store;
    // Atomic so that the builder may run on another thread than the test.
    std::atomic<int> builds{0};
    std::atomic<bool> failBuilds{false};
};

TEST_F(SpeechLanguagesTest, RoutesFollowInstalledPacksAndMemory)
{
    using R = Recognition;
    const TargetLang th("th"), fr("fr");
    struct Case {
        const char* name;
        QStringList installed;
        double memoryGB;
        QString code;
        Recognition route;
    };
    // Memory outweighs an installed pack: "th" with asia installed still goes to the cloud at 1
    // GB. A regional code such as "fr-CA" is reduced to the pack's own language, "fr".
    const std::vector<Case> cases = {
        {"built in, nothing installed", {}, plentyGB, "ja", R::builtIn("ja")},
        {"built in, every pack installed", {"asia", "europe"}, plentyGB, "auto", R::builtIn("auto")},
        {"asia language, not installed", {}, plentyGB, "th", R::needsDownload(th)},
        {"asia language, installed", {"asia"}, plentyGB, "th", R::extended(th)},
        {"europe language, other pack installed", {"asia"}, plentyGB, "fr", R::needsDownload(fr)},
        {"europe language, installed", {"europe"}, plentyGB, "fr", R::extended(fr)},
        {"regional spelling of a pack language", {"europe"}, plentyGB, "fr-CA", R::extended(fr)},
        {"too little memory for any pack", {"asia"}, tinyGB, "th", R::cloud("th")},
        {"no catalogue language", {"asia", "europe"}, plentyGB, "xx-nowhere", R::cloud("xx-nowhere")},
    };
    for (const Case& c : cases) {
        // Clears the packs of the row before, which would otherwise still count as installed.
        QDir(root()).removeRecursively();
        for (const QString& id : c.installed)
            install(id);
        const auto langs = make(c.memoryGB);
        EXPECT_EQ(langs->recognition(c.code), c.route) << c.name;
    }
}

TEST_F(SpeechLanguagesTest, EverySpeakingModeHasARoute)
{
    // Covers packs absent and present, each with too little and with plenty of memory.
    for (const bool installed : {false, true}) {
        QDir(root()).removeRecursively();
        if (installed) {
            install(QStringLiteral("asia"));
            install(QStringLiteral("europe"));
        }
        for (const double memory : {tinyGB, plentyGB}) {
            const auto langs = make(memory);
            const QList<SourceMode> cloudOnly = langs->cloudOnlyChoices();
            for (const SourceMode& mode : SourceMode::allCases()) {
                const Recognition route = langs->recognition(mode.rawValue());
                const std::string name = mode.rawValue().toStdString();
                // Being built in depends on the mode alone, so this must hold for all four
                // combinations.
                EXPECT_EQ(route.isBuiltIn(), !mode.needsCloud()) << name;
                // A mode is offered as cloud-only exactly when nothing here could recognise it.
                EXPECT_EQ(cloudOnly.contains(mode), route.kind() == Recognition::Kind::cloud) << name;
                if (route.kind() == Recognition::Kind::needsDownload) {
                    EXPECT_FALSE(installed) << name;
                    // A missing size becomes 0 and fails the comparison, so a download offer must
                    // come with a size above 100 MB.
                    EXPECT_GT(langs->downloadMB(route.lang()).value_or(0), 100) << name;
                }
                if (route.kind() == Recognition::Kind::extended) {
                    EXPECT_TRUE(installed) << name;
                    // An installed pack has nothing left to download, so there is no size.
                    EXPECT_EQ(langs->downloadMB(route.lang()), std::nullopt) << name;
                }
                // With too little memory a pack can be neither used nor offered for download,
                // which leaves two routes.
                if (memory == tinyGB) {
                    EXPECT_TRUE(route.isBuiltIn() || route.kind() == Recognition::Kind::cloud) << name;
                }
            }
        }
    }
}

TEST_F(SpeechLanguagesTest, ChoicesAreSortedByTitleAndFollowMemory)
{
    auto langs = make(plentyGB);
    const QList<TargetLang> choices = langs->extendedChoices();
    // An empty list would pass the loops below without checking anything.
    ASSERT_FALSE(choices.isEmpty());
    // Uses the locale that make() passes on, so both sides sort by the same rules.
    QCollator collator{QLocale(QLocale::English)};
    // Comparing neighbours is enough to prove the whole order. Equal titles are allowed.
    for (int i = 1; i < choices.size(); ++i)
        EXPECT_LE(collator.compare(choices[i - 1].title(), choices[i].title()), 0)
            << choices[i - 1].rawValue().toStdString() << " before " << choices[i].rawValue().toStdString();
    for (const TargetLang& lang : choices) {
        EXPECT_FALSE(lang.canSpeak());
        EXPECT_TRUE(SpeechPackCatalog::pack(lang, plentyGB).has_value()) << lang.rawValue().toStdString();
    }
    EXPECT_TRUE(choices.contains(TargetLang("th")));
    EXPECT_TRUE(choices.contains(TargetLang("de")));
    // Destroyed first, because the next make() replaces the store it was built on.
    langs.reset();
    EXPECT_TRUE(make(tinyGB)->extendedChoices().isEmpty());
}

TEST_F(SpeechLanguagesTest, ConcurrentRequestsShareOneBuildAndTheCacheKeepsIt)
{
    install(QStringLiteral("asia"));
    auto langs = make(plentyGB);
    // Two languages of one pack, asked for before any build has finished.
    std::vector<std::shared_ptr<ExtraRecognizer>> answers;
    int answered = 0;
    // The loop does not return to the event loop between requests, so all three are waiting
    // together. "th" and "vi" belong to the same pack.
    for (const char* code : {"th", "vi", "th"})
        langs->recognizer(TargetLang(code), [&](std::shared_ptr<ExtraRecognizer> r) {
            answers.push_back(r);
            ++answered;
        });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered == 3; }, 20000));
    // One build for two languages shows that builds are shared by pack, not by language.
    EXPECT_EQ(builds, 1);
    // Three null answers would also be equal to each other, so the first must be a real
    // recogniser.
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(answers[2], answers[0]);

    EXPECT_EQ(ask(*langs, "id")[0], answers[0]);   // from the cache
    EXPECT_EQ(builds, 1);
    // Once the cache is cleared, the next request has to build again, although the test still
    // holds the old recogniser.
    langs->clearCache();
    EXPECT_NE(ask(*langs, "th")[0], nullptr);
    EXPECT_EQ(builds, 2);

    // Not installed, built in or unknown: nothing, and nothing built.
    for (const char* code : {"fr", "en", "xx"})
        EXPECT_EQ(ask(*langs, code)[0], nullptr) << code;
    // The refused requests did not reach the builder.
    EXPECT_EQ(builds, 2);
}

TEST_F(SpeechLanguagesTest, AFailedBuildIsRetriedOnlyAfterItsBackOffAndShownOnce)
{
    install(QStringLiteral("asia"));
    failBuilds = true;
    auto langs = make(plentyGB);
    QStringList shown;
    langs->onBuildFailure = [&](const QString& message) { shown << message; };

    // Three requests made together share the one failed build, and each gets its own null answer.
    for (const auto& r : ask(*langs, "th", 3))
        EXPECT_EQ(r, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(shown, QStringList{"broken pack"});
    EXPECT_EQ(langs->lastError(), std::optional<QString>("broken pack"));

    // Every further sentence within the back-off: no new build.
    clock.advance(SpeechLanguages::firstBackOffMs - 1);
    // Asked for in another language of the same pack: the back-off belongs to the pack.
    EXPECT_EQ(ask(*langs, "vi")[0], nullptr);
    EXPECT_EQ(builds, 1);
    // After it, one more try; its failure doubles the wait and is not shown again.
    clock.advance(1);
    EXPECT_EQ(ask(*langs, "th")[0], nullptr);
    EXPECT_EQ(builds, 2);
    // After the second failure the wait is twice the first back-off, so one such step gets no new
    // build and the second step, below, reaches the end.
    clock.advance(SpeechLanguages::firstBackOffMs);
    EXPECT_EQ(ask(*langs, "th")[0], nullptr);
    EXPECT_EQ(builds, 2);
    clock.advance(SpeechLanguages::firstBackOffMs);
    failBuilds = false;
    EXPECT_NE(ask(*langs, "th")[0], nullptr);
    EXPECT_EQ(builds, 3);
    // Neither the failed retry nor the success added a message.
    EXPECT_EQ(shown.size(), 1);

    // A fresh install of the pack clears the remembered failure at once.
    langs->clearCache();
    failBuilds = true;
    EXPECT_EQ(ask(*langs, "th")[0], nullptr);
    EXPECT_EQ(shown.size(), 2);   // a new failure after a success is shown again
    // Called directly in place of a real download. The clock has not moved since the last failure,
    // so without this report the request below would still be refused by the back-off.
    store->onInstalled(QStringLiteral("asia"));
    failBuilds = false;
    EXPECT_NE(ask(*langs, "th")[0], nullptr);
}

TEST_F(SpeechLanguagesTest, BuildsRealPackRecognisersAndSurvivesABrokenPack)
{
    // The two packs hold different kinds of model, so the builder has to handle both.
    install(QStringLiteral("europe"), QStringLiteral("transducer"));
    const QString asia = install(QStringLiteral("asia"), QStringLiteral("ctc"));
    // The asia pack's tokens lose their blank symbol: the runtime would end the process on it.
    QFile tokens(asia + QStringLiteral("/tokens.txt"));
    // Opening for writing empties the file, so just the two lines written below remain.
    ASSERT_TRUE(tokens.open(QIODevice::WriteOnly));
    tokens.write("\xe2\x96\x81hello 0\n\xe2\x96\x81world 1\n");
    // Closing writes the buffered lines to disk before the builder reads them.
    tokens.close();

    // The real builder takes the place of the counting fake, so the pack files are actually
    // loaded.
    auto langs = make(plentyGB, SpeechLanguages::sherpaBuilder());
    QStringList shown;
    langs->onBuildFailure = [&](const QString& message) { shown << message; };
    EXPECT_EQ(ask(*langs, "th")[0], nullptr);
    // The message names the pack's folder, not its full path.
    EXPECT_EQ(shown, QStringList{QStringLiteral("识别模型加载失败：asia-v1")});

    // The failure of one pack must not keep the other from being built.
    const auto recognizer = ask(*langs, "de")[0];
    ASSERT_NE(recognizer, nullptr);
    QString text;
    recognizer->recognize(SpeechTest::silence(0.5), [&](QString t) { text = t; });
    // An empty text would look the same as no answer yet, so it ends in a timeout instead of
    // passing.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !text.isEmpty(); }, 20000));
    EXPECT_EQ(text, "hello world");
}

TEST_F(SpeechLanguagesTest, SentencePathsOfEverySpeakingModeFollowPacksAndCloudAccess)
{
    using P = SpeechLanguagesPort::SentencePath;
    // The pack serving each cloud speaking language; none for the ones only the cloud knows.
    const QHash<QString, QString> packOf{
        {"fr", "europe"}, {"de", "europe"}, {"es", "europe"}, {"pt", "europe"}, {"it", "europe"}, {"nl", "europe"},
        {"ru", "europe"}, {"uk", "europe"}, {"pl", "europe"}, {"tr", ""},       {"ar", "asia"},   {"hi", "asia"},
        {"th", "asia"},   {"vi", "asia"},   {"ms", "asia"},   {"id", "asia"},
    };
    for (const bool installed : {false, true}) {
        QDir(root()).removeRecursively();
        if (installed) {
            install(QStringLiteral("asia"));
            install(QStringLiteral("europe"));
        }
        // Made after the packs are in place or removed, so the store sees the state this round is
        // about.
        const auto langs = make(plentyGB);
        for (const bool cloud : {false, true}) {
            for (const SourceMode& mode : SourceMode::allCases()) {
                const QString code = mode.rawValue();
                // Stays as it is for modes that do not need the cloud, whatever is installed or
                // allowed.
                P expected = P::builtIn;
                if (mode.needsCloud()) {
                    // A code missing from the table would give an empty value and be taken for a
                    // cloud-only language, so a new mode has to be added there.
                    ASSERT_TRUE(packOf.contains(code)) << code.toStdString();
                    if (packOf.value(code).isEmpty())
                        expected = cloud ? P::cloud : P::cloudUnavailable;
                    else if (installed)
                        expected = P::extra;
                    else
                        expected = cloud ? P::cloud : P::needsDownload;
                }
                // An installed pack comes before the cloud, and the cloud before a download. For
                // "fr" that means extra when installed, cloud when allowed but not installed, and
                // needsDownload otherwise. "tr" has no pack, so without the cloud it is
                // unavailable.
                EXPECT_EQ(langs->sentencePath(code, cloud), expected)
                    << code.toStdString() << " installed=" << installed << " cloud=" << cloud;
            }
            // Pack languages the cloud does not take as speaking languages wait for their pack.
            for (const char* code : {"sv", "fil"})
                EXPECT_EQ(langs->sentencePath(code, cloud), installed ? P::extra : P::needsDownload) << code;
            // An unknown code has no pack either, so access to the cloud alone decides.
            EXPECT_EQ(langs->sentencePath("xx-nowhere", cloud), cloud ? P::cloud : P::cloudUnavailable);
        }
    }
}

TEST_F(SpeechLanguagesTest, PreparingAPackDownloadsItAndReportsReadyOnce)
{
    FakePackServer server;
    // Any bytes will do, because the fake builder does not load them.
    const QByteArray model(3000, 'm'), tokens("a 0\nb 1\n");
    server.addPack(QStringLiteral("files/asia/model.int8.onnx"), model);
    server.addPack(QStringLiteral("files/asia/tokens.txt"), tokens);
    QJsonArray files;
    // Size and hash are computed from the served bytes, so the manifest agrees with what is
    // downloaded.
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("model.int8.onnx"), model},
                                      std::pair{QStringLiteral("tokens.txt"), tokens}})
        files.append(QJsonObject{
            {"name", name},
            {"url", "files/asia/" + name},
            {"size", bytes.size()},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}});
    // The europe pack is listed with a file the server does not have.
    const QJsonObject missingFile{
        {"name", "tokens.txt"}, {"url", "files/europe/tokens.txt"}, {"size", 4}, {"sha256", QString(64, '0')}};
    QJsonArray packs;
    packs.append(QJsonObject{{"id", "asia"}, {"version", 1}, {"files", files}});
    packs.append(QJsonObject{{"id", "europe"}, {"version", 1}, {"files", QJsonArray{missingFile}}});
    const QJsonObject manifest{{"version", 1}, {"packs", packs}};
    server.scripted.insert(QStringLiteral("/packs/manifest.json"),
                           FakeHttpReply::json(QJsonDocument(manifest).toJson(QJsonDocument::Compact)));

    // The store's base address ends in /packs, which is where the manifest above is served. The
    // null builder selects the counting fake.
    auto langs = make(plentyGB, nullptr, server.server.url(QStringLiteral("/packs")).toString());
    int ready = 0;
    langs->onReady = [&] { ++ready; };
    const TargetLang th("th"), vi("vi"), fr("fr");

    EXPECT_FALSE(langs->isPreparing(th));
    langs->prepare(th);
    // The state changes inside prepare(), so a caller can show progress without waiting for the
    // event loop.
    EXPECT_TRUE(langs->isPreparing(th));
    EXPECT_TRUE(langs->isPreparing(vi));   // the same pack
    EXPECT_FALSE(langs->isPreparing(fr));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !langs->isPreparing(th); }, 20000));
    // A second report handed on to the main thread would come before a call
    // queued there now.
    bool queued = false;
    // Posted events for one object are delivered in the order they were queued, so once this has
    // run, a second report queued earlier would have been counted.
    QMetaObject::invokeMethod(langs.get(), [&] { queued = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return queued; }));
    EXPECT_EQ(ready, 1);
    // The download alone changes the route; the same object sees the new pack without being made
    // again.
    EXPECT_EQ(langs->recognition("th"), Recognition::extended(th));
    EXPECT_EQ(langs->downloadMB(th), std::nullopt);
    EXPECT_NE(ask(*langs, "th")[0], nullptr);

    // A failed download ends the preparation and leaves its text in the store's state for the picker.
    langs->prepare(fr);
    EXPECT_TRUE(langs->isPreparing(fr));
    // The manifest lists the europe file, but the server has no such file, so preparation ends in
    // a failure and not in a wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !langs->isPreparing(fr); }, 20000));
    const SpeechPackStore::State failed = store->state(QStringLiteral("europe"));
    EXPECT_EQ(failed.kind(), SpeechPackStore::State::Kind::failed);
    EXPECT_FALSE(failed.message().isEmpty());
    EXPECT_EQ(langs->recognition("fr"), Recognition::needsDownload(fr));
    // The count still comes from the asia pack; a failed preparation does not report ready.
    EXPECT_EQ(ready, 1);
    // Relative file addresses in the manifest are resolved below the base address, and no request
    // goes outside it.
    for (const auto& request : server.server.requests())
        EXPECT_TRUE(request.path.startsWith(QStringLiteral("/packs/"))) << request.path.toStdString();
}
