// Saved window frames brought inside a screen's free area.

#include "system/WindowFrames.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFrames, AFrameThatDoesNotFitIsBroughtInsideTheFreeArea)
{
    // 1366 × 768 with a 27-pixel top bar; title bar 37, borders 1.
    const QRect area(0, 27, 1366, 741);
    // The frames in the rows leave the decoration out, so it needs room of its own inside the
    // area. In the shrunk row 27 + 37 gives the top of 64, and 741 - 37 - 1 leaves the height of
    // 703.
    const QMargins decoration(1, 37, 1, 1);
    // A frame that would fit keeps its size and is only moved: 1366 - 1280 = 86 and 27 + 741 - 360
    // = 408. In the last row the minimum height of 760 beats the free 741, so the bottom runs 19
    // pixels past the area.
    const struct {
        const char* name;
        QRect frame;
        QSize minimum;
        QMargins decoration;
        QRect expected;
    } rows[] = {
        {"fits: unchanged", QRect(100, 100, 800, 400), {}, decoration, QRect(100, 100, 800, 400)},
        {"off the right and bottom: moved in", QRect(1000, 600, 1280, 360), {}, {},
         QRect(86, 408, 1280, 360)},
        {"off the left and top: moved in", QRect(-300, -50, 640, 360), {}, {}, QRect(0, 27, 640, 360)},
        {"taller than the area with its title bar: shrunk", QRect(300, 24, 760, 720), {}, decoration,
         QRect(300, 64, 760, 703)},
        {"larger than the area: shrunk to it", QRect(-10, 0, 1920, 1080), {}, {}, area},
        {"never below the minimum: top-left inside", QRect(0, 100, 760, 720), QSize(720, 760), {},
         QRect(0, 27, 760, 760)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WindowFrames::fitted(row.frame, area, row.minimum, row.decoration), row.expected) << row.name;
}

} // namespace
