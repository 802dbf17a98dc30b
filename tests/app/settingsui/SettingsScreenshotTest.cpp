// Screenshots of every tab of the settings window in both appearances, at
// the usual and at the smallest size (run under Xvfb).

#include "settingsui/OnlineModeSection.h"
#include "settingsui/SettingsWindow.h"
#include "settingsui/GlossaryPasteSheet.h"
#include "system/Appearance.h"

#include "base/Localized.h"

#include "platform/Cld2TextLanguage.h"

#include "SettingsTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include "support/TestSupport.h"
#include "support/WidgetAudit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The one input device the tabs list: a four-channel mixing desk.
void listDesk(InstalledDevices& devices)
{
    // The uid is what the tests store as the input device of the main and guest tracks, so it must
    // stay the same in both places.
    AudioDevice desk;
    desk.id = 2;
    desk.uid = QStringLiteral("desk");
    desk.name = QStringLiteral("Mixing Desk");
    desk.channels = 4;
    // Replaces the whole list of the fake, so no device of the machine running the test gets into
    // the pictures.
    devices.fake->devices = {desk};
}

// True once the page shows no sideways scroll bar, within two seconds of
// being shown (a page is built, and laid out, when its tab is first shown).
// Else it reports what the widest page asks for.
bool laidOutWithoutSidewaysScrolling(QWidget* page)
{
    // Returns the first scroll area that is on screen with a visible horizontal bar, or null if
    // there is none. isVisible is false for anything inside a hidden parent, so areas that are not
    // on show do not count.
    const auto sideways = [page]() -> const QScrollArea* {
        for (const QScrollArea* area : page->findChildren<QScrollArea*>())
            if (area->isVisible() && area->horizontalScrollBar()->isVisible())
                return area;
        return nullptr;
    };
    // Returns as soon as no bar is seen, so a page that fits costs no wait; the two seconds only
    // give a page still being laid out time to settle.
    if (QTest::qWaitFor([&] { return !sideways(); }, 2000))
        return true;
    // Looked up again because the layout can still change after the wait has ended. If the bar has
    // gone by then, the result is still false, just without the measured widths.
    if (const QScrollArea* area = sideways())
        ADD_FAILURE() << "the content needs "
                      << std::max(area->widget()->minimumWidth(), area->widget()->minimumSizeHint().width())
                      << " px, the view has "
                      << area->viewport()->width();
    return false;
}

// Fills one world per appearance with enough state to make the tabs busy, then walks every tab at
// two window sizes. Pictures of online mode and of the paste sheet follow, once the tab pictures
// are done.
TEST(XvfbSettings, EveryTabInBothAppearancesAndAtTheSmallestSize)
{
    TAVRINO_SCREENSHOT_FOLDER(folder);

    InstalledDevices devices;
    listDesk(devices);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        // A new world for each appearance, so the online settings switched on at the end of the
        // light pass do not carry into the dark one.
        SettingsWorld world;
        AppSettings& s = *world.settings;
        world.hub.setStatus(QStringLiteral("● 正在识别 · Mixing Desk"));
        world.hub.setRunning(true);
        // The hint is tied to the translation tab and names the same pair, English to Spanish,
        // that is set up below as supported but not installed.
        world.hub.showHint(QStringLiteral("缺少离线语言包：英语 → 西班牙语"), SettingsTab::translation);
        s.setInputDeviceUID(QStringLiteral("desk"));
        InputTrack guest;
        guest.name = QStringLiteral("嘉宾");
        guest.deviceUID = QStringLiteral("desk");
        guest.channel = 2;
        s.setExtraTracks({guest});
        s.setMainLanguage(QStringLiteral("en"));
        // Keys are written as source>target and must match the main language and the targets: from
        // "en", Spanish is only supported while Chinese is installed, so the two targets show
        // different states.
        world.backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::supported);
        world.backend.pairs.insert(QStringLiteral("en>zh"), TranslationAvailability::installed);
        s.setTargets({TargetLang::zhHans, TargetLang(QStringLiteral("es"))});
        world.translator.setTargets(s.targets());

        for (const QSize size : {QSize(SettingsWindow::startWidth, SettingsWindow::startHeight),
                                 QSize(SettingsWindow::smallestWidth, SettingsWindow::smallestHeight)}) {
            // Built anew for each size, so the smaller pass does not inherit a layout made at the
            // usual size.
            SettingsWindow window(world.context());
            window.resize(size);
            window.show();
            // Until the window is exposed its size and the visibility of its scroll bars are not
            // settled, and the checks below rely on both.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            for (int i = 0; i < window.tabs()->count(); ++i) {
                // The cast relies on SettingsTab values starting at 0 and following the order of
                // the tabs.
                window.setTab(SettingsTab(i));
                ASSERT_TRUE(TestSupport::processPostedEvents());
                // Every tab fits the window's width: the window is not pushed
                // wider and no page scrolls sideways.
                EXPECT_TRUE(laidOutWithoutSidewaysScrolling(window.page(SettingsTab(i))))
                    << "tab " << i << " scrolls sideways at " << size.width() << " px";
                const QImage shot = window.grab().toImage();
                // The grab is in device pixels and the window size in logical ones: at a ratio of
                // 2, a width of 800 gives an image 1600 wide.
                EXPECT_EQ(shot.size(), window.size() * shot.devicePixelRatio());
                EXPECT_EQ(window.width(), size.width()) << "tab " << i;
                // Each arg call fills the lowest marker left, so the calls must stay in the order
                // of the markers. Size and appearance are part of the name, which keeps one pass
                // from overwriting another.
                const QString name = QStringLiteral("%1/tab%2-%3-%4x%5.png")
                                         .arg(folder)
                                         .arg(i)
                                         .arg(appearance)
                                         .arg(size.width())
                                         .arg(size.height());
                EXPECT_TRUE(shot.save(name)) << name.toStdString();
                // At the usual size every text reads on what it is painted
                // on, in the fonts of a real X server.
                if (size.width() == SettingsWindow::startWidth) {
                    const QStringList found = WidgetAudit::settledFindings(&window);
                    EXPECT_TRUE(found.isEmpty()) << "tab " << i << " " << appearance.toStdString() << ":\n  "
                                                 << found.join(QStringLiteral("\n  ")).toStdString();
                }
            }
        }
        // Switched on only after the loop, so the tab pictures above show the offline state. The
        // window below is new and reads these settings as it is built.
        s.setOnlineMode(true);
        s.setCloudASR(true);
        {
            SettingsWindow window(world.context());
            window.show();
            window.setTab(SettingsTab::translation);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_TRUE(TestSupport::processPostedEvents());
            EXPECT_TRUE(window.grab().toImage().save(QStringLiteral("%1/translation-online-%2.png").arg(folder, appearance)));
        }
        // Declared before the sheet that is given it, so it is destroyed after the sheet.
        Cld2TextLanguage language;
        // The sample mixes line forms: a pair split by a comma, two terms joined by a Chinese list
        // mark, a single word, and a line starting with an exclamation mark.
        GlossaryPasteSheet sheet(QStringLiteral("布洛芬, ibuprofen\n倒车入库、侧方停车\nMervane\n!到车入库, 倒车入库"),
                                 language, {});
        sheet.show();
        // Opens the help text, so the picture shows the sheet at its fullest.
        sheet.helpToggle()->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet.parsing(); })); // the lines are read and shown
        ASSERT_TRUE(TestSupport::processPostedEvents());
        EXPECT_TRUE(sheet.grab().toImage().save(QStringLiteral("%1/paste-sheet-%2.png").arg(folder, appearance)));
    }
    // The appearance outlasts this test's windows, so it is handed back to the system setting.
    Appearance::apply(QStringLiteral("system"));
}

// Longer translations must not push any page wider than the window either.
TEST(XvfbSettings, NoTabScrollsSidewaysInAnyInterfaceLanguage)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    // Remembers the language before the loop changes it and puts it back in the destructor, which
    // also runs when an ASSERT leaves the test early. Being declared first, it is destroyed last,
    // after the windows and worlds.
    struct RestoreLanguage {
        QString code = Localized::language();
        ~RestoreLanguage() { Localized::setLanguage(code); }
    } restore;
    InstalledDevices devices;
    listDesk(devices);
    for (const QString& language : Localized::languages()) {
        // Must come before the world and the window are built, so that their texts are made in
        // this language.
        ASSERT_TRUE(Localized::setLanguage(language));
        SettingsWorld world;
        world.settings->setInputDeviceUID(QStringLiteral("desk"));
        InputTrack guest;
        guest.name = QStringLiteral("Guest");
        guest.deviceUID = QStringLiteral("desk");
        world.settings->setExtraTracks({guest});
        // Both widths are tried at the smallest height, where a page is likeliest to need a
        // vertical scroll bar, which can take width away from its content.
        for (const int width : {SettingsWindow::startWidth, SettingsWindow::smallestWidth}) {
            SettingsWindow window(world.context());
            window.resize(width, SettingsWindow::smallestHeight);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            for (int i = 0; i < window.tabs()->count(); ++i) {
                window.setTab(SettingsTab(i));
                ASSERT_TRUE(TestSupport::processPostedEvents());
                // Checked apart from scrolling, because a page too wide for the window can show up
                // either way: as a sideways bar or as a window pushed wider than asked.
                EXPECT_EQ(window.width(), width) << language.toStdString() << " tab " << i;
                EXPECT_TRUE(laidOutWithoutSidewaysScrolling(window.page(SettingsTab(i))))
                    << language.toStdString() << ": tab " << i << " scrolls sideways at " << width << " px";
            }
        }
    }
}

} // namespace
