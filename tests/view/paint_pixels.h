// Pixel helpers for the drawing tests: a memory context over a 32-bit DIB
// section, captures of a window's client area, the bounding box of the
// pixels of one colour, and the default fonts of the settings.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

class Canvas {
public:
    Canvas(int width, int height);
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void Fill(COLORREF colour);
    COLORREF Pixel(int x, int y) const;
    // Pixels of this colour, counted in the bits themselves.
    int CountOf(COLORREF colour) const;
    // Every pixel as the section holds it (0x00RRGGBB), rows from the top.
    std::vector<uint32_t> Pixels() const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Copies a window's client area, as it shows on the screen, into the canvas.
void CaptureClient(HWND window, Canvas* canvas);

// Smallest rectangle (right and bottom exclusive) holding every pixel of the
// colour inside the area; empty (all zeros) when there is none.
RECT InkBox(const Canvas& canvas, COLORREF colour, const RECT& area);
RECT InkBox(const Canvas& canvas, COLORREF colour);

// The size of the ink box of one colour on a control of the main window
// once the paints that are due are done (nothing is invalidated for it).
int PixelsOfColour(HWND main, HWND control, COLORREF colour);

// Renders a text at (0, 0) in the font on a plain background and returns its
// ink box, so that tests can say where a text drawn at some origin must show.
RECT ReferenceInk(HFONT font, const char* text, int length);

// The four fonts of the default descriptions, put into CreatedFonts, and
// released again.
void CreateDefaultFonts();
void DeleteCreatedFonts();

std::string Describe(const RECT& rect);
