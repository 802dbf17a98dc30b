// Which installer a pair's offline pack goes to: the system's package where
// one serves the pair, else the pair's translation packs, else the legs
// through English that it lacks; and which pairs no download can serve.

#include "packs/TranslationPackInstaller.h"

#include "net/HttpClient.h"
#include "packs/SpeechPackStore.h"
#include "packs/TranslationPackStore.h"
#include "support/HubMirror.h"
#include "support/TestSupport.h"
#include "translation/TranslationManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The system's installer: a package serves en → es only.
class FakeSystemInstaller final : public LanguagePackInstaller {
public:
    bool available = true;
    QStringList installs;

    bool canInstall(const LangPair& pair) const override { return available && !manualInstallLine(pair).isEmpty(); }
    QString manualInstallLine(const LangPair& pair) const override
    {
        return pair.source == u"en" && pair.target == u"es" ? QStringLiteral("sudo apt-get install apertium-en-es")
                                                             : QString();
    }
    void install(const LangPair& pair, std::function<void(Outcome)> done) override
    {
        installs << pair.id;
        done(Outcome{});
    }
};

LangPair pair(const char* source, const char* target)
{
    return LangPair{QStringLiteral("%1>%2").arg(QLatin1String(source), QLatin1String(target)),
                    QLatin1String(source), QLatin1String(target), QString()};
}

// The built-in packs in a store of their own, their files served by a
// mirror on this machine; every pack passes its check.
struct MirroredPacks {
    QTemporaryDir dir;
    HttpClient http;
    HubMirror mirror;
    std::unique_ptr<TranslationPackStore> store;

    MirroredPacks()
    {
        TranslationPackTable table = TranslationPackTable::builtIn();
        for (TranslationPackInfo& info : table.packs)
            for (auto& file : info.pack.files)
                file = mirror.mirror(file, file.name.toUtf8());
        store = std::make_unique<TranslationPackStore>(
            http, [](const TranslationPackInfo&, const QString&) { return QString(); }, table, Clock::system(),
            dir.path());
    }
};

TEST(TranslationPackInstaller, APackageWinsElseThePairsTranslationPacks)
{
    MirroredPacks mirrored;
    TranslationPackStore& packs = *mirrored.store;
    FakeSystemInstaller system;
    TranslationPackInstaller installer(packs, system);
    ASSERT_FALSE(packs.packsFor(QStringLiteral("zh"), QStringLiteral("en")).isEmpty());

    // A package serves the pair: the system installs it, and without a way to
    // ask the system only the install line is offered.
    EXPECT_TRUE(installer.canInstall(pair("en", "es")));
    EXPECT_EQ(installer.manualInstallLine(pair("en", "es")), system.manualInstallLine(pair("en", "es")));
    installer.install(pair("en", "es"), [](LanguagePackInstaller::Outcome) {});
    EXPECT_EQ(system.installs, QStringList{QStringLiteral("en>es")});
    system.available = false;
    EXPECT_FALSE(installer.canInstall(pair("en", "es")));

    // No package: the translation packs of the pair are asked for; the
    // request is accepted once they are queued, and they arrive.
    EXPECT_TRUE(installer.canInstall(pair("zh", "en")));
    std::optional<LanguagePackInstaller::Outcome> outcome;
    installer.install(pair("zh", "en"), [&](LanguagePackInstaller::Outcome o) { outcome = o; });
    EXPECT_FALSE(outcome.has_value());
    QCoreApplication::processEvents();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, LanguagePackInstaller::Outcome::Kind::accepted);
    const auto& route = packs.packsFor(QStringLiteral("zh"), QStringLiteral("en"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return packs.isInstalled(route.first().id); }));
    EXPECT_EQ(installer.failure(pair("zh", "en")), QString());
    EXPECT_EQ(system.installs.size(), 1);

    // Neither serves the pair.
    EXPECT_FALSE(installer.canInstall(pair("xx", "yy")));
    outcome.reset();
    installer.install(pair("xx", "yy"), [&](LanguagePackInstaller::Outcome o) { outcome = o; });
    QCoreApplication::processEvents();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, LanguagePackInstaller::Outcome::Kind::failed);
    EXPECT_FALSE(outcome->message.isEmpty());
}

// A pair without a pack of its own gets the legs through English it lacks,
// each from its own kind of pack; a pair whose missing packs have no
// verified download is refused up front, and one with them is not.
TEST(TranslationPackInstaller, APairThroughEnglishGetsTheLegsItLacks)
{
    MirroredPacks mirrored;
    TranslationPackStore& packs = *mirrored.store;
    FakeSystemInstaller system;
    bool packageThere = false;   // whether the system has the English → Spanish package
    TranslationPackInstaller installer(packs, system, [&](const LangPair& leg) {
        return packageThere && leg.source == u"en" && leg.target == u"es";
    });
    const auto ids = [](const QList<LangPair>& legs) {
        QStringList out;
        for (const LangPair& leg : legs)
            out << leg.id;
        return out;
    };

    // Both legs missing: the model into English and the package out of it.
    EXPECT_EQ(ids(installer.needed(pair("zh", "es"))), (QStringList{"zh>en", "en>es"}));
    EXPECT_EQ(installer.manualInstallLine(pair("zh", "es")), system.manualInstallLine(pair("en", "es")));
    EXPECT_TRUE(installer.canInstall(pair("zh", "es")));
    system.available = false;
    EXPECT_FALSE(installer.canInstall(pair("zh", "es")));   // the package leg cannot be asked for
    system.available = true;

    // The package is there: only the model, and no install line.
    packageThere = true;
    EXPECT_EQ(ids(installer.needed(pair("zh", "es"))), QStringList{"zh>en"});
    EXPECT_EQ(installer.manualInstallLine(pair("zh", "es")), QString());
    std::optional<LanguagePackInstaller::Outcome> outcome;
    installer.install(pair("zh", "es"), [&](LanguagePackInstaller::Outcome o) { outcome = o; });
    QCoreApplication::processEvents();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, LanguagePackInstaller::Outcome::Kind::accepted);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return installer.needed(pair("zh", "es")).isEmpty(); }));
    EXPECT_TRUE(system.installs.isEmpty());

    // The model is there: a pair out of English by package gets the package.
    packageThere = false;
    EXPECT_EQ(ids(installer.needed(pair("zh", "es"))), QStringList{"en>es"});
    outcome.reset();
    installer.install(pair("zh", "es"), [&](LanguagePackInstaller::Outcome o) { outcome = o; });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, LanguagePackInstaller::Outcome::Kind::accepted);
    EXPECT_EQ(system.installs, QStringList{"en>es"});

    // A pair with its own pack keeps it; with no leg served there is nothing.
    EXPECT_EQ(ids(installer.needed(pair("zh", "de"))), QStringList{"zh>de"});
    EXPECT_EQ(ids(installer.needed(pair("en", "es"))), QStringList{"en>es"});
    EXPECT_TRUE(installer.needed(pair("zh", "xx")).isEmpty());
    EXPECT_FALSE(installer.canInstall(pair("zh", "xx")));

    // Refused up front: a missing pack without a verified download, whether
    // the pair's own or a leg's.
    const QString unverified = SpeechPackStore::unverifiedText();
    struct Row {
        const char* source;
        const char* target;
        QString refusal;
    };
    const Row rows[] = {
        {"ko", "en", unverified}, {"ko", "zh", unverified}, {"ko", "es", unverified}, {"zh", "ja", unverified},
        {"zh", "en", QString()},  {"ja", "zh", QString()},  {"ja", "es", QString()},  {"en", "es", QString()},
        {"zh", "de", QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.source) + ">" + row.target);
        EXPECT_EQ(installer.refusal(pair(row.source, row.target)), row.refusal);
    }
}

// A pack with pinned files is fetched and the request accepted, and a
// download that then fails is the installer's failure; the same pack without
// them is refused, and the request fails with the refusal.
TEST(TranslationPackInstaller, ARefusedPackFailsTheRequestAtOnce)
{
    for (const bool pinned : {true, false}) {
        TranslationPackInfo info;
        info.id = QStringLiteral("opus-mt-xx-en");
        info.source = QStringLiteral("xx");
        info.target = QStringLiteral("en");
        info.pack.id = info.id;
        info.pack.version = 1;
        info.pack.files.append({TranslationPackTable::fileNames().first(), QStringLiteral("http://127.0.0.1:9/none"),
                                pinned ? 10 : 0, pinned ? QString(64, u'a') : QString()});
        TranslationPackTable table;
        table.packs = {info};
        QTemporaryDir dir;
        HttpClient http;
        TranslationPackStore packs(
            http, [](const TranslationPackInfo&, const QString&) { return QString(); }, table, Clock::system(),
            dir.path());
        FakeSystemInstaller system;
        TranslationPackInstaller installer(packs, system);
        std::optional<LanguagePackInstaller::Outcome> outcome;
        installer.install(pair("xx", "en"), [&](LanguagePackInstaller::Outcome o) { outcome = o; });
        QCoreApplication::processEvents();
        ASSERT_TRUE(outcome.has_value());
        if (pinned) {
            // Accepted, then the download fails: the installer tells why.
            EXPECT_EQ(outcome->kind, LanguagePackInstaller::Outcome::Kind::accepted);
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return packs.state(info.id).kind() == TranslationPackStore::State::Kind::failed; }));
            EXPECT_EQ(installer.failure(pair("xx", "en")), packs.state(info.id).message());
            EXPECT_FALSE(installer.failure(pair("xx", "en")).isEmpty());
        } else {
            EXPECT_EQ(outcome->kind, LanguagePackInstaller::Outcome::Kind::failed);
            EXPECT_EQ(outcome->message, SpeechPackStore::unverifiedText());
        }
    }
}

} // namespace
