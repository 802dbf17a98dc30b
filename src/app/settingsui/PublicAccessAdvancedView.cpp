/*
 * Builds the dialog that chooses how the audience page is published and shows the state of the
 * link. Data flows one way: the controls write the settings, the settings and the tunnel signal
 * their changes, and redraw reads both again to update the widgets. A mode change or the connect
 * button asks the shared actions to restart the tunnel.
 */
#include "settingsui/PublicAccessAdvancedView.h"

#include "audience/TunnelManager.h"
#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settings/PublicMode.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SectionParts.h"
#include "settingsui/SettingsContext.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Creates all widgets first, then binds the settings, connects the signals and draws once. The
// order matters because redraw uses nearly every widget without a null check. The settings are
// held by reference and must outlive the dialog.
PublicAccessAdvancedView::PublicAccessAdvancedView(SettingsContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context)
{
    AppSettings& settings = context_.settings;
    setFixedSize(560, 520);
    setWindowTitle(Localized::text("高级设置…"));
    auto* outer = new QVBoxLayout(this);

    // Widgets made here without a parent are adopted by the dialog or group box once their layout
    // takes them in, so Qt deletes them with it.
    auto* modeBox = new QGroupBox;
    auto* modeLayout = new QVBoxLayout(modeBox);
    modeLayout->addWidget(new QLabel(Localized::text("方式")));
    official_ = new QRadioButton(PublicModes::title(PublicMode::official));
    named_ = new QRadioButton(PublicModes::title(PublicMode::named));
    // The group is exclusive by default, so checking one mode unchecks the other.
    auto* group = new QButtonGroup(this);
    group->addButton(official_);
    group->addButton(named_);
    modeLayout->addWidget(official_);
    modeLayout->addWidget(named_);
    modeLayout->addWidget(SectionParts::captionLabel(Localized::text(
        "官方字幕直播间无需任何设置，在「输出」里新建并管理有效期；自有域名通过你自己在 Cloudflare 上的域名和隧道发布，"
        "适合公司要求使用自己域名的场合。")));
    outer->addWidget(modeBox);

    officialBox_ = new QGroupBox(Localized::text("官方字幕直播间"));
    auto* officialLayout = new QVBoxLayout(officialBox_);
    officialLayout->addWidget(SectionParts::captionLabel(Localized::text("直播间在 设置 › 输出 › 官方字幕直播间 里新建、设置有效期、打印二维码。")));
    outer->addWidget(officialBox_);

    namedBox_ = new QGroupBox(Localized::text("自有域名（Cloudflare 命名隧道）"));
    auto* namedLayout = new QVBoxLayout(namedBox_);
    auto* form = new QFormLayout;
    token_ = new QLineEdit;
    token_->setEchoMode(QLineEdit::Password);
    // Asks input methods not to predict or store what is typed, which the password echo alone does
    // not cover.
    token_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    form->addRow(Localized::text("隧道令牌（Cloudflare 控制台 › Tunnels 里复制）"), token_);
    hostname_ = new QLineEdit;
    hostname_->setPlaceholderText(Localized::text("公网域名，例如 live.example.com"));
    form->addRow(hostname_);
    namedLayout->addLayout(form);
    auto* connectButton = new QPushButton(Localized::text("保存并连接"));
    // Push buttons in a dialog are auto-default, so with the focus this one would take Enter over
    // from the default button below.
    connectButton->setAutoDefault(false);
    namedLayout->addWidget(connectButton, 0, Qt::AlignLeft);
    setup_ = SectionParts::captionLabel();
    namedLayout->addWidget(setup_);
    outer->addWidget(namedBox_);

    auto* statusBox = new QGroupBox;
    auto* statusLayout = new QVBoxLayout(statusBox);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(Localized::text("状态")));
    statusRow->addStretch(1);
    status_ = OutsideText::label();
    statusRow->addWidget(status_);
    statusLayout->addLayout(statusRow);
    address_ = SectionParts::addressLabel(false);
    statusLayout->addWidget(address_);
    outer->addWidget(statusBox);
    // The dialog has a fixed size while the visible mode box changes; the stretch takes up the
    // spare height and keeps the bottom row in place.
    outer->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 12, 12, 12);
    bottom->addStretch(1);
    auto* done = new QPushButton(Localized::text("完成"));
    done->setDefault(true);
    bottom->addWidget(done);
    outer->addLayout(bottom);

    // Both fields are tied to their settings by getter, setter and change signal. Nothing in this
    // view restarts the tunnel when they change; the connect button does that.
    SettingsBinding::line(token_, settings, &AppSettings::tunnelToken, &AppSettings::setTunnelToken,
                          &AppSettings::tunnelTokenChanged);
    SettingsBinding::line(hostname_, settings, &AppSettings::publicHostname, &AppSettings::setPublicHostname,
                          &AppSettings::publicHostnameChanged);
    // A click on the mode already in use also arrives here, and the comparison keeps it from
    // writing the setting again.
    auto choose = [&settings](PublicMode mode) {
        if (settings.publicMode() != mode)
            settings.setPublicMode(mode);
    };
    // Uses clicked, which setChecked does not emit, so redraw can set the buttons without writing
    // the mode back.
    connect(official_, &QRadioButton::clicked, this, [choose] { choose(PublicMode::official); });
    connect(named_, &QRadioButton::clicked, this, [choose] { choose(PublicMode::named); });
    // Every change of the mode while the sheet is shown reconnects the link once.
    mode_ = settings.publicMode();
    connect(&settings, &AppSettings::publicModeChanged, this, [this](PublicMode mode) {
        // Compares before mode_ is overwritten. Going from official to named gives changed = true
        // and one restart; a repeated signal for named only redraws. While the dialog is hidden
        // mode_ still follows, so an earlier change does not cause a restart later.
        const bool changed = mode != mode_;
        mode_ = mode;
        redraw();
        if (changed && isVisible())
            context_.actions.restartTunnel();
    });
    connect(connectButton, &QPushButton::clicked, this, [this] { context_.actions.restartTunnel(); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // The setup text contains the port, so it has to be redrawn when the port changes.
    connect(&settings, &AppSettings::obsPortChanged, this, &PublicAccessAdvancedView::redraw);
    // The tunnel may be null; the dialog then works on the settings alone, with an empty status
    // and no address.
    if (context_.tunnel) {
        connect(context_.tunnel, &TunnelManager::stateChanged, this, &PublicAccessAdvancedView::redraw);
        connect(context_.tunnel, &TunnelManager::publicBaseChanged, this, &PublicAccessAdvancedView::redraw);
        connect(context_.tunnel, &TunnelManager::pendingTextChanged, this, &PublicAccessAdvancedView::redraw);
    }
    redraw();
}

// Rebuilds the whole view from the current settings and tunnel state, so any signal can call it,
// in any order and repeatedly.
void PublicAccessAdvancedView::redraw()
{
    const PublicMode mode = context_.settings.publicMode();
    // An exclusive group ignores unchecking its checked button, so when the mode switches, it is
    // the setChecked(true) call that moves the mark.
    official_->setChecked(mode == PublicMode::official);
    named_->setChecked(mode == PublicMode::named);
    officialBox_->setVisible(mode == PublicMode::official);
    namedBox_->setVisible(mode == PublicMode::named);
    setup_->setText(Localized::text(
        "在 Cloudflare 控制台 › Zero Trust › Networks › Tunnels 新建一个 Cloudflared 类型的隧道并复制令牌；"
        "把它的 Public Hostname 设为你的域名，服务填 http://localhost:%1。",
        qint64(context_.settings.obsPort())));
    TunnelManager* tunnel = context_.tunnel;
    status_->setText(tunnel ? tunnel->statusText() : QString());
    // False without a tunnel as well as in every state other than connected, so the status is
    // green only for a working link.
    const bool connected = tunnel && tunnel->state().status == TunnelManager::Status::connected;
    StatusPalette::show(status_, connected ? StatusPalette::green : StatusPalette::secondary);
    // Guards the dereference below; without a public base the label is hidden and its old address
    // cleared.
    const bool hasBase = tunnel && tunnel->publicBase().has_value();
    address_->setVisible(hasBase);
    address_->setText(hasBase ? *tunnel->publicBase() : QString());
}
