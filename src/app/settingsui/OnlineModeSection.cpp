/*
 * Builds the translation-mode group once and then keeps it in step with the settings, the cloud
 * and the account. User actions leave as setting writes or as calls on the context; change signals
 * come back into refresh(), which works out the widgets' state afresh and keeps no copy of what it
 * read. The cloud and account pointers may be null, in which case refresh() uses empty values. The
 * three static functions turn plain values into captions and bar figures without touching a
 * widget.
 */
#include "settingsui/OnlineModeSection.h"
#include "settingsui/TranslationPieces.h"

#include "base/Localized.h"
#include "cloud/AccountService.h"
#include "cloud/CloudCorrector.h"
#include "settings/AppSettings.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/GatewayField.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"
#include "settingsui/WrappingCheckBox.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The widgets start without a parent and get one when their layout is installed on this group or
// on one of its inner boxes. The context is kept by reference and read again in refresh() and in
// the click handlers, so it has to outlive the section.
OnlineModeSection::OnlineModeSection(SettingsContext& context)
    : QGroupBox(Localized::text("翻译模式")),
      context_(context),
      mode_(new QButtonGroup(this)),
      offline_(new QRadioButton(Localized::text("离线模式"))),
      online_(new QRadioButton(Localized::text("在线模式（云端修正）"))),
      signIn_(new QWidget),
      signInButton_(new QPushButton(Localized::text("去登录"))),
      block_(new QWidget),
      dot_(new QLabel(QStringLiteral("●"))),
      status_(OutsideText::label()),
      balanceBar_(new QProgressBar),
      balance_(SettingsForm::footnote(QString())),
      asr_(new WrappingCheckBox(Localized::text("云端识别（上传音频）"))),
      asrCaption_(SettingsForm::footnote(QString())),
      regionBox_(new QWidget),
      region_(new QComboBox),
      test_(new QPushButton),
      current_(SettingsForm::footnote(QString())),
      gateway_(new QLineEdit),
      closing_(SettingsForm::footnote(QString()))
{
    AppSettings& s = context_.settings;
    auto* layout = new QVBoxLayout(this);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(Localized::text("模式")));
    // The ids matter: the idClicked handler below stores online mode exactly when the id is 1.
    mode_->addButton(offline_, 0);
    mode_->addButton(online_, 1);
    modeRow->addWidget(offline_);
    modeRow->addWidget(online_);
    modeRow->addStretch();
    layout->addLayout(modeRow);

    auto* signInLayout = new QHBoxLayout(signIn_);
    signInLayout->setContentsMargins(0, 0, 0, 0);
    signInLayout->addWidget(SettingsForm::footnote(Localized::text("在线模式需要先登录账户；离线模式不受影响。")), 1);
    signInLayout->addWidget(signInButton_);
    layout->addWidget(signIn_);

    auto* blockLayout = new QVBoxLayout(block_);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(dot_);
    status_->setWordWrap(true);
    statusRow->addWidget(status_, 1);
    auto* refreshCloud = new QPushButton(Localized::text("刷新"));
    statusRow->addWidget(refreshCloud);
    blockLayout->addLayout(statusRow);
    balanceBar_->setTextVisible(false);
    balanceBar_->setMaximumHeight(8);
    blockLayout->addWidget(balanceBar_);
    blockLayout->addWidget(balance_);
    blockLayout->addWidget(asr_);
    blockLayout->addWidget(asrCaption_);

    auto* regionLayout = new QVBoxLayout(regionBox_);
    regionLayout->setContentsMargins(0, 0, 0, 0);
    auto* regionForm = new QFormLayout;
    regionForm->addRow(Localized::text("数据中心"), region_);
    regionLayout->addLayout(regionForm);
    auto* testRow = new QHBoxLayout;
    testRow->addWidget(test_);
    testRow->addWidget(current_, 1);
    regionLayout->addLayout(testRow);
    regionLayout->addWidget(SettingsForm::footnote(Localized::text(
        "办活动时选离会场最近的数据中心，延迟最低；也可以出于合规要求手动指定（例如欧洲活动选欧洲节点）。")));
    blockLayout->addWidget(regionBox_);

    auto* advanced = new QToolButton;
    advanced->setText(Localized::text("高级"));
    advanced->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    advanced->setArrowType(Qt::RightArrow);
    advanced->setCheckable(true);
    advanced->setAutoRaise(true);
    blockLayout->addWidget(advanced);
    auto* advancedBox = new QWidget;
    auto* advancedLayout = new QVBoxLayout(advancedBox);
    advancedLayout->setContentsMargins(0, 0, 0, 0);
    auto* gatewayForm = new QFormLayout;
    gateway_->setPlaceholderText(QStringLiteral("https://"));
    gatewayForm->addRow(Localized::text("自定义网关地址（企业私有部署）"), gateway_);
    advancedLayout->addLayout(gatewayForm);
    advancedLayout->addWidget(SettingsForm::footnote(Localized::text("填写后优先使用这个地址，不再使用上面的数据中心。")));
    advancedBox->hide();
    blockLayout->addWidget(advancedBox);
    // The open state lives in the button alone, so the part is folded again whenever the section
    // is built anew. The box is the context object, which ends the connection when the box is
    // destroyed.
    connect(advanced, &QToolButton::toggled, advancedBox, [advanced, advancedBox](bool open) {
        advanced->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        advancedBox->setVisible(open);
    });
    blockLayout->addWidget(closing_);
    layout->addWidget(block_);

    // Writes.
    connect(mode_, &QButtonGroup::idClicked, this, [&s](int id) { s.setOnlineMode(id == 1); });
    connect(signInButton_, &QPushButton::clicked, this, [this] {
        if (context_.showTab)
            context_.showTab(SettingsTab::account);
    });
    connect(refreshCloud, &QPushButton::clicked, this, [this] { context_.actions.configureCloud(); });
    SettingsBinding::check(asr_, s, &AppSettings::cloudASR, &AppSettings::setCloudASR, &AppSettings::cloudASRChanged);
    // activated is raised by a user's choice, not by code that changes the selection, so refilling
    // the list in refresh() doesn't write the setting back. The item's data is the region id, or
    // "auto" for the first entry.
    connect(region_, &QComboBox::activated, this,
            [this, &s](int index) { s.setCloudRegionID(region_->itemData(index).toString()); });
    GatewayField::bind(gateway_, context_);
    // The button is disabled during a test, but only as of the last refresh(); asking the cloud
    // again keeps a second click from starting another run.
    connect(test_, &QPushButton::clicked, this, [this] {
        if (context_.cloud && !context_.cloud->testing())
            context_.cloud->testRegions();
    });

    // Follows.
    for (auto signal : {&AppSettings::onlineModeChanged, &AppSettings::cloudASRChanged})
        connect(&s, signal, this, &OnlineModeSection::refresh);
    connect(&s, &AppSettings::cloudRegionIDChanged, this, &OnlineModeSection::refresh);
    // Without a cloud or an account there is nothing to follow, and refresh() then runs on setting
    // changes alone.
    if (context_.cloud)
        connect(context_.cloud, &CloudCorrectorPort::changed, this, &OnlineModeSection::refresh);
    if (context_.account)
        connect(context_.account, &AccountServicePort::userChanged, this, &OnlineModeSection::refresh);
    // Comes last because it writes to widgets in every part built above.
    refresh();
}

// With no monthly quota there is only the remaining time to tell, and the bar stays off. Otherwise
// the bar's full length is quota plus pack: a quota of 3600 s, a pack of 1800 s and 4000 s used
// give a total of 5400 and a value of 4000.
OnlineModeSection::Balance OnlineModeSection::balance(const CloudUsage& usage)
{
    Balance b;
    if (usage.monthQuotaSeconds == 0) {
        b.text = Localized::text("在线时长剩余 %1。用完后自动改用离线结果。", formatOnlineTime(usage.remainingSeconds));
        return b;
    }
    b.bar = true;
    const qint64 sum = usage.monthQuotaSeconds + usage.packSeconds;
    // A total of at least 1 keeps the clamp's bounds in order and spares the progress bar a range
    // of 0 to 0, which Qt draws as a busy indicator.
    b.total = sum > 0 ? sum : 1;
    // Use beyond the total fills the bar and no more: 6000 s against 5400 gives 5400.
    b.value = std::clamp<qint64>(usage.monthUsedSeconds, 0, b.total);
    b.text = Localized::text("本月（%1）已用 %2，套餐每月包含 %3，时长包剩余 %4；合计还可用 %5。", usage.month,
                             formatOnlineTime(usage.monthUsedSeconds), formatOnlineTime(usage.monthQuotaSeconds),
                             formatOnlineTime(usage.packSeconds), formatOnlineTime(usage.remainingSeconds));
    return b;
}

// Starts from the fixed explanation and appends up to three sentences, each on its own condition,
// so several can appear together. Usage may be known while its recognition part is not; the
// figures are then left out.
QString OnlineModeSection::asrCaption(bool asrAvailable, const std::optional<CloudUsage>& usage, bool asrExhausted,
                                      bool cloudASR)
{
    QString text = Localized::text(
        "把每句话的音频（压缩后约每小时 15MB）发到云端识别：口音重、会场嘈杂时更准，也能听懂法语、西班牙语等本机听不懂的语言（在「识别 › 说话语言」里选）。云端识别单独计时长。");
    if (!asrAvailable)
        text += Localized::text("当前节点没有提供云端识别。");
    if (usage && usage->asr)
        text += Localized::text("本月云端识别已用 %1，还可用 %2。", formatOnlineTime(usage->asr->monthUsedSeconds),
                                formatOnlineTime(usage->asr->remainingSeconds));
    // Tied to the switch as well: with cloud recognition off, the local recogniser is in use by
    // choice and used-up time changes nothing.
    if (asrExhausted && cloudASR)
        text += Localized::text("云端识别时长已用完，暂时只用本机识别。");
    return text;
}

// The two texts differ in what they say is uploaded: text and audio with cloud recognition on,
// text alone with it off. A change to what is sent has to be matched here.
QString OnlineModeSection::closingCaption(bool cloudASR)
{
    if (cloudASR)
        return Localized::text(
            "每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。开着云端识别时，识别出的文字和每句话的音频都会上传。网络不佳或时长用完时自动改用离线结果，字幕不中断。");
    return Localized::text(
        "每句话先显示离线结果，云端修正后在原位置替换（通常 0.5–1.5 秒）：纠正识别错字、结合上下文和术语表重新翻译。只上传识别出的文字，音频不离开本机。网络不佳或时长用完时自动改用离线结果，字幕不中断。");
}

// Runs for every followed signal, in any order, and may be repeated freely: it reads the current
// state and doesn't write settings.
void OnlineModeSection::refresh()
{
    const AppSettings& s = context_.settings;
    const bool online = s.onlineMode();
    const bool signedIn = context_.account && context_.account->isSignedIn();
    {
        // Silences the button group while the stored mode is shown. Only the matching button is
        // ticked; the exclusive group unticks the other.
        const QSignalBlocker block(mode_);
        (online ? online_ : offline_)->setChecked(true);
    }
    // Someone signed out can't enter online mode, but can still leave it. Signed out with online
    // stored, both buttons work; once offline is chosen, both are disabled until sign-in.
    offline_->setEnabled(signedIn || online);
    online_->setEnabled(signedIn || online);
    signIn_->setVisible(!signedIn);
    // Depends on the mode, not on the sign-in, so a signed-out user in online mode sees both the
    // sign-in row and this block.
    block_->setVisible(online);

    const CloudCorrector* cloud = context_.cloud;
    const bool asrAvailable = cloud && cloud->asrAvailable();
    std::optional<CloudUsage> usage = cloud ? cloud->usage() : std::nullopt;

    if (cloud) {
        using Kind = CloudCorrector::Status::Kind;
        const Kind kind = cloud->status().kind;
        status_->setText(cloud->statusText());
        // Any kind other than ok, connecting and off is shown in orange.
        StatusPalette::show(dot_,
                            kind == Kind::ok               ? StatusPalette::green
                                : kind == Kind::connecting ? StatusPalette::yellow
                                : kind == Kind::off        ? StatusPalette::secondary
                                                           : StatusPalette::orange);
    }
    // Hidden first, so the bar is also gone when no usage is known; it comes back below only if
    // balance() asks for it.
    balanceBar_->setVisible(false);
    balance_->setVisible(usage.has_value());
    if (usage) {
        const Balance b = balance(*usage);
        balance_->setText(b.text);
        balanceBar_->setVisible(b.bar);
        // The figures are 64-bit and the bar takes int. Since balance() keeps the value within the
        // total, capping both at the same limit keeps the value inside the range.
        balanceBar_->setRange(0, int(std::min<qint64>(b.total, INT_MAX)));
        balanceBar_->setValue(int(std::min<qint64>(b.value, INT_MAX)));
    }

    // Stays operable while the setting is on even if the current node offers no recognition;
    // otherwise the user couldn't switch it off.
    asr_->setEnabled(asrAvailable || s.cloudASR());
    asrCaption_->setVisible(s.cloudASR() || asrAvailable);
    asrCaption_->setText(asrCaption(asrAvailable, usage, cloud && cloud->asrExhausted(), s.cloudASR()));

    const QList<CloudRegion> regions = cloud ? cloud->regions() : QList<CloudRegion>();
    regionBox_->setVisible(!regions.isEmpty());
    {
        // "auto" comes first and isn't a region of the list. The loop may use cloud without a
        // check, because a null cloud has given an empty list.
        QList<SettingsBinding::Choice> choices{{Localized::text("自动（选延迟最低的）"), QStringLiteral("auto")}};
        for (const CloudRegion& r : regions)
            choices.append({TranslationPieces::regionLabel(r, cloud->regionLatency()), r.id});
        const QSignalBlocker block(region_);
        // In place: an open list stays as it is when a corrected sentence or a latency comes in.
        SettingsBinding::fill(region_, choices);
        // Reselects only on a real difference, since refresh() also runs for cloud changes that
        // have nothing to do with the region.
        if (region_->currentData().toString() != s.cloudRegionID())
            SettingsBinding::selectData(region_, s.cloudRegionID());
    }
    const bool testing = cloud && cloud->testing();
    test_->setText(testing ? Localized::text("测速中…") : Localized::text("测速"));
    test_->setEnabled(!testing);
    const std::optional<CloudRegion> active = cloud ? cloud->activeRegion() : std::nullopt;
    // Set to an empty text when no region is active, so the name of an earlier one doesn't linger.
    current_->setText(active ? Localized::text("当前：%1", active->name) : QString());
    closing_->setText(closingCaption(s.cloudASR()));
}
