// The speech-pack row of the recognition tab against a real pack store and a
// loopback pack server.

#include "settingsui/SpeechPackRow.h"

#include "SettingsTestSupport.h"
#include "net/HttpClient.h"
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackStore.h"
#include "SpeechPackServer.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

// The row refers to the store, and the store uses the client and the server, so the declaration
// order lets them be destroyed from the row backwards. Store and row are made in open(), which
// gives a test time to change the server's files first.
struct SpeechPackRowTest : ::testing::Test {
    QTemporaryDir dir;
    HttpClient http;
    SpeechPackServer packs;
    std::unique_ptr<SpeechPackStore> store;
    std::unique_ptr<SpeechPackRow> row;

    void open()
    {
        store = std::make_unique<SpeechPackStore>(packs.base(), http, Clock::system(), dir.filePath(QStringLiteral("SpeechPacks")));
        // Reports 1 TiB free, so the result does not depend on the disk of the machine running the
        // test.
        store->availableBytes = [](const QString&) { return std::optional<qint64>(qint64(1) << 40); };
        row = std::make_unique<SpeechPackRow>(SpeechPackCatalog::asia(), *store);
        // shown() relies on isVisible(), which is false for every child of a row that is not
        // shown.
        row->show();
    }
    // Which state's controls are shown.
    QString shown() const
    {
        // Two states shown at once come out joined, as in "download|installed", and match no
        // expected text. A progress bar without its cancel button adds nothing, so half a state is
        // noticed as well.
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
    // Connected after the row was built, so slots the row connected before it run first and
    // shown() reads the updated row. Equal neighbours are dropped, leaving only the changes.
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
    // How many progress steps appear depends on timing, so their number is left open; falling back
    // to "download" or passing through "failed" is not allowed.
    for (const QString& s : seen)
        EXPECT_TRUE(s.startsWith(u"progress") || s == u"installed") << s.toStdString();
    // The fetched manifest gives the size: 3 MiB and a few bytes.
    EXPECT_EQ(row->sizeLabel()->text(), QStringLiteral("约 3 MB"));
    EXPECT_EQ(row->installedLabel()->text(), QStringLiteral("✔ 已下载"));

    // Delete asks first; cancelling keeps the pack.
    row->deleteButton()->click();
    // The click has already returned, so the question does not block; the test reaches the open
    // box through the row.
    QMessageBox* box = row->confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("删除「亚洲其他语言」的语音数据？"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("删除后这些语言不能再在本机识别，需要时可以重新下载。"));
    // Return keeps the pack: cancel, in the interface language, is the default.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    box->button(QMessageBox::Cancel)->click();
    // Lets the closed box be deleted before the second question is asked.
    SettingsTest::flushDeletes();
    EXPECT_EQ(shown(), QStringLiteral("installed"));
    EXPECT_FALSE(store->directory(QStringLiteral("asia")).isEmpty());

    row->deleteButton()->click();
    ASSERT_NE(row->confirmation(), nullptr);
    SettingsTest::button<QPushButton>(row->confirmation(), QStringLiteral("删除"))->click();
    // Checked straight after the click, so the deletion and the row's update must both happen
    // within it.
    EXPECT_EQ(shown(), QStringLiteral("download"));
    EXPECT_TRUE(store->directory(QStringLiteral("asia")).isEmpty());
}

TEST_F(SpeechPackRowTest, AFailedDownloadShowsTheStoresMessageAndRetries)
{
    // The manifest still lists the file, so the download starts and fails only when the file is
    // requested.
    packs.file(QStringLiteral("asia"), QStringLiteral("model.int8.onnx")).served = false;   // missing on the server
    open();
    row->downloadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown().startsWith(u"failed "); }));
    EXPECT_EQ(row->failureLabel()->text(), store->state(QStringLiteral("asia")).message());
    // Without this, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(row->failureLabel()->text().isEmpty());
    EXPECT_EQ(row->retryButton()->text(), QStringLiteral("重试"));

    // The server looks at this flag on each request, so the retry finds the file without a
    // restart.
    packs.file(QStringLiteral("asia"), QStringLiteral("model.int8.onnx")).served = true;
    row->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown() == u"installed"; }));
}

TEST_F(SpeechPackRowTest, CancellingAWaitingDownloadReturnsTheRowToDownload)
{
    open();
    // A second row on the same store. The server lists no such pack, which does not matter because
    // the download is cancelled before its turn comes.
    SpeechPackRow europe(SpeechPackCatalog::europe(), *store);
    europe.show();
    row->downloadButton()->click();
    europe.downloadButton()->click();   // waits behind asia
    EXPECT_TRUE(europe.progressBar()->isVisible());
    EXPECT_EQ(europe.percentLabel()->text(), QStringLiteral("0.0%"));
    EXPECT_EQ(europe.progressBar()->value(), 0);
    // No events have run since the clicks, so asia cannot have finished and this download is
    // certainly still waiting.
    europe.cancelButton()->click();
    EXPECT_TRUE(europe.downloadButton()->isVisible());
    EXPECT_FALSE(europe.progressBar()->isVisible());
    // Cancelling the waiting download must leave the running one alone.
    ASSERT_TRUE(waitUntil([&] { return shown() == u"installed"; }));
}

TEST(SpeechPackRowTexts, TitleSizeAndLanguageNames)
{
    EXPECT_EQ(SpeechPackRow::title(SpeechPackCatalog::asia()), QStringLiteral("亚洲其他语言"));
    EXPECT_EQ(SpeechPackRow::title(SpeechPackCatalog::europe()), QStringLiteral("欧洲语言"));

    // Sizes are cut down to whole MiB, not rounded: one byte less than 2 MiB still reads 1. The
    // text never goes below 1, even for 0 bytes.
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
    // Position 3 puts the unknown code among the first eight. Cutting to eight before leaving it
    // out would give seven names, and counting it would give 26.
    codes.insert(3, QStringLiteral("xx-unknown"));
    EXPECT_EQ(SpeechPackRow::languageNames(codes),
              titles.mid(0, 8).join(QStringLiteral("、")) + QStringLiteral(" 等 25 种"));
    // Nine codes with one unknown leave exactly eight names, the most that are listed, so no count
    // follows.
    EXPECT_EQ(SpeechPackRow::languageNames(codes.mid(0, 9)), titles.mid(0, 8).join(QStringLiteral("、")));
    EXPECT_EQ(SpeechPackRow::languageNames({QStringLiteral("xx-unknown")}), QString());
}

} // namespace
