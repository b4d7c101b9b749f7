/*
 * Checks how sizes in pixels, taken as meant for 96 dpi, are scaled to the resolution of a
 * display. A table of single values goes through ScaleForDisplay, and a whole font goes through
 * FontForDisplay.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "settings/display_scale.h"

namespace {

TEST(DisplayScale, PixelsGrowWithTheResolutionAndRoundToTheNearest)
{
    // Below 96 dpi, 0 included, a size stays as it is. Results too large for 32 bits stop at
    // 2147483647 with their sign.
    const struct { int32_t pixels, dpi, scaled; } cases[] = {
        {-13, 96, -13}, {-13, 72, -13}, {-13, 0, -13},
        {-13, 120, -16},   // 16.25
        {-27, 120, -34},   // 33.75
        {2, 120, 3},       // 2.5, away from zero
        {-2, 120, -3},
        {-1, 120, -1},     // 1.25
        {-27, 192, -54}, {13, 144, 20}, {0, 192, 0},
        {2000000000, 192, 2147483647}, {-2000000000, 192, -2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleForDisplay(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

TEST(DisplayScale, FontKeepsAllButItsSize)
{
    LogFontA stored{};
    stored.lfHeight = -27;
    stored.lfWidth = 10;
    stored.lfWeight = 700;
    stored.lfItalic = 1;
    stored.lfCharSet = 0;
    stored.lfPitchAndFamily = 18;
    std::strcpy(stored.lfFaceName, "Times New Roman");

    const LogFontA shown = FontForDisplay(stored, 120);
    EXPECT_EQ(shown.lfHeight, -34);
    EXPECT_EQ(shown.lfWidth, 13);  // 12.5
    // With the two scaled fields put back, the remaining bytes must equal the stored font.
    LogFontA rest = shown;
    rest.lfHeight = stored.lfHeight;
    rest.lfWidth = stored.lfWidth;
    EXPECT_EQ(std::memcmp(&rest, &stored, sizeof rest), 0);

    const LogFontA standard = FontForDisplay(stored, 96);
    EXPECT_EQ(std::memcmp(&standard, &stored, sizeof standard), 0);
}

}  // namespace
