// Copies of a small bitmap side by side in one larger bitmap, so that a
// tiled background takes a few drawing calls whatever the tile's size, and
// the decoding of an RLE stream that such copies start from. Portable: the
// pixels are the rows of a packed bitmap, each padded to 4 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// A tile narrower or lower than the small side is copied in that direction
// until it is at least the least side: few enough drawings for a window
// that their number no longer counts. Larger tiles are drawn as they are.
constexpr int32_t TILE_SMALL_SIDE = 64;
constexpr int32_t TILE_COPIES_MIN_SIDE = 128;

struct TileCopies {
    int32_t across;  // copies side by side
    int32_t down;    // copies one above the other
};

// How many copies of a tile of width x height go side by side and one
// above the other; 1 x 1 for a tile that is large enough.
TileCopies PlanTileCopies(int32_t width, int32_t height);

// Bytes of one stored row of `width` pixels of `bitCount` bits.
uint32_t DibRowSize(int32_t width, int bitCount);

// Fills the rows of a bitmap of (width x across) x (height x down) pixels
// with copies of the rows of the width x height bitmap at `source`. Row k
// of the target is row k modulo height of the source, so the copies hold
// for bottom-up and top-down storage alike.
void RepeatTile(const uint8_t* source, int32_t width, int32_t height, int bitCount, TileCopies copies,
                uint8_t* target);

// Bits per pixel of the copies of a tile. A 24-bit tile is copied as 32
// bits, the form of a true-colour display, which the platform copies
// instead of converting every pixel at every erase; the colours are the
// same. Every other tile keeps its own, so that its colour table meets the
// palette as before.
int TileCopiesBitCount(int bitCount);

// The rows of a 24-bit bitmap as 32-bit rows: blue, green, red, 0.
void WidenRows24To32(const uint8_t* source, int32_t width, int32_t height, uint8_t* target);

// Decodes a BI_RLE8 (bitCount 8) or BI_RLE4 (bitCount 4) stream into the
// bottom-up rows of an uncompressed bitmap of the same bit count, `rows`
// holding DibRowSize(width, bitCount) * height bytes. True only when every
// pixel was given a value; a stream that skips some, or would write outside
// the image, answers false.
bool DecodeRleStream(const uint8_t* stream, size_t size, int32_t width, int32_t height, int bitCount,
                     uint8_t* rows);
