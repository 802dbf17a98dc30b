/*
 * Drives the tray icon and the relaunch question and checks both their state and their pixels. The
 * tests named Xvfb go through the light and the dark appearance, draw into an image or grab the
 * window, count the pixels that stand out from the background and save the picture. Each of their
 * rounds applies its appearance before it reads a colour or makes a box, since the palette and the
 * pictures depend on it.
 */
#include "base/Localized.h"
#include "system/Appearance.h"
#include "system/RelaunchQuestion.h"
#include "system/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "support/TestSupport.h"
#include "support/WidgetAudit.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayIcon, RebuildsItsMenuEachTimeItOpensAndShowsRecognition)
{
    int builds = 0;
    // The builder clears what an earlier run added, so a single action is left after two builds.
    TrayIcon tray([&builds](QMenu& menu) {
        ++builds;
        menu.clear();
        menu.addAction(QStringLiteral("build %1").arg(builds));
    });
    // The constructor has already built the menu once, which makes the opening below build 2.
    EXPECT_EQ(builds, 1);
    // Emitting the signal by hand takes the place of opening the menu, so no popup has to appear.
    Q_EMIT tray.menu()->aboutToShow();
    ASSERT_EQ(tray.menu()->actions().size(), 1);
    EXPECT_EQ(tray.menu()->actions().first()->text(), QStringLiteral("build 2"));

    EXPECT_FALSE(tray.showsRunning());
    tray.setRunning(true);
    EXPECT_TRUE(tray.showsRunning());
    // QIcon has no comparison of its own, so both icons are rendered at 22 pixels and compared as
    // images.
    EXPECT_NE(TrayIcon::icon(true).pixmap(22).toImage(), TrayIcon::icon(false).pixmap(22).toImage());
}

// The two icons in both appearances (run under Xvfb): each stands out from
// the window colour. The menu's screenshots are taken with the control panel's.
TEST(Xvfb, TrayIconScreenshots)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        // Holds two 32-pixel icons side by side, at x = 10 and x = 60, both starting at y = 4; the
        // counting loops below rely on these positions.
        QImage icons(120, 40, QImage::Format_ARGB32);
        icons.fill(QApplication::palette().color(QPalette::Window));
        QPainter p(&icons);
        p.drawPixmap(10, 4, TrayIcon::icon(false).pixmap(32));
        p.drawPixmap(60, 4, TrayIcon::icon(true).pixmap(32));
        // The painting has to be finished before the pixels are read and the image is saved.
        p.end();
        const int background = qGray(QApplication::palette().color(QPalette::Window).rgb());
        for (const int left : {10, 60}) {
            // Counts the pixels of one icon's square whose grey value lies at least 48 of 255
            // steps from the background, lighter or darker.
            int standingOut = 0;
            for (int y = 4; y < 36; ++y)
                for (int x = left; x < left + 32; ++x)
                    standingOut += std::abs(qGray(icons.pixel(x, y)) - background) >= 48;
            // In whole numbers 32 * 32 / 10 is 102, so about a tenth of the square has to stand
            // out.
            EXPECT_GE(standingOut, 32 * 32 / 10) << appearance.toStdString() << " icon at " << left;
        }
        EXPECT_TRUE(icons.save(QDir(folder).filePath(QStringLiteral("tray-icons-%1.png").arg(appearance))));
    }
}

} // namespace

namespace {

TEST(RelaunchQuestion, EnterChoosesReopenAndEscapeLater)
{
    for (const auto& [key, reopen] : {std::pair{Qt::Key_Return, true}, std::pair{Qt::Key_Escape, false}}) {
        // A new box for each key, so the button clicked in one round cannot carry over to the
        // next.
        const auto box = RelaunchQuestion::make(QStringLiteral("界面语言已切换为 English"), QStringLiteral("info"));
        box->show();
        QTest::keyClick(box.get(), key);
        // Return presses the default button. After Escape the clicked button is a different one or
        // none, and either makes the comparison false.
        EXPECT_EQ(box->clickedButton() == box->defaultButton(), reopen);
        EXPECT_EQ(box->defaultButton()->text(), Localized::text("立即重新打开"));
    }
}

TEST(Xvfb, RelaunchQuestionScreenshots)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        const auto box = RelaunchQuestion::make(
            Localized::text("界面语言已切换为 %1", QStringLiteral("English")),
            Localized::text("重新打开应用后生效。正在识别时会先停止。"));
        box->show();
        // The window has to be on the screen before it is audited and grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        // Every text whole and readable on what it is drawn on.
        EXPECT_EQ(WidgetAudit::settledFindings(box.get()), QStringList()) << appearance.toStdString();
        // The picture is of the question in the appearance's own colours, its
        // message drawn in strokes that stand out from the face by 4.5:1.
        const QImage picture = box->grab().toImage();
        // A single pixel near the top edge, halfway across, serves as the face colour. It has to
        // lie clear of text and icon, or the contrast count below would measure against the wrong
        // colour.
        const QColor face = picture.pixelColor(picture.width() / 2, 2);
        EXPECT_EQ(face.lightness() < 128, appearance == QStringLiteral("dark")) << face.name().toStdString();
        // Qt gives the main text label of a QMessageBox this object name.
        const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), Localized::text("界面语言已切换为 %1", QStringLiteral("English")));
        // The label's place in the box's coordinates, because the picture shows the whole box.
        // Widget coordinates and picture pixels agree at a device pixel ratio of 1.
        const QRect area(message->mapTo(box.get(), QPoint(0, 0)), message->size());
        int strokes = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                strokes += WidgetAudit::contrast(picture.pixelColor(x, y), face) >= WidgetAudit::textContrast;
        // The bound grows with font and text: a font height of 16 and 20 characters would ask for
        // 320 pixels.
        EXPECT_GE(strokes, message->fontMetrics().height() * message->text().size())
            << appearance.toStdString() << ": the message hardly shows";
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("relaunch-%1.png").arg(appearance))));
        box->hide();
    }
}

} // namespace
