// Helpers for the background bitmap tests: BMP files written field by
// field, drawn on the memory canvas of paint_pixels.h. The message boxes
// that the code under test shows are read and dismissed by a
// MessageBoxWatcher.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "tests/support/message_boxes.h"
#include "tests/view/paint_pixels.h"

// The fields of a BMP file; what is stored is exactly what is given.
struct BmpFields {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = BI_RGB;
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
    int64_t offBits = -1;            // -1: the true offset of the bits
    std::vector<COLORREF> colors;    // colour table, written blue, green, red, 0 (no 0 for OS/2)
    uint32_t gap = 0;                // bytes between the colour table and the bits
    std::vector<uint8_t> bits;
    uint32_t headerSize = 40;        // 12 (OS/2: 16-bit sizes, 3-byte entries), 40, 108 or 124
    std::vector<uint32_t> masks;     // after a 40-byte header, or inside a larger one
};

std::string BmpBytes(const BmpFields& fields);
void WriteBmp(const std::string& path, const BmpFields& fields);

// Bottom-up 24-bit rows, each padded to 4 bytes, of colour(x, y) with y = 0
// the top row as seen on screen.
template <typename ColourAt>
std::vector<uint8_t> Rows24(int width, int height, ColourAt colour)
{
    int rowSize = (width * 3 + 3) & ~3;
    std::vector<uint8_t> bits(static_cast<size_t>(rowSize) * height, 0);
    for (int row = 0; row < height; ++row) {
        int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            COLORREF c = colour(x, y);
            uint8_t* at = &bits[static_cast<size_t>(row) * rowSize + x * 3];
            at[0] = GetBValue(c);
            at[1] = GetGValue(c);
            at[2] = GetRValue(c);
        }
    }
    return bits;
}

// Resets the bitmap's state and settings the tests touch.
void ResetBitmapState();
