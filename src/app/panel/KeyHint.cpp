#include "panel/KeyHint.h"

#include "system/StatusPalette.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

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

KeyHint::Colours KeyHint::colours() const
{
    // The plate: a faint wash of the text colour over what lies beneath, a
    // button's face or the window.
    const auto* button = qobject_cast<const QPushButton*>(parentWidget());
    const QColor beneath = palette().color(button && !button->isFlat() ? QPalette::Button : QPalette::Window);
    const QColor wash = palette().color(QPalette::WindowText);
    constexpr float washShare = 0.15f;
    const QColor plate = QColor::fromRgbF(wash.redF() * washShare + beneath.redF() * (1 - washShare),
                                          wash.greenF() * washShare + beneath.greenF() * (1 - washShare),
                                          wash.blueF() * washShare + beneath.blueF() * (1 - washShare));
    // The keys in the secondary colour, made readable on the plate as small
    // text is painted; a disabled button's keys stay fainter. Where even
    // white or black keys would not do (the wash lightens a dark filled face
    // under its white text), the plate gives way instead.
    const double ratio = isEnabled() ? StatusPalette::textContrast : StatusPalette::controlContrast;
    const QColor keys =
        StatusPalette::readableText(StatusPalette::color(StatusPalette::secondary, palette()), {plate}, ratio);
    return {StatusPalette::surfaceFor(plate, keys, ratio), keys};
}

void KeyHint::paintEvent(QPaintEvent*)
{
    const Colours c = colours();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(path, c.plate);
    p.setFont(badgeFont());
    p.setPen(c.keys);
    p.drawText(rect(), Qt::AlignCenter, keys_);
}

void KeyHint::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
