/*
 * Keeps window frames as JSON objects, checks them when they are read back, and fits them to a
 * screen. read() and write() share the same four keys, so they have to change together. fitted()
 * and availableArea() touch no window and only compute rectangles; the area one returns can be
 * passed to the other. saveAfterMoves() hangs an event filter on the window that triggers a
 * debouncer, and the storing itself is left to the given callback.
 */
#include "system/WindowFrames.h"

#include "base/Debouncer.h"
#include "settings/DefaultsStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

// Watches its window's moves and resizes.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget& window, std::function<void()> save, Clock& clock, QObject* owner)
        : QObject(owner)
        , saver_(new Debouncer(WindowFrames::saveDelayMs, std::move(save), this, clock))
    {
        window.installEventFilter(this);
        // As a child of the window the watch is deleted with it. Another owner may outlive the
        // window, so the watch then has to remove itself.
        if (owner != &window)
            connect(&window, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            saver_->trigger();
        // The base filter returns false, so the window still handles its own moves and resizes.
        return QObject::eventFilter(watched, event);
    }

private:
    Debouncer* saver_;
};

} // namespace

namespace WindowFrames {

void saveAfterMoves(QWidget& window, std::function<void()> save, Clock& clock, QObject* owner)
{
    // No pointer is kept: the parent deletes the watch.
    new FrameWatch(window, std::move(save), clock, owner ? owner : &window);
}

std::optional<QRect> read(const DefaultsStore& store, const QString& key)
{
    const std::optional<QJsonValue> value = store.value(key);
    if (!value || !value->isObject())
        return std::nullopt;
    const QJsonObject o = value->toObject();
    int parts[4];
    const char* keys[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue v = o.value(QLatin1String(keys[i]));
        const double d = v.toDouble(NAN);
        // Checked before the conversion, since turning a double outside int's range into an int is
        // undefined.
        if (!v.isDouble() || !std::isfinite(d) || std::abs(d) > 1e6)
            return std::nullopt;
        // Drops the fraction towards zero: 10.9 becomes 10 and -10.9 becomes -10.
        parts[i] = int(d);
    }
    // Only the size must be positive; x and y may be negative, as on a screen left of the primary
    // one.
    if (parts[2] <= 0 || parts[3] <= 0)
        return std::nullopt;
    return QRect(parts[0], parts[1], parts[2], parts[3]);
}

void write(DefaultsStore& store, const QString& key, const QRect& frame)
{
    store.setValue(key, QJsonObject{{QStringLiteral("x"), frame.x()},
                                    {QStringLiteral("y"), frame.y()},
                                    {QStringLiteral("width"), frame.width()},
                                    {QStringLiteral("height"), frame.height()}});
}

QRect fitted(const QRect& frame, const QRect& area, const QSize& minimum, const QMargins& decoration)
{
    // Covers the empty rectangle availableArea() returns when there is no screen.
    if (!area.isValid() || !frame.isValid())
        return frame;
    const QRect room = area.marginsRemoved(decoration);
    QRect out = frame;
    // The minimum is applied last and wins over the room, so such a frame can stick out at the
    // right or bottom. Example: an area of 1920 by 1080 at 0,0 with a 30 pixel title bar leaves
    // room from y 30. A 400 by 300 frame at 1800,0 keeps its size, moves left to x 1520 and down
    // to y 30.
    out.setWidth(std::max(std::min(out.width(), room.width()), minimum.width()));
    out.setHeight(std::max(std::min(out.height(), room.height()), minimum.height()));
    // Right and bottom first, so that a frame larger than the room keeps its
    // top-left corner (and title bar) inside.
    if (out.right() > room.right())
        out.moveRight(room.right());
    if (out.bottom() > room.bottom())
        out.moveBottom(room.bottom());
    if (out.left() < room.left())
        out.moveLeft(room.left());
    if (out.top() < room.top())
        out.moveTop(room.top());
    return out;
}

QRect availableArea(const QRect& frame)
{
    const QScreen* best = nullptr;
    qint64 most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Matched against the whole screen, panels included, though the result leaves them out.
        const QRect common = screen->geometry().intersected(frame);
        const qint64 size = qint64(common.width()) * common.height();
        // Strictly greater, so of two screens with equal shares the first listed wins.
        if (!common.isEmpty() && size > most) {
            most = size;
            best = screen;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

} // namespace WindowFrames
