// Checks on a bitmap file's headers before anything is read or drawn, the
// walk over a run-length encoded pixel stream, and the tiling geometry.
// Portable: the header is taken as the raw little-endian bytes of the file.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t DIB_FILE_HEADER_SIZE = 14;
constexpr size_t DIB_INFO_HEADER_SIZE = 40;
constexpr size_t DIB_HEADERS_SIZE = DIB_FILE_HEADER_SIZE + DIB_INFO_HEADER_SIZE;
constexpr uint32_t DIB_MAX_COLORS = 256;
constexpr uint32_t DIB_MAX_IMAGE_SIZE = 64u * 1024 * 1024;  // pixel bits held in memory at most

constexpr uint32_t DIB_RGB = 0;   // the platform's BI_RGB
constexpr uint32_t DIB_RLE8 = 1;  // BI_RLE8
constexpr uint32_t DIB_RLE4 = 2;  // BI_RLE4

enum DibVerdict {
    DIB_OK,
    DIB_NOT_BMP,              // no "BM" signature
    DIB_BAD_HEADER_SIZE,      // info header other than the 40-byte one
    DIB_BAD_DIMENSIONS,       // width or height zero, width negative, or a top-down RLE bitmap
    DIB_BAD_BIT_COUNT,        // not 1, 4, 8 or 24 bits per pixel
    DIB_BAD_COMPRESSION,      // not BI_RGB, or RLE with the wrong bit count
    DIB_BAD_COLOR_COUNT,      // more colours than the bit count allows, or more than 256
    DIB_BAD_IMAGE_SIZE,       // image size smaller than the rows need, or unknown for RLE
    DIB_TOO_LARGE,            // more pixel bytes than DIB_MAX_IMAGE_SIZE
    DIB_BAD_BITS_OFFSET,      // pixel bits inside the headers or colour table, or past the file
    DIB_TRUNCATED,            // pixel bits run past the end of the file
};

// What the reader needs to know about a file whose headers passed.
struct DibLayout {
    DibVerdict verdict;
    uint16_t colorCount;      // colour-table entries to read (biClrUsed, or derived)
    uint32_t imageSize;       // pixel bytes to read (biSizeImage, or computed)
    uint32_t bitsFileOffset;  // where the pixel bits start in the file
    uint16_t bitsOffset;      // where they go in the block: 40 + 4 * colorCount
    uint32_t blockSize;       // bytes of the whole packed bitmap
    uint32_t compression;
    int32_t width;
    int32_t height;           // always positive; see topDown
    bool topDown;             // a negative biHeight: rows stored from the top
};

// Little-endian fields of the headers, as offsets into the 54 bytes.
uint16_t DibWord(const uint8_t* bytes, size_t offset);
uint32_t DibDword(const uint8_t* bytes, size_t offset);

// Checks the 14-byte file header followed by the 40-byte info header against
// the size of the whole file.
DibLayout CheckDibHeaders(const uint8_t headers[DIB_HEADERS_SIZE], uint64_t fileSize);

// True when a BI_RLE8 (bitCount 8) or BI_RLE4 (bitCount 4) stream of `size`
// bytes never reads past its end nor places a pixel outside width x height.
bool CheckRleStream(const uint8_t* stream, size_t size, int32_t width, int32_t height, int bitCount);

// Tiles that cover an area at the bitmap's natural size: columns and rows,
// at least one of each; tile (c, r) has its top-left corner at
// (left + c * width, top + r * height). Width and height must be positive.
struct TileGrid {
    int64_t columns;
    int64_t rows;
};
TileGrid ComputeTileGrid(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t width, int32_t height);
