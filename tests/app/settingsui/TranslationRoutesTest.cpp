// The translation tab of a Chinese speaker over the real translation stack:
// the system's English→Spanish pair, translation packs served from a local
// server, and a pack of the table without a verified download. Each pair's
// row says how it is served: a pair through English offers the missing leg's
// download and shows it installed once that leg is in; a pair that nothing
// serves says so; a pair whose pack has no verified download says that
// instead of offering a download, and the banner leaves it out of its count.
// The notices of a running translation say the same: such a pair is neither
// counted among the packs to download nor sent to a download.

#include "settingsui/LanguagePackManager.h"
#include "settingsui/LanguagePacksSection.h"
#include "settingsui/MissingPacksBanner.h"
#include "settingsui/SettingsWindow.h"
#include "settingsui/TranslationTab.h"

#include "SettingsTestSupport.h"
#include "TranslationTabRig.h"
#include "base/Localized.h"
#include "packs/TranslationPackInstaller.h"
#include "packs/TranslationPackStore.h"
#include "platform/ApertiumBackend.h"
#include "platform/AptLineInstaller.h"
#include "platform/MarianBackend.h"
#include "support/FakePackServer.h"
#include "support/TranslationTestSupport.h"
#include "translation/CombinedTranslationBackend.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using TestSupport::waitUntil;

namespace {

// A Chinese speaker's stack over the real translation packs' code: the
// system's English→Spanish pair, two packs served by the test (Chinese →
// English, English → German) and the table's Korean → English pack, which has
// no verified download.
struct Stack {
    const QString zh = QStringLiteral("zh-Hans");
    const QString en = QStringLiteral("en");
    FakePackServer server;
    SettingsWorld world;
    QTemporaryDir dir;
    HttpClient http;
    std::unique_ptr<TranslationPackStore> store;
    ApertiumBackend apertium;
    std::unique_ptr<MarianBackend> marian;
    std::unique_ptr<CombinedTranslationBackend> backend;
    std::unique_ptr<TranslationManager> translator;
    AptLineInstaller system;
    std::unique_ptr<TranslationPackInstaller> installer;

    // False (with a test failure) when the table's Korean pack is missing.
    bool make()
    {
        using TranslationTestSupport::modelFolder;
        using TranslationTestSupport::servedPack;
        TranslationPackTable table;
        const TranslationPackInfo* unverified = TranslationPackTable::builtIn().find(QStringLiteral("opus-mt-ko-en"));
        EXPECT_NE(unverified, nullptr);
        if (!unverified)
            return false;
        table.packs = {servedPack(server, QStringLiteral("zh-en"), zh, en, modelFolder(QStringLiteral("zh"), en)),
                       // Any model does for a pack that is only offered here.
                       servedPack(server, QStringLiteral("en-de"), en, QStringLiteral("de"),
                                  modelFolder(en, QStringLiteral("ja"))),
                       *unverified};
        AppSettings& s = *world.settings;
        s.setMainLanguage(QStringLiteral("zh"));
        s.setOnlineMode(false);
        s.setTargets({TargetLang(en), TargetLang(QStringLiteral("es")), TargetLang(QStringLiteral("de"))});
        store = std::make_unique<TranslationPackStore>(http, &MarianBackend::checkPack, table, Clock::system(),
                                                       dir.path());
        store->files().availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        marian = std::make_unique<MarianBackend>(*store);
        backend = std::make_unique<CombinedTranslationBackend>(apertium, *marian);
        translator = std::make_unique<TranslationManager>(*backend, world.clock);
        translator->setTargets(s.targets());
        installer = std::make_unique<TranslationPackInstaller>(*store, system, [this](const LangPair& pair) {
            return apertium.installedMode(pair.source, pair.target).has_value();
        });
        // As the application hands its installer to its translator.
        translator->setPackInstaller(installer.get());
        return true;
    }
};

bool systemPairInstalled()
{
    return QFile::exists(ApertiumBackend::defaultModesDir() + QStringLiteral("/eng-spa.mode"));
}

TEST(TranslationRoutes, RowsSayHowEachPairIsServedAndOfferOnlyDownloadsThatCanBeMade)
{
    if (!systemPairInstalled())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    Stack stack;
    ASSERT_TRUE(stack.make());
    SettingsWorld& world = stack.world;
    TranslationPackStore& store = *stack.store;
    TranslationManager& translator = *stack.translator;
    TranslationPackInstaller& installer = *stack.installer;
    TranslationTabRig rig(world, translator, installer);
    ASSERT_TRUE(rig.show());
    TranslationTab& tab = *rig.tab;
    LanguagePacksSection* section = tab.packsSection();

    const QString download = Localized::text("下载");
    const QString installed = QStringLiteral("✔ ") + Localized::text("已下载");
    const QString unsupported = Localized::text("系统不支持");
    const QString noVerifiedDownload = SpeechPackStore::unverifiedText();
    struct Row {
        const char* id;
        QString text;
    };
    const auto expectRows = [&](const QList<Row>& rows) {
        EXPECT_TRUE(waitUntil([&] {
            for (const Row& row : rows)
                if (section->statusText(QString::fromLatin1(row.id)) != row.text)
                    return false;
            return true;
        }));
        for (const Row& row : rows) {
            const QString id = QString::fromLatin1(row.id);
            SCOPED_TRACE(row.id);
            EXPECT_EQ(section->statusText(id), row.text);
            // A download is offered exactly where the row says so.
            EXPECT_EQ(section->actionButton(id)->isVisible(), row.text == download);
        }
    };
    expectRows({
        {"zh>en", download},            // its own model
        {"zh>es", download},            // the model into English, the system's pair out of it
        {"en>es", installed},           // the system's pair of its own
        {"zh>de", download},            // two models through English
        {"en>de", download},
        {"ja>en", unsupported},         // no pack either way
        {"ja>es", unsupported},
        {"ja>de", unsupported},
        {"ko>en", noVerifiedDownload},  // its model has no verified download
        {"ko>es", noVerifiedDownload},
        {"ko>de", noVerifiedDownload},
    });
    MissingPacksBanner* banner = tab.banner();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->title()->text(), Localized::counted("还有 %1 个离线翻译语言包没下载", 4, 4));
    EXPECT_EQ(tab.packs().missingPairs().size(), 4);

    // Chinese → Spanish fetches the leg it lacks, the Chinese → English model;
    // then both pairs are in, and Chinese → German still wants its second model.
    ASSERT_TRUE(section->actionButton(QStringLiteral("zh>es"))->isVisible());
    QTest::mouseClick(section->actionButton(QStringLiteral("zh>es")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return store.isInstalled(QStringLiteral("zh-en")); }, 60'000))
        << store.state(QStringLiteral("zh-en")).message().toStdString();
    EXPECT_FALSE(store.isInstalled(QStringLiteral("en-de")));
    world.clock.advance(LanguagePackManager::pollMs);
    expectRows({
        {"zh>en", installed},
        {"zh>es", installed},
        {"en>es", installed},
        {"zh>de", download},
        {"en>de", download},
        {"ko>es", noVerifiedDownload},
    });
    EXPECT_EQ(banner->title()->text(), Localized::counted("还有 %1 个离线翻译语言包没下载", 2, 2));
}

} // namespace

namespace {

// A sentence arrives while the pack of its direction is missing: where the
// pack can be downloaded the notice sends the operator to the translation
// settings; where it has no verified download the notice says that instead.
// The check when recognition starts counts only the packs that can be
// downloaded.
TEST(TranslationRoutes, NoticesCountAndOfferOnlyDownloadsThatCanBeMade)
{
    if (!systemPairInstalled())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    Stack stack;
    ASSERT_TRUE(stack.make());
    TranslationManager& translator = *stack.translator;
    QStringList hints, missingPack;
    translator.onHint = [&hints](const QString& text) { hints.append(text); };
    translator.onMissingPack = [&missingPack](const QString& text) { missingPack.append(text); };
    int results = 0;
    translator.onResult = [&results](const QUuid&, const TargetLang&, const std::optional<QString>&) { ++results; };
    const QList<TargetLang> targets = stack.world.settings->targets();

    struct Case {
        const char* detected;
        QStringList hints;
        QStringList missingPack;
        QStringList missingPairs;   // as the check at the start of recognition finds them
    };
    const auto title = [&](const char* source, const char* target) {
        return translator.pairTitle(QString::fromLatin1(source), TargetLang(QString::fromLatin1(target)));
    };
    const auto noVerified = [&](const char* source, const char* target) {
        return Localized::text("离线翻译语言包（%1）在这个版本没有经过验证的下载地址，这个方向不会显示译文",
                               title(source, target));
    };
    const auto download = [&](const char* source, const char* target) {
        return Localized::text("缺少离线语言包（%1），请在 设置 › 翻译 里下载", title(source, target));
    };
    const QList<Case> cases = {
        // Korean: every direction needs the pack without a verified download.
        {"ko", {noVerified("ko", "en"), noVerified("ko", "es"), noVerified("ko", "de")}, {}, {}},
        // Chinese: each direction's missing pack can be downloaded.
        {"zh", {}, {download("zh", "en"), download("zh", "es"), download("zh", "de")}, {"zh>en", "zh>es", "zh>de"}},
        // Japanese: nothing serves it, as before.
        {"ja",
         {Localized::text("系统不支持这个翻译方向（%1）", title("ja", "en")),
          Localized::text("系统不支持这个翻译方向（%1）", title("ja", "es")),
          Localized::text("系统不支持这个翻译方向（%1）", title("ja", "de"))},
         {},
         {}},
    };
    // Notices and pairs come in the order the answers do: compared as sets.
    const auto sorted = [](QStringList list) {
        list.sort();
        return list.join(u'\n').toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detected);
        hints.clear();
        missingPack.clear();
        results = 0;
        translator.translate(QUuid::createUuid(), QStringLiteral("…"), QString::fromLatin1(c.detected), targets);
        ASSERT_TRUE(waitUntil([&] { return results == 3; }));
        EXPECT_EQ(sorted(hints), sorted(c.hints));
        EXPECT_EQ(sorted(missingPack), sorted(c.missingPack));

        std::optional<QStringList> found;
        translator.missingPairs(targets, TargetLang::sourceLanguage(QString::fromLatin1(c.detected)),
                                [&found](const QList<LangPair>& pairs) {
                                    found = QStringList();
                                    for (const LangPair& pair : pairs)
                                        found->append(pair.id);
                                });
        ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
        EXPECT_EQ(sorted(*found), sorted(c.missingPairs));
    }
}

} // namespace
