/*
 * Arranges items in wrapping lines. measure and place are pure functions that apply one wrapping
 * rule, the first for the size needed and the second for the corners; they have to change
 * together, or the height promised by heightForWidth no longer fits what setGeometry lays out.
 * Both work on the sizes from itemSizes, which leaves out empty items.
 */
#include "system/FlowLayout.h"

#include <QWidget>

#include <cmath>
#include <limits>

FlowLayout::FlowLayout(qreal spacing, QWidget* parent)
    : QLayout(parent)
    , spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QSizeF FlowLayout::measure(const QList<QSizeF>& sizes, std::optional<qreal> width, qreal spacing)
{
    const qreal available = width.value_or(std::numeric_limits<qreal>::infinity());
    qreal x = 0;
    qreal line = 0;
    qreal done = 0;
    qreal widest = 0;
    for (const QSizeF& size : sizes) {
        // The x > 0 test keeps an item wider than the line from leaving an empty line above it.
        // With 100 available and spacing 10, widths 40, 50, 30 give two lines: the second item
        // ends exactly at 100 and stays, the third would start at 110 and wraps.
        if (x > 0 && x + size.width() > available) {
            done += line + spacing;
            x = 0;
            line = 0;
        }
        x += size.width() + spacing;
        // x already includes the gap after this item, which is not part of the line's width.
        widest = std::max(widest, x - spacing);
        line = std::max(line, size.height());
    }
    return {std::min(available, widest), done + line};
}

QList<QPointF> FlowLayout::place(const QList<QSizeF>& sizes, const QRectF& bounds, qreal spacing)
{
    QList<QPointF> corners;
    qreal x = bounds.left();
    qreal y = bounds.top();
    qreal line = 0;
    for (const QSizeF& size : sizes) {
        if (x > bounds.left() && x + size.width() > bounds.right()) {
            y += line + spacing;
            x = bounds.left();
            line = 0;
        }
        corners.append({x, y});
        line = std::max(line, size.height());
        x += size.width() + spacing;
    }
    return corners;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }
int FlowLayout::count() const { return int(items_.size()); }
// value() gives null for an index out of range, as Qt expects of a layout's itemAt.
QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }
bool FlowLayout::hasHeightForWidth() const { return true; }

QList<QSizeF> FlowLayout::itemSizes() const
{
    QList<QSizeF> sizes;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            sizes.append(QSizeF(item->sizeHint()));
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const QSizeF size = measure(itemSizes(), qreal(width - m.left() - m.right()), spacing_);
    // Rounded up, so that a fractional spacing does not cut the last line.
    return int(std::ceil(size.height())) + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QSizeF size = measure(itemSizes(), std::nullopt, spacing_);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))).grownBy(m);
}

QSize FlowLayout::minimumSize() const
{
    // Narrow enough for the widest item at its smallest (an item that can
    // shorten its text, such as a long term's chip, asks for less than its
    // full width); the height follows the width.
    QSize size;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            size = size.expandedTo(QSize(item->minimumSize().width(), item->sizeHint().height()));
    }
    return size.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> shown;
    // The same filter as in itemSizes, in the same order: shown, sizes and corners share one index
    // below.
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty())
            shown.append(item);
    }
    const QList<QSizeF> sizes = itemSizes();
    // Edges at whole pixels: an item ending exactly on the right edge still fits.
    const QList<QPointF> corners = place(sizes, QRectF(inner.x(), inner.y(), inner.width(), inner.height()), spacing_);
    // An item wider than the whole line gets the line (down to its minimum).
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QSize size = sizes[i].toSize();
        size.setWidth(std::max(std::min(size.width(), inner.right() + 1 - corners[i].toPoint().x()),
                               shown[i]->minimumSize().width()));
        shown[i]->setGeometry(QRect(corners[i].toPoint(), size));
    }
}
