#include "base/Localized.h"
#include "brand/Brand.h"
#include "system/Appearance.h"
#include "system/RelaunchQuestion.h"
#include "system/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TrayRig {
    bool running = false;
    std::optional<QString> hint;
    QString language = QStringLiteral("en");
    QStringList log;
    TrayIcon tray{TrayIcon::Actions{
        [this] { return running; },
        [this] { return hint; },
        [this] { log << "start"; },
        [this] { log << "pause"; },
        [this] { return language; },
        [this](const QString& code) { log << "language:" + code; },
        [this] { log << "quit"; },
    }};

    QStringList titles()
    {
        tray.rebuildMenu();
        QStringList out;
        for (QAction* a : tray.menu()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    QAction* item(const QString& text)
    {
        for (QAction* a : tray.menu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

TEST(TrayIcon, MenuFollowsRecognitionAndTheHint)
{
    TrayRig rig;
    const QString quit = Localized::text("退出 %1", Brand::current().appName);
    const QString languages = Localized::text("界面语言");
    EXPECT_EQ(rig.titles(), (QStringList{Localized::text("开始"), "-", languages, "-", quit}));

    rig.running = true;
    rig.hint = QStringLiteral("缺少模型");
    const QStringList titles = rig.titles();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("⚠︎ 缺少模型"), Localized::text("暂停"), "-", languages, "-", quit}));
    EXPECT_FALSE(rig.tray.menu()->actions().first()->isEnabled());

    // The state is read again when the item is chosen.
    QAction* pause = rig.item(Localized::text("暂停"));
    ASSERT_TRUE(pause);
    rig.running = false;
    pause->trigger();
    rig.item(quit)->trigger();
    EXPECT_EQ(rig.log, (QStringList{"start", "quit"}));

    rig.tray.setRunning(true);
    EXPECT_TRUE(rig.tray.showsRunning());
    EXPECT_NE(TrayIcon::icon(true).pixmap(22).toImage(), TrayIcon::icon(false).pixmap(22).toImage());
}

TEST(TrayIcon, LanguageMenuMarksTheStoredChoice)
{
    TrayRig rig;
    rig.titles();
    QMenu* sub = rig.item(Localized::text("界面语言"))->menu();
    ASSERT_TRUE(sub);
    QStringList checked;
    QStringList all;
    for (QAction* a : sub->actions()) {
        if (a->isSeparator())
            continue;
        all << a->text();
        if (a->isChecked())
            checked << a->text();
    }
    EXPECT_EQ(all, (QStringList{Localized::text("跟随系统"), "简体中文", "繁體中文", "English", "日本語", "한국어"}));
    EXPECT_EQ(checked, QStringList{"English"});
    sub->actions().last()->trigger();
    sub->actions().first()->trigger();
    EXPECT_EQ(rig.log, (QStringList{"language:ko", "language:"}));
}

// Screenshots of the menu in both appearances (run under Xvfb).
TEST(Xvfb, TrayMenuScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        TrayRig rig;
        rig.running = true;
        rig.hint = QStringLiteral("缺少识别模型");
        rig.tray.rebuildMenu();
        QMenu* menu = rig.tray.menu();
        menu->popup(QPoint(100, 100));
        QApplication::processEvents();
        QMenu* sub = rig.item(Localized::text("界面语言"))->menu();
        sub->popup(menu->geometry().topRight());
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        const QRect area = menu->geometry().united(sub->geometry()).adjusted(-20, -20, 20, 20);
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                           area.height());
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("tray-menu-%1.png").arg(appearance))));
        QImage icons(120, 40, QImage::Format_ARGB32);
        icons.fill(menu->palette().color(QPalette::Window));
        QPainter p(&icons);
        p.drawPixmap(10, 4, TrayIcon::icon(false).pixmap(32));
        p.drawPixmap(60, 4, TrayIcon::icon(true).pixmap(32));
        p.end();
        EXPECT_TRUE(icons.save(QDir(folder).filePath(QStringLiteral("tray-icons-%1.png").arg(appearance))));
        sub->hide();
        menu->hide();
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
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        const auto box = RelaunchQuestion::make(
            Localized::text("界面语言已切换为 %1", QStringLiteral("English")),
            Localized::text("重新打开 App 后生效。正在识别时会先停止。"));
        box->show();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(box->grab().save(QDir(folder).filePath(QStringLiteral("relaunch-%1.png").arg(appearance))));
        box->hide();
    }
}

} // namespace
