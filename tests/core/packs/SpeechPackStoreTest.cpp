/*
 * Drives a real SpeechPackStore against an HTTP server on loopback and a temporary folder, and
 * checks what ends up in its states, its signals and on the disk. A typical test publishes files
 * in the fake server's manifest, creates the store, starts a download, waits until its task has
 * ended and then reads the state and the folders. The order of the first steps matters: the store
 * reads its folder when it is constructed and keeps the first manifest it fetches, so later
 * changes to either go unseen until a rescan or a new store. Clock, free space, disk sync and
 * network monitor are replaced where a test needs to control them.
 */
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackStore.h"
#include "packs/PackFiles.h"

#include "net/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::waitUntil;
using State = SpeechPackStore::State;

// GoogleTest finds this by argument-dependent lookup, which searches the namespace around
// SpeechPackStore. It therefore stands in the global namespace; inside the anonymous one below it
// would be harder to tell apart from a private helper, and failed comparisons rely on it to show
// kind, fraction, version and message.
void PrintTo(const SpeechPackStore::State& s, std::ostream* os)
{
    *os << "State(" << int(s.kind()) << ", " << s.fraction() << ", " << s.version() << ", "
        << s.message().toStdString() << ")";
}

namespace {

// A file as the server offers it. Fields left at their defaults are derived from the bytes by
// publish(); setting them makes the manifest disagree with what is really served.
struct PackFile {
    QString name;
    QByteArray bytes;
    QString url{};  // empty: "files/<pack id>/<name>", relative to the base address
    // Any negative value means the real length of the bytes, so that 0 can still be listed as a
    // size.
    qint64 size = -1;
    QString sha256{};
};

// Gives 64 lowercase hex digits, the form in which the manifests here carry a SHA-256.
QString digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A speech-pack server on loopback: "/packs/manifest.json" and the files
// under "/packs/files/<pack id>/".
struct PackServer {
    // Keyed by "<pack id>/<name>", which is the request path after "/packs/files/".
    QHash<QString, QByteArray> files;
    QByteArray manifest;
    int manifestStatus = 200;
    QHash<QString, FakeHttpReply> special;  // by path
    // Declared last, so it is built after the maps its handler reads and destroyed before them.
    // The handler captures this, so a PackServer has to stay where it was created.
    FakeHttpServer server{[this](const FakeHttpRequest& request) { return answer(request); }};

    // Special replies are looked up first, so a test can replace the manifest or a single file
    // without touching what publish() stored. A path that nobody published gets a 404.
    FakeHttpReply answer(const FakeHttpRequest& request)
    {
        if (special.contains(request.path))
            return special.value(request.path);
        if (request.path == QLatin1String("/packs/manifest.json"))
            return FakeHttpReply::json(manifest, manifestStatus);
        const QString prefix = QStringLiteral("/packs/files/");
        if (request.path.startsWith(prefix) && files.contains(request.path.mid(prefix.size()))) {
            FakeHttpReply reply;
            reply.body = files.value(request.path.mid(prefix.size()));
            return reply;
        }
        FakeHttpReply missing;
        missing.status = 404;
        return missing;
    }

    QString base() const { return server.url(QStringLiteral("/packs")).toString(); }

    // Serves the files and lists them in the manifest under `id` and `version`.
    void publish(const QString& id, qint64 version, const QList<PackFile>& packFiles)
    {
        // Files are added to the map and stay there, while the manifest entry of the same id is
        // replaced. Publishing a pack twice therefore changes what is listed, and entries of other
        // packs are kept.
        QJsonArray list;
        for (const PackFile& f : packFiles) {
            files.insert(id + QLatin1Char('/') + f.name, f.bytes);
            list.append(QJsonObject{{QStringLiteral("name"), f.name},
                                    {QStringLiteral("url"), f.url.isEmpty() ? QStringLiteral("files/%1/%2").arg(id, f.name) : f.url},
                                    {QStringLiteral("size"), f.size >= 0 ? f.size : qint64(f.bytes.size())},
                                    {QStringLiteral("sha256"), f.sha256.isEmpty() ? digest(f.bytes) : f.sha256}});
        }
        // An empty manifest means nothing was published yet; tests clear it to start again from a
        // document without packs.
        QJsonObject doc = manifest.isEmpty() ? QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("packs"), QJsonArray{}}}
                                             : QJsonDocument::fromJson(manifest).object();
        QJsonArray packs = doc.value(QStringLiteral("packs")).toArray();
        // Runs from the back because removeAt() moves the later entries down, and a forward loop
        // would step over the one after each removal.
        for (qsizetype i = packs.size() - 1; i >= 0; --i)
            if (packs[i].toObject().value(QStringLiteral("id")).toString() == id)
                packs.removeAt(i);
        packs.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("version"), version}, {QStringLiteral("files"), list}});
        doc.insert(QStringLiteral("packs"), packs);
        manifest = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    }

    int requestsFor(const QString& path) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& r : server.requests())
            n += r.path == path;
        return n;
    }
};

// The model has 3000 bytes and the tokens 8, so the pack is 3008 bytes long. The tests that check
// the request order expect the model first.
const QList<PackFile> asiaFiles{{QStringLiteral("model.int8.onnx"), QByteArray(3000, 'm')},
                                {QStringLiteral("tokens.txt"), "a 0\nb 1\n"}};

// Creates a pack folder by hand, without the store knowing. An empty ".complete" file is what
// makes the store count a folder as installed. The ASSERT only leaves this helper, so the calling
// test goes on after a failure.
void makeFolder(const QString& root, const QString& name, bool complete)
{
    QDir().mkpath(root + QLatin1Char('/') + name);
    if (complete) {
        QFile marker(root + QLatin1Char('/') + name + QStringLiteral("/.complete"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
}

// True once the pack has no running or waiting task. It says nothing about the outcome, so each
// test checks the state afterwards.
bool settled(const SpeechPackStore& store, const QString& id)
{
    return !store.isDownloading(id);
}

} // namespace

// Gives each test its own folder, client and server. The stores are locals of the tests, so they
// are gone before the client and the server they talk to are destroyed.
class SpeechPackStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The folder is not created here; tests that look at it before a store exists make it
    // themselves.
    QString root() const { return dir.filePath(QStringLiteral("SpeechPacks")); }
    HttpClient http;
    PackServer packs;

    std::unique_ptr<SpeechPackStore> makeStore(const QString& base)
    {
        auto store = std::make_unique<SpeechPackStore>(base, http, Clock::system(), root());
        // Reports 1 TiB free (1 << 40 bytes), so the disk of the test machine cannot decide a
        // result. Tests about free space set their own function or build the store directly.
        store->availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        return store;
    }
};

TEST_F(SpeechPackStoreTest, RescanFindsTheHighestCompleteVersionOfEachPack)
{
    QDir().mkpath(root());
    // Among the asia folders version 2 wins: v3 has no marker, and the name of v3.partial does not
    // end in a number although it has one.
    makeFolder(root(), QStringLiteral("asia-v1"), true);
    makeFolder(root(), QStringLiteral("asia-v2"), true);
    makeFolder(root(), QStringLiteral("asia-v3"), false);
    makeFolder(root(), QStringLiteral("asia-v3.partial"), true);
    // The id may itself contain hyphens, so the name is split at the last "-v".
    makeFolder(root(), QStringLiteral("my-pack-v7"), true);
    // A leading zero is read as part of the number, so this is version 1.
    makeFolder(root(), QStringLiteral("europe-v01"), true);
    // Neither an empty version, nor one followed by letters, nor one with a space in it counts, so
    // no entry for "odd" may appear.
    makeFolder(root(), QStringLiteral("odd-v"), true);
    makeFolder(root(), QStringLiteral("odd-v1x"), true);
    makeFolder(root(), QStringLiteral("odd-v 1"), true);
    makeFolder(root(), QStringLiteral("plain"), true);

    // No rescan() follows: the constructor has to read the folder by itself.
    const auto store = makeStore({});
    const QHash<QString, State> expected{{QStringLiteral("asia"), State::installed(2)},
                                         {QStringLiteral("my-pack"), State::installed(7)},
                                         {QStringLiteral("europe"), State::installed(1)}};
    EXPECT_EQ(store->states(), expected);
    EXPECT_EQ(store->directory(QStringLiteral("asia")), root() + QStringLiteral("/asia-v2"));
    EXPECT_EQ(store->directory(QStringLiteral("odd")), QString());
    EXPECT_EQ(store->state(QStringLiteral("odd")), State::notInstalled());
    EXPECT_TRUE(QDir(root() + QStringLiteral("/asia-v1")).exists());  // a rescan removes nothing
}

TEST_F(SpeechPackStoreTest, DownloadsVerifiesInstallsAndIsFoundAgainAfterARestart)
{
    QList<PackFile> files = asiaFiles;
    files[1].sha256 = digest(files[1].bytes).toUpper();  // digests compare without regard to case
    packs.publish(QStringLiteral("asia"), 1, files);
    // The spaces and the line break around the address have to be trimmed, or no request would
    // reach the server.
    auto store = makeStore(QStringLiteral("  ") + packs.base() + QStringLiteral("\n"));
    QStringList installed;
    store->onInstalled = [&](const QString& id) {
        // The state has to be set before the callback runs, because a listener may ask the store
        // for the pack at once.
        EXPECT_EQ(store->state(id), State::installed(1));
        installed << id;
    };
    QList<State> seen;
    // Records the state at every signal, so that the values passed through on the way can be
    // checked after the download.
    QObject::connect(store.get(), &SpeechPackStore::statesChanged,
                     [&] { seen << store->state(QStringLiteral("asia")); });

    store->download(SpeechPackCatalog::asia());
    // Checked without waiting: the state changes inside download() itself, before any reply can
    // arrive.
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::downloading(0));
    EXPECT_TRUE(store->isDownloading(QStringLiteral("asia")));
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));

    EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(1));
    EXPECT_EQ(installed, QStringList{QStringLiteral("asia")});
    for (const State& s : seen)
        if (s.kind() == State::Kind::downloading) {
            // All bytes may have arrived while checking and moving are still to come. The cap at
            // 0.999 keeps the shown percentage at "99%" until the pack is really installed.
            EXPECT_LE(s.fraction(), 0.999);
        }
    const QString folder = store->directory(QStringLiteral("asia"));
    EXPECT_EQ(folder, root() + QStringLiteral("/asia-v1"));
    EXPECT_EQ(TestSupport::readFile(folder + QStringLiteral("/tokens.txt")), asiaFiles[1].bytes);
    // The exact list shows that nothing but the files and the marker is left in the folder.
    // QDir::Hidden is needed to see ".complete".
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".complete"), QStringLiteral("model.int8.onnx"), QStringLiteral("tokens.txt")}));
    EXPECT_FALSE(QDir(root() + QStringLiteral("/asia-v1.partial")).exists());
    EXPECT_EQ(packs.requestsFor(QStringLiteral("/packs/manifest.json")), 1);
    // The fetched manifest now gives the size.
    EXPECT_EQ(store->downloadSize(SpeechPackCatalog::asia()), 3000 + asiaFiles[1].bytes.size());
    // The fetched manifest lists only asia, so europe falls back to a rounded 640 MiB, which is
    // 671,088,640 bytes and not the built-in total.
    EXPECT_EQ(store->downloadSize(SpeechPackCatalog::europe()), 640LL * 1'048'576);

    // An installed pack is not fetched again.
    const auto before = packs.server.requests().size();
    store->download(SpeechPackCatalog::asia());
    EXPECT_FALSE(store->isDownloading(QStringLiteral("asia")));

    // The first store goes before the second is made, so the second can only know the pack from
    // the folder. The unchanged request count shows that it asked the server for nothing.
    store.reset();
    const auto again = makeStore(packs.base());
    EXPECT_EQ(again->state(QStringLiteral("asia")), State::installed(1));
    EXPECT_EQ(packs.server.requests().size(), before);
}

TEST_F(SpeechPackStoreTest, ABadManifestInstallsNothingAndKeepsThePreviousVersion)
{
    struct Case {
        const char* what;
        QList<PackFile> files;
        const char* message;
    };
    const QByteArray model(3000, 'm');
    const QString escape = QStringLiteral("../escape.onnx");
    // The cases fall into three groups. Bad names and the three-character digest are refused as
    // errors of the manifest, naming the file. A wrong size or digest shows only once bytes have
    // arrived. The last two fail on the address itself: plain http is accepted for the loopback
    // server but not for another host.
    const QList<Case> cases{
        {"escaping name", {{escape, model}}, "语音包清单有误：../escape.onnx"},
        {"name with a folder", {{QStringLiteral("sub/model.int8.onnx"), model}}, "语音包清单有误：sub/model.int8.onnx"},
        {"hidden name", {{QStringLiteral(".complete"), model}}, "语音包清单有误：.complete"},
        {"empty name", {{QString(), model}}, "语音包清单有误："},
        {"another engine's file", {{QStringLiteral("encoder.int8.onnx"), model}}, "语音包清单有误：encoder.int8.onnx"},
        {"short digest", {{QStringLiteral("model.int8.onnx"), model, {}, -1, QStringLiteral("abc")}}, "语音包清单有误：model.int8.onnx"},
        {"wrong size", {{QStringLiteral("model.int8.onnx"), model, {}, 2999}}, "下载的文件不完整，请重试"},
        {"wrong digest", {{QStringLiteral("tokens.txt"), "t"}, {QStringLiteral("model.int8.onnx"), model, {}, -1, digest("other")}},
         "下载的文件不完整，请重试"},
        {"plain http elsewhere", {{QStringLiteral("model.int8.onnx"), model, QStringLiteral("http://example.com/m")}},
         "下载地址必须使用 HTTPS：http://example.com/m"},
        {"unparsable address", {{QStringLiteral("model.int8.onnx"), model, QStringLiteral("http://[bad")}}, "bad url http://[bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root()).removeRecursively();
        // Without this, publish() would build on the document of the previous case.
        packs.manifest.clear();
        packs.publish(QStringLiteral("asia"), 2, c.files);
        // The folder is empty at this moment, so the store starts without an installed version and
        // does download version 2.
        const auto store = makeStore(packs.base());
        // Version 1 arrives after the store read the folder.
        makeFolder(root(), QStringLiteral("asia-v1"), true);
        store->download(SpeechPackCatalog::asia());
        ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));
        // The messages are UTF-8 literals, so fromLatin1(), used for the plain names elsewhere,
        // would garble them.
        EXPECT_EQ(store->state(QStringLiteral("asia")), State::failed(QString::fromUtf8(c.message)));
        // From the staging folder "asia-v2.partial", the name "../escape.onnx" would lead to
        // exactly this path.
        EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/escape.onnx")));
        EXPECT_FALSE(QDir(root() + QStringLiteral("/asia-v2")).exists());
        store->rescan();
        // Once the rescan sees the marker of version 1, the installed version replaces the failure
        // as the state.
        EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(1));
    }
}

TEST_F(SpeechPackStoreTest, InstallingReplacesEveryOtherFolderOfThePack)
{
    packs.publish(QStringLiteral("asia"), 2, asiaFiles);
    // Made before the folders below, so the store does not know them when the download starts and
    // has to find them on the disk while installing.
    const auto store = makeStore(packs.base());
    for (const char* name : {"asia-v1", "asia-v2", "asia-v3"})
        makeFolder(root(), QString::fromLatin1(name), false);
    // With the loop above, this leaves a lower version, the target itself, a higher version and an
    // old staging folder, all without a marker. Each of them has to go, while europe is another
    // pack and has to stay.
    makeFolder(root(), QStringLiteral("asia-v1.partial"), false);
    makeFolder(root(), QStringLiteral("europe-v1"), true);
    QFile stale(root() + QStringLiteral("/asia-v2/stale.bin"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Closed so that no open handle gets in the way of removing the folder. The file shows whether
    // the old target was replaced as a whole or merely written into.
    stale.close();

    store->download(SpeechPackCatalog::asia());
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(2));
    QStringList left = QDir(root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // QDir sorts by its own rules, so the names are sorted again to make the comparison
    // independent of them.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("asia-v2"), QStringLiteral("europe-v1")}));
    EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/asia-v2/stale.bin")));
}

TEST_F(SpeechPackStoreTest, TransferFailuresEndInTheirTexts)
{
    QList<PackFile> files = asiaFiles;
    packs.publish(QStringLiteral("asia"), 1, files);
    FakeHttpReply partial;
    // The body is right to the last byte, so only the status can cause the failure: a 206 reply is
    // not accepted as a whole file.
    partial.status = 206;
    partial.body = QByteArray(3000, 'm');
    packs.special.insert(QStringLiteral("/packs/files/asia/model.int8.onnx"), partial);
    auto store = makeStore(packs.base());
    store->download(SpeechPackCatalog::asia());
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::failed(QStringLiteral("服务器返回 206（127.0.0.1）")));

    // Too little space: refused before any transfer, with the MiB needed.
    packs.special.clear();
    // With the one byte of tokens.txt the pack is listed at 256,901,120 bytes, which is exactly
    // 245 MiB. The store asks for 300 MiB on top, hence the 545 in the message. The size comes
    // from the manifest, as the served body is a single byte.
    PackFile big{QStringLiteral("model.int8.onnx"), "x", {}, 256'901'119};
    packs.publish(QStringLiteral("asia"), 1, {big, {QStringLiteral("tokens.txt"), "1"}});
    // A new store is needed because the first one keeps the manifest it fetched and would never
    // see the new sizes.
    store = makeStore(packs.base());
    store->availableBytes = [](const QString&) { return std::optional<qint64>(1'000'000); };
    const auto before = packs.server.requests().size();
    store->download(SpeechPackCatalog::asia());
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::failed(QStringLiteral("存储空间不足，需要约 545 MB")));
    EXPECT_EQ(packs.server.requests().size(), before + 1);  // the manifest only
    EXPECT_EQ(packs.server.requests().last().path, QStringLiteral("/packs/manifest.json"));

    // A pack the manifest does not list touches no folder.
    const QStringList entries = QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Europe was never published, and the manifest this store already holds has no entry for it.
    store->download(SpeechPackCatalog::europe());
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("europe")); }));
    EXPECT_EQ(store->state(QStringLiteral("europe")), State::failed(QStringLiteral("暂时无法下载这种语言")));
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);

    // A failed pack survives a rescan and accepts a new download.
    store->rescan();
    EXPECT_EQ(store->state(QStringLiteral("europe")).kind(), State::Kind::failed);
}

TEST_F(SpeechPackStoreTest, AStalledTransferFailsWithTheHostAndCancelOrDeleteEndIt)
{
    // Time passes for the client and the store only when the test advances this clock, so the
    // stall limit is reached without a real wait.
    ManualClock clock;
    HttpClient slowHttp(clock);
    FakeHttpReply stall;
    // The reply announces 300 bytes, the size listed for the model, and stops after 150 with the
    // connection still open.
    stall.generatedBytes = 300;
    stall.stallAfter = 150;
    // The tokens come first here, so a finished file and a half-finished one both count towards
    // the progress.
    packs.publish(QStringLiteral("asia"), 1, {{QStringLiteral("tokens.txt"), QByteArray(100, 't')},
                                              {QStringLiteral("model.int8.onnx"), QByteArray(300, 'm')}});
    packs.special.insert(QStringLiteral("/packs/files/asia/model.int8.onnx"), stall);
    // Built directly because it needs the manual clock and the client that uses it. It is declared
    // after both and so is destroyed before them.
    SpeechPackStore store(packs.base(), slowHttp, clock, root());
    // An empty optional means that the free space is unknown, which must not refuse a download.
    store.availableBytes = [](const QString&) { return std::optional<qint64>(); };

    store.download(SpeechPackCatalog::asia());
    // After the first file and 150 bytes of the second: (100 + 150) / 400.
    ASSERT_TRUE(waitUntil([&] { return store.state(QStringLiteral("asia")) == State::downloading(0.625); }));
    // The wait above has to come first: the clock may move only once the transfer is under way and
    // has stopped.
    clock.advance(50'000);
    ASSERT_TRUE(waitUntil([&] { return settled(store, QStringLiteral("asia")); }));
    EXPECT_EQ(store.state(QStringLiteral("asia")),
              State::failed(QStringLiteral("下载一直没有进展（127.0.0.1），请检查网络后重试")));

    // Cancelling a running transfer: not installed, the staging folder stays for the next attempt.
    store.download(SpeechPackCatalog::asia());
    // The same fraction comes up again after the failure, so a failed pack can be started anew
    // without a new store.
    ASSERT_TRUE(waitUntil([&] { return store.state(QStringLiteral("asia")) == State::downloading(0.625); }));
    store.cancel(QStringLiteral("asia"));
    // Checked without waiting: cancel() sets the state itself and does not leave it to the
    // transfer's end.
    EXPECT_EQ(store.state(QStringLiteral("asia")), State::notInstalled());
    EXPECT_FALSE(store.isDownloading(QStringLiteral("asia")));
    EXPECT_TRUE(QDir(root() + QStringLiteral("/asia-v1.partial")).exists());

    // Deleting during a download ends it and removes every folder of the pack.
    store.download(SpeechPackCatalog::asia());
    ASSERT_TRUE(waitUntil([&] { return store.state(QStringLiteral("asia")) == State::downloading(0.625); }));
    store.remove(QStringLiteral("asia"));
    EXPECT_EQ(store.state(QStringLiteral("asia")), State::notInstalled());
    // Unlike cancel(), remove() takes the staging folder away too.
    EXPECT_FALSE(QDir(root() + QStringLiteral("/asia-v1.partial")).exists());
    // The client may need the event loop to wind up the request, so this is waited for, unlike the
    // state above.
    EXPECT_TRUE(waitUntil([&] { return slowHttp.inFlight() == 0; }));
}

TEST_F(SpeechPackStoreTest, DownloadsRunOneAtATimeAndACancelledWaitingOneNeverTransfers)
{
    FakeHttpReply slow;
    slow.body = QByteArray(3000, 'm');
    // The delay keeps asia running while the other packs are queued and one of them is cancelled
    // below.
    slow.delayMs = 300;
    packs.publish(QStringLiteral("asia"), 1, asiaFiles);
    packs.publish(QStringLiteral("europe"), 1, {{QStringLiteral("tokens.txt"), "e"}});
    packs.special.insert(QStringLiteral("/packs/files/asia/model.int8.onnx"), slow);
    const auto store = makeStore(packs.base());
    // A pack that is not in the catalog. It takes over asia's engine, so that "tokens.txt" is a
    // name the store accepts, and differs only in its id.
    SpeechPackInfo third = SpeechPackCatalog::asia();
    third.id = QStringLiteral("extra");
    packs.publish(QStringLiteral("extra"), 4, {{QStringLiteral("tokens.txt"), "e"}});

    store->download(SpeechPackCatalog::asia());
    store->download(SpeechPackCatalog::europe());
    store->download(third);
    store->download(SpeechPackCatalog::europe());  // already waiting: no change
    // The running pack, asia, is not part of the queue, and asking twice for europe adds nothing.
    EXPECT_EQ(store->queued(), (QSet<QString>{QStringLiteral("europe"), QStringLiteral("extra")}));
    // A waiting pack looks like one that has just begun; only queued() tells the two apart.
    EXPECT_EQ(store->state(QStringLiteral("extra")), State::downloading(0));

    store->cancel(QStringLiteral("europe"));
    EXPECT_EQ(store->state(QStringLiteral("europe")), State::notInstalled());
    // The pack leaves the queue at once, and the one behind it keeps its place.
    EXPECT_EQ(store->queued(), QSet<QString>{QStringLiteral("extra")});
    EXPECT_TRUE(store->isDownloading(QStringLiteral("extra")));

    // Waiting for the last pack is enough: the downloads run one after another, so asia has ended
    // by then as well.
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("extra")); }));
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(1));
    EXPECT_EQ(store->state(QStringLiteral("extra")), State::installed(4));
    EXPECT_EQ(store->state(QStringLiteral("europe")), State::notInstalled());
    EXPECT_TRUE(store->queued().isEmpty());
    // Strictly in order, and nothing of the cancelled one.
    QStringList order;
    // Manifest requests are left out, as only the order of the file transfers is checked here.
    for (const auto& r : packs.server.requests())
        if (r.path != QLatin1String("/packs/manifest.json"))
            order << r.path;
    EXPECT_EQ(order, (QStringList{QStringLiteral("/packs/files/asia/model.int8.onnx"), QStringLiteral("/packs/files/asia/tokens.txt"),
                                  QStringLiteral("/packs/files/extra/tokens.txt")}));
    EXPECT_FALSE(QDir(root() + QStringLiteral("/europe-v1.partial")).exists());
}

TEST_F(SpeechPackStoreTest, ManifestFetchFallsBackAndRetriesUntilOneArrives)
{
    // No address: no request, the built-in manifest is kept.
    {
        // An address of blanks is trimmed to nothing and counts as none.
        const auto store = makeStore(QStringLiteral("   "));
        EXPECT_FALSE(store->baseURL().has_value());
        bool answered = false;
        store->fetchManifest([&](const SpeechPackManifest& m) {
            answered = true;
            EXPECT_EQ(m, SpeechPackManifest::builtIn());
        });
        // No wait is needed: without an address the callback runs before fetchManifest() returns.
        // That also lets it refer to the local variable.
        EXPECT_TRUE(answered);
        EXPECT_EQ(store->manifest(), SpeechPackManifest::builtIn());
        EXPECT_EQ(store->downloadSize(SpeechPackCatalog::asia()), 250'163'616);
    }
    const auto store = makeStore(packs.base());
    // The slash at the end matters when relative addresses are resolved: against ".../packs" the
    // path "files/asia/tokens.txt" would replace "packs", against ".../packs/" it lands below it.
    EXPECT_EQ(store->baseURL()->toString(), packs.base() + QLatin1Char('/'));
    // Fetches once and waits for the answer. It returns a value, where GoogleTest's ASSERT macros
    // cannot be used, so after a timeout it gives back an empty manifest instead of reading an
    // empty optional.
    const auto fetch = [&] {
        std::optional<SpeechPackManifest> got;
        store->fetchManifest([&](const SpeechPackManifest& m) { got = m; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(SpeechPackManifest{});
    };
    packs.manifestStatus = 404;
    // The body is a valid manifest with version 5, so the built-in answer below can only come from
    // the 404.
    packs.publish(QStringLiteral("asia"), 5, asiaFiles);
    EXPECT_EQ(fetch(), SpeechPackManifest::builtIn());
    packs.manifestStatus = 200;
    const QByteArray valid = packs.manifest;
    // A reply with status 200 that does not decode, because "packs" is missing, is treated like a
    // failed request.
    packs.manifest = R"({"version":1})";
    EXPECT_EQ(fetch(), SpeechPackManifest::builtIn());
    // The caller got the built-in manifest, but the store did not keep it; had it done so, the
    // next fetch would not ask the server again. Without an address, as above, it is kept.
    EXPECT_FALSE(store->manifest().has_value());
    packs.manifest = valid;
    EXPECT_EQ(fetch().pack(QStringLiteral("asia"))->version, 5);
    packs.manifest = R"({"version":2,"packs":[]})";
    EXPECT_EQ(fetch().pack(QStringLiteral("asia"))->version, 5);  // kept for the store's life
    // One request each for the 404, the undecodable reply and the valid one. The fourth fetch was
    // answered from the kept manifest.
    EXPECT_EQ(packs.requestsFor(QStringLiteral("/packs/manifest.json")), 3);

    // A plain-http address elsewhere is never asked for digests.
    const auto plain = makeStore(QStringLiteral("http://example.com/packs"));
    bool answered = false;
    plain->fetchManifest([&](const SpeechPackManifest& m) {
        answered = true;
        EXPECT_EQ(m, SpeechPackManifest::builtIn());
    });
    EXPECT_TRUE(answered);
    // Shows that the store did not even start a request, rather than starting one and ignoring its
    // result.
    EXPECT_EQ(http.inFlight(), 0);
}

TEST_F(SpeechPackStoreTest, StateRulesOfRescanAndIsDownloading)
{
    packs.publish(QStringLiteral("asia"), 1, asiaFiles);
    FakeHttpReply hold;
    // The server answers but sends none of the body, so the download stays at fraction 0 for as
    // long as the test needs.
    hold.generatedBytes = 3000;
    hold.stallAfter = 0;
    packs.special.insert(QStringLiteral("/packs/files/asia/model.int8.onnx"), hold);
    const auto store = makeStore(packs.base());
    store->download(SpeechPackCatalog::asia());
    // Waits for the request to arrive, so the rescans below meet a download in the middle of its
    // transfer.
    ASSERT_TRUE(waitUntil([&] { return packs.requestsFor(QStringLiteral("/packs/files/asia/model.int8.onnx")) == 1; }));
    // A running download survives a rescan; a complete folder wins over it.
    store->rescan();
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::downloading(0));
    // Version 0 is a valid version, so it must not be confused with having none.
    makeFolder(root(), QStringLiteral("asia-v0"), true);
    store->rescan();
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(0));
    EXPECT_TRUE(store->isDownloading(QStringLiteral("asia")));  // its task still runs
    store->cancel(QStringLiteral("asia"));
    // Cancelling ends the task but does not reset the state to not installed, since a complete
    // folder is there.
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(0));
    EXPECT_FALSE(store->isDownloading(QStringLiteral("asia")));
    EXPECT_EQ(store->directory(QStringLiteral("asia")), root() + QStringLiteral("/asia-v0"));
    // An id the store has never seen is simply not downloading.
    EXPECT_FALSE(store->isDownloading(QStringLiteral("europe")));
}

TEST(SpeechPackNetwork, MeteredReasonFollowsThePath)
{
    using R = SpeechPackStore::MeteredReason;
    struct Case {
        NetworkPath path;  // wifi, wired, cellular, wifiAvailable, expensive, constrained
        bool expensive;
        R reason;
    };
    // A path that is neither expensive nor constrained has no reason. Otherwise, on Wi-Fi or a
    // wire, constrained wins over expensive: low data mode first, then hotspot. On cellular an
    // available Wi-Fi gives wifiNoInternet, else the reason is cellular. With no interface set,
    // constrained gives low data mode and expensive alone gives cellular.
    const Case cases[] = {
        {{true, false, false, false, false, false}, false, R::none},
        {{true, false, false, false, true, true}, true, R::lowDataMode},
        {{true, false, false, false, false, true}, true, R::lowDataMode},
        {{true, false, false, false, true, false}, true, R::hotspot},
        {{false, true, false, false, false, false}, false, R::none},
        {{false, true, false, false, true, false}, true, R::hotspot},
        {{false, true, false, false, true, true}, true, R::lowDataMode},
        {{false, false, true, true, true, false}, true, R::wifiNoInternet},
        {{false, false, true, true, false, true}, true, R::wifiNoInternet},
        {{false, false, true, false, true, false}, true, R::cellular},
        {{false, false, true, false, true, true}, true, R::cellular},
        {{false, false, true, true, false, false}, false, R::none},
        {{false, false, false, false, true, true}, true, R::lowDataMode},
        {{false, false, false, true, true, false}, true, R::cellular},
        {{false, false, false, false, false, false}, false, R::none},
    };
    for (const Case& c : cases) {
        const NetworkPath& p = c.path;
        const std::string name = QStringLiteral("wifi %1 wired %2 cellular %3 wifiAvailable %4 expensive %5 "
                                                "constrained %6")
                                     .arg(p.wifi).arg(p.wired).arg(p.cellular).arg(p.wifiAvailable)
                                     .arg(p.expensive).arg(p.constrained).toStdString();
        // Either flag is enough: a path that is only constrained counts as expensive as well.
        EXPECT_EQ(SpeechPackStore::isExpensive(p), c.expensive) << name;
        EXPECT_EQ(SpeechPackStore::reasonFor(p), c.reason) << name;
    }
}

namespace {

// Hands the store's update function to the test, which reports paths
// through it; notes when the store lets it go.
class FakePathMonitor final : public NetworkPathMonitor {
public:
    // Both references point to locals of the test, which have to outlive the store that owns this
    // monitor.
    FakePathMonitor(std::function<void(const NetworkPath&)>& update, bool& stopped)
        : update_(update), stopped_(stopped) {}
    // Lets the test see that destroying the store also destroys its monitor.
    ~FakePathMonitor() override { stopped_ = true; }
    void start(std::function<void(const NetworkPath&)> update) override { update_ = std::move(update); }

private:
    std::function<void(const NetworkPath&)>& update_;
    bool& stopped_;
};

} // namespace

TEST_F(SpeechPackStoreTest, NetworkPathsArePublishedAsTheMonitorReportsThem)
{
    using R = SpeechPackStore::MeteredReason;
    // Declared before the store, because the monitor writes to these two variables, the second one
    // even in its destructor.
    std::function<void(const NetworkPath&)> report;
    bool stopped = false;
    auto store = makeStore({});
    QSignalSpy expensive(store.get(), &SpeechPackStore::isExpensiveNetworkChanged);
    QSignalSpy reasons(store.get(), &SpeechPackStore::meteredReasonChanged);
    QSignalSpy changes(store.get(), &SpeechPackStore::changed);
    store->watchNetwork(std::make_unique<FakePathMonitor>(report, stopped));
    // The store has to start the monitor inside watchNetwork(); otherwise there would be no
    // function to report through.
    ASSERT_TRUE(report);
    // Until the first report the network counts as not metered.
    EXPECT_FALSE(store->isExpensiveNetwork());
    EXPECT_EQ(store->meteredReason(), R::none);
    // Starting the watch alone publishes nothing.
    EXPECT_EQ(reasons.count(), 0);

    report({.cellular = true, .expensive = true});
    // The signals and values are checked right after the call, so a report has to take effect
    // synchronously.
    EXPECT_TRUE(store->isExpensiveNetwork());
    EXPECT_EQ(store->meteredReason(), R::cellular);
    // Every report is published, also one that changes nothing; the store's
    // summary signal only tells of a change.
    report({.cellular = true, .expensive = true});
    EXPECT_EQ(expensive.count(), 2);
    EXPECT_EQ(reasons.count(), 2);
    EXPECT_EQ(changes.count(), 1);

    // The network stays metered and only the reason changes, from cellular to low data mode. That
    // already counts as a change for the summary signal.
    report({.wifi = true, .wifiAvailable = true, .constrained = true});
    EXPECT_TRUE(store->isExpensiveNetwork());
    EXPECT_EQ(store->meteredReason(), R::lowDataMode);
    report({.wired = true});
    EXPECT_FALSE(store->isExpensiveNetwork());
    EXPECT_EQ(store->meteredReason(), R::none);
    // One for the first cellular report, one for the new reason and one for the return to an
    // unmetered wire.
    EXPECT_EQ(changes.count(), 3);

    store.reset();
    EXPECT_TRUE(stopped);
}

// Links planted where the store stages, moves aside or replaces a pack are
// taken away as links: the folders they point to keep their files, and the
// installed pack is a folder of its own.
TEST_F(SpeechPackStoreTest, LinksAtThePacksPathsAreRemovedAsLinksNeverFollowed)
{
    packs.publish(QStringLiteral("asia"), 1, asiaFiles);
    // The store comes before the links because its constructor creates the speech pack folder;
    // nothing else here does, and a link cannot be made in a folder that is missing.
    const auto store = makeStore(packs.base());
    // In order: the staging folder, the target, the place an existing target is moved aside to,
    // and an earlier version.
    const QStringList planted{QStringLiteral("asia-v1.partial"), QStringLiteral("asia-v1"),
                              QStringLiteral("asia-v1.old"), QStringLiteral("asia-v0")};
    for (const QString& name : planted) {
        const QString victim = dir.filePath(QStringLiteral("elsewhere/") + name);
        QDir().mkpath(victim);
        QFile keep(victim + QStringLiteral("/keep.txt"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("mine");
        keep.close();
        // The marker makes each linked folder look like an installed pack, so a store that
        // followed the links would report one.
        QFile marker(victim + QStringLiteral("/.complete"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.close();
        ASSERT_TRUE(QFile::link(victim, root() + QLatin1Char('/') + name)) << name.toStdString();
    }
    store->rescan();
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::notInstalled()); // a linked folder is no pack

    store->download(SpeechPackCatalog::asia());
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(1));
    for (const QString& name : planted) {
        SCOPED_TRACE(name.toStdString());
        const QString victim = dir.filePath(QStringLiteral("elsewhere/") + name);
        // Both files still being there, and no others, shows that nothing was deleted or written
        // through the link.
        EXPECT_EQ(QDir(victim).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral(".complete"), QStringLiteral("keep.txt")}));
        EXPECT_EQ(TestSupport::readFile(victim + QStringLiteral("/keep.txt")), QByteArray("mine"));
    }
    const QFileInfo installed(root() + QStringLiteral("/asia-v1"));
    // Asked of the path itself, as isDir() alone would also be true for a link to a folder.
    EXPECT_FALSE(installed.isSymLink());
    EXPECT_TRUE(installed.isDir());
    EXPECT_EQ(TestSupport::readFile(installed.filePath() + QStringLiteral("/tokens.txt")), asiaFiles[1].bytes);
    // QDir leaves out broken links unless QDir::System is given, so without it a leftover link
    // could go unnoticed.
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("asia-v1")});

    // Deleting the pack with a link beside it leaves the linked folder alone.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("elsewhere/asia-v0")), root() + QStringLiteral("/asia-v2.partial")));
    // The link has the name of a staging folder of this pack, so remove() has to take it away
    // together with the installed version.
    store->remove(QStringLiteral("asia"));
    EXPECT_TRUE(QDir(root()).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("elsewhere/asia-v0/keep.txt"))));
}

// A power cut right after the new version was moved into place must find it
// whole on the disk and the earlier version still there: the files, the
// marker, the staging folder and the speech pack folder are synced before the
// move, and the speech pack folder again before any other version goes. The
// injected sync records what has reached the disk; at the first sync after
// the move the power "fails" and the test reads what would survive.
TEST_F(SpeechPackStoreTest, APowerCutJustAfterTheMoveLeavesTheNewVersionWholeAndTheOldOneThere)
{
    packs.publish(QStringLiteral("asia"), 2, asiaFiles);
    const auto store = makeStore(packs.base());
    // Added after the store read the folder, so the download of version 2 runs while a complete
    // older version lies beside it.
    makeFolder(root(), QStringLiteral("asia-v1"), true);
    const QString staging = root() + QStringLiteral("/asia-v2.partial");
    const QString target = root() + QStringLiteral("/asia-v2");

    QHash<QString, qint64> durable; // path → bytes synced (−1 for folders)
    struct Crash {
        bool happened = false;
        QStringList lostFiles;
        bool rootSyncedWithTheMove = false;
        bool oldVersionThere = false;
    } crash;
    // Takes the place of the store's sync function. Until the target exists it only records each
    // path; the first call after that compares the record with what lies in the target. The real
    // sync still runs, and its result goes back to the store.
    store->syncPath = [&](const QString& path) {
        // The target appears only when the staging folder is renamed to it, so its existence marks
        // the moment of the move.
        if (!crash.happened && QFileInfo::exists(target)) {
            // The first sync after the move: what is not on the disk is lost.
            crash.happened = true;
            for (const QString& name : QDir(target).entryList(QDir::Files | QDir::Hidden)) {
                const qint64 size = QFileInfo(target + QLatin1Char('/') + name).size();
                // The files were synced under their staging names, so they are looked up there.
                // The default of -2 matters for the empty marker: the usual default of 0 would
                // equal its size and hide that it was never synced.
                if (durable.value(staging + QLatin1Char('/') + name, -2) != size)
                    crash.lostFiles << name;
            }
            // The rename changes the entries of the speech pack folder, so that folder has to be
            // the first thing synced afterwards.
            crash.rootSyncedWithTheMove = path == root();
            crash.oldVersionThere = QFileInfo::exists(root() + QStringLiteral("/asia-v1/.complete"));
            // A file's own sync does not cover its name. The staging folder holds the names of the
            // files and the speech pack folder that of the staging folder, so both must have been
            // synced before the move.
            if (!durable.contains(staging) || !durable.contains(root()))
                crash.lostFiles << QStringLiteral("(folder entries)");
        }
        const QFileInfo info(path);
        // Recorded after the check, so the sync that is just running does not count as one made
        // before the move.
        durable.insert(path, info.isDir() ? -1 : info.size());
        return PackFiles::sync(path);
    };

    store->download(SpeechPackCatalog::asia());
    ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));
    EXPECT_EQ(store->state(QStringLiteral("asia")), State::installed(2));
    // Without this, the checks below would read the defaults of a crash that never took place.
    ASSERT_TRUE(crash.happened) << "nothing was synced after the move";
    EXPECT_EQ(crash.lostFiles, QStringList());
    EXPECT_TRUE(crash.rootSyncedWithTheMove);
    EXPECT_TRUE(crash.oldVersionThere);
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/asia-v1"))); // gone once the move was durable
}

// A built-in pack whose digests this build does not carry is refused before
// any transfer with its own text; the same gap in a fetched manifest is a
// broken manifest.
TEST_F(SpeechPackStoreTest, ABuiltInPackWithoutDigestsSaysThisBuildCannotVerifyIt)
{
    packs.publish(QStringLiteral("asia"), 1, asiaFiles);
    // The manifest was written by publish() just before, so it decodes and asia is its only pack.
    SpeechPackManifest unpinned = *SpeechPackManifest::decode(packs.manifest);
    for (SpeechPackManifest::File& file : unpinned.packs[0].files) {
        // Absolute addresses on the running server, so the missing digest is the only thing that
        // can stop the download.
        file.url = packs.server.url(QStringLiteral("/packs/files/asia/") + file.name).toString();
        file.sha256.clear();
    }
    struct Case {
        const char* what;
        bool fetched;
        QString message;
    };
    const Case cases[] = {
        {"built in", false, QStringLiteral("这个版本没有这个语言包经过验证的下载地址")},
        {"fetched", true, QStringLiteral("语音包清单有误：model.int8.onnx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root()).removeRecursively();
        if (c.fetched) {
            packs.manifest.clear();
            // An empty digest would make publish() compute the right one, so a blank stands in
            // here and is swapped for an empty string below.
            packs.publish(QStringLiteral("asia"), 1,
                          {{QStringLiteral("model.int8.onnx"), asiaFiles[0].bytes, {}, -1, QStringLiteral(" ")}});
            QJsonObject doc = QJsonDocument::fromJson(packs.manifest).object();
            QJsonArray list = doc[QStringLiteral("packs")].toArray();
            // Qt's JSON classes are values: changing the file does not change the document it came
            // from, so each level has to be put back into the one above.
            QJsonObject pack = list[0].toObject();
            QJsonArray files = pack[QStringLiteral("files")].toArray();
            QJsonObject file = files[0].toObject();
            file[QStringLiteral("sha256")] = QString();
            files[0] = file;
            pack[QStringLiteral("files")] = files;
            list[0] = pack;
            doc[QStringLiteral("packs")] = list;
            packs.manifest = QJsonDocument(doc).toJson(QJsonDocument::Compact);
        }
        const auto before = packs.server.requests().size();
        // Without an address the store falls back to the manifest set below; with one it uses the
        // manifest it fetches. The same gap is thus met once from each source.
        const auto store = makeStore(c.fetched ? packs.base() : QString());
        store->fallbackManifest = unpinned;
        store->download(SpeechPackCatalog::asia());
        ASSERT_TRUE(waitUntil([&] { return settled(*store, QStringLiteral("asia")); }));
        EXPECT_EQ(store->state(QStringLiteral("asia")), State::failed(c.message));
        // Starts at the requests of this case. When no address is set there are none, and the loop
        // does nothing.
        for (qsizetype i = before; i < packs.server.requests().size(); ++i)
            EXPECT_EQ(packs.server.requests()[i].path, QStringLiteral("/packs/manifest.json")); // no file transfer
    }
}

// On a nearly full disk, what an earlier attempt left in the pack's staging
// folder (the partial file of a killed program, a whole file that failed its
// check) does not refuse the retry: that space is given back before anything
// is written. Another pack's installed version and staging folder are neither
// counted nor touched, and a real shortage is still refused, with the
// leftovers as they were.
TEST_F(SpeechPackStoreTest, ARetryOnANearlyFullDiskIsNotRefusedByItsOwnLeftovers)
{
    // The volume holds 320 MiB, a little more than the 300 MiB the store wants free beyond the
    // pack, so a small filler is enough to reach the limit.
    TAVRINO_ON_SMALL_DISK(folder, qint64(320) << 20);
    const qint64 mib = 1 << 20;
    const QByteArray model(2 * mib, 'm');
    // Has the length of the real model, so the size check passes and only the digest can reveal
    // the difference.
    QByteArray tampered = model;
    tampered[0] = 'x';
    packs.publish(QStringLiteral("asia"), 1, {{QStringLiteral("model.int8.onnx"), model}, {QStringLiteral("tokens.txt"), "a 0\n"}});
    // The model has 2 MiB, the tokens "a 0\n" have 4 bytes, and 300 MiB come on top: 316,669,956
    // bytes, which the message shows as 302 MB.
    const qint64 required = model.size() + 4 + (qint64(300) << 20);
    const QString refused = QStringLiteral("存储空间不足，需要约 %1 MB").arg(required / mib);

    enum class Leftover { killed, failed };
    const struct {
        const char* what;
        Leftover leftover;
        bool shortage;  // less free than needed even with the leftovers given back
    } cases[] = {
        {"the partial file of a killed attempt", Leftover::killed, false},
        {"a whole file that failed its check", Leftover::failed, false},
        {"a killed attempt, and too little space all the same", Leftover::killed, true},
        {"a failed attempt, and too little space all the same", Leftover::failed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString packsRoot = folder + QStringLiteral("/SpeechPacks");
        const QString filler = folder + QStringLiteral("/filler");
        ASSERT_TRUE(PackFiles::removeEntry(packsRoot));
        // Removing the filler gives back the space the files written below need; the previous case
        // left the disk nearly full.
        ASSERT_TRUE(PackFiles::removeEntry(filler));
        // Another pack: installed, and an update of it begun.
        const QString otherModel = packsRoot + QStringLiteral("/europe-v1/model.int8.onnx");
        const QString otherPart = packsRoot + QStringLiteral("/europe-v2.partial/model.int8.onnx.download");
        ASSERT_TRUE(QDir().mkpath(packsRoot + QStringLiteral("/europe-v1")));
        ASSERT_TRUE(QDir().mkpath(packsRoot + QStringLiteral("/europe-v2.partial")));
        ASSERT_TRUE(TestSupport::writeFile(otherModel, QByteArray(mib, 'e')));
        ASSERT_TRUE(TestSupport::writeFile(packsRoot + QStringLiteral("/europe-v1/.complete"), {}));
        ASSERT_TRUE(TestSupport::writeFile(otherPart, QByteArray(mib, 'p')));

        // Not made by makeStore(), so availableBytes keeps its default and the real free space of
        // the small disk counts.
        SpeechPackStore store(packs.base(), http, Clock::system(), packsRoot);
        ASSERT_EQ(store.state(QStringLiteral("europe")), State::installed(1));
        const QString staging = packsRoot + QStringLiteral("/asia-v1.partial");
        QString leftoverFile;
        qint64 leftover = 0;
        if (c.leftover == Leftover::killed) {
            // What a program killed in the middle of the first file leaves.
            leftover = 3 * mib / 2;
            leftoverFile = staging + QStringLiteral("/model.int8.onnx.download");
            ASSERT_TRUE(QDir().mkpath(staging));
            ASSERT_TRUE(TestSupport::writeFile(leftoverFile, QByteArray(leftover, 'm')));
        } else {
            // A download whose file arrives whole but with other bytes.
            packs.files.insert(QStringLiteral("asia/model.int8.onnx"), tampered);
            store.download(SpeechPackCatalog::asia());
            ASSERT_TRUE(waitUntil([&] { return settled(store, QStringLiteral("asia")); }));
            ASSERT_EQ(store.state(QStringLiteral("asia")), State::failed(QStringLiteral("下载的文件不完整，请重试")));
            // Puts the right bytes back, so the retry can succeed.
            packs.files.insert(QStringLiteral("asia/model.int8.onnx"), model);
            leftover = model.size();
            // After a complete transfer the file has its final name, without ".download", and
            // stays in the staging folder even though the check failed.
            leftoverFile = staging + QStringLiteral("/model.int8.onnx");
            ASSERT_EQ(QFileInfo(leftoverFile).size(), leftover);
        }

        // The disk is filled up to where only the leftovers make the
        // difference: half of them short, or short by more than all of them
        // (and by less than the other pack's folders).
        const std::optional<qint64> free = SpeechPackStore::volumeAvailableBytes(folder);
        ASSERT_TRUE(free);
        // With 1.5 MiB left by a killed attempt, the free space is 0.75 MiB short, which the
        // leftovers cover, or 2 MiB short, which leaves 0.5 MiB lacking. After a failed check,
        // with 2 MiB, it is 1 or 2.5 MiB short. Counting the other pack's 2 MiB by mistake would
        // hide the remaining half MiB.
        const qint64 wanted = c.shortage ? required - leftover - mib / 2 : required - leftover / 2;
        // The filler's size is the difference of the two, so it has to be positive.
        ASSERT_GT(*free, wanted);
        ASSERT_TRUE(TestSupport::writeFile(filler, QByteArray(*free - wanted, 'f')));
        const std::optional<qint64> left = SpeechPackStore::volumeAvailableBytes(folder);
        ASSERT_TRUE(left);
        // File systems hand out space in blocks, so the target is not hit exactly. A tolerance of
        // 8 KiB is far below the half MiB that decides the closest case.
        ASSERT_NEAR(double(*left), double(wanted), 8192.0);

        store.download(SpeechPackCatalog::asia());
        ASSERT_TRUE(waitUntil([&] { return settled(store, QStringLiteral("asia")); }));
        // The other pack is never touched.
        EXPECT_EQ(TestSupport::readFile(otherModel), QByteArray(mib, 'e'));
        EXPECT_EQ(TestSupport::readFile(otherPart), QByteArray(mib, 'p'));
        EXPECT_EQ(store.state(QStringLiteral("europe")), State::installed(1));
        if (c.shortage) {
            // The text gives the whole amount needed, not what is lacking after the leftovers are
            // counted.
            EXPECT_EQ(store.state(QStringLiteral("asia")), State::failed(refused));
            // The shortage has to be found before anything is deleted, so a refused retry costs
            // the user nothing already on the disk.
            EXPECT_EQ(QFileInfo(leftoverFile).size(), leftover);
        } else {
            EXPECT_EQ(store.state(QStringLiteral("asia")), State::installed(1));
            // Comparing every byte shows that the old partial or altered content did not end up in
            // the installed file.
            EXPECT_EQ(TestSupport::readFile(packsRoot + QStringLiteral("/asia-v1/model.int8.onnx")), model);
            EXPECT_FALSE(QFileInfo::exists(staging));
        }
    }
}
