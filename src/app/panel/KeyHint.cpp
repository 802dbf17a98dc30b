#include "panel/KeyHint.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int insetX = 5;
constexpr int insetY = 1;
constexpr qreal radius = 4;

} // namespace

KeyHint::KeyHint(const QString& keys, QWidget* parent)
    : QWidget(parent)
    , keys_(keys)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString KeyHint::keysOf(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

QFont KeyHint::badgeFont() const
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(std::max<qreal>(7, font().pointSizeF() * 0.8));
    return f;
}

QSize KeyHint::sizeHint() const
{
    const QFontMetrics metrics(badgeFont());
    return {metrics.horizontalAdvance(keys_) + 2 * insetX, metrics.height() + 2 * insetY};
}

void KeyHint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor plate = palette().color(QPalette::WindowText);
    plate.setAlphaF(0.15f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(path, plate);
    p.setFont(badgeFont());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(rect(), Qt::AlignCenter, keys_);
}

void KeyHint::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
