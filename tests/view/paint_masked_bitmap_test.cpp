/*
 * Checks DrawMaskedBitmap pixel by pixel on a canvas filled with one background colour. The
 * fixture paints a small logo and a monochrome mask, and LogoPixel gives the colour expected from
 * the same rectangles. With a mask only its white part may change the canvas, without one the
 * whole bitmap is copied, and without a bitmap nothing is drawn.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "tests/view/paint_pixels.h"
#include "view/window_paint.h"

namespace {

constexpr COLORREF BACKGROUND = RGB(0, 128, 128);
constexpr COLORREF LOGO_RED = RGB(255, 0, 0);
constexpr int LOGO_X = 7, LOGO_Y = 5;
constexpr RECT SHOWN = {10, 8, 50, 24};         // white in the mask
// This black lies where the mask is white, so it has to arrive as black. Drawing that treated
// black in the logo as transparent would let the background through here.
constexpr RECT LOGO_OWN_BLACK = {20, 12, 30, 18};  // black in the logo where it shows

// Right and bottom are outside, as in GDI's own rectangles, so the expected pixels match what
// FillRect and PatBlt painted.
bool Inside(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

void Paint(HDC dc, const RECT& rect, DWORD operation)
{
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, operation);
}

// A 120 x 32 logo and its mask as the resources have them: the logo is black
// wherever the mask is black.
class MaskedBitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HDC screen = GetDC(nullptr);
        logo = CreateCompatibleBitmap(screen, 120, 32);
        ReleaseDC(nullptr, screen);
        // One bit per pixel and no initial contents, so the mask is undefined until it is painted
        // below.
        mask = CreateBitmap(120, 32, 1, 1, nullptr);
        ASSERT_NE(logo, nullptr);
        ASSERT_NE(mask, nullptr);

        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ original = SelectObject(memory, logo);
        Paint(memory, RECT{0, 0, 120, 32}, BLACKNESS);
        HBRUSH red = CreateSolidBrush(LOGO_RED);
        FillRect(memory, &SHOWN, red);
        DeleteObject(red);
        Paint(memory, LOGO_OWN_BLACK, BLACKNESS);
        SelectObject(memory, mask);
        Paint(memory, RECT{0, 0, 120, 32}, BLACKNESS);
        Paint(memory, SHOWN, WHITENESS);
        // Both bitmaps must be out of this DC, since a bitmap can be selected into only one DC at
        // a time and DrawMaskedBitmap has yet to use them.
        SelectObject(memory, original);
        DeleteDC(memory);
    }
    void TearDown() override
    {
        // Deleting fails while a bitmap is still selected somewhere.
        EXPECT_TRUE(DeleteObject(logo));
        EXPECT_TRUE(DeleteObject(mask));
    }

    static COLORREF LogoPixel(int x, int y)
    {
        return Inside(SHOWN, x, y) && !Inside(LOGO_OWN_BLACK, x, y) ? LOGO_RED : RGB(0, 0, 0);
    }

    HBITMAP logo = nullptr;
    HBITMAP mask = nullptr;
};

TEST_F(MaskedBitmapTest, MaskLetsTheBackgroundShowThrough)
{
    Canvas canvas(140, 50);
    canvas.Fill(BACKGROUND);
    DrawMaskedBitmap(canvas.dc(), logo, mask, LOGO_X, LOGO_Y);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Moves from canvas to logo coordinates: the shown part, columns 10 to 49 of the logo,
            // must appear at columns 17 to 56. Outside the logo these become negative or too
            // large, and Inside refuses them.
            const int lx = x - LOGO_X, ly = y - LOGO_Y;
            COLORREF expected = Inside(SHOWN, lx, ly) ? LogoPixel(lx, ly) : BACKGROUND;
            ASSERT_EQ(canvas.Pixel(x, y), expected) << "at (" << x << "," << y << ")";
        }
    }
}

TEST_F(MaskedBitmapTest, WithoutMaskTheWholeBitmapIsCopied)
{
    Canvas canvas(140, 50);
    canvas.Fill(BACKGROUND);
    DrawMaskedBitmap(canvas.dc(), logo, nullptr, LOGO_X, LOGO_Y);
    const RECT whole = {0, 0, 120, 32};
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const int lx = x - LOGO_X, ly = y - LOGO_Y;
            COLORREF expected = Inside(whole, lx, ly) ? LogoPixel(lx, ly) : BACKGROUND;
            ASSERT_EQ(canvas.Pixel(x, y), expected) << "at (" << x << "," << y << ")";
        }
    }
}

TEST_F(MaskedBitmapTest, MissingBitmapDrawsNothing)
{
    Canvas canvas(20, 20);
    canvas.Fill(BACKGROUND);
    DrawMaskedBitmap(canvas.dc(), nullptr, mask, 0, 0);
    // The box around the remaining background pixels must still reach all four edges of the
    // canvas.
    EXPECT_EQ(Describe(InkBox(canvas, BACKGROUND)), Describe(RECT{0, 0, 20, 20}));
}

}  // namespace
