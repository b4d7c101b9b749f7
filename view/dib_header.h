// Checks on a bitmap file's headers before anything is read or drawn, the
// walk over a run-length encoded pixel stream, and the tiling geometry.
// Portable: the header is taken as the raw little-endian bytes of the file.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t DIB_FILE_HEADER_SIZE = 14;
constexpr size_t DIB_INFO_HEADER_SIZE = 40;  // the header the program keeps, whatever the file had
constexpr size_t DIB_HEADERS_SIZE = DIB_FILE_HEADER_SIZE + DIB_INFO_HEADER_SIZE;
constexpr size_t DIB_CORE_HEADER_SIZE = 12;  // the OS/2 (BITMAPCOREHEADER) form
constexpr size_t DIB_V4_HEADER_SIZE = 108;
constexpr size_t DIB_V5_HEADER_SIZE = 124;
constexpr size_t DIB_MASKS_SIZE = 12;        // red, green and blue masks of BI_BITFIELDS
// The most of a file's start that the checks ever look at.
constexpr size_t DIB_HEADERS_MAX_SIZE = DIB_FILE_HEADER_SIZE + DIB_V5_HEADER_SIZE;
constexpr uint32_t DIB_MAX_COLORS = 256;
constexpr uint32_t DIB_MAX_IMAGE_SIZE = 64u * 1024 * 1024;  // pixel bits held in memory at most

constexpr uint32_t DIB_RGB = 0;        // the platform's BI_RGB
constexpr uint32_t DIB_RLE8 = 1;       // BI_RLE8
constexpr uint32_t DIB_RLE4 = 2;       // BI_RLE4
constexpr uint32_t DIB_BITFIELDS = 3;  // BI_BITFIELDS

enum DibVerdict {
    DIB_OK,
    DIB_NOT_BMP,              // no "BM" signature
    DIB_BAD_HEADER_SIZE,      // info header other than the 12-, 40-, 108- or 124-byte ones
    DIB_BAD_DIMENSIONS,       // width or height zero, width negative, or a top-down RLE bitmap
    DIB_BAD_BIT_COUNT,        // not 1, 4, 8, 16, 24 or 32 bits per pixel (1, 4, 8 or 24 for OS/2)
    DIB_BAD_COMPRESSION,      // RLE with the wrong bit count, bit fields off 16 or 32 bits, anything else
    DIB_BAD_MASKS,            // bit-field masks empty, overlapping, not contiguous or too wide
    DIB_BAD_COLOR_COUNT,      // more colours than the bit count allows, or more than 256
    DIB_BAD_IMAGE_SIZE,       // unknown size of an RLE stream
    DIB_TOO_LARGE,            // more pixel bytes than DIB_MAX_IMAGE_SIZE
    DIB_BAD_BITS_OFFSET,      // pixel bits inside the headers or colour table, or past the file
    DIB_TRUNCATED,            // headers or pixel rows run past the end of the file
};

// What the reader needs to know about a file whose headers passed. The
// program keeps the bitmap as a 40-byte info header, the three masks when
// it has bit fields, a colour table of 4-byte entries and the pixel bits.
struct DibLayout {
    DibVerdict verdict;
    uint16_t colorCount;      // colour-table entries to read (biClrUsed, or derived)
    uint32_t imageSize;       // pixel bytes to read (the rows, or an RLE stream's declared size)
    uint32_t bitsFileOffset;  // where the pixel bits start in the file
    uint16_t bitsOffset;      // where they go in the block: 40 + masks + 4 * colorCount
    uint32_t blockSize;       // bytes of the whole packed bitmap
    uint32_t compression;
    int32_t width;
    int32_t height;           // always positive; see topDown
    bool topDown;             // a negative biHeight: rows stored from the top
    uint16_t bitCount;
    uint32_t headerSize;      // the file's own info header: 12, 40, 108 or 124
    uint32_t tableFileOffset; // where the colour table starts in the file
    uint8_t tableEntrySize;   // 3 for an OS/2 header's triples, else 4
    uint32_t masks[3];        // red, green, blue of BI_BITFIELDS; else 0
};

// Little-endian fields of the headers, as offsets into the file's bytes.
uint16_t DibWord(const uint8_t* bytes, size_t offset);
uint32_t DibDword(const uint8_t* bytes, size_t offset);

// Checks a file's headers against the size of the whole file. `headers`
// holds the first `headersSize` bytes of the file; give it
// min(fileSize, DIB_HEADERS_MAX_SIZE) of them. Headers that run past the
// given bytes are refused as truncated, except the bit-field masks (file
// bytes 54 to 65): they are checked only when given.
DibLayout CheckDibHeaders(const uint8_t* headers, size_t headersSize, uint64_t fileSize);

// The same over the first DIB_HEADERS_SIZE bytes of a file.
inline DibLayout CheckDibHeaders(const uint8_t headers[DIB_HEADERS_SIZE], uint64_t fileSize)
{
    return CheckDibHeaders(headers, DIB_HEADERS_SIZE, fileSize);
}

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
