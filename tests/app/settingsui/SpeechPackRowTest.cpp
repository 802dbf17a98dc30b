// The speech-pack row of the recognition tab against a real pack store and a
// loopback pack server.

#include "settingsui/SpeechPackRow.h"

#include "SettingsTestSupport.h"
#include "net/HttpClient.h"
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackManifest.h"
#include "packs/SpeechPackStore.h"
#include "support/FakeHttpServer.h"
#include "SpeechPackServer.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

struct SpeechPackRowTest : ::testing::Test {
    QTemporaryDir dir;
    HttpClient http;
    SpeechPackServer packs;
    std::unique_ptr<SpeechPackStore> store;
    std::unique_ptr<SpeechPackRow> row;

    void open()
    {
        store = std::make_unique<SpeechPackStore>(packs.base(), http, Clock::system(), dir.filePath(QStringLiteral("SpeechPacks")));
        store->availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        row = std::make_unique<SpeechPackRow>(SpeechPackCatalog::asia(), *store);
        row->show();
    }
    // Which state's controls are shown.
    QString shown() const
    {
        QStringList parts;
        if (row->downloadButton()->isVisible())
            parts << QStringLiteral("download");
        if (row->progressBar()->isVisible() && row->cancelButton()->isVisible())
            parts << QStringLiteral("progress ") + row->percentLabel()->text();
        if (row->installedLabel()->isVisible() && row->deleteButton()->isVisible())
            parts << QStringLiteral("installed");
        if (row->failureLabel()->isVisible() && row->retryButton()->isVisible())
            parts << QStringLiteral("failed ") + row->failureLabel()->text();
        return parts.join(QLatin1Char('|'));
    }
};

TEST_F(SpeechPackRowTest, FollowsADownloadFromTheServerToInstalledAndDeletesOnlyAfterConfirming)
{
    open();
    EXPECT_EQ(shown(), QStringLiteral("download"));
    EXPECT_EQ(row->downloadButton()->text(), QStringLiteral("下载"));
    QStringList seen;
    QObject::connect(store.get(), &SpeechPackStore::statesChanged, [&] {
        const QString s = shown();
        if (seen.isEmpty() || seen.last() != s)
            seen << s;
    });
    row->downloadButton()->click();
    // At once: an empty bar at 0.0% with cancel.
    EXPECT_EQ(shown(), QStringLiteral("progress 0.0%"));
    ASSERT_TRUE(waitUntil([&] { return shown() == u"installed"; }));
    EXPECT_EQ(seen.first(), QStringLiteral("progress 0.0%"));
    for (const QString& s : seen)
        EXPECT_TRUE(s.startsWith(u"progress") || s == u"installed") << s.toStdString();
    // The fetched manifest gives the size: 3 MiB and a few bytes.
    EXPECT_EQ(row->sizeLabel()->text(), QStringLiteral("约 3 MB"));
    EXPECT_EQ(row->installedLabel()->text(), QStringLiteral("✔ 已下载"));

    // Delete asks first; cancelling keeps the pack.
    row->deleteButton()->click();
    QMessageBox* box = row->confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("删除「亚洲其他语言」的语音数据？"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("删除后这些语言不能再在本机识别，需要时可以重新下载。"));
    // Return keeps the pack: cancel, in the interface language, is the default.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    box->button(QMessageBox::Cancel)->click();
    SettingsTest::flushDeletes();
    EXPECT_EQ(shown(), QStringLiteral("installed"));
    EXPECT_FALSE(store->directory(QStringLiteral("asia")).isEmpty());

    row->deleteButton()->click();
    ASSERT_NE(row->confirmation(), nullptr);
    SettingsTest::button<QPushButton>(row->confirmation(), QStringLiteral("删除"))->click();
    EXPECT_EQ(shown(), QStringLiteral("download"));
    EXPECT_TRUE(store->directory(QStringLiteral("asia")).isEmpty());
}

TEST_F(SpeechPackRowTest, AFailedDownloadShowsTheStoresMessageAndRetries)
{
    packs.file(QStringLiteral("asia"), QStringLiteral("model.int8.onnx")).served = false;   // missing on the server
    open();
    row->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown().startsWith(u"failed "); }));
    EXPECT_EQ(row->failureLabel()->text(), store->state(QStringLiteral("asia")).message());
    EXPECT_FALSE(row->failureLabel()->text().isEmpty());
    EXPECT_EQ(row->retryButton()->text(), QStringLiteral("重试"));

    packs.file(QStringLiteral("asia"), QStringLiteral("model.int8.onnx")).served = true;
    row->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown() == u"installed"; }));
}

TEST_F(SpeechPackRowTest, CancellingAWaitingDownloadReturnsTheRowToDownload)
{
    open();
    SpeechPackRow europe(SpeechPackCatalog::europe(), *store);
    europe.show();
    row->downloadButton()->click();
    europe.downloadButton()->click();   // waits behind asia
    EXPECT_TRUE(europe.progressBar()->isVisible());
    EXPECT_EQ(europe.percentLabel()->text(), QStringLiteral("0.0%"));
    EXPECT_EQ(europe.progressBar()->value(), 0);
    europe.cancelButton()->click();
    EXPECT_TRUE(europe.downloadButton()->isVisible());
    EXPECT_FALSE(europe.progressBar()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return shown() == u"installed"; }));
}

TEST(SpeechPackRowTexts, TitleSizeAndLanguageNames)
{
    EXPECT_EQ(SpeechPackRow::title(SpeechPackCatalog::asia()), QStringLiteral("亚洲其他语言"));
    EXPECT_EQ(SpeechPackRow::title(SpeechPackCatalog::europe()), QStringLiteral("欧洲语言"));

    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{0, "约 1 MB"}, {1'048'575, "约 1 MB"}, {2 * 1'048'576 - 1, "约 1 MB"}, {640LL * 1'048'576, "约 640 MB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(SpeechPackRow::sizeText(s.bytes), QString::fromUtf8(s.text)) << s.bytes;

    // Codes without a catalogue language are left out of the names and the count.
    QStringList codes;
    QStringList titles;
    for (const TargetLang& lang : TargetLang::allKnown().mid(0, 25)) {
        codes << lang.rawValue();
        titles << lang.title();
    }
    codes.insert(3, QStringLiteral("xx-unknown"));
    EXPECT_EQ(SpeechPackRow::languageNames(codes),
              titles.mid(0, 8).join(QStringLiteral("、")) + QStringLiteral(" 等 25 种"));
    EXPECT_EQ(SpeechPackRow::languageNames(codes.mid(0, 9)), titles.mid(0, 8).join(QStringLiteral("、")));
    EXPECT_EQ(SpeechPackRow::languageNames({QStringLiteral("xx-unknown")}), QString());
}

// A mirror of the built-in speech packs on a loopback port: every file of the
// built-in manifest at its own path (repository, revision, name), small in
// place of the published one, and a manifest that lists it with the small
// file's size and digest wherever the built-in row has its own; a row the
// build cannot verify stays without one. `tampered` files are served with
// other bytes than the manifest lists.
struct BuiltInMirror {
    QMap<QString, QByteArray> files;   // by path
    QSet<QString> tampered;
    FakeHttpServer server{[this](const FakeHttpRequest& request) { return answer(request); }};

    BuiltInMirror()
    {
        char fill = 'a';
        for (const auto& pack : SpeechPackManifest::builtIn().packs)
            for (const auto& file : pack.files)
                files.insert(QUrl(file.url).path(), QByteArray(4096 + files.size(), fill++));
    }
    QString base() const { return server.url(QStringLiteral("/mirror")).toString(); }

    FakeHttpReply answer(const FakeHttpRequest& request) const
    {
        if (request.path == u"/mirror/manifest.json")
            return FakeHttpReply::json(manifest());
        FakeHttpReply reply;
        reply.status = files.contains(request.path) ? 200 : 404;
        reply.body = files.value(request.path);
        if (tampered.contains(request.path))
            reply.body[0] = '!';
        return reply;
    }
    QByteArray manifest() const
    {
        QJsonArray packs;
        for (const auto& pack : SpeechPackManifest::builtIn().packs) {
            QJsonArray list;
            for (const auto& file : pack.files) {
                const QString path = QUrl(file.url).path();
                const QByteArray bytes = files.value(path);
                const bool verifiable = !file.sha256.isEmpty();
                list.append(QJsonObject{
                    {QStringLiteral("name"), file.name},
                    {QStringLiteral("url"), server.url(path).toString()},
                    {QStringLiteral("size"), verifiable ? qint64(bytes.size()) : qint64(0)},
                    {QStringLiteral("sha256"),
                     verifiable ? QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())
                                : QString()}});
            }
            packs.append(QJsonObject{{QStringLiteral("id"), pack.id}, {QStringLiteral("version"), pack.version},
                                     {QStringLiteral("files"), list}});
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("version"), 1}, {QStringLiteral("packs"), packs}}).toJson();
    }
};

// Both built-in speech packs download through their rows from a mirror of
// their confirmed revisions; a file that differs from its row is refused.
TEST(SpeechPackRowMirror, BothBuiltInPacksDownloadFromTheirRevisionsAndAMismatchIsRefused)
{
    for (const bool tamper : {false, true}) {
        SCOPED_TRACE(tamper ? "a file differs" : "files match");
        QTemporaryDir dir;
        HttpClient http;
        BuiltInMirror mirror;
        for (const QString& path : mirror.files.keys()) {
            // Each file is fetched from its repository's confirmed revision.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^/csukuangfj/[^/]+/resolve/[0-9a-f]{40}/[^/]+$"))
                            .match(path)
                            .hasMatch())
                << path.toStdString();
            if (tamper && path.endsWith(u"/tokens.txt"))
                mirror.tampered.insert(path);
        }
        SpeechPackStore store(mirror.base(), http, Clock::system(), dir.filePath(QStringLiteral("SpeechPacks")));
        store.availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        for (const SpeechPackInfo& info : SpeechPackCatalog::all()) {
            SCOPED_TRACE(info.id.toStdString());
            SpeechPackRow row(info, store);
            row.show();
            ASSERT_TRUE(row.downloadButton()->isVisible());
            QTest::mouseClick(row.downloadButton(), Qt::LeftButton);
            if (!tamper) {
                ASSERT_TRUE(waitUntil([&] { return row.installedLabel()->isVisible(); }))
                    << row.failureLabel()->text().toStdString();
                EXPECT_FALSE(store.directory(info.id).isEmpty());
            } else {
                ASSERT_TRUE(waitUntil([&] { return row.failureLabel()->isVisible(); }));
                EXPECT_EQ(row.failureLabel()->text(), store.state(info.id).message());
                EXPECT_NE(row.failureLabel()->text(), SpeechPackStore::unverifiedText());
                EXPECT_TRUE(store.directory(info.id).isEmpty());
            }
        }
    }
}

} // namespace
