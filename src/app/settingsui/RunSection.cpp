/*
 * Builds a settings group of two check boxes with a footnote under each, then ties both boxes to
 * AppSettings, which does all later work in either direction.
 */
#include "settingsui/RunSection.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/WrappingCheckBox.h"

#include <QLabel>
#include <QCheckBox>
#include <QVBoxLayout>

RunSection::RunSection(AppSettings& settings)
    : QGroupBox(Localized::text("运行")),
      keepAwake_(new WrappingCheckBox(Localized::text("使用中保持屏幕常亮（识别中或有输出屏幕打开时，不熄屏、不睡眠）"))),
      showInDock_(new QCheckBox(Localized::text("在任务栏显示图标")))
{
    // The boxes have no parent until addWidget() gives them to this group, which then owns them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keepAwake_);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "暂停识别并关闭所有输出屏幕后，恢复系统正常的熄屏和睡眠。合上笔记本盖子仍会睡眠（接外接显示器时除外）。")));
    layout->addWidget(showInDock_);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "系统托盘图标太多时，桌面可能把放不下的图标藏起来。打开这项后，点任务栏图标即可打开设置，右键可以开始/暂停、打开现场控制台。")));

    // check() shows the stored value before it connects toggled(), so building the group stores
    // nothing. The bindings keep a reference to `settings`, which must outlive the boxes.
    SettingsBinding::check(keepAwake_, settings, &AppSettings::keepAwake, &AppSettings::setKeepAwake,
                           &AppSettings::keepAwakeChanged);
    SettingsBinding::check(showInDock_, settings, &AppSettings::showInDock, &AppSettings::setShowInDock,
                           &AppSettings::showInDockChanged);
}
