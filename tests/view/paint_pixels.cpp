/*
 * Gives the paint tests a bitmap whose pixels can be read directly, along with helpers that
 * capture a window, find the box around a colour and set up the fonts. Drawing goes through the
 * canvas DC, and reading goes straight to the memory behind it after a GdiFlush. Colours are
 * passed as COLORREF, while the memory has red and blue the other way round. CreateDefaultFonts
 * fills the global font slots and DeleteCreatedFonts empties them again.
 */
#include "tests/view/paint_pixels.h"
#include <cstring>
#include <gtest/gtest.h>
#include "settings/settings.h"

Canvas::Canvas(int width, int height) : width_(width), height_(height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    // The section belongs to the bitmap and GDI draws into the memory that bits points to. That
    // memory goes away with the bitmap, so bits_ is never freed by itself.
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_NE(dc_, nullptr);
    EXPECT_NE(bitmap_, nullptr);
    bits_ = static_cast<uint32_t*>(bits);
    if (dc_ && bitmap_)
        original_ = SelectObject(dc_, bitmap_);
}

Canvas::Canvas(int width, int height, COLORREF fill) : Canvas(width, height)
{
    Fill(fill);
}

// The original bitmap goes back first, because a selected one cannot be deleted. Each step is
// skipped if its object was never made.
Canvas::~Canvas()
{
    if (original_)
        SelectObject(dc_, original_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
}

void Canvas::Fill(COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

COLORREF Canvas::Pixel(int x, int y) const
{
    // Outside the canvas the answer is CLR_INVALID, which no RGB value equals, so such a point
    // never matches a colour searched for.
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    // GDI may hold drawing calls back in a batch. Without the flush, memory could be read before
    // the drawing has reached it.
    GdiFlush();
    uint32_t value = bits_[y * width_ + x];  // 0x00RRGGBB
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

int Canvas::CountOf(COLORREF colour) const
{
    if (!bits_)
        return 0;
    GdiFlush();
    // The section holds 0x00RRGGBB; COLORREF is 0x00BBGGRR.
    uint32_t pixel = GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
    int count = 0;
    for (int i = 0; i < width_ * height_; ++i)
        count += bits_[i] == pixel;
    return count;
}

std::vector<uint32_t> Canvas::Pixels() const
{
    if (!bits_)
        return {};
    GdiFlush();
    return std::vector<uint32_t>(bits_, bits_ + width_ * height_);
}

// Copies as much of the client area as the canvas holds, from its top left corner. A missing DC
// fails the test and leaves the canvas unchanged.
void CaptureClient(HWND window, Canvas* canvas)
{
    HDC screen = GetDC(window);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(BitBlt(canvas->dc(), 0, 0, canvas->width(), canvas->height(), screen, 0, 0, SRCCOPY));
    ReleaseDC(window, screen);
}

// Returns the smallest rectangle around the matching pixels, with right and bottom one past the
// last: a single pixel at (3, 4) gives (3,4)-(4,5). Without a match it is all zeros, so its width
// and height are 0.
RECT InkBox(const Canvas& canvas, COLORREF colour, const RECT& area)
{
    RECT box = {0, 0, 0, 0};
    bool found = false;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (canvas.Pixel(x, y) != colour)
                continue;
            if (!found) {
                box = {x, y, x + 1, y + 1};
                found = true;
            }
            box.left = x < box.left ? x : box.left;
            box.top = y < box.top ? y : box.top;
            box.right = x + 1 > box.right ? x + 1 : box.right;
            box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
        }
    }
    return box;
}

RECT InkBox(const Canvas& canvas, COLORREF colour)
{
    return InkBox(canvas, colour, RECT{0, 0, canvas.width(), canvas.height()});
}

// Returns the area of the box around the colour, not the number of matching pixels. Zero means
// that the colour does not occur.
int PixelsOfColour(HWND main, HWND control, COLORREF colour)
{
    // Without RDW_INVALIDATE only parts already marked invalid are painted, so this finishes
    // pending painting and does not force a full redraw.
    RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client;
    GetClientRect(control, &client);
    Canvas canvas(client.right, client.bottom);
    CaptureClient(control, &canvas);
    RECT ink = InkBox(canvas, colour);
    return (ink.right - ink.left) * (ink.bottom - ink.top);
}

// Draws the text at the origin, so the result is the ink's offset from the text position. Ink
// beyond 200 by 80 pixels is cut off, and edge pixels blended with the white do not count.
RECT ReferenceInk(HFONT font, const char* text, int length)
{
    const COLORREF ink = RGB(1, 2, 3);
    Canvas reference(200, 80);
    reference.Fill(RGB(255, 255, 255));
    HGDIOBJ previous = SelectObject(reference.dc(), font);
    SetBkMode(reference.dc(), TRANSPARENT);
    SetTextColor(reference.dc(), ink);
    TextOutA(reference.dc(), 0, 0, text, length);
    SelectObject(reference.dc(), previous);
    return InkBox(reference, ink);
}

namespace {

LOGFONTA Description(const char* face, LONG height, LONG weight, BYTE italic, BYTE outPrecision,
                     BYTE pitchAndFamily)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = outPrecision;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = pitchAndFamily;
    // Copies at most 31 characters into the zeroed field, so the name stays terminated.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

}  // namespace

void CreateDefaultFonts()
{
    // The position in this array is the slot in CreatedFonts. Handles already in the slots are
    // overwritten, so DeleteCreatedFonts has to run before a second call.
    const LOGFONTA fonts[FONT_SLOT_COUNT] = {
        Description("Times New Roman", -27, FW_NORMAL, 0, OUT_STROKE_PRECIS, VARIABLE_PITCH | FF_ROMAN),
        Description("MS Sans Serif", -13, FW_NORMAL, 0, OUT_STRING_PRECIS, VARIABLE_PITCH | FF_SWISS),
        Description("Times New Roman", -13, FW_BOLD, 255, OUT_STROKE_PRECIS, VARIABLE_PITCH | FF_ROMAN),
        Description("MS Sans Serif", -13, FW_NORMAL, 0, OUT_STRING_PRECIS, VARIABLE_PITCH | FF_SWISS),
    };
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        CreatedFonts[slot] = CreateFontIndirectA(&fonts[slot]);
        EXPECT_NE(CreatedFonts[slot], nullptr) << "font " << slot;
    }
}

void DeleteCreatedFonts()
{
    // Taken by reference so that the slot itself becomes null, which makes a second call harmless.
    for (void*& font : CreatedFonts) {
        if (font)
            DeleteObject(static_cast<HFONT>(font));
        font = nullptr;
    }
}

// Gives text such as "(0,0)-(20,20)", so rectangles can be compared as strings and a failure shows
// both of them.
std::string Describe(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}
