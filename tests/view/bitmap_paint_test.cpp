/*
 * Draws loaded bitmaps onto a memory canvas and checks single pixels as well as the number of
 * pixels left alone. A test describes a picture in BmpFields, Load writes it to a file and has it
 * read into the global state, and the paint function then draws from that state. Stretching is the
 * default after a reset; tests for tiling set TileBitmap after loading. The last fixture adds a
 * window and goes through the erase function, which chooses between the bitmap and a plain colour.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "base/app_state.h"
#include "settings/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/view/bitmap_fixtures.h"
#include "view/background_bitmap.h"
#include "view/window_background.h"

namespace {

// Differs from the colours of the pictures drawn here, so counting it tells how many pixels
// painting did not reach.
constexpr COLORREF UNTOUCHED = RGB(1, 2, 3);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF WHITE = RGB(255, 255, 255);

class BitmapPaint : public ::testing::Test {
protected:
    // The held bitmap and the settings are global, so they are reset on both sides of a test and
    // nothing carries over to the next.
    void SetUp() override { ResetBitmapState(); }
    void TearDown() override { ResetBitmapState(); }

    void Load(const BmpFields& fields)
    {
        std::string path = folder.file("picture.bmp");
        WriteBmp(path, fields);
        // Has to exist before the load, since it dismisses a message box that would otherwise wait
        // for a person.
        MessageBoxWatcher watcher;
        ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
        ASSERT_TRUE(watcher.Seen().empty());
    }

    TempFolder folder;
};

// Red, green / blue, white quadrants of a 2 x 2 bitmap.
COLORREF Quadrant(int x, int y)
{
    const COLORREF colours[2][2] = {{RED, GREEN}, {BLUE, WHITE}};
    // Row first, then column: x = 1, y = 0 is green.
    return colours[y][x];
}

BmpFields QuadrantBitmap(int size)
{
    BmpFields fields;
    fields.width = size;
    fields.height = size;
    // x * 2 / size is 0 in the left half and 1 in the right. With size 40, x = 19 gives 38 / 40 =
    // 0 and x = 20 gives 1.
    fields.bits = Rows24(size, size, [size](int x, int y) { return Quadrant(x * 2 / size, y * 2 / size); });
    return fields;
}

TEST_F(BitmapPaint, TwentyFourBitsStretchOverTheAreaWithNoPalette)
{
    Load(QuadrantBitmap(2));
    Canvas canvas(50, 30, UNTOUCHED);
    // Right and bottom are exclusive, so the last pixel drawn is 44,24. The 40 x 20 area is halved
    // at x = 25 and y = 15, which is why 24,14 is still red and 25,15 already white.
    RECT area{5, 5, 45, 25};
    PaintBackgroundBitmap(canvas.dc(), &area);

    EXPECT_EQ(AppState.bitmapPalette, nullptr);
    EXPECT_EQ(canvas.Pixel(5, 5), RED);
    EXPECT_EQ(canvas.Pixel(44, 5), GREEN);
    EXPECT_EQ(canvas.Pixel(5, 24), BLUE);
    EXPECT_EQ(canvas.Pixel(44, 24), WHITE);
    EXPECT_EQ(canvas.Pixel(24, 14), RED);
    EXPECT_EQ(canvas.Pixel(25, 15), WHITE);
    // Exactly the rectangle: 40 x 20 of the 50 x 30 pixels change.
    EXPECT_EQ(canvas.CountOf(UNTOUCHED), 50 * 30 - 40 * 20);
}

TEST_F(BitmapPaint, EightBitsDrawThroughAFullPalette)
{
    BmpFields fields;
    fields.width = 4;
    fields.height = 1;
    fields.bitCount = 8;
    // Each index gets a colour of its own, so a pixel shows which entry drew it; index 200 is red
    // 200 and blue 55. clrUsed stays 0, which for 8 bits means the full 256 entries.
    for (int i = 0; i < 256; ++i)
        fields.colors.push_back(RGB(i, 0, 255 - i));
    fields.bits = {0, 10, 200, 255};
    Load(fields);

    Canvas canvas(4, 1, UNTOUCHED);
    RECT area{0, 0, 4, 1};
    PaintBackgroundBitmap(canvas.dc(), &area);

    HPALETTE palette = static_cast<HPALETTE>(AppState.bitmapPalette);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    EXPECT_EQ(entries[200].peRed, 200);
    EXPECT_EQ(entries[200].peGreen, 0);
    EXPECT_EQ(entries[200].peBlue, 55);
    EXPECT_EQ(entries[200].peFlags, 0);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.Pixel(1, 0), RGB(10, 0, 245));
    EXPECT_EQ(canvas.Pixel(2, 0), RGB(200, 0, 55));
    EXPECT_EQ(canvas.Pixel(3, 0), RGB(255, 0, 0));

    // The palette is made once and kept; the one the canvas had is back.
    PaintBackgroundBitmap(canvas.dc(), &area);
    EXPECT_EQ(AppState.bitmapPalette, palette);
    EXPECT_NE(GetCurrentObject(canvas.dc(), OBJ_PAL), palette);
}

TEST_F(BitmapPaint, TopDownBitmapIsDrawnTheRightWayUp)
{
    BmpFields fields;
    fields.width = 1;
    fields.height = -2;
    fields.bitCount = 8;
    fields.clrUsed = 2;
    fields.colors = {RED, BLUE};
    // A row of one 8-bit pixel is padded to 4 bytes, so the second row starts at the fifth byte.
    fields.bits = {0, 0, 0, 0, 1, 0, 0, 0};  // first stored row is the top one
    Load(fields);
    Canvas canvas(1, 2, UNTOUCHED);
    RECT area{0, 0, 1, 2};
    PaintBackgroundBitmap(canvas.dc(), &area);
    EXPECT_EQ(canvas.Pixel(0, 0), RED);
    EXPECT_EQ(canvas.Pixel(0, 1), BLUE);
}

// A 10 x 10 tile, green with one red pixel in its top-left corner.
BmpFields MarkedTile()
{
    BmpFields fields;
    fields.width = 10;
    fields.height = 10;
    fields.bits = Rows24(10, 10, [](int x, int y) { return x == 0 && y == 0 ? RED : GREEN; });
    return fields;
}

TEST_F(BitmapPaint, TilesRunThreeAcrossAndDownTwentyFivePixels)
{
    Load(MarkedTile());
    GeneralSettings.TileBitmap = 1;
    Canvas canvas(40, 40, UNTOUCHED);
    // 25 pixels need 2.5 tiles of 10, rounded up to three, which reach to 30.
    RECT area{0, 0, 25, 25};
    PaintBackgroundBitmap(canvas.dc(), &area);

    // Three columns and three rows at the natural size; the last ones stick
    // out to 30 and are not followed by a fourth.
    EXPECT_EQ(canvas.CountOf(RED), 9);
    for (int y : {0, 10, 20})
        for (int x : {0, 10, 20})
            EXPECT_EQ(canvas.Pixel(x, y), RED) << x << "," << y;
    EXPECT_EQ(canvas.Pixel(29, 29), GREEN);
    EXPECT_EQ(canvas.CountOf(UNTOUCHED), 40 * 40 - 30 * 30);
}

TEST_F(BitmapPaint, BitmapLargerThanTheAreaIsTiledOnce)
{
    Load(QuadrantBitmap(40));
    GeneralSettings.TileBitmap = 1;
    Canvas canvas(100, 100, UNTOUCHED);
    // 25 / 40 rounds up to one tile, drawn whole and past the area's edge.
    RECT area{0, 0, 25, 25};
    PaintBackgroundBitmap(canvas.dc(), &area);

    // One tile at 1:1: the quadrant edge is at 20 and nothing past 40.
    EXPECT_EQ(canvas.Pixel(19, 19), RED);
    EXPECT_EQ(canvas.Pixel(20, 19), GREEN);
    EXPECT_EQ(canvas.Pixel(39, 39), WHITE);
    EXPECT_EQ(canvas.CountOf(UNTOUCHED), 100 * 100 - 40 * 40);
}

class WindowBackground : public BitmapPaint {
protected:
    void SetUp() override
    {
        BitmapPaint::SetUp();
        // The colour table is shared by the whole program, so TearDown puts the entry back.
        savedBack = ColorTable[CT_DIALOG_BACK];
        ColorTable[CT_DIALOG_BACK] = BLUE;
        // A plain popup has no border or caption, so its client area is the full 30 x 20 that the
        // test asserts.
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 30, 20, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        ColorTable[CT_DIALOG_BACK] = savedBack;
        BitmapPaint::TearDown();
    }
    HWND window = nullptr;
    COLORREF savedBack = 0;
};

TEST_F(WindowBackground, FillsWithDialogBackUnlessABitmapIsInUse)
{
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    ASSERT_EQ(client.right, 30);
    ASSERT_EQ(client.bottom, 20);

    // No bitmap in use, or in use but none held: the colour.
    for (int useBitmap : {0, 1}) {
        GeneralSettings.UseBitmap = useBitmap;
        Canvas canvas(40, 30, UNTOUCHED);
        EXPECT_EQ(EraseMainWindowBackground(window, canvas.dc()), 1);
        EXPECT_EQ(canvas.CountOf(BLUE), 30 * 20) << "UseBitmap " << useBitmap;
    }

    Load(QuadrantBitmap(2));
    for (int useBitmap : {0, 1}) {
        GeneralSettings.UseBitmap = useBitmap;
        Canvas canvas(40, 30, UNTOUCHED);
        EXPECT_EQ(EraseMainWindowBackground(window, canvas.dc()), 1);
        // Blue is both the fill colour and the lower left quadrant. Stretched over 30 x 20, that
        // quadrant covers 15 x 10 = 150 pixels, against 600 for the plain fill.
        EXPECT_EQ(canvas.CountOf(BLUE), useBitmap ? 15 * 10 : 30 * 20) << "UseBitmap " << useBitmap;
        EXPECT_EQ(canvas.Pixel(0, 0), useBitmap ? RED : BLUE);
        // The canvas is larger than the window, so this shows that erasing keeps to the client
        // area.
        EXPECT_EQ(canvas.CountOf(UNTOUCHED), 40 * 30 - 30 * 20);
    }
}

}  // namespace
