// The settings window's line about keychain and settings-file trouble, above
// the tabs: shown while the trouble lasts, gone after; photographed in both
// appearances under Xvfb.

#include "base/Localized.h"
#include "control/StorageTrouble.h"
#include "settingsui/SettingsWindow.h"
#include "system/Appearance.h"

#include "SettingsTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The read's result is dropped, because the tests look only at what the read does to the storage
// line. The availability set here stays set afterwards, so clearing the line takes a second call
// with true.
void readOnce(MemorySecretStore& secrets, bool available)
{
    secrets.setAvailable(available);
    QObject context;
    secrets.read(QStringLiteral("officialToken"), &context, [](const SecretStore::ReadResult&) {});
}

} // namespace

TEST(SettingsStorageLine, ShowsKeychainAndSettingsFileTroubleWhileItLasts)
{
    SettingsWorld world;
    // Declared between the world and the window: destruction runs in reverse, so the window goes
    // first, then this object, then the settings it was built on.
    StorageTrouble trouble(*world.settings);
    SettingsContext context = world.context();
    context.storage = &trouble;
    SettingsWindow window(context);
    ASSERT_TRUE(SettingsTest::showActive(&window));
    QLabel* line = window.storageLine();
    EXPECT_FALSE(line->isVisible());

    readOnce(world.secrets, false);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), Localized::text("密钥环暂时无法读取，登录状态已保留"));
    readOnce(world.secrets, true);
    EXPECT_FALSE(line->isVisible());

    // A settings write that fails (a folder stands where the file goes), then one that works.
    const QString path = world.store->filePath();
    // Finishes any write still waiting, which could otherwise put the file back after its removal
    // and make mkdir fail.
    world.store->flush();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path));
    world.settings->setLowPower(true);
    world.store->flush();
    ASSERT_FALSE(world.store->writeError().isEmpty());
    // Unlike the keychain reads above, a write's outcome gets a turn of the event loop before the
    // line is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), Localized::text("设置暂时无法保存，退出后更改可能丢失"));
    ASSERT_TRUE(QDir().rmdir(path));
    world.settings->setLowPower(false);
    world.store->flush();
    QCoreApplication::processEvents();
    EXPECT_FALSE(line->isVisible());
}

TEST(XvfbStorageLine, AboveTheTabsInBothAppearances)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        SettingsWorld world;
        StorageTrouble trouble(*world.settings);
        SettingsContext context = world.context();
        context.storage = &trouble;
        SettingsWindow window(context);
        window.resize(SettingsWindow::startWidth, SettingsWindow::startHeight);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The trouble starts only once the window is exposed, so the line has to find room in a
        // layout already on screen.
        readOnce(world.secrets, false);
        QLabel* line = window.storageLine();
        ASSERT_TRUE(line->isVisible());
        // Laid out across the window's width, its whole height above the tab bar.
        const auto lineRect = [&] { return QRect(line->mapTo(&window, QPoint(0, 0)), line->size()); };
        const auto tabsTop = [&] { return window.tabs()->mapTo(&window, QPoint(0, 0)).y(); };
        // The layout may settle later, so both positions are measured again on each poll. The
        // height test matters: an empty rectangle at y 0 has bottom -1 and would pass as above the
        // tabs. A line at y 0 with height 20 has bottom 19, so tabs starting at 20 pass.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return lineRect().height() > 0 && lineRect().bottom() < tabsTop(); }))
            << appearance.toStdString() << ": line " << lineRect().top() << "-" << lineRect().bottom() << ", tabs from "
            << tabsTop();
        EXPECT_LE(lineRect().right(), window.width());
        EXPECT_TRUE(window.grab().toImage().save(QStringLiteral("%1/storage-line-%2.png").arg(folder, appearance)));
    }
}
