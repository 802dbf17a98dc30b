/*
 * Lays out three check boxes with footnotes and hands each box to SettingsBinding together with
 * the getter, setter and change signal of one AppSettings value. The third box also follows the
 * second setting, so it can be operated only while audience requests are on. The section keeps no
 * values of its own; AppSettings holds them.
 */
#include "settingsui/OnDemandSection.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/WrappingCheckBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

OnDemandSection::OnDemandSection(AppSettings& settings)
    : QGroupBox(Localized::text("按需翻译")),
      onDemand_(new WrappingCheckBox(Localized::text("只翻译有人在看的语言"))),
      viewerRequests_(new WrappingCheckBox(Localized::text("观众可以请求其他语言"))),
      autoEnable_(new WrappingCheckBox(Localized::text("语言包已下载时自动开启观众请求的语言")))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(onDemand_);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "只翻译打开的输出屏幕上显示的语言，以及 OBS、观众手机正在看的语言；没人看的语言自动暂停，更省电。开着翻译记录时所有语言照常翻译。")));
    layout->addWidget(viewerRequests_);
    layout->addWidget(autoEnable_);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "观众在手机上选了还没开启的语言时：离线语言包已下载、且没超过上限，就自动开启（没人看 10 分钟后自动关闭）；否则在现场控制台提示，由你决定是否开启。")));

    SettingsBinding::check(onDemand_, settings, &AppSettings::onDemand, &AppSettings::setOnDemand,
                           &AppSettings::onDemandChanged);
    SettingsBinding::check(viewerRequests_, settings, &AppSettings::viewerRequests, &AppSettings::setViewerRequests,
                           &AppSettings::viewerRequestsChanged);
    SettingsBinding::check(autoEnable_, settings, &AppSettings::autoEnableRequested,
                           &AppSettings::setAutoEnableRequested, &AppSettings::autoEnableRequestedChanged);
    // Switching requests off greys the box but leaves its tick and its stored setting alone, so
    // the earlier choice is back when requests are allowed again. The lambda holds settings by
    // reference, which therefore has to outlive this section.
    SettingsBinding::follow(settings, &AppSettings::viewerRequestsChanged, autoEnable_,
                            [this, &settings] { autoEnable_->setEnabled(settings.viewerRequests()); });
}
