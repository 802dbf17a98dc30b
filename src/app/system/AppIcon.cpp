/*
 * Draws the application icon at several sizes from the brand logo, or else from the tray icon, and
 * installs it; QPixmap needs the application object to exist first.
 */
#include "system/AppIcon.h"

#include "brand/Brand.h"
#include "system/TrayIcon.h"

#include <QApplication>
#include <QPainter>

namespace AppIcon {

QImage image(int side)
{
    QImage logo;
    if (const std::optional<QByteArray>& png = Brand::logoPNG())
        logo.loadFromData(*png, "PNG");
    // Reached both without a logo and with one that failed to decode.
    if (logo.isNull())
        return TrayIcon::icon(false).pixmap(side, side).toImage();
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    const QImage scaled = logo.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&square);
    // A 200 × 100 logo at side 64 becomes 64 × 32, drawn 16 pixels down.
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return square;
}

QIcon icon()
{
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(image(side)));
    return icon;
}

void install()
{
    QApplication::setWindowIcon(icon());
    QIcon::setFallbackThemeName(QString::fromLatin1(fallbackTheme));
}

} // namespace AppIcon
