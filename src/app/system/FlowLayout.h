#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// A layout that places its items left to right at their ideal sizes and
// wraps onto a new line when the next one would pass the right edge. The same
// spacing separates neighbours and lines. Its height depends on its width.
// An item wider than a whole line is given the line's width (never less than
// its own minimum), and the layout is never narrower than its widest item's
// minimum.
class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(qreal spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // The size the items need within `width` (none: no limit, one line).
    static QSizeF measure(const QList<QSizeF>& sizes, std::optional<qreal> width, qreal spacing);
    // The top-left corner of each item inside `bounds`.
    static QList<QPointF> place(const QList<QSizeF>& sizes, const QRectF& bounds, qreal spacing);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSizeF> itemSizes() const;

    qreal spacing_;
    QList<QLayoutItem*> items_;
};
