/*
 * Draws the status-area icon and fills its menu through a callback. setRunning() records the state
 * and takes a new icon from icon(), which has bubble() paint one pixmap per size. Opening the menu
 * emits aboutToShow, which runs rebuildMenu() and so the callback. The constructor goes through
 * both paths once, so icon and menu exist before the first show().
 */
#include "system/TrayIcon.h"

#include "brand/Brand.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A speech bubble with two caption lines; filled or outlined.
QPixmap bubble(int size, bool filled, const QColor& color)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // A fourteenth of the size, but at least one pixel: about 1.14 at 16 pixels and 4.57 at 64.
    const qreal pen = qMax<qreal>(1.0, s / 14.0);
    QPainterPath path;
    const QRectF body(pen, s * 0.12, s - 2 * pen, s * 0.62);
    path.addRoundedRect(body, s * 0.16, s * 0.16);
    QPainterPath tail;
    // The tail starts one pen width inside the body, so the two shapes overlap and united() gives
    // one outline with no line between them.
    tail.moveTo(s * 0.28, body.bottom() - pen);
    tail.lineTo(s * 0.22, s * 0.92);
    tail.lineTo(s * 0.48, body.bottom() - pen);
    tail.closeSubpath();
    path = path.united(tail);
    if (filled) {
        p.fillPath(path, color);
        // From here on strokes erase what they cover, leaving the caption lines as transparent
        // gaps. Black serves only as an opaque colour.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    } else {
        p.setPen(QPen(color, pen));
        p.drawPath(path);
    }
    p.setPen(QPen(filled ? Qt::black : color, pen * 1.2, Qt::SolidLine, Qt::RoundCap));
    const qreal left = s * 0.26;
    p.drawLine(QPointF(left, s * 0.34), QPointF(s * 0.74, s * 0.34));
    p.drawLine(QPointF(left, s * 0.52), QPointF(s * 0.60, s * 0.52));
    return pixmap;
}

} // namespace

TrayIcon::TrayIcon(MenuBuilder buildMenu, QObject* parent)
    : QObject(parent), buildMenu_(std::move(buildMenu)), menu_(std::make_unique<QMenu>())
{
    tray_.setContextMenu(menu_.get());
    tray_.setToolTip(Brand::current().appName);
    connect(menu_.get(), &QMenu::aboutToShow, this, &TrayIcon::rebuildMenu);
    setRunning(false);
    rebuildMenu();
}

TrayIcon::~TrayIcon()
{
    // setContextMenu() takes no ownership, so the tray lets go of the menu before the members are
    // destroyed.
    tray_.setContextMenu(nullptr);
}

void TrayIcon::show()
{
    tray_.show();
}

QIcon TrayIcon::icon(bool running)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(bubble(size, running, QColor(0x80, 0x80, 0x80)));
    return icon;
}

void TrayIcon::setRunning(bool running)
{
    running_ = running;
    tray_.setIcon(icon(running));
}

void TrayIcon::rebuildMenu()
{
    // Calling an empty std::function would throw; without a callback the menu stays as it is.
    if (buildMenu_)
        buildMenu_(*menu_);
}
