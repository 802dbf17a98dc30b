/*
 * Builds the output page from top to bottom: local server, public access, rooms, audience codes,
 * page brand, OBS addresses and transcripts. The build functions create the widgets once and
 * connect user actions to settings and to context_.actions; refresh() then fills them from the
 * settings, hub and tunnel whenever one of these reports a change. Some members remember what is
 * already shown (codes, OBS rows, rooms section), so that frequent refreshes don't rebuild it.
 * Setting changes are skipped while the page is hidden and caught up in showEvent().
 */
#include "settingsui/OutputTab.h"

#include "settingsui/CloudRoomsSection.h"
#include "settingsui/PublicAccessAdvancedView.h"
#include "settingsui/RoomsSection.h"

#include "audience/TunnelManager.h"
#include "base/Localized.h"
#include "base/TextSpace.h"
#include "cloud/AccountService.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settingsui/FormParts.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/WrappingCheckBox.h"
#include "share/QrCode.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The rendered size is what QrCode is asked for; the shown size is the square on the page, in
// points. codePixmap() scales from one to the other.
constexpr int kMainCodeSide = 160;      // shown
constexpr int kMainCodeRender = 220;    // rendered
constexpr int kFallbackSide = 100;
constexpr int kFallbackRender = 120;

const char* const kCheck = "\u2714 ";

// Inside a dialog, an auto-default button is pressed by the Enter key. With that off, Enter in the
// port field applies the port and doesn't also click some button.
QPushButton* plainButton(const QString& title)
{
    auto* b = new QPushButton(title);
    b->setAutoDefault(false);
    return b;
}

// Wraps a layout in a widget, so that a whole row can be shown or hidden with one call. The widget
// takes over the layout, which must not be installed elsewhere yet.
QWidget* row(QLayout* layout)
{
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}

// The QR code of an address rendered for `render` pixels, shown in a square
// of `side` points with sharp modules; none when the address has no code.
std::optional<QPixmap> codePixmap(const QString& address, int render, int side, qreal dpr)
{
    const std::optional<QrCode> code = QrCode::encode(address);
    if (!code)
        return std::nullopt;
    const QImage image = code->image(render);
    if (image.isNull())
        return std::nullopt;
    // The image is scaled to device pixels and then marked with the ratio, so it fills the square
    // without a second, blurring scale. A side of 160 at a ratio of 1.5 gives 240 pixels, drawn as
    // 160 points. The fast transformation takes the nearest pixel and so leaves no grey edges
    // between modules.
    const int pixels = int(std::lround(side * dpr));
    QPixmap pixmap = QPixmap::fromImage(image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QLabel* codeLabel(int side)
{
    auto* label = new QLabel;
    // The fixed size keeps the text column beside the code in place while the label is empty.
    label->setFixedSize(side, side);
    label->setScaledContents(false);
    return label;
}

} // namespace

// The order counts: refresh() touches widgets from every build function, so it comes last, after
// the connections. The context is kept by reference and has to outlive the tab.
OutputTab::OutputTab(SettingsContext& context)
    : context_(context)
{
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setSpacing(12);
    page->addWidget(buildServer());
    page->addWidget(buildPublic());
    // The rooms of the public mode in effect: built anew when the mode changes.
    rooms_ = new QWidget;
    roomsLayout_ = new QVBoxLayout(rooms_);
    roomsLayout_->setContentsMargins(0, 0, 0, 0);
    page->addWidget(rooms_);
    page->addWidget(buildCodes());
    page->addWidget(buildBrand());
    page->addWidget(buildObs());
    page->addWidget(buildTranscripts());
    page->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(FormParts::scrolling(content));

    // Taken before the connections, so the first signal is compared with the state the page was
    // built with.
    lastEnabled_ = context_.settings.obsEnabled();
    lastLAN_ = context_.settings.obsAllowLAN();
    connect(&context_.settings, &AppSettings::obsEnabledChanged, this, &OutputTab::followServerSwitches);
    connect(&context_.settings, &AppSettings::obsAllowLANChanged, this, &OutputTab::followServerSwitches);

    // It reads many settings; while the page is hidden (another tab is open,
    // where a field may store at each keystroke) it waits for its showEvent.
    connect(&context_.settings, &AppSettings::changed, this, [this] {
        if (isVisible())
            refresh();
    });
    SubtitleHub& hub = context_.hub;
    // Hub, tunnel and account signals refresh the page even while it is hidden, unlike the
    // settings signal above.
    connect(&hub, &SubtitleHub::serverStatusChanged, this, &OutputTab::refresh);
    connect(&hub, &SubtitleHub::webClientsChanged, this, &OutputTab::refresh);
    connect(&hub, &SubtitleHub::transcriptFileChanged, this, &OutputTab::refresh);
    // Tunnel and account are optional; the page works without them and leaves out what depends on
    // them.
    if (TunnelManager* tunnel = context_.tunnel) {
        connect(tunnel, &TunnelManager::stateChanged, this, &OutputTab::refresh);
        connect(tunnel, &TunnelManager::publicBaseChanged, this, &OutputTab::refresh);
        connect(tunnel, &TunnelManager::pendingTextChanged, this, &OutputTab::refresh);
    }
    if (AccountService* account = context_.account)
        connect(account, &AccountServicePort::userChanged, this, &OutputTab::refresh);
    // The port is filled here, in showEvent() and in applyPort(), but not in refresh(): a client
    // connecting would otherwise wipe out a number being typed.
    port_->setText(QString::number(context_.settings.obsPort()));
    refresh();
}

// ---- Local server ----------------------------------------------------------

QWidget* OutputTab::buildServer()
{
    QVBoxLayout* layout = nullptr;
    QGroupBox* box = FormParts::section(Localized::text("本地字幕服务（OBS 浏览器源 / 观众手机页）"), &layout);
    AppSettings& s = context_.settings;

    enabled_ = new QCheckBox(Localized::text("启用"));
    SettingsBinding::check(enabled_, s, &AppSettings::obsEnabled, &AppSettings::setObsEnabled,
                           &AppSettings::obsEnabledChanged);
    layout->addWidget(enabled_);

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(Localized::text("端口")));
    // Not bound to its setting like the check boxes: what is typed counts only after Enter or the
    // apply button.
    port_ = new QLineEdit;
    port_->setFixedWidth(80);
    port_->setPlaceholderText(QStringLiteral("8765"));
    applyPort_ = plainButton(Localized::text("应用"));
    portRow->addWidget(port_);
    portRow->addWidget(applyPort_);
    portRow->addStretch(1);
    layout->addLayout(portRow);
    connect(port_, &QLineEdit::returnPressed, this, &OutputTab::applyPort);
    connect(applyPort_, &QPushButton::clicked, this, &OutputTab::applyPort);

    lan_ = new WrappingCheckBox(Localized::text("允许局域网访问（观众扫码、或 OBS 在另一台电脑上时需要）"));
    SettingsBinding::check(lan_, s, &AppSettings::obsAllowLAN, &AppSettings::setObsAllowLAN,
                           &AppSettings::obsAllowLANChanged);
    layout->addWidget(lan_);
    transparent_ = new WrappingCheckBox(Localized::text("OBS 页面使用透明背景（推荐，无需抠像）"));
    SettingsBinding::check(transparent_, s, &AppSettings::obsTransparent, &AppSettings::setObsTransparent,
                           &AppSettings::obsTransparentChanged);
    layout->addWidget(transparent_);

    serverStatus_ = OutsideText::label();
    serverStatus_->setWordWrap(true);
    layout->addWidget(serverStatus_);
    return box;
}

// Stores the port and restarts the server if the text is a whole number from 1024 to 65535;
// otherwise puts the stored port back. "8080" and "+8080" both store 8080, while "80", "-9000" and
// "80a" are refused. Applying the port already in use also restarts the server.
void OutputTab::applyPort()
{
    // Lets through an optional sign and ASCII digits only. A string of digits too long for 64 bits
    // passes the pattern, but toLongLong then clears ok.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = TextSpace::trimHorizontal(port_->text());
    bool ok = false;
    const qint64 value = number.match(text).hasMatch() ? text.toLongLong(&ok, 10) : 0;
    if (ok && value >= 1024 && value <= 65535) {
        // The setting is written first, so that the new port is already stored when the restart is
        // asked for.
        context_.settings.setObsPort(int(value));
        context_.actions.restartServer();
        return;
    }
    port_->setText(QString::number(context_.settings.obsPort()));
}

// Restarts the server when one of the two switches really changed while the page is open. The
// remembered values are updated even when the page is hidden, so a change made elsewhere isn't
// taken for a new one later.
void OutputTab::followServerSwitches()
{
    const bool enabled = context_.settings.obsEnabled();
    const bool lan = context_.settings.obsAllowLAN();
    const bool changed = enabled != lastEnabled_ || lan != lastLAN_;
    lastEnabled_ = enabled;
    lastLAN_ = lan;
    if (changed && isVisible())
        context_.actions.restartServer();
}

// Catches up on what the hidden page skipped. A port typed but never applied is replaced by the
// stored one, and the switches are recorded without a restart.
void OutputTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    port_->setText(QString::number(context_.settings.obsPort()));
    lastEnabled_ = context_.settings.obsEnabled();
    lastLAN_ = context_.settings.obsAllowLAN();
    refresh();
}

void OutputTab::refreshServer()
{
    // A reported failure wins over the enabled switch; an empty status means no failure. With
    // neither a failure nor the switch on, the line is hidden.
    if (const std::optional<QString>& failure = context_.hub.serverStatus()) {
        serverStatus_->setText(*failure);
        StatusPalette::show(serverStatus_, StatusPalette::red);
        serverStatus_->show();
    } else if (context_.settings.obsEnabled()) {
        serverStatus_->setText(QString::fromUtf8(kCheck)
                               + Localized::text("服务运行中 · 网页连接 %1", qint64(context_.hub.webClients())));
        StatusPalette::show(serverStatus_, StatusPalette::green);
        serverStatus_->show();
    } else {
        serverStatus_->hide();
    }
}

// ---- Public access ---------------------------------------------------------

QString OutputTab::modeName(const QString& mode)
{
    // Any value other than "named" gets the official name.
    return mode == u"named" ? Localized::text("自有域名") : Localized::text("官方字幕直播间");
}

// Two boxes are nested here: publicDetails_ follows the stored mode and contains linkRows_, which
// also needs a mode in effect. refreshPublic() sets the visibility of both and of the single rows.
QWidget* OutputTab::buildPublic()
{
    QVBoxLayout* layout = nullptr;
    QGroupBox* box = FormParts::section(Localized::text("公网访问（观众不在同一个 Wi-Fi 时）"), &layout);

    public_ = new QCheckBox(Localized::text("开启公网访问"));
    layout->addWidget(public_);
    // Ticking the box always stores the official mode; the mode with an own domain isn't chosen
    // here. The setting is written before the tunnel is restarted. toggled is also raised by
    // setChecked(), which is why refreshPublic() blocks signals.
    connect(public_, &QCheckBox::toggled, this, [this](bool on) {
        context_.settings.setPublicMode(on ? PublicMode::official : PublicMode::off);
        context_.actions.restartTunnel();
    });

    auto* details = new QVBoxLayout;
    publicDetails_ = row(details);
    layout->addWidget(publicDetails_);
    auto* form = new QFormLayout;
    modeTitle_ = OutsideText::label();
    FormParts::makeSecondary(modeTitle_);
    form->addRow(Localized::text("方式"), modeTitle_);
    details->addLayout(form);

    auto* linkLayout = new QVBoxLayout;
    linkRows_ = row(linkLayout);
    details->addWidget(linkRows_);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel(Localized::text("状态")), 0, Qt::AlignTop);
    // A failure names what to install and where to get it: it wraps.
    linkStatus_ = OutsideText::label();
    linkStatus_->setWordWrap(true);
    linkStatus_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    statusRow->addWidget(linkStatus_, 1);
    linkLayout->addLayout(statusRow);

    auto* roomRow = new QHBoxLayout;
    currentRoomRow_ = row(roomRow);
    roomRow->addWidget(new QLabel(Localized::text("当前直播间")));
    roomRow->addStretch(1);
    currentRoom_ = OutsideText::label();
    roomRow->addWidget(currentRoom_);
    linkLayout->addWidget(currentRoomRow_);
    // Takes the place of the current-room row: in official mode one or the other is visible,
    // depending on whether a room is active.
    roomHint_ = FormParts::note(
        Localized::text("在下面的「官方字幕直播间」里新建或选择一个直播间，观众才能从公网打开。"));
    StatusPalette::show(roomHint_, StatusPalette::orange);
    linkLayout->addWidget(roomHint_);

    auto* addressRow = new QHBoxLayout;
    publicAddressRow_ = row(addressRow);
    addressRow->addWidget(new QLabel(Localized::text("公网地址")));
    publicAddress_ = FormParts::selectable(QString());
    addressRow->addWidget(publicAddress_, 1);
    linkLayout->addWidget(publicAddressRow_);

    auto* keyRow = new QHBoxLayout;
    accessKeyRow_ = row(keyRow);
    keyRow->addWidget(new QLabel(Localized::text("访问口令")));
    accessKey_ = FormParts::selectable(QString());
    keyRow->addWidget(accessKey_);
    keyRow->addStretch(1);
    regenerate_ = plainButton(Localized::text("重新生成"));
    regenerate_->setToolTip(Localized::text("之前分享出去的公网链接会立即失效"));
    keyRow->addWidget(regenerate_);
    linkLayout->addWidget(accessKeyRow_);
    connect(regenerate_, &QPushButton::clicked, this, [this] { context_.actions.regenerateAccessKey(); });

    layout->addWidget(FormParts::note(Localized::text(
        "观众用手机流量（4G / 5G）或任何 Wi-Fi 扫码都能观看；只传输文字，流量很小。从公网访问必须带访问口令，"
        "二维码里已经包含。官方字幕直播间的地址固定，二维码可以提前打印；有效期可以设置，到期后自动删除。"
        "使用自己的域名等技术选项在「高级设置…」里。")));
    auto* advancedRow = new QHBoxLayout;
    advancedRow->addStretch(1);
    advanced_ = plainButton(Localized::text("高级设置…"));
    advancedRow->addWidget(advanced_);
    layout->addLayout(advancedRow);
    connect(advanced_, &QPushButton::clicked, this, [this] {
        // open() returns at once and leaves the sheet running, so the sheet has to free itself
        // when closed. Its parent is this tab, which frees it if the tab goes first.
        auto* sheet = new PublicAccessAdvancedView(context_, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    });
    return box;
}

// Swaps the rooms section for the one that belongs to the mode. The mode is recorded even if no
// section can be built for want of a tunnel or account; the holder is then hidden.
void OutputTab::showRooms(PublicMode mode)
{
    // refresh() comes here on every client or tunnel change; without this return the section would
    // be rebuilt each time and lose its selection and half-typed input.
    if (roomsMode_ == mode)
        return;
    roomsMode_ = mode;
    // Deletion waits for the event loop, so a handler of the old section that is still running,
    // and led here, doesn't lose its object.
    if (roomsSection_)
        roomsSection_->deleteLater();
    roomsSection_ = nullptr;
    if (mode == PublicMode::official && context_.tunnel && context_.account)
        roomsSection_ = new CloudRoomsSection(context_);
    else if (mode == PublicMode::named && context_.tunnel)
        roomsSection_ = new RoomsSection(context_);
    if (roomsSection_) {
        roomsLayout_->addWidget(roomsSection_);
        roomsSection_->show();   // a child added to a shown parent stays hidden otherwise
    }
    rooms_->setVisible(roomsSection_ != nullptr);
}

// Works with two modes: the stored one, which the user chose, and the effective one reported by
// the actions. The check box and the details follow the stored mode; the link rows, room, address
// and key follow the effective one as well.
void OutputTab::refreshPublic()
{
    const PublicMode stored = context_.settings.publicMode();
    {
        // Without the blocker, setChecked() would run the toggled handler. With "named" stored and
        // the box still unticked, ticking it here would overwrite the setting with the official
        // mode and restart the tunnel.
        const QSignalBlocker block(public_);
        public_->setChecked(stored != PublicMode::off);
    }
    publicDetails_->setVisible(stored != PublicMode::off);
    advanced_->setVisible(stored != PublicMode::off);
    modeTitle_->setText(modeName(stored == PublicMode::named ? QStringLiteral("named") : QStringLiteral("official")));

    const PublicMode effective = context_.actions.effectivePublicMode();
    // A stored "off" wins here, so no rooms are shown whatever the actions report as effective.
    showRooms(stored == PublicMode::off ? PublicMode::off : effective);
    linkRows_->setVisible(stored != PublicMode::off && effective != PublicMode::off);

    TunnelManager* tunnel = context_.tunnel;
    // A missing tunnel is treated as a stopped one.
    const TunnelManager::Status status = tunnel ? tunnel->state().status : TunnelManager::Status::stopped;
    const QString text = tunnel ? tunnel->statusText() : Localized::text("未开启");
    switch (status) {
    case TunnelManager::Status::connected:
        linkStatus_->setText(QString::fromUtf8(kCheck) + text);
        StatusPalette::show(linkStatus_, StatusPalette::green);
        break;
    case TunnelManager::Status::failed:
        linkStatus_->setText(text);
        StatusPalette::show(linkStatus_, StatusPalette::red);
        break;
    default:
        linkStatus_->setText(text);
        // The label may still carry the green or red of an earlier state; the palette is reset
        // before the secondary colour is applied.
        linkStatus_->setPalette(QPalette());
        FormParts::makeSecondary(linkStatus_);
        break;
    }

    const bool official = effective == PublicMode::official;
    // A room is asked for only in official mode; in any other mode both the room row and the hint
    // stay hidden.
    const std::optional<CloudRoom> room = official ? context_.actions.activeCloudRoom() : std::nullopt;
    currentRoomRow_->setVisible(official && room.has_value());
    roomHint_->setVisible(official && !room.has_value());
    if (room)
        currentRoom_->setText(room->name);

    const bool named = effective == PublicMode::named;
    // The tunnel's own address comes first, and the fixed one fills in while the tunnel has none.
    // The row is shown only for the own-domain mode, since the official mode names its room
    // instead.
    std::optional<QString> base = tunnel ? tunnel->publicBase() : std::nullopt;
    if (!base)
        base = context_.actions.fixedPublicBase();
    publicAddressRow_->setVisible(named && base.has_value());
    publicAddress_->setText(base.value_or(QString()));
    accessKeyRow_->setVisible(named);
    accessKey_->setText(context_.settings.accessKey());
}

// ---- Audience QR codes -----------------------------------------------------

QWidget* OutputTab::buildCodes()
{
    // Creates the main code, the fallback code and the hint that stands in for both. Images and
    // addresses are left empty here; refreshCodes() fills them.
    QVBoxLayout* layout = nullptr;
    QGroupBox* box = FormParts::section(Localized::text("观众扫码观看"), &layout);

    codeHint_ = new QLabel(Localized::text("开启「允许局域网访问」或「公网访问」后，这里会显示观众扫码用的二维码。"));
    codeHint_->setWordWrap(true);
    FormParts::makeSecondary(codeHint_);
    layout->addWidget(codeHint_);

    auto* main = new QHBoxLayout;
    main->setSpacing(16);
    mainCode_ = row(main);
    mainCodeImage_ = codeLabel(kMainCodeSide);
    main->addWidget(mainCodeImage_, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    mainCodeKind_ = OutsideText::label();
    mainCodeKind_->setWordWrap(true);
    column->addWidget(mainCodeKind_);
    auto* language = new QLabel(Localized::text("页面自动使用手机的系统语言，也可以手动切换、进入全屏字幕模式。"));
    language->setWordWrap(true);
    FormParts::makeSecondary(language);
    column->addWidget(language);
    audienceAddress_ = FormParts::selectable(QString());
    audienceAddress_->setWordWrap(true);
    // An ignored width hint lets a long address shrink with the column and not widen the whole
    // page.
    audienceAddress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(audienceAddress_);
    auto* buttons = new QHBoxLayout;
    QPushButton* copy = plainButton(Localized::text("复制地址"));
    QPushButton* preview = plainButton(Localized::text("在浏览器中预览"));
    QPushButton* print = plainButton(Localized::text("打印二维码…"));
    buttons->addWidget(copy);
    buttons->addWidget(preview);
    buttons->addWidget(print);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    main->addLayout(column, 1);
    layout->addWidget(mainCode_);
    // Picks the public address before the local one, as refreshCodes() does, so the buttons act on
    // the address the main code stands for. It is worked out at each click; with no address, copy
    // and preview do nothing.
    auto audience = [this] {
        std::optional<QString> address = context_.actions.publicWatchURL();
        return address ? address : context_.actions.lanWatchURL();
    };
    connect(copy, &QPushButton::clicked, this, [audience] {
        if (const auto address = audience())
            FormParts::copyText(*address);
    });
    connect(preview, &QPushButton::clicked, this, [audience] {
        if (const auto address = audience())
            FormParts::openAddress(*address);
    });
    connect(print, &QPushButton::clicked, this, [this] { context_.actions.printQRCode(); });

    auto* fallback = new QHBoxLayout;
    fallback->setSpacing(16);
    fallbackCode_ = row(fallback);
    fallbackCodeImage_ = codeLabel(kFallbackSide);
    fallback->addWidget(fallbackCodeImage_, 0, Qt::AlignTop);
    auto* fallbackColumn = new QVBoxLayout;
    fallbackColumn->setSpacing(6);
    auto* title = new QLabel(Localized::text("会场 Wi-Fi 备用二维码"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    fallbackColumn->addWidget(title);
    fallbackColumn->addWidget(FormParts::note(Localized::text(
        "会场外网中断时，连着会场 Wi-Fi 的观众扫这个码仍可继续观看。建议和主二维码一起印在海报上。")));
    fallbackAddress_ = FormParts::selectable(QString(), true);
    fallbackColumn->addWidget(fallbackAddress_);
    fallbackColumn->addStretch(1);
    fallback->addLayout(fallbackColumn, 1);
    layout->addWidget(fallbackCode_);
    return box;
}

// The main code carries the public address if there is one, else the local one. The fallback code
// appears only beside a public main code and carries the local address. shownMain_ and
// shownFallback_ name the address whose pixmap is in the label, and are empty when the label is.
void OutputTab::refreshCodes()
{
    const qreal dpr = devicePixelRatioF();
    const std::optional<QString> publicURL = context_.actions.publicWatchURL();
    const std::optional<QString> lanURL = context_.actions.lanWatchURL();
    const std::optional<QString> address = publicURL ? publicURL : lanURL;
    std::optional<QPixmap> code;
    // Encoding is skipped while the same address is already drawn, because refresh() runs each
    // time a viewer comes or goes.
    if (address && (*address != shownMain_ || mainCodeImage_->pixmap().isNull()))
        code = codePixmap(*address, kMainCodeRender, kMainCodeSide, dpr);
    // True for a newly made code or for one kept for the same address. If the address changes to
    // one that can't be encoded, both tests fail, so the old code isn't left standing for the new
    // address.
    const bool hasCode = address && (code || (*address == shownMain_ && !mainCodeImage_->pixmap().isNull()));
    codeHint_->setVisible(!hasCode);
    mainCode_->setVisible(hasCode);
    // Forgetting the addresses along with the images makes the next refresh with an address draw
    // the codes again.
    if (!hasCode) {
        shownMain_.clear();
        mainCodeImage_->clear();
        fallbackCode_->hide();
        shownFallback_.clear();
        return;
    }
    if (code) {
        // Pixmap and address are set together; the reuse test above relies on that.
        mainCodeImage_->setPixmap(*code);
        shownMain_ = *address;
    }
    mainCodeKind_->setText(publicURL ? Localized::text("公网二维码：同一 Wi-Fi 和不同网络（4G/5G、其他 Wi-Fi）都能打开。")
                                     : Localized::text("局域网二维码：观众需要连接同一个 Wi-Fi。"));
    audienceAddress_->setText(*address);

    bool fallbackShown = false;
    // With the local address alone, the main code already carries it and a second one would be a
    // duplicate.
    if (publicURL && lanURL) {
        if (*lanURL == shownFallback_ && !fallbackCodeImage_->pixmap().isNull()) {
            fallbackShown = true;
        } else if (const auto small = codePixmap(*lanURL, kFallbackRender, kFallbackSide, dpr)) {
            fallbackCodeImage_->setPixmap(*small);
            shownFallback_ = *lanURL;
            fallbackShown = true;
        }
        fallbackAddress_->setText(*lanURL);
    }
    // Also reached when the local address can't be encoded, so an outdated fallback code is
    // dropped as well.
    if (!fallbackShown) {
        fallbackCodeImage_->clear();
        shownFallback_.clear();
    }
    fallbackCode_->setVisible(fallbackShown);
}

// ---- Audience-page brand ---------------------------------------------------

QString OutputTab::defaultTagline(const Brand& brand)
{
    // Tries "zh-Hans", then the "*" entry, then the first entry in key order, since a QMap is
    // sorted: with only "en" and "ja" in the table the result is the "en" text. An empty table
    // gives the example sentence.
    const QMap<QString, QString>& table = brand.tagline;
    if (table.contains(QStringLiteral("zh-Hans")))
        return table.value(QStringLiteral("zh-Hans"));
    if (table.contains(QStringLiteral("*")))
        return table.value(QStringLiteral("*"));
    if (!table.isEmpty())
        return table.first();
    return Localized::text("例如：%1", QStringLiteral("Live subtitles in every language"));
}

QString OutputTab::linkTextPlaceholder(const Brand& brand)
{
    return brand.linkText.isEmpty() ? Localized::text("例如：了解产品") : brand.linkText;
}

QString OutputTab::linkURLPlaceholder(const Brand& brand)
{
    // The link address comes before the website, and a bare scheme is left when both are empty.
    // The result is only a placeholder and isn't stored.
    if (!brand.linkURL.isEmpty())
        return brand.linkURL;
    if (!brand.website.isEmpty())
        return brand.website;
    return QStringLiteral("https://");
}

// One table drives the four fields: each entry pairs a label and a placeholder with a pointer to
// the ViewerBrand member that the field edits.
QWidget* OutputTab::buildBrand()
{
    QVBoxLayout* layout = nullptr;
    QGroupBox* box = FormParts::section(Localized::text("观众页品牌"), &layout);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const Brand& brand = Brand::current();
    struct Field {
        const char* label;
        QString ViewerBrand::*member;
        QString placeholder;
    };
    const Field fields[4] = {
        {LOCALIZED_KEY("名称"), &ViewerBrand::name, brand.appName},
        {LOCALIZED_KEY("广告语"), &ViewerBrand::tagline, defaultTagline(brand)},
        {LOCALIZED_KEY("链接文字"), &ViewerBrand::linkText, linkTextPlaceholder(brand)},
        {LOCALIZED_KEY("链接网址"), &ViewerBrand::linkURL, linkURLPlaceholder(brand)},
    };
    // The count matches the table above and also indexes brand_, so a new field means changing all
    // three.
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(fields[i].placeholder);
        form->addRow(Localized::text(fields[i].label), edit);
        brand_[i] = edit;
        QString ViewerBrand::*member = fields[i].member;
        // textEdited is raised by typing and not by setText(), so the update below can't loop back
        // into a write. The whole brand is read, one member changed and the whole stored, which
        // keeps the other fields as they are.
        connect(edit, &QLineEdit::textEdited, this, [this, member](const QString& text) {
            ViewerBrand value = context_.settings.viewerBrand();
            value.*member = text;
            context_.settings.setViewerBrand(value);
        });
        // Brings in a value changed elsewhere; typing passes through here too, because it changes
        // the same setting.
        SettingsBinding::follow(context_.settings, &AppSettings::viewerBrandChanged, edit, [this, edit, member] {
            SettingsBinding::setText(edit, context_.settings.viewerBrand().*member);
        });
    }
    layout->addWidget(FormParts::note(Localized::text(
        "显示在观众页顶部：左侧是名称和广告语，右侧是产品网站的链接（不显示 Logo）。留空的项使用这个版本自带的品牌信息"
        "（没有的就不显示），填写后以你填写的为准。修改后观众刷新页面即可看到。")));
    return box;
}

// ---- Addresses for streaming software ---------------------------------------

QWidget* OutputTab::buildObs()
{
    QVBoxLayout* layout = nullptr;
    QGroupBox* box = FormParts::section(Localized::text("OBS 地址"), &layout);
    // Left empty here: refreshObs() fills it and replaces its rows when the list changes.
    obsRows_ = new QVBoxLayout;
    obsRows_->setSpacing(4);
    layout->addLayout(obsRows_);
    auto* openRow = new QHBoxLayout;
    QPushButton* open = plainButton(Localized::text("在浏览器中打开地址目录"));
    openRow->addWidget(open);
    openRow->addStretch(1);
    layout->addLayout(openRow);
    connect(open, &QPushButton::clicked, this, [this] { FormParts::openAddress(context_.actions.obsBase()); });
    layout->addWidget(FormParts::note(Localized::text(
        "OBS「来源」点 +，选择「浏览器」，粘贴地址，宽 1920、高 1080（或 1920×300 的字幕条）。勾选「页面不可见时关闭源」更省电。")));
    return box;
}

// Returns the rows as last drawn, not a fresh computation; they are as current as the last
// refreshObs().
QList<QPair<QString, QString>> OutputTab::obsRows() const
{
    return shownObs_;
}

// Lists one row per display, one per target language and a final one for everything: two displays
// and three languages give six rows.
void OutputTab::refreshObs()
{
    const QString base = context_.actions.obsBase();
    QList<QPair<QString, QString>> rows;
    // The display is addressed by its id and not its name, so renaming it changes the label while
    // the address stays the same.
    for (const DisplayConfig& d : context_.settings.displays())
        rows.append({d.name, base + QStringLiteral("/view?display=") + d.id.toString(QUuid::WithoutBraces).toUpper()});
    for (const TargetLang& lang : context_.settings.targets())
        rows.append({Localized::text("仅 %1", lang.title()), context_.actions.obsURL(QList<TargetLang>{lang})});
    rows.append({Localized::text("全部语言 + 原文"), base + QStringLiteral("/view")});
    // An unchanged list keeps its widgets, so text selected in an address survives the frequent
    // refreshes.
    if (rows == shownObs_)
        return;
    shownObs_ = rows;

    // The rows hold their own copy of the address, so a changed list means new rows and not an
    // update of the old ones.
    FormParts::clearLater(obsRows_);
    for (const auto& [label, address] : std::as_const(rows)) {
        auto* line = new QHBoxLayout;
        QLabel* name = OutsideText::label(label);
        name->setFixedWidth(140);
        name->setWordWrap(true);
        line->addWidget(name);
        QLabel* text = FormParts::selectable(address, true);
        FormParts::makeSecondary(text);
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(text, 1);
        QPushButton* copy = plainButton(Localized::text("复制"));
        // A named copy, because C++17 doesn't let a lambda capture a structured binding; it also
        // outlives the loop's list.
        const QString copied = address;
        connect(copy, &QPushButton::clicked, this, [copied] { FormParts::copyText(copied); });
        line->addWidget(copy);
        obsRows_->addWidget(row(line));
    }
}

// ---- Transcripts -----------------------------------------------------------

QWidget* OutputTab::buildTranscripts()
{
    QVBoxLayout* layout = nullptr;
    QGroupBox* box = FormParts::section(Localized::text("翻译记录"), &layout);
    AppSettings& s = context_.settings;

    // Named after the chosen folder (refreshTranscripts()).
    transcript_ = new WrappingCheckBox(QString());
    SettingsBinding::check(transcript_, s, &AppSettings::transcriptEnabled, &AppSettings::setTranscriptEnabled,
                           &AppSettings::transcriptEnabledChanged);
    // Connected after the binding, and Qt calls slots in the order of connection, so whatever the
    // binding attached to this signal runs first. The on/off switch passes false; the SRT switch
    // and a new folder pass true.
    connect(transcript_, &QCheckBox::toggled, this, [this] { context_.actions.transcriptSettingChanged(false); });
    layout->addWidget(transcript_);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(Localized::text("保存位置")));
    folder_ = OutsideText::label();
    FormParts::makeSecondary(folder_);
    // The ignored width hint keeps a long path from widening the page; refreshTranscripts() puts
    // the full path in the tooltip.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderRow->addWidget(folder_, 1);
    QPushButton* choose = plainButton(Localized::text("选择…"));
    QPushButton* open = plainButton(Localized::text("打开"));
    folderRow->addWidget(choose);
    folderRow->addWidget(open);
    layout->addLayout(folderRow);
    connect(choose, &QPushButton::clicked, this, &OutputTab::chooseFolder);
    connect(open, &QPushButton::clicked, this, [this] { context_.actions.openTranscriptFolder(); });

    srt_ = new WrappingCheckBox(Localized::text("同时导出 SRT 字幕文件（原文和每种语言各一个）"));
    SettingsBinding::check(srt_, s, &AppSettings::transcriptSRT, &AppSettings::setTranscriptSRT,
                           &AppSettings::transcriptSRTChanged);
    connect(srt_, &QCheckBox::toggled, this, [this] { context_.actions.transcriptSettingChanged(true); });
    layout->addWidget(srt_);

    auto* writingRow = new QHBoxLayout;
    writingRow_ = row(writingRow);
    writing_ = FormParts::note(QString());
    writingRow->addWidget(writing_, 1);
    QPushButton* openFile = plainButton(Localized::text("打开文件"));
    writingRow->addWidget(openFile);
    layout->addWidget(writingRow_);
    connect(openFile, &QPushButton::clicked, this, [this] {
        // Looked up at the click, so the file opened is the one being written now; with none,
        // nothing happens.
        if (const std::optional<QString>& file = context_.hub.transcriptFile())
            QDesktopServices::openUrl(QUrl::fromLocalFile(*file));
    });
    return box;
}

// Opens the folder chooser without blocking. While one panel is open, a second click does nothing,
// because folderPanel_ still points to it.
void OutputTab::chooseFolder()
{
    if (folderPanel_)
        return;
    auto* panel = new QFileDialog(this);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setLabelText(QFileDialog::Accept, Localized::text("选择"));
    panel->setDirectory(context_.settings.transcriptFolder());
    // Raised on acceptance, not on cancel, so a cancelled panel leaves the setting as it was. The
    // new folder is stored before the actions are told of the change.
    connect(panel, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        if (folder.isEmpty())
            return;
        context_.settings.setTranscriptFolder(folder);
        context_.actions.transcriptSettingChanged(true);
    });
    // A guarded pointer, not a handler of the panel's end: the panel is also
    // destroyed as a child of this tab, after the tab's own parts are gone.
    folderPanel_ = panel;
    panel->open();
}

void OutputTab::refreshTranscripts()
{
    const QString folder = context_.settings.transcriptFolder();
    // The folder by its own name, as the file manager shows it; the whole path is on the row below.
    const QString name = QDir(folder).dirName();
    // A root folder has no name of its own: "/" gives an empty dirName(), and the path itself is
    // shown instead. "/home/a/Notes" is shown as "Notes".
    const QString shown = Localized::text("保存翻译记录到「%1」（Markdown）", name.isEmpty() ? folder : name);
    // A check box takes a single "&" as the mark of a shortcut key and swallows it; doubled, it is
    // drawn as one. A folder "R&D" is therefore set as "R&&D".
    transcript_->setText(QString(shown).replace(u'&', QStringLiteral("&&")));
    folder_->setText(folder);
    folder_->setToolTip(folder);
    const std::optional<QString>& file = context_.hub.transcriptFile();
    // The row is hidden while no file is being written, so its old text needs no clearing.
    writingRow_->setVisible(file.has_value());
    if (file)
        writing_->setText(Localized::text("正在写入：%1", QFileInfo(*file).fileName()));
}

// Redraws the parts that depend on outside state. The brand fields are left out because they
// follow their own signal, and the port because it may be in the middle of an edit.
void OutputTab::refresh()
{
    refreshServer();
    refreshPublic();
    refreshCodes();
    refreshObs();
    refreshTranscripts();
}
