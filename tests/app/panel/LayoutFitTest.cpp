// The control panel at its default size in every interface language and
// both appearances, with every section in use and long real-world content:
// nothing is cut off or scrolls sideways, the rows of buttons and chips
// wrap, and a chip too wide for the panel is shortened with its whole term
// as the tool tip.

#include "PanelTestSupport.h"

#include "base/Localized.h"
#include "panel/CorrectionEditor.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/NoticeSection.h"
#include "panel/RecentSection.h"
#include "panel/ShortcutList.h"
#include "support/DesktopIcons.h"
#include "support/RestoreLook.h"
#include "support/TestSupport.h"
#include "support/WidgetAudit.h"
#include "system/Appearance.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kTerm = QStringLiteral("Interdisciplinary Centre for Sustainable Urban Mobility Plan");

// Every section in use, as during a long event.
void busy(PanelRig& rig)
{
    rig.settings.setTargets(FlowTest::langs({"en", "ja", "zh-Hant", "fr"}));
    rig.hub.setActiveLangs(FlowTest::langSet({"en", "ja"}));
    rig.hub.setViewerLangs({{TargetLang::ja, 125}, {TargetLang::en, 2048}});
    rig.hub.setRequests({{TargetLang(QStringLiteral("fr")), 1}, {TargetLang(QStringLiteral("de")), 3}});
    rig.hub.setStatus(Localized::text("● 正在识别 · %1", QStringLiteral("USB Audio CODEC Analog Stereo")));
    rig.hub.setRunning(true);
    rig.hub.setLastCost(1.2456);
    rig.hub.setWebClients(2048);
    rig.hub.showHint(Localized::text("缺少离线语言包（%1），请在 设置 › 翻译 里下载",
                                     QStringLiteral("English → ") + TargetLang::ja.title()),
                     SettingsTab::translation);
    rig.displays.openSet = {QUuid::createUuid(), QUuid::createUuid()};
    rig.settings.setOnlineMode(true);
    rig.cloud = {true, Localized::text("在线") + QStringLiteral(" · Tokyo · 86 ms"), 1234};
    rig.actions.publicURL = QStringLiteral("https://annual-meeting.rooms.example.org/watch?k=k7Qm2xVd9LpR");
    rig.actions.setTerms(
        {kTerm, QStringLiteral("深度学习"), QStringLiteral("张总"), QStringLiteral("苹果"), QStringLiteral("eBook")});
    ProTemplate t;
    t.name = QStringLiteral("Annual Shareholders Meeting · Main Hall");
    rig.settings.setTemplates({t});
    for (const char* s : {"各位早上好", "今天先看一下季度数字", "Interdisciplinary Centre 会介绍新产品",
                          "我们的深度学习平台已经上线，平果手机上的 e book 也能用"})
        rig.add(QString::fromUtf8(s), QStringLiteral("zh"));
    rig.hub.setAnnouncement(QStringLiteral("会议将在 5 分钟后继续"));
    rig.hub.toggleFreeze();
}

TEST(PanelLayout, NothingIsCutOffAtTheDefaultSizeInAnyLanguageOrAppearance)
{
    RestoreLook restore;
    DesktopIcons icons;
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        for (const QString& language : Localized::languages()) {
            ASSERT_TRUE(Localized::setLanguage(language));
            PanelRig rig;
            busy(rig);
            ControlPanelView& view = rig.open();
            ASSERT_EQ(rig.window()->size(), QSize(440, 680));
            view.recent()->startEditing(rig.hub.entries().last());
            view.shortcuts()->toggle()->click();
            // The correction offers its fixes as chips, with their icon.
            QStringList chips;
            for (HintButton* chip : view.recent()->editor()->chips())
                chips << chip->title();
            ASSERT_EQ(chips.filter(QStringLiteral("→")).size(), 2) << qPrintable(chips.join(u'|'));
            // With the announcement's example and the picture frozen, then
            // with a text in its place, the picture running again and the
            // screens dark: "Unfreeze" and then "Restore" are filled buttons.
            for (const QString& notice : {QString(), QStringLiteral("会议将在 5 分钟后继续")}) {
                if (!notice.isEmpty()) {
                    rig.hub.toggleFreeze();
                    rig.hub.setBlackout(true);
                }
                view.notice()->field()->setPlainText(notice);
                const QStringList found = WidgetAudit::settledFindings(rig.window());
                // The whole panel as it scrolls, kept to be looked at under a real X server.
                if (const std::optional<QString> folder = TestSupport::screenshotFolder())
                    rig.window()->findChild<QScrollArea*>()->widget()->grab().save(
                        QStringLiteral("%1/panel-audit-%2-%3-%4.png")
                            .arg(*folder, language, appearance,
                                 notice.isEmpty() ? QStringLiteral("example") : QStringLiteral("notice")));
                EXPECT_TRUE(found.isEmpty())
                    << qPrintable(language) << '/' << qPrintable(appearance) << " notice \"" << qPrintable(notice)
                    << "\":\n  " << qPrintable(found.join(QStringLiteral("\n  ")));
            }
        }
    }
}

TEST(PanelLayout, AChipWiderThanThePanelIsShortenedWithItsTermAsToolTip)
{
    PanelRig rig;
    rig.actions.setTerms({kTerm + QStringLiteral(" and Regional Transport Authority"), QStringLiteral("张总")});
    rig.add(QStringLiteral("张总 welcomes everyone"), QStringLiteral("en"));
    ControlPanelView& view = rig.open();
    view.recent()->startEditing(rig.hub.entries().last());
    const auto findLongChip = [&] {
        HintButton* found = nullptr;
        for (HintButton* chip : view.recent()->editor()->findChildren<HintButton*>())
            if (chip->title().startsWith(kTerm))
                found = chip;
        return found;
    };
    const auto shortened = [](HintButton* chip) {
        for (QLabel* label : chip->findChildren<QLabel*>())
            if (label->text().endsWith(QChar(0x2026)))
                return true;
        return false;
    };
    // The chips are laid out once the long one shows shortened.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        HintButton* chip = findLongChip();
        return chip && chip->isVisible() && shortened(chip);
    })) << "the long chip is not shown shortened";
    HintButton* longChip = findLongChip();
    QScrollArea* scroll = rig.window()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    const int right = longChip->mapTo(scroll->viewport(), QPoint(longChip->width(), 0)).x();
    EXPECT_LE(right, scroll->viewport()->width());
    EXPECT_TRUE(longChip->toolTip().contains(kTerm));
    // Clicking it still inserts the whole term.
    QTest::mouseClick(longChip, Qt::LeftButton);
    EXPECT_TRUE(view.recent()->editor()->text().contains(kTerm));
}

} // namespace
