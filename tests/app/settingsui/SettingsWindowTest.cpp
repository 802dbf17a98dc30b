// The settings window: its tabs, the requests to show a tab that reach it
// through the subtitle hub (also before it exists), and its life.

#include "settingsui/SettingsWindow.h"
#include "settingsui/RecognitionTab.h"
#include "settingsui/GlossaryTab.h"
#include "settingsui/AccountTab.h"

#include "SettingsTestSupport.h"
#include "base/Localized.h"
#include "system/AppIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <QPointer>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Each test gets its own SettingsWorld, so no request, saved frame or setting carries over from
// another test. Tests that never close the window hold it in the unique_ptr from open(); tests
// that call close() create it with plain new, because a closed window deletes itself and a second
// owner would delete it again.
struct SettingsWindowShell : ::testing::Test {
    SettingsWorld world;

    // The context carries pointers into world, so the window must be gone before the fixture is. A
    // local unique_ptr in the test body ensures that.
    std::unique_ptr<SettingsWindow> open() { return std::make_unique<SettingsWindow>(world.context()); }
};

TEST_F(SettingsWindowShell, OpensOnRecognitionWithTheSevenTabsInOrder)
{
    world.hub.setOpenTab(std::nullopt);
    auto window = open();
    const QStringList expected{QStringLiteral("识别"), QStringLiteral("翻译"), QStringLiteral("术语与插件"),
                               QStringLiteral("屏幕与模板"), QStringLiteral("样式"), QStringLiteral("输出"),
                               QStringLiteral("账户")};
    QStringList titles;
    for (int i = 0; i < window->tabs()->count(); ++i)
        titles << window->tabs()->tabText(i);
    // Comparing the whole lists checks the titles, their number and their order at once. The
    // expected texts are in Simplified Chinese, so the interface language must be that one when
    // this runs.
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(window->tab(), SettingsTab::recognition);
    EXPECT_EQ(window->tabs()->currentIndex(), 0);
    EXPECT_GE(window->minimumWidth(), 720);
    EXPECT_GE(window->minimumHeight(), 680);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" 设置")));
    // Only the tab it opens on is built; another one when first shown, once.
    EXPECT_NE(window->findChild<RecognitionTab*>(), nullptr);
    EXPECT_EQ(window->findChild<GlossaryTab*>(), nullptr);
    window->setTab(SettingsTab::glossary);
    GlossaryTab* glossary = window->findChild<GlossaryTab*>();
    ASSERT_NE(glossary, nullptr);
    // page() must hand back the widget that setTab() built; the count on the next line shows that
    // it did not add a second one.
    EXPECT_EQ(window->page(SettingsTab::glossary), glossary);
    EXPECT_EQ(window->findChildren<GlossaryTab*>().size(), 1);
    // This tab has not been shown yet, so page() has to build it on request, and asking again must
    // give the same widget.
    QWidget* account = window->page(SettingsTab::account);
    EXPECT_NE(qobject_cast<AccountTab*>(account), nullptr);
    EXPECT_EQ(window->page(SettingsTab::account), account);
}

TEST_F(SettingsWindowShell, TabTitlesShowTheirTextAndEveryTabHasAnIcon)
{
    // Under a theme that lacks the names, the installed fallback theme has them.
    const QString theme = QIcon::themeName();
    // Theme name, search paths and language belong to the whole process, so their old values are
    // kept here and put back at the end for the tests that follow.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    // Where the desktop platforms look (the offscreen one knows no folders).
    QIcon::setThemeSearchPaths(searchPaths + QStringList{QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    AppIcon::install();
    const QString language = Localized::language();
    for (const char* code : {"en", "ja", "ko", "zh-Hant", "zh-Hans"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Localized::setLanguage(QString::fromLatin1(code)));
        // The window is built after the language is set, so each round reads titles made in that
        // language.
        auto window = open();
        for (int i = 0; i < window->tabs()->count(); ++i) {
            // A lone "&" would become a shortcut mark and vanish from the title.
            const QString title = window->tabs()->tabText(i);
            // Taking out the "&&" pairs leaves only single marks: "A && B" passes, while "A & B"
            // still holds its "&" and fails.
            EXPECT_FALSE(QString(title).remove(QStringLiteral("&&")).contains(u'&')) << title.toStdString();
            // Undoing the doubling, "A && B" to "A & B", must give the plain title. The cast
            // relies on the enum values matching the tab positions.
            EXPECT_EQ(QString(title).replace(QStringLiteral("&&"), QStringLiteral("&")),
                      SettingsWindow::tabTitle(SettingsTab(i)));
            EXPECT_FALSE(window->tabs()->tabIcon(i).isNull()) << title.toStdString();
        }
    }
    Localized::setLanguage(language);
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(searchPaths);
}

TEST_F(SettingsWindowShell, ASavedFrameThatDoesNotFitTheScreenIsBroughtInside)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QPointer<SettingsWindow> saved = new SettingsWindow(world.context());
    saved->show();
    // The corner lies 200 px from the right edge and 150 px from the bottom one. At a minimum size
    // of 720 by 680, more than 500 px would hang out on both sides.
    saved->setGeometry(area.right() - 200, area.bottom() - 150, saved->minimumWidth(), saved->minimumHeight());
    saved->close();   // stores the frame
    SettingsTest::flushDeletes();
    auto window = open();
    window->placeAtSavedFrame();
    const QRect frame = window->geometry();
    // Its top-left corner on the screen with room for the title bar above it,
    // and as much of it as fits.
    EXPECT_TRUE(area.contains(frame.topLeft()));
    EXPECT_GE(frame.top(), area.top() + SettingsWindow::titleBarRoom);
    // A QRect's right() is left + width - 1, hence the - 1. A screen narrower than the minimum
    // width cannot hold the window: with an area ending at 639, a frame at 0 and a minimum of 720,
    // the limit becomes 719.
    EXPECT_LE(frame.right(), std::max(area.right(), frame.left() + window->minimumWidth() - 1));
    EXPECT_LE(frame.bottom(), std::max(area.bottom(), frame.top() + window->minimumHeight() - 1));
}

TEST_F(SettingsWindowShell, FollowsRequestsWhileOpenAndResetsThem)
{
    auto window = open();
    window->show();

    world.hub.setOpenTab(SettingsTab::translation);
    // No events run between the request and this check, so the window has to react within
    // setOpenTab() itself.
    EXPECT_EQ(window->tab(), SettingsTab::translation);
    EXPECT_FALSE(world.hub.openTab().has_value());

    // A request for nothing changes nothing.
    window->setTab(SettingsTab::style);
    world.hub.setOpenTab(std::nullopt);
    EXPECT_EQ(window->tab(), SettingsTab::style);
}

TEST_F(SettingsWindowShell, ARequestMadeBeforeTheWindowExistsIsHonouredWhenItOpens)
{
    world.hub.setOpenTab(SettingsTab::output);
    auto window = open();
    // The window was neither shown nor given events, so the waiting request must be taken up while
    // it is constructed.
    EXPECT_EQ(window->tab(), SettingsTab::output);
    EXPECT_FALSE(world.hub.openTab().has_value());
}

TEST_F(SettingsWindowShell, TheSameTabCanBeRequestedAgainAfterMovingAway)
{
    auto window = open();
    world.hub.setOpenTab(SettingsTab::glossary);
    ASSERT_EQ(window->tab(), SettingsTab::glossary);
    // Goes past both setTab() and the hub, so the hub hears nothing of the move.
    window->tabs()->setCurrentIndex(int(SettingsTab::style));   // the operator's click
    // The hub was emptied after the first request, which makes this a change from nothing to
    // glossary and not a repeat of the value it holds.
    world.hub.setOpenTab(SettingsTab::glossary);
    EXPECT_EQ(window->tab(), SettingsTab::glossary);
    EXPECT_FALSE(world.hub.openTab().has_value());
}

TEST_F(SettingsWindowShell, ClosingReleasesTheWindowAndTheNextOneStartsFreshWhereTheLastWas)
{
    // The QPointer turns null once the window is deleted, which is how the release is observed
    // below.
    QPointer<SettingsWindow> first = new SettingsWindow(world.context());
    first->placeAtSavedFrame();
    first->show();
    first->setGeometry(first->x() + 40, first->y() + 30, 800, 700);
    const QRect frame = first->geometry();
    first->setTab(SettingsTab::style);
    first->close();
    // close() only schedules the deletion; without this the pointer would still be set.
    SettingsTest::flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(world.store->value(SettingsWindow::frameName()).has_value());

    QPointer<SettingsWindow> second = new SettingsWindow(world.context());
    second->placeAtSavedFrame();
    // The frame is remembered but the tab is not: the first window was closed on the style tab.
    EXPECT_EQ(second->tab(), SettingsTab::recognition);
    // Only the size is compared, since placing the window may shift it to fit the screen.
    EXPECT_EQ(second->geometry().size(), frame.size());
    // This window was never closed, so nothing else deletes it, and it must go before world does.
    delete second.data();
}

} // namespace
