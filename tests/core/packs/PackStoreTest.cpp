/*
 * Runs PackStore against a temporary folder and local fake servers, from installing a file to
 * downloading one from the catalogue. Both ways lead through the signature check, and a pack is
 * written to the folder under a name made from its id and listed only when that check passes.
 * Failures must leave the folder, the list and the busy id as they were before. The download tests
 * also pin which origins may receive the account token: the catalogue's and the account service's,
 * and no other.
 */
#include "packs/PackStore.h"

#include "base/Clock.h"
#include "net/HttpClient.h"
#include "cloud/AccountService.h"
#include "packs/PackCodec.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"

#include "support/FakePackServer.h"
#include "support/PackTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = PackError::Kind;

// Keeps the store's order, so comparing the result checks the sorting as well as the content.
QStringList names(const QList<TermPack>& packs)
{
    QStringList out;
    for (const TermPack& p : packs)
        out.append(p.name);
    return out;
}

// Each test gets a new folder, key and server. Stores are made inside the tests, so they are
// destroyed before the http client and the server declared here.
class PackStoreTest : public testing::Test {
protected:
    QTemporaryDir temp;
    TestPackKey key;
    HttpClient http;
    FakePackServer server;

    // Nothing creates this folder up front, so the first install has to. It lies two levels inside
    // the temporary directory, where a file written one level too high can still be looked for.
    QString folder() const { return temp.filePath(QStringLiteral("support/packs")); }

    PackStoreConfig config() const
    {
        // The account address stays empty, so by default only the catalogue's origin may receive a
        // token.
        return {folder(), key.publicKeyBase64(), server.catalogURL().toString(), {}};
    }

    // The version is set before signing, so the file verifies with this fixture's key for whatever
    // id, name and version a test asks for.
    QByteArray packFile(const QString& id, const QString& name = QStringLiteral("Pack"),
                        const QString& version = QStringLiteral("1.0")) const
    {
        Json::Value pack = PackTestSupport::packObject(id, name);
        pack.insert("version", version);
        return key.packFile(Json::write(pack));
    }

    // Writes past the store, so the folder can hold files that install would refuse or name
    // differently. A failing ASSERT ends only this helper; the calling test goes on with the
    // failure recorded.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(folder());
        QFile file(QDir(folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Hidden files are included so that a leftover under a dot name would be noticed. Directories
    // are not listed, and a folder that doesn't exist gives an empty list.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Turns the callback into a return value by waiting until it has run. If the wait runs out,
    // the failure is recorded and a default Result is returned instead of reading an empty
    // optional.
    PackStore::Result download(PackStore& store, const CatalogEntry& entry,
                               const std::optional<QString>& token = std::nullopt)
    {
        std::optional<PackStore::Result> result;
        store.download(entry, token, [&](const PackStore::Result& r) { result = r; });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }));
        return result.value_or(PackStore::Result{});
    }

    void fetch(PackStore& store)
    {
        bool done = false;
        // True means that a request was started. The callback then comes for failed replies too,
        // so callers look at catalog() and catalogError() to learn the outcome.
        ASSERT_TRUE(store.fetchCatalog([&] { done = true; }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    }

    CatalogEntry entry(const QString& id, const QUrl& url) const
    {
        return {id, id, QStringLiteral("Test"), QStringLiteral("1"), {}, 1, url.toString()};
    }
};

TEST_F(PackStoreTest, ASignedPackInstallsListsAndLoadsAgainAtTheNextStart)
{
    PackStore store(config(), http);
    QSignalSpy published(&store, &PackStorePort::packsChanged);
    const QByteArray file = packFile(QStringLiteral("medicine"), QStringLiteral("医学"));

    const auto result = store.install(file);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.pack->id, "medicine");
    EXPECT_EQ(names(store.packs()), QStringList{"医学"});
    ASSERT_TRUE(store.pack(QStringLiteral("medicine")));
    EXPECT_EQ(store.pack(QStringLiteral("medicine"))->glossary, result.pack->glossary);
    // Ids are matched with their case, so "Medicine" is a different pack.
    EXPECT_FALSE(store.pack(QStringLiteral("Medicine")));
    EXPECT_GE(published.size(), 1);

    // Kept byte for byte under the id's name, and found again by a new store.
    EXPECT_EQ(TestSupport::readFile(QDir(folder()).filePath(QStringLiteral("medicine.ktpack"))), file);
    // No reload is called here: constructing a store is enough to read the packs that an earlier
    // one left in the folder.
    PackStore again(config(), http);
    EXPECT_EQ(again.packs(), store.packs());
}

TEST_F(PackStoreTest, AFileThatDoesNotOpenIsRefusedWithItsErrorAndNothingIsWritten)
{
    PackStore store(config(), http);
    ASSERT_TRUE(store.install(packFile(QStringLiteral("kept"))).ok());
    // One good pack is installed first, so the checks below can tell "nothing changed" from
    // "everything was dropped".
    const QStringList before = files();

    const QByteArray payload = PackTestSupport::packPayload(QStringLiteral("other"));
    QByteArray changed = payload;
    // The letter is changed after the payload has been copied, and the row pairs the changed bytes
    // with the signature of the unchanged ones.
    changed[changed.indexOf("Medicine")] = 'm';
    const struct {
        const char* name;
        QByteArray file;
        Kind error;
    } cases[] = {
        {"changed by one byte",
         PackTestSupport::box(QString::fromLatin1(changed.toBase64()), QString::fromLatin1(key.sign(payload).toBase64())),
         Kind::badSignature},
        {"unsigned", PackTestSupport::box(QString::fromLatin1(payload.toBase64()), QString()), Kind::unsignedPack},
        {"not a pack", "hello", Kind::invalidFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = store.install(c.file);
        EXPECT_FALSE(result.ok());
        // A file refused by the codec fills packError as well as the text. A failure of the disk
        // leaves packError empty, as the short-write test checks.
        ASSERT_TRUE(result.packError);
        EXPECT_EQ(result.packError->kind, c.error);
        EXPECT_EQ(result.error, result.packError->errorDescription());
        EXPECT_EQ(files(), before);
        EXPECT_EQ(names(store.packs()), QStringList{"Pack"});
    }
}

TEST_F(PackStoreTest, InstallingAnInstalledIdReplacesItsFile)
{
    PackStore store(config(), http);
    ASSERT_TRUE(store.install(packFile(QStringLiteral("law"), QStringLiteral("Law"), QStringLiteral("1"))).ok());
    ASSERT_TRUE(store.install(packFile(QStringLiteral("law"), QStringLiteral("Law"), QStringLiteral("2"))).ok());
    ASSERT_EQ(store.packs().size(), 1);
    EXPECT_EQ(store.packs()[0].version, "2");
    // The file name depends on the id alone, so version 2 lands on the file of version 1 instead
    // of beside it.
    EXPECT_EQ(files(), QStringList{"law.ktpack"});
}

// A new version that cannot be written whole (disk full) is a failure and
// leaves the installed version as it was.
TEST_F(PackStoreTest, AShortWriteKeepsTheInstalledVersion)
{
    PackStore store(config(), http);
    ASSERT_TRUE(store.install(packFile(QStringLiteral("law"), QStringLiteral("Law"), QStringLiteral("1"))).ok());
    const QString path = QDir(folder()).filePath(QStringLiteral("law.ktpack"));
    const QByteArray before = TestSupport::readFile(path);
    const QByteArray next = packFile(QStringLiteral("law"), QStringLiteral("Law"), QStringLiteral("2"));
    // The file must be larger than the limit set below, or the write would succeed and the test
    // would prove nothing.
    ASSERT_GT(next.size(), 64);
    PackStore::Result result;
    {
        // The limit object lives for the install alone. The result is declared outside the block
        // so that it can be checked afterwards.
        TestSupport::FileSizeLimit limit(64);
        result = store.install(next);
    }
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.packError);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(TestSupport::readFile(path), before);
    ASSERT_EQ(store.packs().size(), 1);
    // The list in memory has to agree with the disk: a write that failed must not leave version 2
    // listed.
    EXPECT_EQ(store.packs()[0].version, "1");
    EXPECT_EQ(files(), QStringList{"law.ktpack"});   // no partial file left beside it
}

TEST_F(PackStoreTest, PackIdsNeverLeaveTheFolderNorTakeAnotherPacksFile)
{
    // "a/b" and "a_b" would share a file if a slash simply became an underscore. The others try
    // parent and absolute paths, leading dots, an empty id, a long one, non-ASCII letters and a
    // space.
    const QStringList ids{QStringLiteral("a/b"), QStringLiteral("a_b"), QStringLiteral("../escape"),
                          QStringLiteral("/etc/passwd"), QStringLiteral(".hidden"), QStringLiteral(".."),
                          QString(), QString(101, u'x'), QStringLiteral("名字"), QStringLiteral("a b"),
                          QStringLiteral("med.v2_x-1")};
    PackStore store(config(), http);
    QSet<QString> fileNames;
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const QString name = PackStore::fileName(id);
        EXPECT_FALSE(name.contains(u'/'));
        EXPECT_FALSE(name.startsWith(u'.'));
        EXPECT_TRUE(name.endsWith(QLatin1String(".ktpack")));
        fileNames.insert(name);
        ASSERT_TRUE(store.install(packFile(id, id)).ok());
    }
    // As many names as ids means that no two ids were given the same file.
    EXPECT_EQ(fileNames.size(), ids.size());
    // An id made of plain characters is kept as it is, with only the extension added.
    EXPECT_EQ(PackStore::fileName(QStringLiteral("med.v2_x-1")), "med.v2_x-1.ktpack");
    EXPECT_EQ(files().size(), ids.size());
    EXPECT_EQ(store.packs().size(), ids.size());
    // Joined to the folder unchanged, "../escape" would end up at support/escape.ktpack, so that
    // is the place to look.
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("support/escape.ktpack"))));

    // Removing one id deletes only its own file.
    store.remove(QStringLiteral("a/b"));
    EXPECT_FALSE(store.pack(QStringLiteral("a/b")));
    EXPECT_TRUE(store.pack(QStringLiteral("a_b")));
    EXPECT_EQ(store.packs().size(), ids.size() - 1);
}

TEST_F(PackStoreTest, ReloadListsEveryGoodPackFileAndSkipsTheRest)
{
    // The same id is stored twice, as version 1.0 in copy.ktpack and as version 2 in dup.ktpack.
    // Reading doesn't require the file name to match the id, so both are listed, with copy.ktpack
    // first.
    writeFile(QStringLiteral("copy.ktpack"), packFile(QStringLiteral("dup"), QStringLiteral("Dup")));
    writeFile(QStringLiteral("dup.ktpack"), packFile(QStringLiteral("dup"), QStringLiteral("Dup"), QStringLiteral("2")));
    // This file isn't listed although its content is good, because the extension is compared with
    // its case. A leading dot, as in .hidden.ktpack below, doesn't exclude a file.
    writeFile(QStringLiteral("upper.KTPACK"), packFile(QStringLiteral("upper")));
    writeFile(QStringLiteral("other.json"), packFile(QStringLiteral("other")));
    writeFile(QStringLiteral(".hidden.ktpack"), packFile(QStringLiteral("hidden"), QStringLiteral("Hidden")));
    writeFile(QStringLiteral("junk.ktpack"), "not a pack");
    // A directory with the right extension must be passed over like the junk file.
    QDir().mkpath(QDir(folder()).filePath(QStringLiteral("folder.ktpack")));

    PackStore store(config(), http);
    EXPECT_EQ(names(store.packs()), (QStringList{"Dup", "Dup", "Hidden"}));
    // Equal names keep listing order, so pack() returns the first one listed.
    EXPECT_EQ(store.pack(QStringLiteral("dup"))->version, "1.0");

    // Removal goes by the id's own file name, so dup.ktpack is deleted and copy.ktpack stays. One
    // "Dup" is therefore still listed afterwards.
    store.remove(QStringLiteral("dup"));
    EXPECT_EQ(names(store.packs()), (QStringList{"Dup", "Hidden"}));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("copy.ktpack"))));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("junk.ktpack"))));
    // Removing an id that isn't there changes nothing.
    store.remove(QStringLiteral("never-installed"));
    EXPECT_EQ(store.packs().size(), 2);
}

TEST_F(PackStoreTest, PacksAreSortedByNameInCodePointOrderAfterComposition)
{
    // Two names tell code point order from simpler ones. In UTF-16 the emoji starts with the
    // surrogate D83D, which is below FF21, so comparing code units would put it before the
    // fullwidth letter. The decomposed "é" starts with a plain "e" and would come before "f" if it
    // weren't composed to U+00E9 first.
    const struct {
        const char* id;
        QString name;
    } packs[] = {
        {"b", QStringLiteral("b")},
        {"A", QStringLiteral("A")},
        {"a", QStringLiteral("a")},
        {"emoji", QString::fromUcs4(U"\U0001F600")},
        {"fullwidth", QStringLiteral("Ａ")},       // U+FF21 sorts before U+1F600 by code point
        {"f", QStringLiteral("f")},
        // Canonically equal: they keep their listing order (file names).
        {"composed", QStringLiteral("\u00e9")},
        {"decomposed", QStringLiteral("e\u0301")},
    };
    PackStore store(config(), http);
    for (const auto& p : packs)
        ASSERT_TRUE(store.install(packFile(QLatin1String(p.id), p.name)).ok());
    QStringList ids;
    for (const TermPack& p : store.packs())
        ids.append(p.id);
    EXPECT_EQ(ids, (QStringList{"A", "a", "b", "f", "composed", "decomposed", "fullwidth", "emoji"}));
}

TEST_F(PackStoreTest, AFolderThatCannotBeMadeIsAFileError)
{
    // From the pack folder, "../blocker" is support/blocker, a regular file. The folder configured
    // below lies underneath it, so it cannot be created.
    writeFile(QStringLiteral("../blocker"), "a file where a folder should be");
    PackStoreConfig blocked = config();
    blocked.folder = temp.filePath(QStringLiteral("support/blocker/packs"));
    PackStore store(blocked, http);
    const auto result = store.install(packFile(QStringLiteral("x")));
    EXPECT_FALSE(result.ok());
    // The pack itself is good, so there is no packError, only a text about the file system.
    EXPECT_FALSE(result.packError);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(store.packs().isEmpty());
}

TEST_F(PackStoreTest, CatalogueRepliesSetTheListOrTheError)
{
    PackStore store(config(), http);
    server.setCatalog({{QStringLiteral("one"), QStringLiteral("one.ktpack")},
                       {QStringLiteral("two"), QStringLiteral("two.ktpack")}});
    fetch(store);
    ASSERT_EQ(store.catalog().size(), 2);
    EXPECT_EQ(store.catalog()[0].id, "one");
    EXPECT_EQ(store.catalog()[1].url, server.packURL(QStringLiteral("two.ktpack")).toString());
    EXPECT_FALSE(store.catalogError());
    // The last good list is the baseline: each failure in the table must leave it in place and
    // only set the error.
    const QList<CatalogEntry> previous = store.catalog();
    // Fetching the catalogue sends no authorization header, even though its origin may receive the
    // token for a download.
    EXPECT_TRUE(server.server.requests().last().header("authorization").isEmpty());

    // A good catalogue without a status line is still not an HTTP reply.
    FakeHttpReply notHttp;
    notHttp.raw = R"({"packs": [{"id": "raw", "name": "raw", "industry": "", "version": "", )"
                  R"("description": "", "terms": 0, "url": "https://packs.invalid/raw.ktpack"}]})";
    FakeHttpReply huge;
    // One byte more than the bound is the smallest body that has to be refused.
    huge.generatedBytes = PackStore::maxCatalogBytes + 1;
    const QString prefix = QStringLiteral("无法获取插件包目录：");
    const struct {
        const char* name;
        FakeHttpReply reply;
        QString error;  // exact, or the prefix alone
    } keeps[] = {
        {"server error", FakeHttpReply::json("{}", 500), prefix + QStringLiteral("服务器返回 500")},
        {"missing key in an entry", FakeHttpReply::json(R"({"packs": [{"id": "x"}]})"), prefix},
        {"not JSON", FakeHttpReply::json("<html>"), prefix},
        {"not an HTTP reply", notHttp, prefix},
        {"a body past the bound", huge, prefix},
    };
    for (const auto& c : keeps) {
        SCOPED_TRACE(c.name);
        server.catalogReply = c.reply;
        fetch(store);
        EXPECT_EQ(store.catalog(), previous);
        ASSERT_TRUE(store.catalogError());
        // A row holding only the prefix accepts any detail after it, but there must be some.
        if (c.error == prefix) {
            EXPECT_TRUE(store.catalogError()->startsWith(prefix));
            EXPECT_GT(store.catalogError()->size(), prefix.size());
        } else {
            EXPECT_EQ(*store.catalogError(), c.error);
        }
    }

    // Status 503 is treated differently from 500: it means that the catalogue isn't open yet, so
    // the list is emptied and the message has no prefix. It comes after the table because the rows
    // there need the earlier list.
    server.catalogReply = FakeHttpReply::json("{}", 503);
    fetch(store);
    EXPECT_TRUE(store.catalog().isEmpty());
    EXPECT_EQ(store.catalogError(), QStringLiteral("官方术语包暂时还没有开放下载，可以先用私人术语或从文件导入插件包"));
}

TEST_F(PackStoreTest, WithoutACatalogueAddressFetchingChangesNothing)
{
    // None of these is an absolute address: one is empty, one is plain text and one is only a
    // path.
    for (const QString& address : {QString(), QStringLiteral("not an address"), QStringLiteral("/relative")}) {
        PackStoreConfig none = config();
        none.catalogURL = address;
        PackStore store(none, http);
        QSignalSpy changed(&store, &PackStore::changed);
        // False tells the caller that no request was started, so there is no reply to wait for.
        EXPECT_FALSE(store.fetchCatalog());
        EXPECT_EQ(changed.size(), 0);
        EXPECT_FALSE(store.catalogError());
    }
    // Checked after the loop, so it covers all three stores.
    EXPECT_TRUE(server.server.requests().isEmpty());
}

TEST_F(PackStoreTest, ADownloadInstallsThePackAndSendsTheTokenOnlyToTheCataloguesOwnOrigin)
{
    // A second server is a second origin, which makes it possible to see whether a token leaves
    // the first one.
    FakePackServer elsewhere;
    server.addPack(QStringLiteral("own.ktpack"), packFile(QStringLiteral("own"), QStringLiteral("Own")));
    elsewhere.addPack(QStringLiteral("far.ktpack"), packFile(QStringLiteral("far"), QStringLiteral("Far")));
    // The address belongs to the catalogue's server, but following it leads to the other one. That
    // is the case where a header could be carried along by accident.
    server.scripted.insert(QStringLiteral("/packs/moved.ktpack"),
                           FakeHttpReply::redirect(elsewhere.packURL(QStringLiteral("far.ktpack"))));
    PackStore store(config(), http);
    QSignalSpy busy(&store, &PackStore::busyIDChanged);

    const auto own = download(store, entry(QStringLiteral("own"), server.packURL(QStringLiteral("own.ktpack"))),
                              QStringLiteral("secret"));
    ASSERT_TRUE(own.ok()) << own.error.toStdString();
    EXPECT_EQ(server.server.requests().last().header("authorization"), "Bearer secret");
    // The busy id changes twice for a download: once when it is set and once when it is cleared.
    EXPECT_EQ(busy.size(), 2);
    EXPECT_FALSE(store.busyID());
    EXPECT_TRUE(store.pack(QStringLiteral("own")));

    // Another origin gets no token, directly or through a redirect.
    ASSERT_TRUE(download(store, entry(QStringLiteral("far"), elsewhere.packURL(QStringLiteral("far.ktpack"))),
                         QStringLiteral("secret")).ok());
    // The first request goes to the catalogue's server and carries the token; the one after the
    // redirect must not. The last check of this group confirms that the token was sent on the
    // first hop.
    ASSERT_TRUE(download(store, entry(QStringLiteral("far"), server.packURL(QStringLiteral("moved.ktpack"))),
                         QStringLiteral("secret")).ok());
    // One request came directly and one through the redirect. Fixing the number keeps the loop
    // below from passing because it had nothing to check.
    ASSERT_EQ(elsewhere.server.requests().size(), 2);
    for (const FakeHttpRequest& r : elsewhere.server.requests())
        EXPECT_TRUE(r.header("authorization").isEmpty());
    EXPECT_EQ(server.server.requests().last().header("authorization"), "Bearer secret");

    // Without a token there is no header at all.
    ASSERT_TRUE(download(store, entry(QStringLiteral("own"), server.packURL(QStringLiteral("own.ktpack")))).ok());
    // Looks for the key itself, since reading the header's text would not tell a missing header
    // from an empty one.
    EXPECT_FALSE(server.server.requests().last().headers.contains("authorization"));

    // The account service's origin is trusted like the catalogue's.
    PackStoreConfig withAccount = config();
    // The server that received no token above becomes the account origin here, and the same pack
    // address now gets one.
    withAccount.accountURL = elsewhere.server.url().toString();
    PackStore accountStore(withAccount, http);
    ASSERT_TRUE(download(accountStore, entry(QStringLiteral("far"), elsewhere.packURL(QStringLiteral("far.ktpack"))),
                         QStringLiteral("secret")).ok());
    EXPECT_EQ(elsewhere.server.requests().last().header("authorization"), "Bearer secret");
}

TEST_F(PackStoreTest, FailedDownloadsReportTheirErrorClearTheBusyIdAndWriteNothing)
{
    const QByteArray payload = PackTestSupport::packPayload(QStringLiteral("bad"));
    TestPackKey foreign;
    // The payload is well formed and the download succeeds; only the signature is by another key,
    // so the refusal comes from the install step.
    server.addPack(QStringLiteral("foreign.ktpack"), foreign.packFile(payload));
    FakeHttpReply unauthorised;
    unauthorised.status = 401;
    FakeHttpReply forbidden;
    forbidden.status = 403;
    // A good pack file without a status line is still not an HTTP reply.
    FakeHttpReply notHttp;
    notHttp.raw = packFile(QStringLiteral("raw"));
    FakeHttpReply huge;
    // One byte past the bound, so the download has to be stopped by its size.
    huge.generatedBytes = PackStore::maxPackBytes + 1;
    server.scripted.insert(QStringLiteral("/packs/401"), unauthorised);
    server.scripted.insert(QStringLiteral("/packs/403"), forbidden);
    server.scripted.insert(QStringLiteral("/packs/raw"), notHttp);
    server.scripted.insert(QStringLiteral("/packs/huge"), huge);
    PackStore store(config(), http);

    const struct {
        const char* path;
        QString error;  // empty: any non-empty text
        std::optional<Kind> packError;
    } cases[] = {
        {"401", QStringLiteral("下载失败（401）"), std::nullopt},
        {"403", QStringLiteral("下载失败（403）"), std::nullopt},
        {"missing", QStringLiteral("下载失败（404）"), std::nullopt},
        {"foreign.ktpack", PackError(Kind::badSignature).errorDescription(), Kind::badSignature},
        {"raw", QString(), std::nullopt},
        {"huge", QString(), std::nullopt},
    };
    // Each address is downloaded twice. The first run passes no callback and a token, and watches
    // the busy id alone; the second has no token and collects the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        store.download(entry(QStringLiteral("bad"), server.packURL(QLatin1String(c.path))), QStringLiteral("t"), {});
        // The busy id is already set when download returns, before any reply can have been
        // handled.
        EXPECT_EQ(store.busyID(), QStringLiteral("bad"));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !store.busyID(); }));
        const auto result = download(store, entry(QStringLiteral("bad"), server.packURL(QLatin1String(c.path))));
        EXPECT_FALSE(result.ok());
        if (c.error.isEmpty())
            EXPECT_FALSE(result.error.isEmpty());
        else
            EXPECT_EQ(result.error, c.error);
        // Reduces packError to its kind, so that "no pack error" and "this pack error" can be
        // compared in one step.
        EXPECT_EQ(result.packError ? std::optional(result.packError->kind) : std::nullopt, c.packError);
        EXPECT_FALSE(store.busyID());
        // Checked after each row: the file with the foreign signature arrives whole and must still
        // not reach the folder.
        EXPECT_TRUE(files().isEmpty());
    }
}

TEST_F(PackStoreTest, ADownloadGivesUpAfterSixtySecondsOnTheInjectedClock)
{
    // The client takes its time from this clock, so the deadline passes when the test says so and
    // not by waiting.
    ManualClock clock;
    HttpClient timedHttp(clock);
    FakeHttpReply slow;
    // The server holds its reply for two real minutes, so the reply can't arrive before the clock
    // has been advanced.
    slow.delayMs = 120'000;
    server.scripted.insert(QStringLiteral("/packs/slow"), slow);
    PackStore store(config(), timedHttp);
    std::optional<PackStore::Result> result;
    store.download(entry(QStringLiteral("slow"), server.packURL(QStringLiteral("slow"))), std::nullopt,
                   [&](const PackStore::Result& r) { result = r; });
    // The clock is moved only after the request has reached the server, so it is a running
    // download that times out.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.server.requests().size() == 1; }));
    // One millisecond before the limit the download must still be running; the next one ends it.
    clock.advance(PackStore::downloadTimeoutMs - 1);
    EXPECT_FALSE(result);
    EXPECT_EQ(store.busyID(), QStringLiteral("slow"));
    clock.advance(1);
    // There is no wait before this check, so the callback has to run inside clock.advance.
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok());
    EXPECT_FALSE(result->error.isEmpty());
    EXPECT_FALSE(store.busyID());
}

TEST_F(PackStoreTest, AnEntryAddressThatIsNotSecureIsInvalidAndNothingIsSent)
{
    PackStore store(config(), http);
    QSignalSpy busy(&store, &PackStore::busyIDChanged);
    // Covers plain http to a remote host, other schemes, a relative path and an empty address. The
    // ftp row shows that a loopback host doesn't make up for the wrong scheme.
    for (const QString& url : {QStringLiteral("http://packs.example.org/x.ktpack"), QStringLiteral("ftp://127.0.0.1/x"),
                               QStringLiteral("packs/x.ktpack"), QString(), QStringLiteral("file:///etc/passwd")}) {
        SCOPED_TRACE(url.toStdString());
        std::optional<PackStore::Result> result;
        store.download({QStringLiteral("x"), {}, {}, {}, {}, 0, url}, QStringLiteral("secret"),
                       [&](const PackStore::Result& r) { result = r; });
        // The refusal is reported before download returns, so no wait is needed.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->error, "下载地址无效");
    }
    // A refused address must not even set the busy id for a moment, and no request may be left in
    // flight.
    EXPECT_EQ(busy.size(), 0);
    EXPECT_EQ(http.inFlight(), 0);
}

} // namespace

// The stored file of a pack that is a link to a file elsewhere is replaced as
// a link: the file it points to is never written.
TEST_F(PackStoreTest, ALinkInAPacksPlaceIsReplacedNotWrittenThrough)
{
    const QString outside = temp.filePath(QStringLiteral("outside.txt"));
    {
        // The block closes the file, so its text is on disk before the link to it is used.
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    QDir().mkpath(folder());
    const QString stored = QDir(folder()).filePath(QStringLiteral("law.ktpack"));
    // QFile::link takes the target first and the link's name second, so law.ktpack becomes a link
    // to outside.txt.
    ASSERT_TRUE(QFile::link(outside, stored));
    PackStore store(config(), http);
    const QByteArray file = packFile(QStringLiteral("law"), QStringLiteral("Law"));
    ASSERT_TRUE(store.install(file).ok());
    EXPECT_EQ(TestSupport::readFile(outside), QByteArray("mine"));
    // Writing through the link would have kept it and overwritten outside.txt. The stored file
    // must now be a regular file with the pack's bytes.
    EXPECT_FALSE(QFileInfo(stored).isSymLink());
    EXPECT_EQ(TestSupport::readFile(stored), file);

    // The link is put back after the install, so the store still lists "law" while its file is a
    // link again. Removing the pack must delete the link and leave its target alone.
    ASSERT_TRUE(QFile::remove(stored));
    ASSERT_TRUE(QFile::link(outside, stored));
    store.remove(QStringLiteral("law"));
    EXPECT_FALSE(QFileInfo(stored).isSymLink());
    EXPECT_EQ(TestSupport::readFile(outside), QByteArray("mine"));
}

// The store takes the account service's base address as the account origin,
// as the application wires it, and follows it when the operator's gateway
// moves it: a pack served there gets the token, a pack of the old address no
// longer does.
TEST_F(PackStoreTest, APackServedByTheAccountServiceGetsTheTokenAndTheOriginFollowsTheService)
{
    // Both servers differ from the catalogue's, so neither may receive a token until the account
    // service names it.
    FakePackServer account;
    FakePackServer gateway;
    account.addPack(QStringLiteral("acc.ktpack"), packFile(QStringLiteral("acc"), QStringLiteral("Acc")));
    gateway.addPack(QStringLiteral("gw.ktpack"), packFile(QStringLiteral("gw"), QStringLiteral("Gw")));
    MemorySecretStore secrets;
    DefaultsStore defaults(temp.filePath(QStringLiteral("defaults.json")));
    Brand brand;
    brand.accountURL = account.server.url().toString();
    // Declared before the store that follows it, so the service is still alive when the store is
    // destroyed.
    AccountService service(http, secrets, defaults, brand);

    PackStoreConfig plain = config();
    // Makes sure that the account origin can come only from followAccount and not from the
    // configuration.
    ASSERT_TRUE(plain.accountURL.isEmpty());
    PackStore store(plain, http);
    store.followAccount(service);
    // Downloads a pack with a token and returns the authorization header the given server saw,
    // which is empty if none was sent. The parameter hides the fixture's own server.
    const auto fetched = [&](FakePackServer& server, const QString& id) {
        EXPECT_TRUE(
            download(store, entry(id, server.packURL(id + QStringLiteral(".ktpack"))), QStringLiteral("secret")).ok());
        return server.server.requests().last().header("authorization");
    };
    EXPECT_EQ(fetched(account, QStringLiteral("acc")), "Bearer secret");
    EXPECT_EQ(fetched(gateway, QStringLiteral("gw")), "");

    // followAccount isn't called again: the store has to notice the new address itself. The old
    // origin must lose the token at the same time, as the second check shows.
    service.setOverrideBaseURL(gateway.server.url().toString());
    EXPECT_EQ(fetched(gateway, QStringLiteral("gw")), "Bearer secret");
    EXPECT_EQ(fetched(account, QStringLiteral("acc")), "");

    // Clearing the override brings back the address from the brand, and the token goes there
    // again.
    service.setOverrideBaseURL(std::nullopt);
    EXPECT_EQ(fetched(account, QStringLiteral("acc")), "Bearer secret");
}
