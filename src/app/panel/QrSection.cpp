/*
 * Shows the audience's watch address as a QR code with copy and print buttons, or a hint with an
 * enabling button when there is no code to show. Both halves are built once, and refresh()
 * switches between them. It runs at the end of construction and again on signals from the
 * settings, the hub and the tunnel, reading the addresses anew each time. The address it stores is
 * the one the copy button later uses.
 */
#include "panel/QrSection.h"

#include "audience/TunnelManager.h"
#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "panel/PanelActions.h"
#include "settings/AppSettings.h"
#include "share/QrCode.h"
#include "system/OutsideText.h"
#include "system/StatusPalette.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QrSection::QrSection(PanelContext& context, QWidget* parent)
    : QGroupBox(Localized::text("观众扫码"), parent)
    , c_(context)
{
    auto* column = new QVBoxLayout(this);

    // Why phones cannot reach this machine (the port is taken, the server
    // failed to start); the code still shows the address it will serve.
    serverStatus_ = OutsideText::label(QString(), this);
    serverStatus_->setWordWrap(true);
    StatusPalette::show(serverStatus_, StatusPalette::red);
    column->addWidget(serverStatus_);

    // This widget and withoutCode_ share one place in the column: refresh() shows one and hides
    // the other, so hiding the parent takes its whole row or hint along.
    withCode_ = new QWidget(this);
    auto* row = new QHBoxLayout(withCode_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    code_ = new QLabel(withCode_);
    // The fixed square keeps the details beside it from shifting when the pixmap is cleared or
    // replaced.
    code_->setFixedSize(codePoints, codePoints);
    code_->setScaledContents(false);
    row->addWidget(code_, 0, Qt::AlignTop);
    auto* details = new QVBoxLayout;
    details->setSpacing(6);
    caption_ = OutsideText::label(QString(), withCode_);
    caption_->setWordWrap(true);
    addressLabel_ = OutsideText::label(QString(), withCode_);
    addressLabel_->setWordWrap(true);
    addressLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(font().pointSizeF() * 0.85);
    addressLabel_->setFont(mono);
    auto* buttons = new QHBoxLayout;
    copy_ = new QPushButton(Localized::text("复制地址"), withCode_);
    print_ = new QPushButton(Localized::text("打印二维码…"), withCode_);
    buttons->addWidget(copy_);
    buttons->addWidget(print_);
    buttons->addStretch(1);
    details->addWidget(caption_);
    details->addWidget(addressLabel_);
    details->addLayout(buttons);
    details->addStretch(1);
    row->addLayout(details, 1);
    column->addWidget(withCode_);

    withoutCode_ = new QWidget(this);
    auto* off = new QVBoxLayout(withoutCode_);
    off->setContentsMargins(0, 0, 0, 0);
    offHint_ = new QLabel(Localized::text("需要在 设置 › 输出 里开启「允许局域网访问」或「公网访问」。"), withoutCode_);
    offHint_->setWordWrap(true);
    offHint_->setForegroundRole(QPalette::PlaceholderText);
    enable_ = new QPushButton(Localized::text("开启局域网访问"), withoutCode_);
    off->addWidget(offHint_);
    off->addWidget(enable_, 0, Qt::AlignLeft);
    column->addWidget(withoutCode_);

    connect(copy_, &QPushButton::clicked, this, [this] {
        // The address is read at the click, not captured when connecting, because refresh() may
        // have replaced or emptied it since.
        if (!address_)
            return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(*address_);
    });
    connect(print_, &QPushButton::clicked, this, [this] { c_.actions.printQRCode(); });
    // Both settings are written before the restart is asked for, so they are already in place when
    // the server comes up again.
    connect(enable_, &QPushButton::clicked, this, [this] {
        c_.settings.setObsEnabled(true);
        c_.settings.setObsAllowLAN(true);
        c_.actions.restartServer();
    });
    // The addresses follow the server settings and the server's state.
    connect(&c_.settings, &AppSettings::obsEnabledChanged, this, &QrSection::refresh);
    connect(&c_.settings, &AppSettings::obsAllowLANChanged, this, &QrSection::refresh);
    connect(&c_.settings, &AppSettings::obsPortChanged, this, &QrSection::refresh);
    connect(&c_.hub, &SubtitleHub::serverStatusChanged, this, &QrSection::refresh);
    // The tunnel is optional in the context; without one, the settings and the hub alone drive the
    // updates.
    if (c_.tunnel) {
        connect(c_.tunnel, &TunnelManager::stateChanged, this, &QrSection::refresh);
        connect(c_.tunnel, &TunnelManager::publicBaseChanged, this, &QrSection::refresh);
    }
    // Must stay after the widgets are built, since refresh() uses them without checking for null.
    refresh();
}

void QrSection::refresh()
{
    // The failure line is independent of the code below it: a failed server can show its message
    // and a QR code together.
    const std::optional<QString> failure = c_.hub.serverStatus();
    serverStatus_->setText(failure.value_or(QString()));
    serverStatus_->setVisible(failure.has_value());
    const std::optional<QString> publicURL = c_.actions.publicWatchURL();
    // The public address wins; the local one is asked for only when there is none.
    address_ = publicURL ? publicURL : c_.actions.lanWatchURL();
    // An address that yields no code is treated like a missing one: the hint appears, though
    // address_ still holds the text.
    std::optional<QrCode> qr = address_ ? QrCode::encode(*address_) : std::nullopt;
    const bool shown = qr.has_value();
    withCode_->setVisible(shown);
    withoutCode_->setVisible(!shown);
    // The caption and address label keep their old texts here, which is harmless as their parent
    // is hidden; both are set again before the next code is seen.
    if (!shown) {
        code_->clear();
        return;
    }
    // Sharp modules: whole-pixel modules scaled without smoothing.
    const QImage image = qr->image(codePixels);
    code_->setPixmap(QPixmap::fromImage(image.scaled(codePoints, codePoints, Qt::KeepAspectRatio, Qt::FastTransformation)));
    caption_->setText(publicURL ? Localized::text("公网二维码，任何网络都能打开。")
                                : Localized::text("同一 Wi-Fi 下用手机相机扫码。"));
    addressLabel_->setText(*address_);
}
