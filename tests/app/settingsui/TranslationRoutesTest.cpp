// The translation tab of a Chinese speaker over the real translation stack:
// the system's English→Spanish pair, translation packs served from a local
// server, and a pack of the table without a verified download. Each pair's
// row says how it is served: a pair through English offers the missing leg's
// download and shows it installed once that leg is in; a pair that nothing
// serves says so; a pair whose pack has no verified download says that
// instead of offering a download, and the banner leaves it out of its count.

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

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

TEST(TranslationRoutes, RowsSayHowEachPairIsServedAndOfferOnlyDownloadsThatCanBeMade)
{
    if (!QFile::exists(ApertiumBackend::defaultModesDir() + QStringLiteral("/eng-spa.mode")))
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    using TranslationTestSupport::modelFolder;
    using TranslationTestSupport::servedPack;
    const QString zh = QStringLiteral("zh-Hans");
    const QString en = QStringLiteral("en");

    FakePackServer server;
    TranslationPackTable table;
    const TranslationPackInfo* unverified = TranslationPackTable::builtIn().find(QStringLiteral("opus-mt-ko-en"));
    ASSERT_NE(unverified, nullptr);
    table.packs = {servedPack(server, QStringLiteral("zh-en"), zh, en, modelFolder(QStringLiteral("zh"), en)),
                   // Any model does for a pack that is only offered here.
                   servedPack(server, QStringLiteral("en-de"), en, QStringLiteral("de"),
                              modelFolder(en, QStringLiteral("ja"))),
                   *unverified};

    SettingsWorld world;
    AppSettings& s = *world.settings;
    s.setMainLanguage(QStringLiteral("zh"));
    s.setOnlineMode(false);
    s.setTargets({TargetLang(en), TargetLang(QStringLiteral("es")), TargetLang(QStringLiteral("de"))});
    QTemporaryDir dir;
    HttpClient http;
    TranslationPackStore store(http, &MarianBackend::checkPack, table, Clock::system(), dir.path());
    store.files().availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
    ApertiumBackend apertium;
    MarianBackend marian(store);
    CombinedTranslationBackend backend(apertium, marian);
    TranslationManager translator(backend, world.clock);
    translator.setTargets(s.targets());
    AptLineInstaller system;
    TranslationPackInstaller installer(store, system, [&apertium](const LangPair& pair) {
        return apertium.installedMode(pair.source, pair.target).has_value();
    });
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
