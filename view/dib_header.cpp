/*
 * Decides from a BMP file's first bytes whether its dimensions, colours and offsets agree with the
 * file's length, and derives the layout of the block to build. CheckDibHeaders reads the fields
 * through the two little-endian helpers and refuses at the first broken rule, so later arithmetic
 * relies on earlier tests. CheckRleStream covers what headers can't show: where an encoded stream
 * moves over the pixels. ComputeTileGrid stands apart and needs just coordinates. No state is kept
 * between calls.
 */
#include "view/dib_header.h"

uint16_t DibWord(const uint8_t* bytes, size_t offset)
{
    // No bounds are checked here: the caller must have made sure that offset + 1 is inside the
    // bytes.
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t DibDword(const uint8_t* bytes, size_t offset)
{
    // Widened before shifting, since a byte of 0x80 or more moved up 24 bits would not fit a
    // signed int.
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

namespace {

// Offsets of the fields within the file's first bytes.
constexpr size_t BF_TYPE = 0;
constexpr size_t BF_OFF_BITS = 10;
constexpr size_t BI_SIZE = 14;
constexpr size_t BI_WIDTH = 18;
constexpr size_t BI_HEIGHT = 22;
constexpr size_t BI_BIT_COUNT = 28;
constexpr size_t BI_COMPRESSION = 30;
constexpr size_t BI_SIZE_IMAGE = 34;
constexpr size_t BI_CLR_USED = 46;
constexpr size_t BI_MASKS = 54;  // after a 40-byte header, and inside a V4 or V5 one
// The OS/2 header has 16-bit sizes and nothing after the bit count.
constexpr size_t BC_WIDTH = 18;
constexpr size_t BC_HEIGHT = 20;
constexpr size_t BC_BIT_COUNT = 24;

constexpr uint16_t BMP_SIGNATURE = 0x4D42;  // "BM"

// All fields but the verdict are zero, so a caller must test the verdict before using the rest.
DibLayout Refused(DibVerdict verdict)
{
    DibLayout layout{};
    layout.verdict = verdict;
    return layout;
}

bool KnownHeaderSize(uint32_t size)
{
    return size == DIB_CORE_HEADER_SIZE || size == DIB_INFO_HEADER_SIZE || size == DIB_V4_HEADER_SIZE ||
           size == DIB_V5_HEADER_SIZE;
}

bool KnownBitCount(uint16_t bitCount, bool core)
{
    if (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24)
        return true;
    return !core && (bitCount == 16 || bitCount == 32);
}

bool CompressionFits(uint32_t compression, uint16_t bitCount)
{
    switch (compression) {
    case DIB_RGB: return true;
    case DIB_RLE8: return bitCount == 8;
    case DIB_RLE4: return bitCount == 4;
    case DIB_BITFIELDS: return bitCount == 16 || bitCount == 32;
    default: return false;
    }
}

// One run of set bits inside the pixel.
bool MaskFits(uint32_t mask, uint16_t bitCount)
{
    if (mask == 0 || (bitCount == 16 && mask > 0xFFFF))
        return false;
    // Ends because zero was refused above. 0x07E0 shifts down to 0x3F, and 0x3F & 0x40 is 0, so it
    // passes; 0x0500 becomes 5, and 5 & 6 is 4, so its gap is found.
    while ((mask & 1) == 0)
        mask >>= 1;
    return (mask & (mask + 1)) == 0;
}

bool MasksFit(const uint32_t masks[3], uint16_t bitCount)
{
    for (int i = 0; i < 3; ++i)
        if (!MaskFits(masks[i], bitCount))
            return false;
    return (masks[0] & masks[1]) == 0 && (masks[0] & masks[2]) == 0 && (masks[1] & masks[2]) == 0;
}

}  // namespace

DibLayout CheckDibHeaders(const uint8_t* headers, size_t headersSize, uint64_t fileSize)
{
    // From here on headersSize bounds the reads, even if the caller passed a buffer longer than
    // the file.
    if (headersSize > fileSize)
        headersSize = static_cast<size_t>(fileSize);
    if (headersSize < 2 || DibWord(headers, BF_TYPE) != BMP_SIGNATURE)
        return Refused(DIB_NOT_BMP);
    if (headersSize < BI_SIZE + 4)
        return Refused(DIB_TRUNCATED);
    uint32_t headerSize = DibDword(headers, BI_SIZE);
    if (!KnownHeaderSize(headerSize))
        return Refused(DIB_BAD_HEADER_SIZE);
    bool core = headerSize == DIB_CORE_HEADER_SIZE;
    size_t fieldsEnd = DIB_FILE_HEADER_SIZE + (core ? DIB_CORE_HEADER_SIZE : DIB_INFO_HEADER_SIZE);
    // The bytes given need to reach just the fields used below; the remainder of a V4 or V5 header
    // is only required to exist in the file.
    if (headersSize < fieldsEnd || fileSize < DIB_FILE_HEADER_SIZE + headerSize)
        return Refused(DIB_TRUNCATED);

    int32_t width, height;
    uint16_t bitCount;
    uint32_t compression = DIB_RGB, sizeImage = 0, clrUsed = 0;
    if (core) {
        width = DibWord(headers, BC_WIDTH);
        height = DibWord(headers, BC_HEIGHT);
        bitCount = DibWord(headers, BC_BIT_COUNT);
    } else {
        // The cast brings back the sign: a negative height marks rows stored from the top. OS/2
        // sizes are unsigned 16-bit values and can't be negative.
        width = static_cast<int32_t>(DibDword(headers, BI_WIDTH));
        height = static_cast<int32_t>(DibDword(headers, BI_HEIGHT));
        bitCount = DibWord(headers, BI_BIT_COUNT);
        compression = DibDword(headers, BI_COMPRESSION);
        sizeImage = DibDword(headers, BI_SIZE_IMAGE);
        clrUsed = DibDword(headers, BI_CLR_USED);
    }
    uint32_t offBits = DibDword(headers, BF_OFF_BITS);

    if (width <= 0 || height == 0)
        return Refused(DIB_BAD_DIMENSIONS);
    if (!KnownBitCount(bitCount, core))
        return Refused(DIB_BAD_BIT_COUNT);
    if (!CompressionFits(compression, bitCount))
        return Refused(DIB_BAD_COMPRESSION);
    // Run-length encoded bitmaps are bottom-up by definition.
    bool encoded = compression == DIB_RLE8 || compression == DIB_RLE4;
    if (encoded && height < 0)
        return Refused(DIB_BAD_DIMENSIONS);

    uint32_t masks[3] = {0, 0, 0};
    bool bitFields = compression == DIB_BITFIELDS;
    // A 40-byte header is followed by the masks; a V4 or V5 one holds them.
    size_t masksAfterHeader = bitFields && headerSize == DIB_INFO_HEADER_SIZE ? DIB_MASKS_SIZE : 0;
    if (bitFields) {
        if (fileSize < BI_MASKS + DIB_MASKS_SIZE)
            return Refused(DIB_TRUNCATED);
        // With 54 bytes given, the masks stay zero in an accepted layout, so a caller that needs
        // them must pass at least 66.
        if (headersSize >= BI_MASKS + DIB_MASKS_SIZE) {
            for (int i = 0; i < 3; ++i)
                masks[i] = DibDword(headers, BI_MASKS + 4 * i);
            if (!MasksFit(masks, bitCount))
                return Refused(DIB_BAD_MASKS);
        }
    }

    // Above 8 bits a colour table is optional: a count of 0 then means no table, while at 4 bits
    // it means the full 16 entries.
    uint32_t maxColors = bitCount <= 8 ? 1u << bitCount : DIB_MAX_COLORS;
    if (clrUsed > maxColors)
        return Refused(DIB_BAD_COLOR_COUNT);
    uint32_t colors = clrUsed != 0 ? clrUsed : (bitCount <= 8 ? 1u << bitCount : 0);

    // Rows are padded to whole 32-bit words. In 64 bits nothing here can wrap.
    uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    // Width 10 at 24 bits: 240 + 31 = 271, 271 / 32 = 8 words, 32 bytes a row.
    uint64_t rowSize = (static_cast<uint64_t>(bitCount) * static_cast<uint64_t>(width) + 31) / 32 * 4;
    if (rowSize > DIB_MAX_IMAGE_SIZE)
        return Refused(DIB_TOO_LARGE);
    uint64_t rowsNeed = rowSize * rows;
    if (rowsNeed > DIB_MAX_IMAGE_SIZE)
        return Refused(DIB_TOO_LARGE);

    // The rows are what an uncompressed bitmap's bits are, whatever its
    // declared size says; only an encoded stream's length must be declared.
    uint64_t imageSize = rowsNeed;
    // The limit on decoded rows above has already been applied to an encoded bitmap too, so a
    // short stream can't declare a huge picture.
    if (encoded) {
        if (sizeImage == 0)
            return Refused(DIB_BAD_IMAGE_SIZE);
        imageSize = sizeImage;
    }
    if (imageSize > DIB_MAX_IMAGE_SIZE)
        return Refused(DIB_TOO_LARGE);

    uint8_t entrySize = core ? 3 : 4;
    uint64_t tableStart = DIB_FILE_HEADER_SIZE + headerSize + masksAfterHeader;
    uint64_t tableEnd = tableStart + static_cast<uint64_t>(entrySize) * colors;
    // An offset of 0 is taken as directly after the table. For 8 bits, a 40-byte header and no
    // colour count that is 14 + 40 + 4 * 256 = 1078.
    uint64_t bitsStart = offBits != 0 ? offBits : tableEnd;
    if (bitsStart < tableEnd || bitsStart > fileSize || bitsStart > INT32_MAX)
        return Refused(DIB_BAD_BITS_OFFSET);
    // Subtracting is sound only because bitsStart was found to be no greater than fileSize;
    // unsigned values would wrap otherwise.
    if (imageSize > fileSize - bitsStart)
        return Refused(DIB_TRUNCATED);

    // Measured for the block, not the file: table entries take 4 bytes even when the file has
    // triples, and masks get their own 12 bytes even when a V4 header held them. At most 40 + 12 +
    // 1024 = 1076, which fits bitsOffset's 16 bits.
    uint32_t kept = static_cast<uint32_t>(DIB_INFO_HEADER_SIZE + (bitFields ? DIB_MASKS_SIZE : 0) + 4 * colors);
    DibLayout layout{};
    layout.verdict = DIB_OK;
    layout.colorCount = static_cast<uint16_t>(colors);
    layout.imageSize = static_cast<uint32_t>(imageSize);
    layout.bitsFileOffset = static_cast<uint32_t>(bitsStart);
    layout.bitsOffset = static_cast<uint16_t>(kept);
    layout.blockSize = static_cast<uint32_t>(kept + imageSize);
    layout.compression = compression;
    layout.width = width;
    // Fits, as a row takes at least 4 bytes and the image limit therefore allows no more than
    // 16777216 rows.
    layout.height = static_cast<int32_t>(rows);
    layout.topDown = height < 0;
    layout.bitCount = bitCount;
    layout.headerSize = headerSize;
    layout.tableFileOffset = static_cast<uint32_t>(tableStart);
    layout.tableEntrySize = entrySize;
    for (int i = 0; i < 3; ++i)
        layout.masks[i] = masks[i];
    return layout;
}

bool CheckRleStream(const uint8_t* stream, size_t size, int32_t width, int32_t height, int bitCount)
{
    if (width <= 0 || height <= 0 || (bitCount != 8 && bitCount != 4))
        return false;
    // The position may rest at x == width or y == height, just past the edge, but placing pixels
    // there is refused.
    int64_t x = 0;
    int64_t y = 0;
    size_t at = 0;
    while (at < size) {
        // Codes come in pairs, so a single leftover byte fails.
        if (size - at < 2)
            return false;
        uint8_t count = stream[at];
        uint8_t code = stream[at + 1];
        at += 2;
        if (count != 0) {  // a run of one colour (or colour pair)
            if (y >= height || x + count > width)
                return false;
            x += count;
            continue;
        }
        switch (code) {
        case 0:  // end of line
            x = 0;
            // Equality is allowed, because the last row may have its own end-of-line mark.
            if (++y > height)
                return false;
            break;
        case 1:  // end of bitmap
            // Bytes after the mark are not examined.
            return true;
        case 2:  // move right and up by the next two bytes
            if (size - at < 2)
                return false;
            x += stream[at];
            y += stream[at + 1];
            at += 2;
            if (x > width || y > height)
                return false;
            break;
        default: {  // `code` pixels given literally, padded to a 16-bit boundary
            // Four-bit pixels are packed two to a byte: 5 pixels take 3 bytes, padded to 4.
            size_t bytes = bitCount == 8 ? code : (code + 1u) / 2;
            if (size - at < bytes || y >= height || x + code > width)
                return false;
            x += code;
            size_t padded = (bytes + 1) & ~static_cast<size_t>(1);
            // A missing pad byte at the very end is tolerated; the pixel bytes themselves were
            // required above.
            at = size - at < padded ? size : at + padded;
            break;
        }
        }
    }
    return true;  // a stream may end without its end-of-bitmap mark
}

TileGrid ComputeTileGrid(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t width, int32_t height)
{
    // Counts of tiles until a tile's far edge reaches the area's far edge.
    auto count = [](int64_t from, int64_t to, int64_t step) -> int64_t {
        // Also gives 1 for an empty or reversed area, and keeps a zero step away from the
        // division.
        if (step <= 0 || to - from <= step)
            return 1;
        // Rounds up: 250 pixels in steps of 100 give 349 / 100 = 3 tiles.
        return (to - from + step - 1) / step;
    };
    return {count(left, right, width), count(top, bottom, height)};
}
