// Screenshots of the recognition tab's speech-pack rows in each of their
// states, in the light and the dark appearance, at the usual and the
// smallest width, under Xvfb (skipped elsewhere). The rows follow a real pack store that downloads from a
// loopback pack address; the images go to TAVRINO_ARTEFACTS.

#include "settingsui/LineLimitedLabel.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/SettingsWindow.h"
#include "settingsui/SpeechPackRow.h"
#include "settingsui/SpeechPacksSection.h"
#include "system/Appearance.h"

#include "SettingsTestSupport.h"
#include "SpeechPackServer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Two grabs one above the other, a few pixels apart on the window colour.
QImage stacked(const QImage& top, const QImage& bottom, const QColor& gap)
{
    const int space = 8;
    QImage out(std::max(top.width(), bottom.width()), top.height() + space + bottom.height(), QImage::Format_RGB32);
    out.fill(gap);
    QPainter painter(&out);
    painter.drawImage(0, 0, top);
    painter.drawImage(0, top.height() + space, bottom);
    return out;
}

// The label's whole text fits its box, or the label cuts it off with "…"
// and offers it whole as its tooltip.
bool showsAll(const QLabel* label)
{
    if (const auto* limited = qobject_cast<const LineLimitedLabel*>(label); limited && limited->isElided())
        return true;
    const QRect box = label->contentsRect();
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, box.width(), 100000), flags, label->text());
    return needed.width() <= box.width() && needed.height() <= box.height();
}

TEST(XvfbSpeechPacks, RowsInEveryStateInBothAppearances)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);

    const QList<std::pair<QString, int>> shots{{QStringLiteral("light"), SettingsWindow::startWidth},
                                               {QStringLiteral("light"), SettingsWindow::smallestWidth},
                                               {QStringLiteral("dark"), SettingsWindow::startWidth},
                                               {QStringLiteral("dark"), SettingsWindow::smallestWidth}};
    for (const auto& [appearance, width] : shots) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 px").arg(appearance).arg(width).toStdString());
        Appearance::apply(appearance);
        SpeechPackServer server;
        // The european pack's second file arrives after a pause and then
        // hangs a quarter MiB in, so the download stays at 42%.
        server.packs.insert(QStringLiteral("europe"),
                            {{QStringLiteral("encoder.int8.onnx"), QByteArray(4 * MiB, 'e')},
                             {QStringLiteral("decoder.int8.onnx"), QByteArray(6 * MiB, 'd'), true, MiB / 4, 400}});
        SettingsWorld world;
        SpeechWorld speech(Clock::system(), 64, server.base());
        qint64 freeBytes = 100 * MiB;
        speech.store.availableBytes = [&freeBytes](const QString&) { return std::optional<qint64>(freeBytes); };
        SettingsContext context = world.context();
        context.speechLanguages = &speech.langs;

        SettingsWindow window(context);
        window.resize(width, SettingsWindow::startHeight);
        window.setTab(SettingsTab::recognition);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* tab = qobject_cast<RecognitionTab*>(window.page(SettingsTab::recognition));
        ASSERT_NE(tab, nullptr);
        auto* asia = tab->packsSection()->findChild<SpeechPackRow*>(QStringLiteral("asia"));
        auto* europe = tab->packsSection()->findChild<SpeechPackRow*>(QStringLiteral("europe"));
        ASSERT_TRUE(asia && europe) << "this machine's memory lists only some packs";
        auto* area = tab->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);

        // Scrolls the section to the top of the page and grabs the window,
        // after checking that nothing is cut off.
        const auto shoot = [&] {
            EXPECT_TRUE(TestSupport::processPostedEvents());
            area->verticalScrollBar()->setValue(tab->packsSection()->mapTo(area->widget(), QPoint()).y() - 8);
            EXPECT_TRUE(TestSupport::processPostedEvents());
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            for (const SpeechPackRow* row : {asia, europe})
                for (const QLabel* label : row->findChildren<QLabel*>())
                    if (label->isVisible()) {
                        EXPECT_TRUE(showsAll(label)) << label->text().toStdString();
                    }
            return window.grab().toImage();
        };

        // Too little room: the european pack fails with the store's message.
        europe->downloadButton()->click();
        ASSERT_TRUE(waitUntil([&] { return europe->retryButton()->isVisible(); }));
        EXPECT_TRUE(europe->failureLabel()->isVisible());
        EXPECT_EQ(europe->failureLabel()->text(), speech.store.state(QStringLiteral("europe")).message());
        EXPECT_TRUE(europe->failureLabel()->text().startsWith(QStringLiteral("存储空间不足")));

        freeBytes = qint64(1) << 40;
        asia->downloadButton()->click();
        ASSERT_TRUE(waitUntil([&] { return asia->deleteButton()->isVisible(); }, 15000));
        EXPECT_TRUE(asia->installedLabel()->isVisible());
        EXPECT_EQ(asia->sizeLabel()->text(), QStringLiteral("约 3 MB"));
        const QImage installedAndFailed = shoot();

        // The delete confirmation, then deleting for real.
        asia->deleteButton()->click();
        QMessageBox* box = asia->confirmation();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        ASSERT_TRUE(TestSupport::processPostedEvents());
        if (width == SettingsWindow::startWidth) {
            EXPECT_TRUE(box->grab().toImage().save(QStringLiteral("%1/speech-pack-delete-%2.png").arg(folder, appearance)));
        }
        SettingsTest::button<QPushButton>(box, QStringLiteral("删除"))->click();
        SettingsTest::flushDeletes();
        ASSERT_TRUE(waitUntil([&] { return asia->downloadButton()->isVisible(); }));

        europe->retryButton()->click();
        ASSERT_TRUE(waitUntil([&] {
            const SpeechPackStore::State state = speech.store.state(QStringLiteral("europe"));
            return state.kind() == SpeechPackStore::State::Kind::downloading && state.fraction() >= 0.4;
        }, 15000));
        EXPECT_TRUE(europe->progressBar()->isVisible());
        EXPECT_TRUE(europe->cancelButton()->isVisible());
        EXPECT_EQ(europe->percentLabel()->text(), downloadPercent(speech.store.state(QStringLiteral("europe")).fraction()));
        EXPECT_EQ(europe->sizeLabel()->text(), QStringLiteral("约 10 MB"));
        const QImage notInstalledAndDownloading = shoot();

        const QString name = QStringLiteral("%1/speech-packs-%2%3.png")
                                 .arg(folder, appearance,
                                      width == SettingsWindow::startWidth ? QString() : QStringLiteral("-%1").arg(width));
        EXPECT_TRUE(stacked(notInstalledAndDownloading, installedAndFailed, window.palette().color(QPalette::Window))
                        .save(name))
            << name.toStdString();

        europe->cancelButton()->click();
        EXPECT_TRUE(europe->downloadButton()->isVisible());
        window.close();
    }
    Appearance::apply(QStringLiteral("light"));
}

} // namespace
