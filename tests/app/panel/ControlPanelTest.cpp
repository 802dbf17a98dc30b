/*
 * Drives the control panel's real widgets and checks them against the state behind them. Each test
 * builds a PanelRig, opens its panel, and works in one or both directions: values put on the rig's
 * hub, settings or cloud must appear in labels and buttons, and clicks or keys must come back as
 * entries in `rig.actions.log` or as changed hub and settings values. The rig's actions record a
 * call without carrying it out, so a test sets the resulting hub state itself. Plain fields such
 * as `rig.cloud` or `rig.actions.publicURL` announce nothing when assigned; set them before
 * `open()`, or follow them with a signal or a refresh. Where the panel draws at its own pace, the
 * tests poll with `qWaitFor` instead of reading at once.
 */
#include "PanelTestSupport.h"
#include "app/share/QrReader.h"

#include "base/Localized.h"
#include "panel/AudienceSection.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/KeyHint.h"
#include "panel/NoticeSection.h"
#include "panel/PictureSection.h"
#include "panel/QrSection.h"
#include "panel/ShortcutList.h"
#include "panel/StatusSection.h"
#include "panel/TemplateSection.h"
#include "support/EventCounter.h"
#include "support/RestoreLook.h"
#include "system/LevelBar.h"

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using FlowTest::langs;

namespace {

// Searches the whole widget tree below `root` and returns the first visible button with exactly
// this text, so callers pass the localized wording. `isVisible()` takes the ancestors into
// account: a button in a hidden section counts as absent.
QPushButton* buttonIn(QWidget* root, const QString& text)
{
    for (QPushButton* b : root->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    // Null is a proper answer here: callers use it to check that a button is not offered.
    return nullptr;
}

TEST(ControlPanel, OneFloatingPanelThatStartsFreshAfterClosingAtTheRememberedFrame)
{
    PanelRig rig;
    ControlPanelView& view = rig.open();
    QWidget* window = rig.window();
    EXPECT_EQ(window->windowTitle(), Localized::text("现场控制台"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->size(), QSize(440, 680));
    EXPECT_EQ(window->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    // `expandedTo` takes the larger value in each direction, so the limit may come from the
    // layout's hint or from the view's own minimum, as long as together they give 400 by 520.
    EXPECT_EQ(window->minimumSizeHint().expandedTo(view.minimumSize()), QSize(400, 520));

    rig.panel.show();
    EXPECT_EQ(rig.window(), window);   // still one panel

    // Leaves traces in two sections before closing. Without them, an empty field and a collapsed
    // list after reopening would prove nothing about a fresh start.
    view.notice()->field()->setPlainText(QStringLiteral("稍后继续"));
    view.shortcuts()->toggle()->click();
    // Differs from the default size and place checked above, so a panel that merely opened at its
    // defaults again could not pass for one that remembered its frame.
    window->setGeometry(QRect(60, 70, 460, 600));
    window->close();
    QApplication::processEvents();
    // `processEvents()` called outside a running event loop leaves objects marked by
    // `deleteLater()` alive, so their deletion is dispatched by naming the event type. Without it
    // the window could still exist at the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rig.panel.window(), nullptr);

    ControlPanelView& again = rig.open();
    EXPECT_NE(rig.window(), window);
    EXPECT_EQ(again.notice()->field()->toPlainText(), QString());
    EXPECT_FALSE(again.shortcuts()->rows()->isVisible());
    EXPECT_EQ(rig.window()->geometry(), QRect(60, 70, 460, 600));
}

TEST(ControlPanel, SpaceStartsAndPausesOnlyWhileNoTextFieldHasFocus)
{
    PanelRig rig;
    ControlPanelView& view = rig.open();
    HintButton* start = view.status()->startButton();
    EXPECT_EQ(start->title(), Localized::text("开始"));
    // Puts the focus on the window itself, so that no text field can take the key before the
    // shortcut does.
    rig.window()->setFocus();
    rig.key(Qt::Key_Space);
    EXPECT_EQ(rig.actions.log, QStringList{"start"});
    // The key press only logged "start"; the hub still says stopped until this line. The button's
    // title and what Space does next both follow the hub, not the last key pressed.
    rig.hub.setRunning(true);
    EXPECT_EQ(start->title(), Localized::text("暂停"));
    rig.key(Qt::Key_Space);
    EXPECT_EQ(rig.actions.log, (QStringList{"start", "pause"}));

    // Typing in the announcement field: a space is a space.
    GrowingTextEdit* field = view.notice()->field();
    // Real focus matters here: the shortcut gives way to a text field only while that field has
    // it. The assertion that follows stops the test if focus never arrives, because the typing
    // would then show nothing.
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    QTest::keyClicks(field, QStringLiteral("a b"));
    PanelRig::awaitAnimatedClicks(rig.window()); // a shortcut's click would be over now
    EXPECT_EQ(field->toPlainText(), QStringLiteral("a b"));
    EXPECT_EQ(rig.actions.log, (QStringList{"start", "pause"}));

    field->clearFocus();
    QApplication::processEvents();
    rig.key(Qt::Key_Space);
    // The third entry is another "pause" and not a "start", because the earlier pause was only
    // logged and the hub still says running.
    EXPECT_EQ(rig.actions.log, (QStringList{"start", "pause", "pause"}));
}

TEST(ControlPanel, LiveNumbersLevelHintAndCloudLine)
{
    // Seconds become whole milliseconds by cutting, not rounding: 0.2456 s is 245.6 ms and reads
    // 245. Values that are not finite, or far too large for an integer such as 1e300, give a dash.
    EXPECT_EQ(StatusSection::latencyText(0.2456), QStringLiteral("245"));
    EXPECT_EQ(StatusSection::latencyText(0), QStringLiteral("0"));
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       1e300})
        EXPECT_EQ(StatusSection::latencyText(bad), QStringLiteral("—")) << bad;
    // The bar fills at four times the level, held between 0 and 1: 0.1 gives 0.4, 0.25 is already
    // full, 0.9 would be 3.6 and stays at 1, and -1 gives 0. The tolerance is there because 0.1f
    // is not exactly 0.1.
    for (const auto& [level, fill] : {std::pair{0.25f, 1.0}, {0.9f, 1.0}, {0.1f, 0.4}, {0.0f, 0.0}, {-1.0f, 0.0}})
        EXPECT_NEAR(LevelBar::fill(level), fill, 1e-6) << level;

    PanelRig rig;
    // Set before the panel opens, so the first checks cover what a new panel reads at the start;
    // the later `setLastCost` covers the update of an open one.
    rig.hub.setLastCost(0.2456);
    rig.hub.setWebClients(3);
    // The screen count is the size of this set, so two fresh ids make the 2 expected below.
    rig.displays.openSet = {QUuid::createUuid(), QUuid::createUuid()};
    ControlPanelView& view = rig.open();
    QWidget* w = rig.window();
    // Looks for the text in any visible label of the window, so these checks hold wherever in the
    // panel a number is placed.
    auto shows = [&](const QString& text) {
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == text)
                return true;
        return false;
    };
    EXPECT_TRUE(shows(Localized::text("识别 %1 ms", "245")));
    EXPECT_TRUE(shows(Localized::text("屏幕 %1", 2)));
    EXPECT_TRUE(shows(Localized::text("网页 %1", 3)));
    rig.hub.setLastCost(std::nan(""));
    EXPECT_TRUE(shows(Localized::text("识别 %1 ms", "—")));

    // The level bar follows its timer, not a signal.
    rig.actions.levelValue = 0.1f;
    // A level of 0.1 fills the bar to 0.4, and the bar counts in thousandths, hence 400.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.status()->levelBar()->value() == 400; }, 2000));

    // Hint with a settings tab: the button opens the settings on that tab.
    EXPECT_FALSE(buttonIn(w, Localized::text("去下载")));
    // A hint alone shows its text but no button; the button appears only once a settings tab is
    // set as well.
    rig.hub.setHint(QStringLiteral("缺少语音数据"));
    EXPECT_TRUE(shows(QStringLiteral("缺少语音数据")));
    EXPECT_FALSE(buttonIn(w, Localized::text("去下载")));
    rig.hub.setHintTab(SettingsTab::translation);
    QPushButton* download = buttonIn(w, Localized::text("去下载"));
    ASSERT_TRUE(download);
    download->click();
    // The click does two things: it leaves the wanted tab in the hub and asks once for the
    // settings to be opened.
    EXPECT_EQ(rig.hub.openTab(), SettingsTab::translation);
    EXPECT_EQ(rig.settingsOpened, 1);

    // Cloud: the count only while online.
    rig.cloud = {true, QStringLiteral("云端纠错正常"), 4};
    // Assigning `rig.cloud` sends no signal; the change of mode is what brings the panel to read
    // it.
    rig.settings.setOnlineMode(true);
    EXPECT_TRUE(shows(Localized::counted("已修正 %1 句", 4, 4)));
    // The four corrections are still in `rig.cloud`; offline, the status line stays and only the
    // count is left out.
    rig.settings.setOnlineMode(false);
    EXPECT_TRUE(shows(QStringLiteral("云端纠错正常")));
    EXPECT_FALSE(shows(Localized::counted("已修正 %1 句", 4, 4)));
}

// Viewers come and go hundreds of times a second: the panel draws their
// counts a few times a second, the last of them always, not every change.
TEST(ControlPanel, AChurnOfAudienceCountsIsDrawnAFewTimesASecond)
{
    PanelRig rig;
    rig.settings.setTargets(langs({"en", "ja"}));
    // The two counts add up to 1000 at every step, so `viewers(300)` is 300 for ja and 700 for en.
    // Each step therefore changes the language text even though the sum stays the same.
    const auto viewers = [](int n) { return QMap<TargetLang, int>{{TargetLang::ja, n}, {TargetLang::en, 1000 - n}}; };
    rig.hub.setViewerLangs(viewers(0));
    rig.hub.setWebClients(1000);
    rig.open();
    // Returns the label itself and not just whether it is there, because the paint counters are
    // installed on it and its text is read again at the end.
    const auto shown = [&](const QString& text) -> QLabel* {
        for (QLabel* l : rig.window()->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == text)
                return l;
        return nullptr;
    };
    QLabel* clients = nullptr;
    QLabel* languages = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        clients = shown(Localized::text("网页 %1", 1000));
        languages = shown(AudienceSection::viewerText(viewers(0)));
        return clients && languages;
    }));
    // Delivers the events still pending from opening, so that the first drawing of the panel is
    // not counted as a result of the churn.
    ASSERT_TRUE(TestSupport::processPostedEvents());
    EventCounter clientPaints(QEvent::Paint), languagePaints(QEvent::Paint);
    clients->installEventFilter(&clientPaints);
    languages->installEventFilter(&languagePaints);

    // A change every millisecond or so, each in its own turn of the event
    // loop, as the audience server's signals arrive.
    constexpr int changes = 300;
    int made = 0;
    QTimer churn;
    churn.setInterval(1);
    // The timer is declared after everything the lambda refers to and is therefore destroyed
    // first, so a late timeout cannot reach a variable that is gone.
    QObject::connect(&churn, &QTimer::timeout, &churn, [&] {
        ++made;
        rig.hub.setWebClients(1000 + made);
        rig.hub.setViewerLangs(viewers(made));
        // Stops exactly at the last change, which fixes the final values waited for below: 1300
        // web clients and `viewers(300)`.
        if (made == changes)
            churn.stop();
    });
    QElapsedTimer took;
    took.start();
    churn.start();
    // The wait is generous because a busy machine fires a 1 ms timer late. A slow run does not
    // break the paint limit, since that grows with the time taken.
    ASSERT_TRUE(QTest::qWaitFor([&] { return made == changes; }, 60'000));
    // The last counts show once the pace allows.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return clients->text() == Localized::text("网页 %1", 1000 + changes)
            && languages->text() == AudienceSection::viewerText(viewers(changes));
    }));
    // Setting a label's text only posts its repaint. Delivering it here makes the last drawing
    // count towards the totals compared below.
    ASSERT_TRUE(TestSupport::processPostedEvents());
    // Shown at once, then at most once a pace: a repaint for each showing,
    // and one more for the last.
    const int most = 2 * int(took.elapsed() / PacedUpdate::defaultMs + 2);
    // The limit is twice the number of paces that fit in the elapsed time plus two. A run lasting
    // ten paces may paint 2 * (10 + 2) = 24 times, against 300 changes.
    EXPECT_LE(clientPaints.count, most) << changes << " changes in " << took.elapsed() << " ms";
    EXPECT_LE(languagePaints.count, most) << changes << " changes in " << took.elapsed() << " ms";
    // Guards the upper limits: a filter on a label that is never drawn would count 0 and pass
    // them.
    EXPECT_GE(clientPaints.count, 1);
    EXPECT_GE(languagePaints.count, 1);
}

TEST(ControlPanel, AudienceLanguagesAndRequests)
{
    using TL = TargetLang;
    // The result keeps the order of the targets, not of the active set, and leaves out zh-Hans
    // because it is not active.
    EXPECT_EQ(AudienceSection::activeText(langs({"en", "ja", "zh-Hans"}), FlowTest::langSet({"ja", "en"})),
              TL::en.shortLabel() + u' ' + TL::ja.shortLabel());
    EXPECT_EQ(AudienceSection::activeText(langs({"en"}), {}), Localized::text("暂停（没人在看）"));
    // Ordered by viewers, most first: ja with 5 comes before en with 2, although en is given
    // first.
    EXPECT_EQ(AudienceSection::viewerText({{TL::en, 2}, {TL::ja, 5}}),
              TL::ja.shortLabel() + QStringLiteral(" 5 · ") + TL::en.shortLabel() + QStringLiteral(" 2"));
    // The most requested language leads: de with 3 before fr with 1.
    EXPECT_EQ(AudienceSection::requestLangs({{TL(QStringLiteral("fr")), 1}, {TL(QStringLiteral("de")), 3}}),
              langs({"de", "fr"}));
    // Equal counts keep the table's order.
    EXPECT_EQ(AudienceSection::requestLangs({{TL(QStringLiteral("fr")), 2}, {TL(QStringLiteral("de")), 2}}),
              langs({"de", "fr"}));

    PanelRig rig;
    rig.settings.setTargets(langs({"en"}));
    ControlPanelView& view = rig.open();
    // Each requested language gets a row whose object name is "request-" and the language code;
    // the tests find rows by that name.
    rig.hub.setRequests({{TL(QStringLiteral("fr")), 1}, {TL(QStringLiteral("de")), 3}});
    QWidget* fr = view.audience()->findChild<QWidget*>(QStringLiteral("request-fr"));
    ASSERT_TRUE(fr);
    QPushButton* on = fr->findChild<QPushButton*>();
    ASSERT_TRUE(on && on->isEnabled());
    on->click();
    EXPECT_EQ(rig.actions.log, QStringList{"target:fr:1:0"});   // on, not added to any screen

    // With these eight targets set, the request rows stay visible but their buttons go off.
    // Neither fr nor de is among the eight, so the rows are not disabled for being targets
    // already.
    rig.settings.setTargets(langs({"en", "ja", "ko", "es", "pt", "it", "ru", "ar"}));
    // Looks the row up afresh at each poll and demands that it is visible, so neither a missing
    // nor a hidden row can pass for a disabled one.
    const auto off = [&](const char* code) {
        QWidget* row = view.audience()->findChild<QWidget*>(QString::fromLatin1(code));
        return row && row->isVisible() && !row->findChild<QPushButton*>()->isEnabled();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return off("request-fr") && off("request-de"); }, 5000));
}

// However often the counts change, as viewers come and go, each request row
// stays the widget it was and comes to show the last count; a language
// nobody asks for any more loses its row.
TEST(ControlPanel, RequestRowsFollowTheCountsInPlace)
{
    PanelRig rig;
    rig.settings.setTargets(langs({"en"}));
    ControlPanelView& view = rig.open();
    const TargetLang fr(QStringLiteral("fr")), de(QStringLiteral("de"));
    const auto row = [&](const TargetLang& lang) {
        return view.audience()->findChild<QWidget*>(QStringLiteral("request-") + lang.rawValue());
    };
    // A row that has been deleted gives false instead of a crash. `asked` is passed twice: first
    // to choose the singular or plural form, then as the number in the text.
    const auto shows = [&](const QPointer<QWidget>& r, const TargetLang& lang, int asked) {
        return r && r->findChild<QLabel*>()->text() == Localized::counted("%1 · %2 人请求", asked, lang.title(), asked);
    };
    rig.hub.setRequests({{fr, 1}, {de, 3}});
    // A `QPointer` turns null when its widget is destroyed. That tells a row that was kept from a
    // new one, even if the new one happened to get the same address.
    const QPointer<QWidget> frRow = row(fr), deRow = row(de);
    ASSERT_TRUE(frRow && deRow);

    for (int asked = 2; asked <= 200; ++asked) {
        rig.hub.setRequests({{fr, asked}, {de, 3}});
        // Gives the panel a turn of the event loop after each change, so that it has 199 chances
        // to rebuild the row, not just one at the end. The de count stays at 3 throughout, and its
        // row must stay too.
        QApplication::processEvents();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(frRow, fr, 200); }, 5000));
    EXPECT_EQ(row(fr), frRow.data());
    EXPECT_EQ(row(de), deRow.data());
    EXPECT_TRUE(shows(deRow, de, 3));

    // fr is no longer in the map. Its row must be destroyed and not just hidden, since only
    // destruction clears `frRow`; `qWaitFor` also delivers deferred deletions while it waits.
    rig.hub.setRequests({{de, 4}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frRow && shows(deRow, de, 4); }, 5000));
    EXPECT_EQ(row(de), deRow.data());
}

// The panel's counts read right in English for one and for more.
TEST(ControlPanel, RequestAndCorrectionCountsReadRightInEnglish)
{
    // Declared before the rig, so it is destroyed after the rig and its panel.
    RestoreLook restore;
    // Comes before the panel is opened, so that its texts are made in English from the start.
    ASSERT_TRUE(Localized::setLanguage(QStringLiteral("en")));
    PanelRig rig;
    rig.settings.setTargets(langs({"en"}));
    rig.settings.setOnlineMode(true);
    rig.cloud = {true, QStringLiteral("ok"), 1};
    ControlPanelView& view = rig.open();
    const TargetLang fr(QStringLiteral("fr")), de(QStringLiteral("de"));
    rig.hub.setRequests({{fr, 1}, {de, 2}});
    // A missing row, a row without a label and a hidden label all give an empty string, so the
    // wait below needs only one condition.
    const auto rowText = [&](const TargetLang& lang) {
        QWidget* row = view.audience()->findChild<QWidget*>(QStringLiteral("request-") + lang.rawValue());
        QLabel* label = row ? row->findChild<QLabel*>() : nullptr;
        return label && label->isVisible() ? label->text() : QString();
    };
    // The rows show once the layout has placed them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rowText(fr).isEmpty(); }, 2000));
    EXPECT_EQ(rowText(fr), fr.title() + QStringLiteral(" · 1 request"));
    EXPECT_EQ(rowText(de), de.title() + QStringLiteral(" · 2 requests"));

    const auto shows = [&](const QString& text) {
        const auto labels = rig.window()->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel* l) { return l->isVisible() && l->text() == text; });
    };
    EXPECT_TRUE(shows(QStringLiteral("1 sentence corrected")));
    // Changing the field does nothing by itself; `changed()` makes the panel read it again, and
    // the new text must be there as soon as the signal returns.
    rig.cloud.corrections = 2;
    Q_EMIT rig.cloudPort.changed();
    EXPECT_TRUE(shows(QStringLiteral("2 sentences corrected")));
}

TEST(ControlPanel, PictureButtonsAndTheirShortcuts)
{
    PanelRig rig;
    ControlPanelView& view = rig.open();
    PictureSection* picture = view.picture();
    EXPECT_FALSE(picture->caption()->isVisible());
    // Gives Ctrl+L a half sentence to clear; without it, an empty partial afterwards would say
    // nothing.
    rig.hub.setPartial(QStringLiteral("半句"));
    // Moves the rig's clock on, so that `visibleSince()` equals `now()` afterwards only if the
    // shortcut set it anew.
    rig.clock.advance(5000);
    rig.key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);
    EXPECT_EQ(rig.hub.visibleSince(), rig.hub.now());

    rig.key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(rig.hub.frozen());
    EXPECT_EQ(picture->freezeButton()->title(), Localized::text("解冻"));
    EXPECT_EQ(picture->caption()->text(), Localized::text("画面已冻结，识别和记录照常进行"));
    // Blackout is switched on while the picture is still frozen. The caption has room for one
    // state, and blackout takes precedence over freeze.
    rig.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(rig.hub.blackout());
    EXPECT_EQ(picture->blackoutButton()->title(), Localized::text("恢复"));
    EXPECT_EQ(picture->caption()->text(), Localized::text("所有输出正在黑屏"));
    // Unfreezes during the blackout: the caption does not change, but when the blackout ends there
    // is no freeze left to report, so the caption disappears.
    rig.key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(picture->caption()->text(), Localized::text("所有输出正在黑屏"));
    rig.key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(rig.hub.blackout());
    EXPECT_FALSE(picture->caption()->isVisible());
    // Changes made elsewhere show too.
    rig.hub.toggleFreeze();
    EXPECT_EQ(picture->freezeButton()->title(), Localized::text("解冻"));
}

TEST(ControlPanel, AnnouncementShowsAndRemovesByButtonsAndKeys)
{
    PanelRig rig;
    ControlPanelView& view = rig.open();
    NoticeSection* notice = view.notice();
    EXPECT_FALSE(notice->showButton()->isEnabled());
    EXPECT_FALSE(notice->removeButton()->isEnabled());
    notice->field()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->field()->hasFocus(); }, 2000));
    QTest::keyClicks(notice->field(), QStringLiteral(" \t "));
    EXPECT_FALSE(notice->showButton()->isEnabled());   // spaces only
    rig.key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcuts obey the same conditions as the buttons: with only blanks in the field and
    // nothing on the screens, neither key may reach the actions.
    rig.key(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(rig.actions.log.isEmpty());

    notice->field()->setPlainText(QStringLiteral("\n"));
    EXPECT_TRUE(notice->showButton()->isEnabled());   // a line break is not trimmed by this test
    notice->field()->setPlainText(QStringLiteral("会议 5 分钟后继续"));
    rig.key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rig.actions.log, QStringList{"announce:会议 5 分钟后继续"});
    EXPECT_EQ(notice->field()->toPlainText(), QStringLiteral("会议 5 分钟后继续"));   // the field keeps its text

    // Showing was only logged, so the test puts the announcement on the hub itself. The remove
    // button and the "showing" line depend on that value, not on the text in the field.
    rig.hub.setAnnouncement(QStringLiteral("会议 5 分钟后继续"));
    EXPECT_TRUE(notice->removeButton()->isEnabled());
    EXPECT_EQ(notice->showing()->text(), Localized::text("正在显示：") + QStringLiteral("会议 5 分钟后继续"));
    rig.key(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    // Removing is the same action as showing, called with an empty text.
    EXPECT_EQ(rig.actions.log.last(), QStringLiteral("announce:"));
}

// Spaces typed through an input method (ideographic, no-break, em, narrow
// no-break) are space like the ASCII ones: a text of them alone cannot be
// shown on the screens.
TEST(ControlPanel, AnnouncementOfUnicodeSpacesAloneCannotBeShown)
{
    PanelRig rig;
    ControlPanelView& view = rig.open();
    NoticeSection* notice = view.notice();
    GrowingTextEdit* field = notice->field();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    // Each character arrives as a key event carrying its text, as from an
    // input method.
    const auto type = [field](const QString& text) {
        for (const QChar c : text) {
            // The key code is 0, so the field has only the event's text to go by, and characters
            // without a key of their own can be entered.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
    };
    for (const QString& spaces : {QStringLiteral("\u3000"), QStringLiteral("\u00A0"), QStringLiteral("\u2003 \u202F"),
                                  QStringLiteral(" \u3000\u3000 ")}) {
        // Names the failing case by the code of its first character, since the spaces look alike
        // in a message: U+3000 prints as 12288.
        SCOPED_TRACE(int(spaces.at(0).unicode()));
        type(spaces);
        // Compares lengths only, because the characters may come back changed. It also makes sure
        // that they arrived, as an empty field would disable the button too.
        ASSERT_EQ(field->toPlainText().size(), spaces.size()); // (the plain text gives U+00A0 as a space)
        EXPECT_FALSE(notice->showButton()->isEnabled());
        rig.key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(rig.actions.log.isEmpty());
        // One Backspace for each character entered; the next round relies on starting with an
        // empty field.
        for (qsizetype i = 0; i < spaces.size(); ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        ASSERT_TRUE(field->toPlainText().isEmpty());
    }
    // Wide spaces around real text do not block it: one visible character is enough to enable the
    // button and the shortcut.
    type(QStringLiteral("\u3000休息\u3000"));
    EXPECT_TRUE(notice->showButton()->isEnabled());
    rig.key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rig.actions.log.size(), 1);
}

TEST(ControlPanel, TemplateSectionOnlyWithTemplatesAndAppliesTheChosenOne)
{
    PanelRig rig;
    ControlPanelView& view = rig.open();
    TemplateSection* section = view.templates();
    EXPECT_FALSE(section->isVisible());
    ProTemplate a;
    a.name = QStringLiteral("周会");
    ProTemplate b;
    b.name = QStringLiteral("发布会");
    rig.settings.setTemplates({a, b});
    EXPECT_TRUE(section->isVisible());
    QComboBox* picker = section->picker();
    // Entry 0 is the prompt, so the templates start at 1 and index 2 below is `b`.
    EXPECT_EQ(picker->itemText(0), Localized::text("选择…"));
    EXPECT_FALSE(section->applyButton()->isEnabled());
    picker->setCurrentIndex(2);
    section->applyButton()->click();
    ASSERT_EQ(rig.actions.applied.size(), 1);
    EXPECT_EQ(rig.actions.applied[0].id, b.id);
    EXPECT_EQ(picker->currentData().toUuid(), b.id);   // the choice stays

    rig.settings.setTemplates({a});   // the chosen one was deleted
    EXPECT_TRUE(section->applyButton()->isEnabled());
    // The chosen id no longer matches a template: the button can still be pressed, but nothing is
    // applied and the count stays at 1.
    section->applyButton()->click();
    EXPECT_EQ(rig.actions.applied.size(), 1);
    rig.settings.setTemplates({});
    EXPECT_FALSE(section->isVisible());
}

TEST(ControlPanel, QrSectionPrefersThePublicAddress)
{
    // The code is checked by reading it back with an outside program, so without that program the
    // test is skipped.
    if (!QrReader::available())
        GTEST_SKIP() << "zbarimg is not installed";
    PanelRig rig;
    rig.actions.lanURL = QStringLiteral("http://192.168.1.20:8765/watch");
    rig.actions.publicURL = QStringLiteral("https://example.trycloudflare.com/watch?k=abc");
    ControlPanelView& view = rig.open();
    QrSection* qr = view.qr();
    EXPECT_EQ(qr->address(), rig.actions.publicURL);
    EXPECT_EQ(qr->addressLabel()->text(), *rig.actions.publicURL);
    EXPECT_EQ(qr->captionLabel()->text(), Localized::text("公网二维码，任何网络都能打开。"));
    ASSERT_FALSE(qr->code()->pixmap().isNull());
    EXPECT_LE(qr->code()->pixmap().width(), QrSection::codePoints);
    // Reads a grab of the widget and not its pixmap, so the check covers the code as it is drawn
    // in the panel, at its final size.
    EXPECT_EQ(QrReader::decodeImage(qr->code()->grab().toImage()), QStringList{*rig.actions.publicURL});
    qr->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), *rig.actions.publicURL);
    qr->printButton()->click();
    EXPECT_EQ(rig.actions.log, QStringList{"print"});

    // The tunnel going down takes the public address away.
    rig.actions.publicURL.reset();
    // Clearing the address sends nothing; the tunnel's signal makes the section look again and
    // fall back to the address in the local network.
    Q_EMIT rig.tunnel.stateChanged();
    EXPECT_EQ(qr->captionLabel()->text(), Localized::text("同一 Wi-Fi 下用手机相机扫码。"));
    EXPECT_EQ(qr->addressLabel()->text(), *rig.actions.lanURL);
    EXPECT_EQ(QrReader::decodeImage(qr->code()->grab().toImage()), QStringList{*rig.actions.lanURL});

    // No address: the hint and the button that opens the local network.
    rig.actions.lanURL.reset();
    // No signal goes with the loss of the local address in this rig, so the section is refreshed
    // by hand.
    qr->refresh();
    EXPECT_FALSE(qr->code()->isVisible());
    EXPECT_TRUE(qr->offHint()->isVisible());
    // Both settings start as off, so that the one click has to turn on the server and the local
    // network access as well as ask for a restart.
    rig.settings.setObsEnabled(false);
    rig.settings.setObsAllowLAN(false);
    qr->enableButton()->click();
    EXPECT_TRUE(rig.settings.obsEnabled());
    EXPECT_TRUE(rig.settings.obsAllowLAN());
    EXPECT_EQ(rig.actions.log.last(), QStringLiteral("restartServer"));
}

TEST(ControlPanel, QrSectionSaysWhenTheAudienceServerCannotListen)
{
    PanelRig rig;
    rig.actions.lanURL = QStringLiteral("http://192.168.1.20:8765/watch");
    ControlPanelView& view = rig.open();
    QrSection* qr = view.qr();
    EXPECT_FALSE(qr->serverStatus()->isVisible());

    // The section shows the hub's status text unchanged, so any text would do; this one has the
    // form of a port that is already taken.
    const QString taken = Localized::text("OBS 字幕服务启动失败（端口 %1 可能被占用）：%2", 8765,
                                          QStringLiteral("Address already in use"));
    rig.hub.setServerStatus(taken);
    EXPECT_TRUE(qr->serverStatus()->isVisible());
    EXPECT_EQ(qr->serverStatus()->text(), taken);

    // Listening again: the line goes.
    rig.hub.setServerStatus(std::nullopt);
    EXPECT_FALSE(qr->serverStatus()->isVisible());
}

TEST(ControlPanel, ShortcutListShowsAllTenRowsWhenExpanded)
{
    PanelRig rig;
    ControlPanelView& view = rig.open();
    const QList<ShortcutList::Row> rows = ShortcutList::shortcuts();
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0].keys, QStringLiteral("Space"));
    EXPECT_EQ(rows[2].keys, QStringLiteral("Ctrl+1…Ctrl+9"));
    EXPECT_EQ(rows[9].label, Localized::text("撤下通知"));
    EXPECT_FALSE(view.shortcuts()->rows()->isVisible());
    view.shortcuts()->toggle()->click();
    EXPECT_TRUE(view.shortcuts()->rows()->isVisible());
    // One key hint for each row, also for the row that covers Ctrl+1 to Ctrl+9. `findChildren`
    // finds hidden widgets too, which is why visibility is checked separately.
    EXPECT_EQ(view.shortcuts()->rows()->findChildren<KeyHint*>().size(), 10);
}

// A panel opened after the interface language changed lists its keys in that
// language, not in the one of the first panel.
TEST(ControlPanel, ShortcutListFollowsTheInterfaceLanguage)
{
    const QString before = Localized::language();
    PanelRig first;
    // Opening a panel in the earlier language comes first on purpose: a list built once and kept
    // would show up as old labels in the second panel.
    first.open();
    ASSERT_TRUE(Localized::setLanguage(QStringLiteral("ja")));
    PanelRig rig;
    ControlPanelView& view = rig.open();
    const QString japanese = Localized::text("清屏");
    // Restored before the next assertion, because a failed `ASSERT` leaves the function and later
    // tests would run in Japanese. The labels read below are those of the panel opened before this
    // line.
    Localized::setLanguage(before);
    // If the translation were the same as the source text, finding it among the labels would not
    // show that the list had been translated.
    ASSERT_NE(japanese, QStringLiteral("清屏"));
    QStringList labels;
    for (const QLabel* label : view.shortcuts()->rows()->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(japanese)) << labels.join(u'|').toStdString();
}

} // namespace
