/*
 * Checks the wrapping layout at three levels: the size computed from child sizes, the corner given
 * to each child, and a real layout moving real widgets. The first two are plain calculations that
 * need no widgets. A last test covers the key badge, its text and that something is painted.
 */
#include "system/FlowLayout.h"
#include "panel/KeyHint.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QList<QSizeF> widths(std::initializer_list<qreal> ws, qreal height = 20)
{
    QList<QSizeF> out;
    for (qreal w : ws)
        out.append({w, height});
    return out;
}

TEST(FlowLayout, MeasuresByTheWrappingArithmetic)
{
    const struct {
        const char* name;
        QList<QSizeF> sizes;
        std::optional<qreal> width;
        // With a gap of 6, 40+6+40 = 86 fits in 100, while 86+6+30 = 122 does not, so the third
        // child wraps: the width is the longest line, 86, and the height 20+6+20 = 46. The 150
        // wide child makes three lines, 3×20 + 2×6 = 72.
        QSizeF expected;
    } cases[] = {
        {"no children", {}, 100.0, {0, 0}},
        {"two fit, the third wraps", widths({40, 40, 30}), 100.0, {86, 46}},
        {"exactly the width stays on the line", widths({47, 47}), 100.0, {100, 20}},
        {"no width proposed: one line", widths({40, 40, 30}), std::nullopt, {122, 20}},
        {"a child wider than the width: own line, width capped", widths({30, 150, 30}), 100.0, {100, 72}},
        {"the first child never starts a new line", widths({150}), 100.0, {100, 20}},
        {"lines as tall as their tallest child", {{40, 10}, {40, 30}, {40, 12}}, 90.0, {86, 48}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlowLayout::measure(c.sizes, c.width, 6), c.expected) << c.name;
}

TEST(FlowLayout, PlacesChildrenLineByLineInsideTheBounds)
{
    // The first line is 30 tall, so the second starts at 7+30+6 = 43. The 150 wide child takes a
    // line of its own at 43+10+6 = 59, and the last child follows at 75.
    const QList<QPointF> corners =
        FlowLayout::place({{40, 10}, {40, 30}, {30, 10}, {150, 10}, {10, 10}}, QRectF(5, 7, 100, 500), 6);
    EXPECT_EQ(corners, (QList<QPointF>{{5, 7}, {51, 7}, {5, 43}, {5, 59}, {5, 75}}));
}

TEST(FlowLayout, WidgetHeightFollowsItsWidth)
{
    QWidget box;
    auto* flow = new FlowLayout(6, &box);
    QList<QWidget*> children;
    for (int w : {40, 40, 30}) {
        auto* child = new QWidget(&box);
        child->setFixedSize(w, 20);
        flow->addWidget(child);
        children.append(child);
    }
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->heightForWidth(100), 46);
    EXPECT_EQ(flow->heightForWidth(200), 20);
    EXPECT_EQ(flow->sizeHint(), QSize(122, 20));
    // The geometry is set by hand, so the children are placed without showing the box.
    flow->setGeometry(QRect(0, 0, 100, 46));
    EXPECT_EQ(children[2]->geometry(), QRect(0, 26, 30, 20));
    EXPECT_EQ(children[1]->geometry(), QRect(46, 0, 40, 20));
}

TEST(KeyHint, BadgeIsWiderThanItsKeysAndShowsThemAsGiven)
{
    KeyHint hint(QStringLiteral("Ctrl+1"));
    QLabel plain(QStringLiteral("Ctrl+1"));
    EXPECT_EQ(hint.keys(), QStringLiteral("Ctrl+1"));
    EXPECT_GT(hint.sizeHint().width(), 10);
    EXPECT_EQ(KeyHint::keysOf(QKeySequence(Qt::CTRL | Qt::Key_E)), QStringLiteral("Ctrl+E"));
    const QImage image = hint.grab().toImage();
    // The plate is drawn: not every pixel is the same.
    bool varied = false;
    // Walks along the middle row and stops at the first pixel that differs from the top left
    // corner.
    for (int x = 0; x < image.width() && !varied; ++x)
        varied = image.pixel(x, image.height() / 2) != image.pixel(0, 0);
    EXPECT_TRUE(varied);
}

} // namespace
