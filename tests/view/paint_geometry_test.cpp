/*
 * Checks the integer arithmetic that places the logo and the month title, with plain numbers and
 * no window or DC. The expected values fix the rounding: halves are cut toward zero, also for
 * negative numbers. Title columns, title room and title area build on one another, and the largest
 * fitting height is found through a callback.
 */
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
    // The right edge of the logo stays 15 pixels inside the grid, at 285. Vertically it is centred
    // between the bottom of the button, 231, and that of the grid, 280.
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
    // 50 - 31 leaves 19, whose half is 9. Below, 20 - 31 is -11 and gives -5, where rounding down
    // would give -6.
    EXPECT_EQ(CentredTop(0, 50, 31), 9);
    // A text taller than the room above the grid starts above the client area.
    EXPECT_EQ(CentredTop(0, 20, 31), -5);
}

TEST(PaintGeometry, TitleRoomLiesBetweenTheIconsWithAGap)
{
    const ColumnSpan room = MonthTitleRoom(247, CORNER_ICON_SIZE);
    EXPECT_EQ(room.left, 5 + 32 + TITLE_ICON_GAP);
    EXPECT_EQ(room.right, 247 - 5 - 32 - TITLE_ICON_GAP);
    // Larger icons on a larger display leave less room.
    const ColumnSpan large = MonthTitleRoom(494, 64);
    EXPECT_EQ(large.left, 5 + 64 + TITLE_ICON_GAP);
    EXPECT_EQ(large.right, 494 - 5 - 64 - TITLE_ICON_GAP);
    EXPECT_EQ(RightIconLeft(494, 64), 494 - 64 - 5);
}

TEST(PaintGeometry, TitleColumnsCountTheShadowOnItsSide)
{
    // The first title runs from 100 - 20 = 80 to 80 + 41 = 121, and the shadow of 5 moves only the
    // right edge, to 126. A negative shadow moves only the left one.
    const struct { int32_t centre, width, shadow, left, right; } cases[] = {
        {100, 41, 5, 80, 126},   // half of 41 is 20
        {100, 40, 0, 80, 120},
        {100, 40, -3, 77, 120},  // a shadow up and to the left
    };
    for (const auto& c : cases) {
        const ColumnSpan title = MonthTitleColumns(c.centre, c.width, c.shadow);
        EXPECT_EQ(title.left, c.left) << c.width << " " << c.shadow;
        EXPECT_EQ(title.right, c.right) << c.width << " " << c.shadow;
    }
    // A title may touch both edges of the room, but one pixel beyond either side is too much.
    const ColumnSpan room{41, 206};
    EXPECT_TRUE(TitleFits(ColumnSpan{41, 206}, room));
    EXPECT_FALSE(TitleFits(ColumnSpan{40, 120}, room));
    EXPECT_FALSE(TitleFits(ColumnSpan{100, 207}, room));
}

TEST(PaintGeometry, TitleAreaCoversTheRoomTheGridAndTheFullHeight)
{
    const EdgeBox grid{7, 39, 183, 210};
    // The area takes the outer edges of grid and room: 7 from the grid, 390 from the room. The top
    // is half of 39 - 31, and a shadow below adds 5 at the bottom. In the narrow case the shadow
    // of -4 raises the top from 4 to 0.
    const EdgeBox area = MonthTitleArea(grid, ColumnSpan{41, 390}, 31, 5);
    EXPECT_EQ(area.left, 7);
    EXPECT_EQ(area.right, 390);
    EXPECT_EQ(area.top, 4);
    EXPECT_EQ(area.bottom, 4 + 31 + 5);
    const EdgeBox narrow = MonthTitleArea(EdgeBox{60, 39, 120, 210}, ColumnSpan{41, 206}, 31, -4);
    EXPECT_EQ(narrow.left, 41);
    EXPECT_EQ(narrow.right, 206);
    EXPECT_EQ(narrow.top, 0);
    EXPECT_EQ(narrow.bottom, 4 + 31);
}

bool NoTallerThan(int32_t height, void* limit)
{
    return height <= *static_cast<int32_t*>(limit);
}

TEST(PaintGeometry, LargestFittingHeightFindsTheLargestBelowTheFullOne)
{
    // The full height itself is never the answer: a limit of 40 still gives 26 for 27. When
    // nothing fits, the result is 0.
    const struct { int32_t full, limit, expected; } cases[] = {
        {27, 19, 19}, {27, 1, 1}, {27, 0, 0}, {27, 26, 26}, {27, 40, 26}, {1, 5, 0}, {2, 5, 1},
    };
    // Each case is copied, because the callback takes its limit through a pointer that is not
    // const.
    for (auto c : cases)
        EXPECT_EQ(LargestFittingHeight(c.full, NoTallerThan, &c.limit), c.expected) << c.full << " " << c.limit;
}

}  // namespace
