/*
 * Works on packed bitmap rows in memory: it plans how often a small tile is repeated, then writes
 * the copies row by row. RLE streams and 24-bit rows can first be turned into plain rows that the
 * repeating code accepts. Callers supply each target buffer at its full size. DibRowSize gives the
 * row stride throughout, so buffers sized by other means would not match.
 */
#include "view/tile_copies.h"
#include <cstring>

namespace {

int32_t CopiesFor(int32_t side)
{
    if (side <= 0 || side >= TILE_SMALL_SIDE)
        return 1;
    // Rounds up to reach the least side: a side of 50 gives 177 / 50 = 3 copies, 150 pixels.
    return (TILE_COPIES_MIN_SIDE + side - 1) / side;
}

// Pixel x of a row of 1, 4 or 8 bits, with the leftmost pixel in the high bits.
uint8_t SmallPixel(const uint8_t* row, int64_t x, int bitCount)
{
    int64_t bit = x * bitCount;
    // At 4 bits, pixel 3 starts at bit 12, so it is in byte 1 with shift 0, the low half.
    int shift = 8 - bitCount - static_cast<int>(bit % 8);
    return static_cast<uint8_t>(row[bit / 8] >> shift & ((1 << bitCount) - 1));
}

void PutSmallPixel(uint8_t* row, int64_t x, int bitCount, uint8_t value)
{
    int64_t bit = x * bitCount;
    int shift = 8 - bitCount - static_cast<int>(bit % 8);
    uint8_t mask = static_cast<uint8_t>(((1 << bitCount) - 1) << shift);
    row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~mask) | (value << shift & mask));
}

void RepeatRow(const uint8_t* source, int32_t width, int bitCount, int32_t across, uint8_t* target)
{
    if (bitCount >= 8) {
        size_t bytes = static_cast<size_t>(width) * (bitCount / 8);
        for (int32_t copy = 0; copy < across; ++copy)
            std::memcpy(target + copy * bytes, source, bytes);
        return;
    }
    int64_t targetWidth = static_cast<int64_t>(width) * across;
    // Below 8 bits a copy may start inside a byte, as the second copy of a 5-pixel, 1-bit row does
    // at bit 5, so pixels are moved one at a time.
    for (int64_t x = 0; x < targetWidth; ++x)
        PutSmallPixel(target, x, bitCount, SmallPixel(source, x % width, bitCount));
}

}  // namespace

TileCopies PlanTileCopies(int32_t width, int32_t height)
{
    return {CopiesFor(width), CopiesFor(height)};
}

uint32_t DibRowSize(int32_t width, int bitCount)
{
    // Rounds the bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, stored in 12
    // bytes.
    return static_cast<uint32_t>((static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4);
}

void RepeatTile(const uint8_t* source, int32_t width, int32_t height, int bitCount, TileCopies copies,
                uint8_t* target)
{
    uint32_t sourceRow = DibRowSize(width, bitCount);
    uint32_t targetRow = DibRowSize(width * copies.across, bitCount);
    int32_t targetHeight = height * copies.down;
    for (int32_t y = 0; y < targetHeight; ++y) {
        uint8_t* row = target + static_cast<size_t>(y) * targetRow;
        // Clearing first leaves the padding zero, since the copying below writes only pixels.
        std::memset(row, 0, targetRow);
        RepeatRow(source + static_cast<size_t>(y % height) * sourceRow, width, bitCount, copies.across, row);
    }
}

int TileCopiesBitCount(int bitCount)
{
    return bitCount == 24 ? 32 : bitCount;
}

void WidenRows24To32(const uint8_t* source, int32_t width, int32_t height, uint8_t* target)
{
    uint32_t sourceRow = DibRowSize(width, 24);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = source + static_cast<size_t>(y) * sourceRow;
        // Rows of 32-bit pixels need no padding, so the target stride is exactly width * 4, while
        // the source stride includes its padding.
        uint8_t* to = target + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            std::memcpy(to + 4 * x, from + 3 * x, 3);
            to[4 * x + 3] = 0;
        }
    }
}

bool DecodeRleStream(const uint8_t* stream, size_t size, int32_t width, int32_t height, int bitCount,
                     uint8_t* rows)
{
    if (width <= 0 || height <= 0 || (bitCount != 8 && bitCount != 4))
        return false;
    uint32_t rowSize = DibRowSize(width, bitCount);
    std::memset(rows, 0, static_cast<size_t>(rowSize) * height);
    int64_t x = 0, y = 0, written = 0;
    // Pixel i of a run or literal: its colour index.
    auto put = [&](uint8_t value) -> bool {
        // A run does not wrap at the right edge; the stream must end the line itself. Skips may
        // move x or y outside the image, which fails only if a pixel is then written there.
        if (x >= width || y >= height)
            return false;
        uint8_t* row = rows + static_cast<size_t>(y) * rowSize;
        if (bitCount == 8)
            row[x] = value;
        else
            PutSmallPixel(row, x, 4, value);
        ++x;
        ++written;
        return true;
    };
    size_t at = 0;
    while (at + 1 < size) {
        uint8_t count = stream[at], code = stream[at + 1];
        at += 2;
        if (count != 0) {  // a run of one colour, or of two alternating nibbles
            for (int i = 0; i < count; ++i)
                if (!put(bitCount == 8 ? code : (i % 2 ? code & 15 : code >> 4)))
                    return false;
        } else if (code == 0) {  // end of line
            x = 0;
            ++y;
        } else if (code == 1) {  // end of bitmap
            break;
        } else if (code == 2) {  // skip right and up: those pixels get nothing
            if (size - at < 2)
                return false;
            x += stream[at];
            y += stream[at + 1];
            at += 2;
        } else {  // `code` pixels given literally, padded to a 16-bit boundary
            size_t bytes = bitCount == 8 ? code : (code + 1u) / 2;
            if (size - at < bytes)
                return false;
            for (int i = 0; i < code; ++i) {
                const uint8_t* from = stream + at;
                uint8_t value = bitCount == 8 ? from[i] : (i % 2 ? from[i / 2] & 15 : from[i / 2] >> 4);
                if (!put(value))
                    return false;
            }
            // Three literal 8-bit pixels take 3 bytes and advance by 4. If the stream ends without
            // the padding byte, the position stops at size instead of passing it.
            size_t padded = (bytes + 1) & ~static_cast<size_t>(1);
            at = size - at < padded ? size : at + padded;
        }
    }
    // Comparing counts is enough because no pixel is written twice: y never decreases, and x
    // returns to 0 only when y moves on.
    return written == static_cast<int64_t>(width) * height;
}
