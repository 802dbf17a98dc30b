/*
 * Tests how a language pair is routed to translation packs, and how the store downloads, checks,
 * installs, reloads and removes them. Store tests fill the fixture's table first and only then
 * call open(), which builds a store from that table over one temporary folder; calling open()
 * again plays the part of a restart. Downloads come from a fake server, and
 * MarianBackend::checkPack decides whether a fetched pack is usable. Tests wait for a pack to
 * settle before reading its result, and use the server's request list to tell what reached the
 * network.
 */
#include "support/FakePackServer.h"
#include "support/TestSupport.h"
#include "support/TranslationTestSupport.h"

#include "net/HttpClient.h"
#include "packs/PackDownloader.h"
#include "packs/TranslationPackStore.h"
#include "platform/MarianBackend.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace {

using State = TranslationPackStore::State;
using TranslationTestSupport::modelFolder;
using TranslationTestSupport::servedPack;

// Carries a script tag while the model folder is looked up as plain "zh"; the table matches by
// language, so both spellings reach the same packs.
const QString zh = QStringLiteral("zh-Hans");
const QString en = QStringLiteral("en");
const QString ja = QStringLiteral("ja");

// Members are destroyed in reverse order, so the store goes before the table, client, server and
// folder it was built on. Keep it last.
struct StoreFixture {
    QTemporaryDir root;
    FakePackServer server;
    HttpClient http;
    TranslationPackTable table;
    std::unique_ptr<TranslationPackStore> store;

    // Chinese→English and English→Japanese, served by the fake.
    void serveBothPacks()
    {
        // Serving a pack also records its digests in the table, so this has to run before open(),
        // and bytes changed on the server afterwards no longer match.
        table.packs = {servedPack(server, QStringLiteral("zh-en"), zh, en, modelFolder(QStringLiteral("zh"), en)),
                       servedPack(server, QStringLiteral("en-ja"), en, ja, modelFolder(en, QStringLiteral("ja")))};
    }
    // Replaces the store, so any reference returned by an earlier call is dead afterwards.
    TranslationPackStore& open()
    {
        // Assigning the new store directly would construct it while the old one was still alive
        // over the same folder; the reset makes sure the old one is gone first.
        store.reset();
        store = std::make_unique<TranslationPackStore>(http, &MarianBackend::checkPack, table, Clock::system(),
                                                       root.path());
        // Reports 2^40 bytes free whatever the path, so the outcome does not depend on the disk of
        // the machine running the test. It is set on the object, so each new store needs it again.
        store->files().availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        return *store;
    }
    // True for success and failure alike, so callers still have to check which one it was; false
    // if the wait runs out.
    bool settled(const QString& id)
    {
        return TestSupport::waitUntil([&] {
            const auto kind = store->state(id).kind();
            return kind == State::Kind::installed || kind == State::Kind::failed;
        }, 20000);
    }
};

TEST(TranslationPackTable, RoutesDirectThenThroughEnglish)
{
    TranslationPackTable table;
    // Routing needs only the id and the two languages, so these packs carry no files.
    const auto pack = [](const char* id, const char* source, const char* target) {
        TranslationPackInfo info;
        info.id = QString::fromLatin1(id);
        info.source = QString::fromLatin1(source);
        info.target = QString::fromLatin1(target);
        return info;
    };
    // Chinese to Japanese is possible both directly and as zh-en plus en-ja, which is what lets
    // the first check below tell that the direct pack is preferred.
    table.packs = {pack("zh-en", "zh-Hans", "en"), pack("en-ja", "en", "ja"), pack("zh-ja", "zh-Hans", "ja"),
                   pack("ko-en", "ko", "en"), pack("en-de", "en", "de")};
    const auto ids = [&](const char* source, const char* target) {
        QStringList list;
        for (const TranslationPackInfo& info : table.route(QString::fromLatin1(source), QString::fromLatin1(target)))
            list << info.id;
        return list;
    };
    EXPECT_EQ(ids("zh", "ja"), QStringList{"zh-ja"});                 // a direct pack wins
    EXPECT_EQ(ids("ko", "ja"), (QStringList{"ko-en", "en-ja"}));      // else through English
    EXPECT_EQ(ids("ko", "de"), (QStringList{"ko-en", "en-de"}));
    EXPECT_EQ(ids("de", "ko"), QStringList{});                        // one leg missing
    EXPECT_EQ(ids("ja", "en"), QStringList{});                        // no pack ends in English from ja
    EXPECT_EQ(ids("zh-Hant", "en"), QStringList{"zh-en"});            // compared by language
    EXPECT_EQ(ids("en", "en"), QStringList{});

    for (const char* id : {"opus-mt-zh-en", "a", "x_1.2"})
        EXPECT_TRUE(TranslationPackTable::isValidId(QString::fromLatin1(id))) << id;
    // Ids end up in folder names, such as en-ja-v1, so separators and leading dots must be
    // refused. fromUtf8 keeps "é" a single non-ASCII character, where fromLatin1 would split its
    // bytes in two.
    for (const char* id : {"", ".hidden", "../up", "a/b", "-x", "a b", "é"})
        EXPECT_FALSE(TranslationPackTable::isValidId(QString::fromUtf8(id))) << id;
    EXPECT_FALSE(TranslationPackTable::isValidId(QString(101, QLatin1Char('a'))));
}

TEST(TranslationPackTable, BuiltInTableIsWellFormed)
{
    const TranslationPackTable& table = TranslationPackTable::builtIn();
    ASSERT_FALSE(table.packs.isEmpty());
    for (const TranslationPackInfo& info : table.packs) {
        EXPECT_TRUE(TranslationPackTable::isValidId(info.id)) << info.id.toStdString();
        EXPECT_EQ(info.pack.id, info.id);
        // The merged-decoder layout, every name one a pack may have.
        ASSERT_EQ(info.pack.files.size(), TranslationPackTable::builtInFileNames().size());
        // Compared by position, not just as a set: the check on files[1] after the loop relies on
        // this order.
        for (qsizetype i = 0; i < info.pack.files.size(); ++i) {
            EXPECT_EQ(info.pack.files[i].name, TranslationPackTable::builtInFileNames()[i]);
            EXPECT_TRUE(TranslationPackTable::fileNames().contains(info.pack.files[i].name));
        }
        EXPECT_TRUE(info.pack.files[1].url.endsWith(QStringLiteral("decoder_model_merged_quantized.onnx")));
        for (const auto& file : info.pack.files)
            EXPECT_TRUE(file.url.startsWith(QStringLiteral("https://"))) << file.url.toStdString();
    }
    // Chinese reaches Japanese only through English.
    EXPECT_EQ(table.route(zh, ja).size(), 2);
    EXPECT_EQ(table.route(zh, en).size(), 1);
}

TEST(TranslationPackStore, InstallingAPairThroughEnglishChecksBothPacksAndSurvivesARestart)
{
    StoreFixture f;
    f.serveBothPacks();
    TranslationPackStore& store = f.open();
    // Supported means a route exists but is not fully on disk; it turns to installed once each
    // pack of the route is there.
    EXPECT_EQ(store.availability(zh, ja), TranslationAvailability::supported);
    EXPECT_EQ(store.availability(zh, std::optional<QString>()), TranslationAvailability::supported);
    QStringList installed;
    QObject::connect(&store, &TranslationPackStore::installed, [&](const QString& id) { installed << id; });

    ASSERT_TRUE(store.install(zh, ja));
    ASSERT_TRUE(f.settled(QStringLiteral("zh-en")));
    ASSERT_TRUE(f.settled(QStringLiteral("en-ja")));
    EXPECT_EQ(store.state(QStringLiteral("zh-en")), State::installed(1)) << store.state(QStringLiteral("zh-en")).message().toStdString();
    EXPECT_EQ(store.state(QStringLiteral("en-ja")), State::installed(1)) << store.state(QStringLiteral("en-ja")).message().toStdString();
    // One signal per pack, in route order.
    EXPECT_EQ(installed, (QStringList{"zh-en", "en-ja"}));
    // Serves as the baseline: the count must still be 12 after the second install.
    EXPECT_EQ(f.server.server.requests().size(), 12);
    EXPECT_EQ(store.availability(zh, ja), TranslationAvailability::installed);
    EXPECT_EQ(store.availability(zh, en), TranslationAvailability::installed);
    const QString folder = store.directory(QStringLiteral("zh-en"));
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("encoder_model.onnx"))));
    EXPECT_TRUE(folder.startsWith(f.root.path()));

    // Installing again asks nothing of the network.
    EXPECT_TRUE(store.install(zh, ja));
    EXPECT_EQ(f.server.server.requests().size(), 12);

    // A new store over the same folder (the next start) finds both.
    TranslationPackStore& restarted = f.open();
    // Read without waiting: the state is already known when the constructor returns.
    EXPECT_EQ(restarted.state(QStringLiteral("en-ja")), State::installed(1));
    EXPECT_EQ(restarted.availability(zh, ja), TranslationAvailability::installed);

    // Removing one leg breaks only the routes that use it, so Chinese to English stays installed.
    restarted.remove(QStringLiteral("en-ja"));
    EXPECT_EQ(restarted.availability(zh, ja), TranslationAvailability::supported);
    EXPECT_EQ(restarted.availability(zh, en), TranslationAvailability::installed);
    EXPECT_FALSE(QFileInfo::exists(f.root.filePath(QStringLiteral("en-ja-v1"))));
    // Opening once more shows that the removal holds on disk and not just in the old store's
    // memory.
    EXPECT_EQ(f.open().state(QStringLiteral("en-ja")), State::notInstalled());
}

TEST(TranslationPackStore, PackThatVerifiesButDoesNotLoadIsRefused)
{
    StoreFixture f;
    QTemporaryDir damaged;
    // Works on a copy, so the model folder the other tests serve stays intact.
    ASSERT_TRUE(TranslationTestSupport::copyFolder(modelFolder(QStringLiteral("zh"), en), damaged.path()));
    // Served with the digest of its damaged bytes: only the trial load can tell.
    QFile encoder(damaged.filePath(QStringLiteral("encoder_model.onnx")));
    ASSERT_TRUE(encoder.open(QIODevice::WriteOnly | QIODevice::Truncate));
    encoder.write(QByteArray(2048, '\x07'));
    // Must be closed before servedPack reads the folder, or buffered bytes could be missing from
    // what is served and digested.
    encoder.close();
    f.table.packs = {servedPack(f.server, QStringLiteral("zh-en"), zh, en, damaged.path())};
    TranslationPackStore& store = f.open();

    ASSERT_TRUE(store.download(QStringLiteral("zh-en")));
    ASSERT_TRUE(f.settled(QStringLiteral("zh-en")));
    const State state = store.state(QStringLiteral("zh-en"));
    EXPECT_EQ(state.kind(), State::Kind::failed);
    EXPECT_TRUE(state.message().startsWith(QStringLiteral("翻译语言包无法使用："))) << state.message().toStdString();
    EXPECT_TRUE(store.directory(QStringLiteral("zh-en")).isEmpty());
    // Nothing of it stays on disk.
    EXPECT_EQ(QDir(f.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
    // A failed pack still counts as supported, and the failure itself is not remembered by the
    // next store.
    EXPECT_EQ(store.availability(zh, en), TranslationAvailability::supported);
    EXPECT_EQ(f.open().state(QStringLiteral("zh-en")).kind(), State::Kind::notInstalled);
}

TEST(TranslationPackStore, FileThatDiffersFromItsDigestIsRefused)
{
    StoreFixture f;
    f.serveBothPacks();
    // The server now sends other bytes of the same length.
    QByteArray& vocab = f.server.packs[QStringLiteral("zh-en/vocab.json")];
    // Swaps the second-to-last byte for a digit it is not: '9' becomes '8', anything else becomes
    // '9'. The bytes therefore always differ while the length stays equal, leaving only the digest
    // to notice.
    vocab[vocab.size() - 2] = vocab.at(vocab.size() - 2) == '9' ? '8' : '9';
    TranslationPackStore& store = f.open();
    store.download(QStringLiteral("zh-en"));
    ASSERT_TRUE(f.settled(QStringLiteral("zh-en")));
    EXPECT_EQ(store.state(QStringLiteral("zh-en")), State::failed(PackDownloader::incompleteMessage()));
    EXPECT_FALSE(store.isInstalled(QStringLiteral("zh-en")));
}

TEST(TranslationPackStore, UnpinnedUnknownAndUnsafePacksNeverReachTheNetwork)
{
    StoreFixture f;
    f.serveBothPacks();
    TranslationPackInfo unpinned = f.table.packs.at(0);
    unpinned.id = unpinned.pack.id = QStringLiteral("unpinned");
    // One file without a digest is enough to refuse the whole pack.
    unpinned.pack.files[2].sha256.clear();
    TranslationPackInfo escaping = f.table.packs.at(0);
    escaping.id = escaping.pack.id = QStringLiteral("../outside");
    f.table.packs = {unpinned, escaping};
    TranslationPackStore& store = f.open();

    // True because the id is known; the refusal shows in the state, at once and without a wait.
    // Ids missing from the table return false instead.
    EXPECT_TRUE(store.download(QStringLiteral("unpinned")));
    EXPECT_EQ(store.state(QStringLiteral("unpinned")),
              State::failed(QStringLiteral("这个版本没有这个语言包经过验证的下载地址")));
    // An id outside the rules is not in the store's table at all.
    EXPECT_EQ(store.packs().size(), 1);
    EXPECT_FALSE(store.download(QStringLiteral("../outside")));
    EXPECT_FALSE(store.download(QStringLiteral("nowhere")));
    EXPECT_FALSE(store.install(QStringLiteral("ko"), QStringLiteral("de")));
    // A request sent through the same client afterwards is the first the
    // server sees.
    HttpRequest marker;
    marker.url = f.server.server.url(QStringLiteral("/marker"));
    bool answered = false;
    f.http.send(marker, &f.http, [&](const HttpResponse&) { answered = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered; }));
    // Exactly one request, the marker, means that none of the calls above sent anything, which a
    // plain wait could not prove.
    ASSERT_EQ(f.server.server.requests().size(), 1);
    EXPECT_EQ(f.server.server.requests().first().path, QStringLiteral("/marker"));
    EXPECT_EQ(QDir(f.root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

} // namespace
