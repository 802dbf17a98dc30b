#include "base/Localized.h"
#include "system/Appearance.h"
#include "system/RelaunchQuestion.h"
#include "system/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayIcon, RebuildsItsMenuEachTimeItOpensAndShowsRecognition)
{
    int builds = 0;
    TrayIcon tray([&builds](QMenu& menu) {
        ++builds;
        menu.clear();
        menu.addAction(QStringLiteral("build %1").arg(builds));
    });
    EXPECT_EQ(builds, 1);
    Q_EMIT tray.menu()->aboutToShow();
    ASSERT_EQ(tray.menu()->actions().size(), 1);
    EXPECT_EQ(tray.menu()->actions().first()->text(), QStringLiteral("build 2"));

    EXPECT_FALSE(tray.showsRunning());
    tray.setRunning(true);
    EXPECT_TRUE(tray.showsRunning());
    EXPECT_NE(TrayIcon::icon(true).pixmap(22).toImage(), TrayIcon::icon(false).pixmap(22).toImage());
}

// The two icons in both appearances (run under Xvfb): each stands out from
// the window colour. The menu's screenshots are taken with the control panel's.
TEST(Xvfb, TrayIconScreenshots)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        QImage icons(120, 40, QImage::Format_ARGB32);
        icons.fill(QApplication::palette().color(QPalette::Window));
        QPainter p(&icons);
        p.drawPixmap(10, 4, TrayIcon::icon(false).pixmap(32));
        p.drawPixmap(60, 4, TrayIcon::icon(true).pixmap(32));
        p.end();
        const int background = qGray(QApplication::palette().color(QPalette::Window).rgb());
        for (const int left : {10, 60}) {
            int standingOut = 0;
            for (int y = 4; y < 36; ++y)
                for (int x = left; x < left + 32; ++x)
                    standingOut += std::abs(qGray(icons.pixel(x, y)) - background) >= 48;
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
        const auto box = RelaunchQuestion::make(QStringLiteral("界面语言已切换为 English"), QStringLiteral("info"));
        box->show();
        QTest::keyClick(box.get(), key);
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
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(box->grab().save(QDir(folder).filePath(QStringLiteral("relaunch-%1.png").arg(appearance))));
        box->hide();
    }
}

} // namespace
