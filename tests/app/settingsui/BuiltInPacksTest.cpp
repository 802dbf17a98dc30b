// The built-in speech and translation packs downloaded through their rows in
// the settings window, from a loopback mirror of the model hub that holds
// each file at its row's own repository and revision: small files that match
// the rows install; a file that differs from its row is refused.

#include "settingsui/LanguagePackManager.h"
#include "settingsui/LanguagePacksSection.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/SettingsWindow.h"
#include "settingsui/SpeechPackRow.h"
#include "settingsui/SpeechPacksSection.h"
#include "settingsui/TranslationTab.h"

#include "SettingsTestSupport.h"
#include "TranslationTabRig.h"
#include "base/Localized.h"
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackManifest.h"
#include "packs/TranslationPackInstaller.h"
#include "packs/TranslationPackStore.h"
#include "platform/MarianBackend.h"
#include "support/HubMirror.h"
#include "support/TranslationTestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

// Whether `url` is at a hub path of `repository` (a pattern) that names a
// full revision.
bool atARevision(const QString& url, const QString& repository)
{
    // The match runs on the path alone, so the host plays no part. It is anchored at the start but
    // not at the end, so that a file name may follow the revision. Forty lowercase hex digits are
    // required: a branch such as "main" in that place does not match. `repository` goes in as a
    // pattern, so a literal id has to be escaped by the caller.
    return QRegularExpression(QStringLiteral("^/%1/resolve/[0-9a-f]{40}/").arg(repository))
        .match(QUrl(url).path())
        .hasMatch();
}

TEST(BuiltInPacks, BothSpeechPacksDownloadFromTheirRevisionsAndAMismatchIsRefused)
{
    // Each round builds its own mirror, world and window, so a pack installed in the first cannot
    // satisfy the second.
    for (const bool tamper : {false, true}) {
        SCOPED_TRACE(tamper ? "a file differs from its row" : "the files match their rows");
        HubMirror mirror;
        QList<SpeechPackManifest::Pack> packs;
        // Gives each file its own byte and its own length: the first is 4096 + 97 = 4193 bytes of
        // 'a', the next 4194 bytes of 'b'. No file can then pass for its neighbour.
        char fill = 'a';
        // `pack` is a copy, so the rewritten rows go into `packs` and leave the built-in manifest
        // as it was.
        for (SpeechPackManifest::Pack pack : SpeechPackManifest::builtIn().packs) {
            for (auto& file : pack.files) {
                // The address has to be checked before the next statement, which replaces the row
                // with the mirror's.
                EXPECT_TRUE(atARevision(file.url, QStringLiteral("csukuangfj/[^/]+"))) << file.url.toStdString();
                file = mirror.mirror(file, QByteArray(4096 + fill, fill));
                ++fill;
                // Looked up by the path of the row just rewritten, hence after mirror(). One
                // differing file in a pack is enough to have the whole pack refused.
                if (tamper && file.name == u"tokens.txt")
                    mirror.tampered.insert(QUrl(file.url).path());
            }
            packs.append(pack);
        }
        SettingsWorld world;
        SpeechWorld speech(Clock::system(), 64, mirror.speechAddress(packs));
        // Reports 2^40 bytes (1 TiB) free, so the space left on the test machine does not decide
        // the result.
        speech.store.availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        SettingsContext context = world.context();
        // Set before the window is built from the context, as the recognition tab gets its packs
        // through it.
        context.speechLanguages = &speech.langs;
        SettingsWindow window(context);
        window.setTab(SettingsTab::recognition);
        ASSERT_TRUE(SettingsTest::showActive(&window));
        auto* tab = qobject_cast<RecognitionTab*>(window.page(SettingsTab::recognition));
        ASSERT_NE(tab, nullptr);
        // The packs are taken one after another: each click is followed to its end before the next
        // row is tried.
        for (const SpeechPackInfo& info : SpeechPackCatalog::all()) {
            SCOPED_TRACE(info.id.toStdString());
            auto* row = tab->packsSection()->findChild<SpeechPackRow*>(info.id);
            ASSERT_NE(row, nullptr) << "this machine's memory lists only some packs";
            ASSERT_TRUE(row->downloadButton()->isVisible());
            QTest::mouseClick(row->downloadButton(), Qt::LeftButton);
            if (!tamper) {
                // Waiting for either label lets a failed download end the wait at once, and its
                // text is then printed by the next check instead of a bare timeout.
                ASSERT_TRUE(waitUntil([&] { return row->installedLabel()->isVisible() || row->failureLabel()->isVisible(); }));
                EXPECT_TRUE(row->installedLabel()->isVisible()) << row->failureLabel()->text().toStdString();
                EXPECT_FALSE(speech.store.directory(info.id).isEmpty());
            } else {
                // Here just the failure label ends the wait, so a differing file that gets
                // installed fails the test by timeout.
                ASSERT_TRUE(waitUntil([&] { return row->failureLabel()->isVisible(); }));
                EXPECT_EQ(row->failureLabel()->text(), speech.store.state(info.id).message());
                // A refusal carrying the general unverified text would not do: the row has to give
                // another reason.
                EXPECT_NE(row->failureLabel()->text(), SpeechPackStore::unverifiedText());
                // An empty path means that the store offers no folder for this pack, so the
                // refused download cannot be used.
                EXPECT_TRUE(speech.store.directory(info.id).isEmpty());
            }
        }
    }
}

// No system package serves any pair: every pair goes to the translation packs.
class NoSystemPackages final : public LanguagePackInstaller {
public:
    bool canInstall(const LangPair&) const override { return false; }
    QString manualInstallLine(const LangPair&) const override { return {}; }
    void install(const LangPair&, std::function<void(Outcome)> done) override
    {
        // The answer is given before install() returns, so a caller must be ready for `done` to
        // run inside its own call.
        done({Outcome::Kind::failed, QStringLiteral("no system package")});
    }
};

// A fresh install with its default targets, Chinese and English, and a
// Chinese speaker: the translation tab's row of Chinese → English fetches the
// built-in pack from the mirror of its revision, the real model check loads
// it, and the row shows it installed; with a file that differs from its row
// the row shows the store's refusal.
TEST(BuiltInPacks, TheChineseEnglishPackDownloadsFromItsRevisionAndAMismatchIsRefused)
{
    // Made once and shared by both rounds. Real model files are needed because the store below
    // checks a pack with MarianBackend::checkPack, which filler bytes would not pass.
    const QString model = TranslationTestSupport::modelFolder(QStringLiteral("zh"), QStringLiteral("en"),
                                                              TranslationTestSupport::Decoders::Merged);
    ASSERT_FALSE(model.isEmpty());
    for (const bool tamper : {false, true}) {
        SCOPED_TRACE(tamper ? "a file differs from its row" : "the files match their rows");
        HubMirror mirror;
        TranslationPackTable table = TranslationPackTable::builtIn();
        // Each row of the table is served with the same Chinese → English files, whatever its own
        // pair; the test goes on to download just the one row looked up below.
        for (TranslationPackInfo& info : table.packs) {
            for (auto& file : info.pack.files) {
                // The id is literal text, so it is escaped before it becomes part of the pattern.
                // As with the speech packs, the check comes before the row is overwritten.
                EXPECT_TRUE(atARevision(file.url, QStringLiteral("Xenova/") + QRegularExpression::escape(info.id))) << file.url.toStdString();
                file = mirror.mirror(file, TestSupport::readFile(QDir(model).filePath(file.name)));
            }
        }
        // Looked up after the rewriting, so the addresses read through `pack` are those of the
        // mirror.
        const TranslationPackInfo* pack = table.direct(QStringLiteral("zh-Hans"), QStringLiteral("en"));
        ASSERT_NE(pack, nullptr);
        if (tamper)
            mirror.tampered.insert(QUrl(pack->pack.files.at(2).url).path());

        SettingsWorld world;
        AppSettings& s = *world.settings;
        // Set before the targets are read from the settings and handed to the translator.
        s.setMainLanguage(QStringLiteral("zh"));
        QTemporaryDir dir;
        HttpClient http;
        // The store runs on the system clock, as downloading and loading take real time, while the
        // tab follows the world's clock, which the test moves by hand. The store is declared
        // before the backend and the installer that are built on it, so it is destroyed after
        // them.
        TranslationPackStore store(http, &MarianBackend::checkPack, table, Clock::system(), dir.path());
        MarianBackend backend(store);
        TranslationManager translator(backend, world.clock);
        translator.setTargets(s.targets());
        NoSystemPackages system;
        TranslationPackInstaller installer(store, system);
        TranslationTabRig rig(world, translator, installer);
        ASSERT_TRUE(rig.show());
        TranslationTab& tab = *rig.tab;
        LanguagePacksSection* section = tab.packsSection();
        QString id;
        // The missing pairs are read anew at each try, and the id is taken from the pair found,
        // not spelled out here. The wait also covers the button, since a click needs it visible.
        ASSERT_TRUE(waitUntil([&] {
            for (const LangPair& pair : tab.packs().missingPairs())
                if (TranslationPackTable::sameLanguage(pair.source, QStringLiteral("zh"))
                    && TranslationPackTable::sameLanguage(pair.target, QStringLiteral("en")))
                    id = pair.id;
            return !id.isEmpty() && section->actionButton(id) && section->actionButton(id)->isVisible();
        })) << "no Chinese → English row to download";
        QTest::mouseClick(section->actionButton(id), Qt::LeftButton);

        using Kind = TranslationPackStore::State::Kind;
        // Either outcome ends the wait. It is given 60 seconds because the real model is loaded
        // after the download.
        ASSERT_TRUE(waitUntil([&] {
            const Kind kind = store.state(pack->id).kind();
            return kind == Kind::installed || kind == Kind::failed;
        }, 60'000));
        // The tab looks again two seconds later, on its clock.
        world.clock.advance(LanguagePackManager::pollMs);
        // After a refusal the row goes back to idle, not to a failed state of its own, so that the
        // download can be tried again.
        const QString wanted = tamper ? QStringLiteral("idle") : QStringLiteral("installed");
        ASSERT_TRUE(waitUntil([&] { return section->state(id) == wanted; })) << section->statusText(id).toStdString();
        if (!tamper) {
            EXPECT_TRUE(store.isInstalled(pack->id));
        } else {
            const QString refusal = store.state(pack->id).message();
            EXPECT_FALSE(refusal.isEmpty());
            EXPECT_NE(refusal, SpeechPackStore::unverifiedText());
            // The whole status line is compared: the store's reason inside the failure text, then
            // " | " and the word for trying again.
            EXPECT_EQ(section->statusText(id),
                      Localized::text("没有下载成功：%1", refusal) + QStringLiteral(" | ") + Localized::text("重试"));
            EXPECT_TRUE(store.directory(pack->id).isEmpty());
        }
    }
}

} // namespace
