/*
 * Exercises the download path of speech packs against local fake HTTP servers, together with the
 * helpers for progress reports, stall detection, free space and hashing. Timing rules run mostly
 * on a hand-driven clock, with short checks on the real one. The transfer tests start a download
 * through a small recorder that keeps its callbacks' results, wait for the outcome, then compare
 * the message and what lies at the destination. A recurring rule is that a failed transfer leaves
 * an earlier file untouched and no ".download" file beside it.
 */
#include "packs/PackDownloader.h"
#include "packs/ProgressThrottle.h"
#include "packs/SpeechPackStore.h"
#include "packs/StallWatch.h"

#include "support/FakeHttpServer.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using TestSupport::waitUntil;

namespace {

QByteArray patternBytes(qint64 n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        bytes[i] = FakeHttpServer::patternByte(i);
    return bytes;
}

// Opening with WriteOnly truncates, so an existing file is replaced. A short write counts as
// failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One transfer and what became of it.
struct Transfer {
    // Empty until the finish callback has run, which is how the tests tell a pending transfer from
    // a finished one.
    std::optional<DownloadOutcome> outcome;
    // Starts at -1 so that "nothing reported yet" differs from a report of 0 bytes.
    qint64 lastProgress = -1;
    PackDownloader::Id id = 0;

    // Both callbacks capture this object's address, so a Transfer must neither move nor be
    // destroyed while they can still be called.
    void start(PackDownloader& downloader, const QUrl& url, const QString& dest, qint64 maxBytes = -1)
    {
        id = downloader.downloadFile(
            url, dest, maxBytes, [this](qint64 bytes) { lastProgress = bytes; },
            [this](const DownloadOutcome& o) { outcome = o; });
    }
    DownloadOutcome wait()
    {
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(DownloadOutcome::failure(QStringLiteral("no outcome")));
    }
};

} // namespace

TEST(ProgressThrottle, NeedsGrowthAndTimeBetweenReports)
{
    ManualClock clock;
    ProgressThrottle throttle(clock);
    // The first report passes without any waiting.
    EXPECT_TRUE(throttle.shouldReport(0.1));
    clock.advance(100);
    EXPECT_FALSE(throttle.shouldReport(0.103));  // too soon
    clock.advance(300);
    // Counted from the accepted report of 0.1, this is growth of 0.006 after 400 ms, enough on
    // both counts.
    EXPECT_TRUE(throttle.shouldReport(0.106));
    clock.advance(1000);
    EXPECT_FALSE(throttle.shouldReport(0.107));  // grew by only 0.001
    // A fresh throttle has nothing to compare with, so even a negative first value must pass.
    EXPECT_TRUE(ProgressThrottle(clock).shouldReport(-0.995));

    // The same on the real clock: held back at once, reported once time has passed.
    ProgressThrottle real;
    EXPECT_TRUE(real.shouldReport(0.2));
    EXPECT_FALSE(real.shouldReport(0.5));
    // The value stays 0.5 on each poll, already well above 0.2, so elapsed time is all that can
    // turn the answer to true.
    EXPECT_TRUE(waitUntil([&] { return real.shouldReport(0.5); }));
}

TEST(StallWatch, FiresOnceAtTheFirstCheckPastTheLimit)
{
    ManualClock clock;
    StallWatch watch(clock);
    int stalls = 0;
    // The limit is given in seconds, while the manual clock advances in milliseconds.
    watch.start(45, [&] { ++stalls; });
    clock.advance(30'000);
    watch.touch();             // progress at 30 s
    clock.advance(45'000);     // 75 s: exactly 45 s since the last progress
    EXPECT_EQ(stalls, 0);
    clock.advance(5'000);      // 80 s check: more than 45 s
    EXPECT_EQ(stalls, 1);
    EXPECT_TRUE(watch.fired());
    // Another 60 s without progress exceeds the limit again, but a watch that has fired stays
    // silent until restarted.
    clock.advance(60'000);
    EXPECT_EQ(stalls, 1);

    // Progress at least every 45 s keeps it quiet for hours; a stopped watch never fires.
    StallWatch busy(clock);
    busy.start(45, [&] { ++stalls; });
    // 600 rounds of 44 s make 26,400 s, over seven hours, yet no single gap reaches 45 s.
    for (int i = 0; i < 600; ++i) {
        clock.advance(44'000);
        busy.touch();
    }
    busy.stop();
    clock.advance(100'000);
    // The counter is shared by both watches; the 1 is still the first watch's stall.
    EXPECT_EQ(stalls, 1);
    // Both watches are still in scope here, so firing and stopping must each have released the
    // timer, not the destructor.
    EXPECT_EQ(clock.pendingTimers(), 0);

    // Once on the real clock: a zero limit fires at the first check, 5 s in.
    StallWatch real;
    bool fired = false;
    real.start(0, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }, 9000));
}

TEST(PackTransport, FreeSpaceNeedsThreeHundredMiBMore)
{
    // 314,572,800 is 300 * 1024 * 1024, the reserve required on top of the pack itself. Exactly
    // that much is enough, and an empty string means there is no objection.
    EXPECT_EQ(SpeechPackStore::checkFreeSpace(0, 314'572'800), QString());
    EXPECT_EQ(SpeechPackStore::checkFreeSpace(0, 314'572'799), QStringLiteral("存储空间不足，需要约 300 MB"));
    // 256,901,120 bytes are 245 MiB; with the reserve of 300 the message asks for 545.
    EXPECT_EQ(SpeechPackStore::checkFreeSpace(256'901'120, 0), QStringLiteral("存储空间不足，需要约 545 MB"));
    // When the free space is unknown, even a huge pack is let through rather than blocked.
    EXPECT_EQ(SpeechPackStore::checkFreeSpace(1'000'000'000'000, std::nullopt), QString());
    QTemporaryDir dir;
    EXPECT_GT(SpeechPackStore::volumeAvailableBytes(dir.path()).value_or(0), 0);
}

TEST(PackTransport, Sha256ReadsInChunksAndReportsUnreadableFiles)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    ASSERT_TRUE(writeFile(empty, {}));
    // An empty file is readable, so it yields the digest of empty input and not an error.
    EXPECT_EQ(SpeechPackStore::sha256(empty),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));

    // Two whole chunks and a part of a third.
    const QByteArray nine = patternBytes(9 * 1024 * 1024 + 17);
    const QString big = dir.filePath("big");
    ASSERT_TRUE(writeFile(big, nine));
    EXPECT_EQ(SpeechPackStore::sha256(big),
              QString::fromLatin1(QCryptographicHash::hash(nine, QCryptographicHash::Sha256).toHex()));

    QString error;
    EXPECT_FALSE(SpeechPackStore::sha256(dir.filePath("missing"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PackTransport, StatusesRedirectsAndReplacement)
{
    QTemporaryDir dir;
    FakeHttpServer other([](const FakeHttpRequest& request) {
        FakeHttpReply reply;
        reply.status = request.path == QLatin1String("/gone") ? 404 : 200;
        reply.body = "moved body";
        return reply;
    });
    FakeHttpServer server([&](const FakeHttpRequest& request) {
        FakeHttpReply reply;
        if (request.path == QLatin1String("/file"))
            reply.body = "new contents";
        else if (request.path == QLatin1String("/partial"))
            reply.status = 206, reply.body = "part";
        else if (request.path == QLatin1String("/missing"))
            reply.status = 404, reply.body = "no";
        else if (request.path == QLatin1String("/garbage"))
            reply.raw = "SSH-2.0-OpenSSH\r\n\r\n";
        else if (request.path == QLatin1String("/hop"))
            reply = FakeHttpReply::redirect(QUrl(QStringLiteral("http://localhost:%1/ok").arg(other.port())));
        else if (request.path == QLatin1String("/hop-gone"))
            reply = FakeHttpReply::redirect(QUrl(QStringLiteral("http://localhost:%1/gone").arg(other.port())));
        else if (request.path == QLatin1String("/long"))
            reply.generatedBytes = 5000;
        return reply;
    });
    HttpClient http;
    PackDownloader downloader(http);
    const QString dest = dir.filePath("model.int8.onnx");
    ASSERT_TRUE(writeFile(dest, "old contents"));

    struct Case {
        const char* path;
        const char* failure;  // nullptr: success; "": any failure
        const char* contents; // what lies at the destination afterwards
    };
    const QString host = QStringLiteral("127.0.0.1");
    // The cases share one destination and their order matters: the failures come first, while "old
    // contents" is still there. "/file" then replaces it, and "/hop" replaces the result of
    // "/file".
    for (const Case& c : {
             // A 206 is a success status in HTTP, but it announces only part of a file, so it must
             // not replace the whole one.
             Case{"/partial", "服务器返回 206（127.0.0.1）", "old contents"},
             Case{"/missing", "服务器返回 404（127.0.0.1）", "old contents"},
             Case{"/garbage", "", "old contents"},  // not HTTP
             Case{"/hop-gone", "服务器返回 404（localhost）", "old contents"},
             Case{"/long", "下载的文件不完整，请重试", "old contents"},  // longer than the bound below
             Case{"/file", nullptr, "new contents"},
             Case{"/hop", nullptr, "moved body"},
         }) {
        SCOPED_TRACE(c.path);
        Transfer t;
        // The bound of 1000 bytes is what makes the 5000 bytes of "/long" fail; the other bodies
        // are far below it.
        t.start(downloader, server.url(QString::fromLatin1(c.path)), dest, 1000);
        const DownloadOutcome outcome = t.wait();
        if (c.failure) {
            EXPECT_EQ(outcome.kind, DownloadOutcome::Kind::failed);
            if (*c.failure)
                EXPECT_EQ(outcome.message, QString::fromUtf8(c.failure));
            else
                EXPECT_FALSE(outcome.message.isEmpty());
        } else {
            EXPECT_EQ(outcome.kind, DownloadOutcome::Kind::done) << outcome.message.toStdString();
        }
        EXPECT_EQ(TestSupport::readFile(dest), QByteArray(c.contents));
        EXPECT_FALSE(QFile::exists(dest + QStringLiteral(".download")));
    }
}

TEST(PackTransport, BrokenAndRefusedTransfersKeepTheTransportsCode)
{
    QTemporaryDir dir;
    FakeHttpServer server([](const FakeHttpRequest&) {
        FakeHttpReply reply;
        reply.generatedBytes = 100'000;
        reply.closeAfter = 1000;
        return reply;
    });
    HttpClient http;
    PackDownloader downloader(http);
    Transfer cut;
    cut.start(downloader, server.url("/cut"), dir.filePath("f"));
    const DownloadOutcome broken = cut.wait();
    EXPECT_EQ(broken.kind, DownloadOutcome::Kind::failed);
    // The message ends with Qt's numeric error code in full-width brackets, so the test needs no
    // knowledge of the text before it.
    EXPECT_TRUE(broken.message.endsWith(QStringLiteral("（%1）").arg(int(QNetworkReply::RemoteHostClosedError))))
        << broken.message.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("f")));

    // Only https leaves the machine: a plain-http address is refused unsent.
    Transfer plain;
    plain.start(downloader, QUrl(QStringLiteral("http://example.com/model.int8.onnx")), dir.filePath("g"));
    EXPECT_EQ(plain.wait().message, QStringLiteral("下载地址必须使用 HTTPS：http://example.com/model.int8.onnx"));
    EXPECT_EQ(http.inFlight(), 0);
}

namespace {

// A 2 MB file downloaded over an earlier version in `folder`.
struct BigDownload {
    explicit BigDownload(const QString& folder)
        : dest(QDir(folder).filePath("model.int8.onnx"))
    {
        EXPECT_TRUE(writeFile(dest, "old contents"));
    }
    DownloadOutcome run()
    {
        Transfer t;
        t.start(downloader, server.url("/model"), dest);
        return t.wait();
    }
    // The earlier version is as it was, and no partial file is left.
    void expectEarlierVersionKept()
    {
        EXPECT_EQ(TestSupport::readFile(dest), QByteArray("old contents"));
        EXPECT_FALSE(QFile::exists(dest + QStringLiteral(".download")));
        EXPECT_EQ(http.inFlight(), 0);
    }

    // Members are destroyed in reverse order, so the downloader goes before the client it was
    // built on, and the client before the server. Keep this order.
    FakeHttpServer server{[](const FakeHttpRequest&) {
        FakeHttpReply reply;
        reply.generatedBytes = 2'000'000;
        return reply;
    }};
    HttpClient http;
    PackDownloader downloader{http};
    QString dest;
};

} // namespace

// A download that fills the disk says so and names the folder; the version
// already at the destination stays.
TEST(PackTransport, AFullDiskIsNamedAndTheEarlierVersionStays)
{
    TAVRINO_ON_SMALL_DISK(folder, 256 * 1024);
    BigDownload download(folder);
    const DownloadOutcome outcome = download.run();
    EXPECT_EQ(outcome.kind, DownloadOutcome::Kind::failed);
    // The message ends with the folder, not with the full path of the file.
    EXPECT_EQ(outcome.message, QStringLiteral("磁盘已满，无法保存下载的文件：") + folder);
    download.expectEarlierVersionKept();
}

// A body the file system refuses for another reason (here a file-size
// limit) gives the file system's reason and the folder, never an empty text.
TEST(PackTransport, AFileThatCannotBeWrittenSaysWhyAndWhere)
{
    QTemporaryDir dir;
    BigDownload download(dir.path());
    DownloadOutcome outcome;
    {
        // The limit covers only the download: the earlier version was written before it, and the
        // block ends it before the checks.
        TestSupport::FileSizeLimit limit(100'000);
        outcome = download.run();
    }
    EXPECT_EQ(outcome.kind, DownloadOutcome::Kind::failed);
    EXPECT_EQ(outcome.message, QStringLiteral("无法保存下载的文件（File too large）：") + dir.path());
    download.expectEarlierVersionKept();
}

TEST(PackTransport, AStalledTransferNamesTheSourceHostAndACancelIsNoFailure)
{
    QTemporaryDir dir;
    FakeHttpServer other([](const FakeHttpRequest&) {
        FakeHttpReply reply;
        reply.generatedBytes = 100'000;
        reply.stallAfter = 1000;
        return reply;
    });
    FakeHttpServer server([&](const FakeHttpRequest& request) {
        if (request.path == QLatin1String("/hop"))
            return FakeHttpReply::redirect(QUrl(QStringLiteral("http://localhost:%1/f").arg(other.port())));
        return FakeHttpReply{};
    });
    // Declared before the client and the downloader because both hold on to it for their timing.
    ManualClock clock;
    HttpClient http(clock);
    PackDownloader downloader(http, clock);

    Transfer stalled;
    const QString dest = dir.filePath("f");
    stalled.start(downloader, server.url("/hop"), dest);
    // Network traffic runs in real time even though the clock is manual. Without this wait, bytes
    // arriving after the clock had moved would count as fresh progress and put off the stall.
    ASSERT_TRUE(waitUntil([&] { return stalled.lastProgress == 1000; }));
    clock.advance(45'000);
    // Exactly 45 s without progress is not yet a stall; the check 5 s later is the first one past
    // the limit.
    EXPECT_FALSE(stalled.outcome.has_value());
    clock.advance(5'000);
    const DownloadOutcome outcome = stalled.wait();
    EXPECT_EQ(outcome.message, QStringLiteral("下载一直没有进展（127.0.0.1），请检查网络后重试"));
    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_FALSE(QFile::exists(dest + QStringLiteral(".download")));

    Transfer cancelled;
    cancelled.start(downloader, QUrl(QStringLiteral("http://localhost:%1/f").arg(other.port())), dest);
    ASSERT_TRUE(waitUntil([&] { return cancelled.lastProgress == 1000; }));
    downloader.cancel(cancelled.id);
    // There is no wait here: cancel() must deliver the outcome before it returns.
    ASSERT_TRUE(cancelled.outcome.has_value());
    EXPECT_EQ(cancelled.outcome->kind, DownloadOutcome::Kind::cancelled);
    EXPECT_FALSE(QFile::exists(dest + QStringLiteral(".download")));
    // A watch still running would fire within these 100 s and could overwrite the cancelled
    // outcome with a failure.
    clock.advance(100'000);  // the cancelled transfer's watch is gone
    EXPECT_EQ(cancelled.outcome->kind, DownloadOutcome::Kind::cancelled);
}
