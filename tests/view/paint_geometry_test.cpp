#include <gtest/gtest.h>
#include "view/paint_geometry.h"

namespace {

TEST(PaintGeometry, HalfTruncatesTowardZero)
{
    const int32_t cases[][2] = {{7, 3}, {8, 4}, {0, 0}, {-7, -3}, {-8, -4}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Half(c[0]), c[1]) << c[0];
}

TEST(PaintGeometry, StandardLogoSitsInsideTheGridBelowTheFifthRow)
{
    const EdgeBox grid{10, 60, 300, 280};
    const EdgeBox button1030{52, 200, 82, 231};
    PixelPoint logo = StandardLogoPosition(grid, button1030);
    EXPECT_EQ(logo.x + LOGO_WIDTH, grid.right - 15);
    // 231 + 280 is odd: the middle is truncated before the logo's half height.
    EXPECT_EQ(logo.y, 255 - 16);
}

TEST(PaintGeometry, AlternativeLogoIsCentredBetweenGridCloseAndList)
{
    const EdgeBox grid{8, 40, 250, 260};
    const EdgeBox close{371, 230, 440, 254};
    const EdgeBox list{262, 40, 440, 210};
    PixelPoint logo = AlternativeLogoPosition(grid, close, list, 301);
    // Middle of 250 and 371 is 310 (truncated), of 210 and 301 is 255.
    EXPECT_EQ(logo.x, 310 - 60);
    EXPECT_EQ(logo.y, 255 - 16);
}

TEST(PaintGeometry, CentredTopTruncatesTowardZero)
{
    EXPECT_EQ(CentredTop(0, 50, 31), 9);
    // A text taller than the room above the grid starts above the client area.
    EXPECT_EQ(CentredTop(0, 20, 31), -5);
}

}  // namespace
