#include "panel/HintButton.h"

#include "panel/KeyHint.h"
#include "system/OutsideText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <cmath>

HintButton::HintButton(const QString& title, const QKeySequence& shortcut, QWidget* parent, const QString& keys)
    : QPushButton(parent)
    , sequence_(shortcut)
    , title_(title)
    , icon_(new QLabel(this))
    , titleLabel_(OutsideText::label(title, this))
    , hint_(new KeyHint(keys.isEmpty() ? KeyHint::keysOf(shortcut) : keys, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(6);
    row->addWidget(icon_);
    row->addWidget(titleLabel_);
    row->addWidget(hint_);
    icon_->hide();
    // The icon keeps its own size: the room left goes to the title.
    icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QLabel* label : {icon_, titleLabel_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setShortcut(shortcut);
    // The text is drawn by the label; the accessible name still says what the button does.
    setAccessibleName(title);
}

void HintButton::setTitle(const QString& title)
{
    title_ = title;
    titleLabel_->setText(title);
    setAccessibleName(title);
    fitTitle();
    updateGeometry();
}

void HintButton::setElidable(bool elidable)
{
    elidable_ = elidable;
    // The label then asks for no width of its own; the button measures the title.
    titleLabel_->setSizePolicy(elidable ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    // And the button may be given less than its full width.
    setSizePolicy(elidable ? QSizePolicy::Preferred : QSizePolicy::Minimum, sizePolicy().verticalPolicy());
    fitTitle();
    updateGeometry();
}

void HintButton::setIcon(const QIcon& icon)
{
    iconSource_ = icon;
    icon_->setVisible(!icon.isNull());
    paintIcon();
}

void HintButton::paintIcon()
{
    if (iconSource_.isNull())
        return;
    constexpr int side = 16;
    const qreal scale = devicePixelRatioF();
    QImage shape =
        iconSource_.pixmap(QSize(side, side), scale).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The icon's shape, filled with the colour of the title.
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(),
                     palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.end();
    QPixmap tinted = QPixmap::fromImage(shape);
    tinted.setDevicePixelRatio(scale);
    icon_->setPixmap(tinted);
}

void HintButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        paintIcon();
}

void HintButton::setShortcutActive(bool active)
{
    setShortcut(active ? sequence_ : QKeySequence());
}

QSize HintButton::sizeHint() const
{
    QSize inner = layout()->sizeHint();
    if (elidable_)
        inner.rwidth() += titleWidth();
    const QSize plain = QPushButton::sizeHint();
    return {std::max(inner.width(), plain.width()), std::max(inner.height(), plain.height())};
}

QSize HintButton::minimumSizeHint() const
{
    if (!elidable_)
        return sizeHint();
    // Room for a few characters and "…" besides the icon and the badge.
    QSize least = layout()->minimumSize();
    least.rwidth() += titleLabel_->fontMetrics().horizontalAdvance(QStringLiteral("MMM…"));
    return {std::min(least.width(), sizeHint().width()), sizeHint().height()};
}

int HintButton::titleWidth() const
{
    // Whole pixels, rounded up: the glyphs' fractional widths must all fit.
    return int(std::ceil(QFontMetricsF(titleLabel_->font()).horizontalAdvance(title_)));
}

void HintButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fitTitle();
}

void HintButton::fitTitle()
{
    if (!elidable_) {
        if (titleLabel_->text() != title_)
            titleLabel_->setText(title_);
        return;
    }
    // The width the layout leaves the title: the button's less the rest of its row.
    const int rest = layout()->minimumSize().width();
    const int room = std::max(0, width() - rest);
    const QString shown =
        room >= titleWidth() ? title_ : titleLabel_->fontMetrics().elidedText(title_, Qt::ElideRight, room);
    if (titleLabel_->text() != shown)
        titleLabel_->setText(shown);
    setToolTip(shown != title_ ? OutsideText::toolTip(title_) : QString());
}
