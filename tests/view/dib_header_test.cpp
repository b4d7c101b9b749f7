#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <vector>
#include "view/dib_header.h"

namespace {

struct Fields {
    uint16_t type = 0x4D42;
    uint32_t offBits = 0;
    uint32_t size = 40;
    int32_t width = 10;
    int32_t height = 4;
    uint16_t bitCount = 8;
    uint32_t compression = DIB_RGB;
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
};

void Put(std::array<uint8_t, DIB_HEADERS_SIZE>& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::array<uint8_t, DIB_HEADERS_SIZE> Headers(const Fields& f)
{
    std::array<uint8_t, DIB_HEADERS_SIZE> bytes{};
    Put(bytes, 0, f.type, 2);
    Put(bytes, 10, f.offBits, 4);
    Put(bytes, 14, f.size, 4);
    Put(bytes, 18, static_cast<uint32_t>(f.width), 4);
    Put(bytes, 22, static_cast<uint32_t>(f.height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, f.bitCount, 2);
    Put(bytes, 30, f.compression, 4);
    Put(bytes, 34, f.sizeImage, 4);
    Put(bytes, 46, f.clrUsed, 4);
    return bytes;
}

constexpr uint64_t BIG_FILE = 1ull << 40;

struct Refusal {
    const char* name;
    Fields fields;
    uint64_t fileSize;
    DibVerdict verdict;
};

Fields With(void (*change)(Fields&))
{
    Fields fields;
    change(fields);
    return fields;
}

TEST(DibHeader, RefusesEachBadField)
{
    const Refusal cases[] = {
        {"signature", With([](Fields& f) { f.type = 0x4142; }), BIG_FILE, DIB_NOT_BMP},
        {"core header", With([](Fields& f) { f.size = 12; }), BIG_FILE, DIB_BAD_HEADER_SIZE},
        {"v4 header", With([](Fields& f) { f.size = 108; }), BIG_FILE, DIB_BAD_HEADER_SIZE},
        {"zero width", With([](Fields& f) { f.width = 0; }), BIG_FILE, DIB_BAD_DIMENSIONS},
        {"negative width", With([](Fields& f) { f.width = -127; }), BIG_FILE, DIB_BAD_DIMENSIONS},
        {"zero height", With([](Fields& f) { f.height = 0; }), BIG_FILE, DIB_BAD_DIMENSIONS},
        {"top-down RLE", With([](Fields& f) { f.compression = DIB_RLE8; f.height = -4; f.sizeImage = 8; }),
         BIG_FILE, DIB_BAD_DIMENSIONS},
        {"2 bits", With([](Fields& f) { f.bitCount = 2; }), BIG_FILE, DIB_BAD_BIT_COUNT},
        {"16 bits", With([](Fields& f) { f.bitCount = 16; }), BIG_FILE, DIB_BAD_BIT_COUNT},
        {"30000 bits", With([](Fields& f) { f.bitCount = 30000; }), BIG_FILE, DIB_BAD_BIT_COUNT},
        {"bit fields", With([](Fields& f) { f.compression = 3; }), BIG_FILE, DIB_BAD_COMPRESSION},
        {"RLE4 on 8 bits", With([](Fields& f) { f.compression = DIB_RLE4; f.sizeImage = 8; }),
         BIG_FILE, DIB_BAD_COMPRESSION},
        {"RLE8 on 24 bits", With([](Fields& f) { f.compression = DIB_RLE8; f.bitCount = 24; f.sizeImage = 8; }),
         BIG_FILE, DIB_BAD_COMPRESSION},
        {"3 colours on 1 bit", With([](Fields& f) { f.bitCount = 1; f.clrUsed = 3; }), BIG_FILE,
         DIB_BAD_COLOR_COUNT},
        {"257 colours on 24 bits", With([](Fields& f) { f.bitCount = 24; f.clrUsed = 257; }), BIG_FILE,
         DIB_BAD_COLOR_COUNT},
        {"huge colour count", With([](Fields& f) { f.clrUsed = 305402420; }), BIG_FILE, DIB_BAD_COLOR_COUNT},
        {"image smaller than rows", With([](Fields& f) { f.sizeImage = 47; }), BIG_FILE, DIB_BAD_IMAGE_SIZE},
        {"RLE without size", With([](Fields& f) { f.compression = DIB_RLE8; }), BIG_FILE, DIB_BAD_IMAGE_SIZE},
        {"row size wraps 32 bits", With([](Fields& f) { f.width = 0x7FFFFFFF; f.bitCount = 24; f.height = 1; }),
         BIG_FILE, DIB_TOO_LARGE},
        {"rows wrap 32 bits", With([](Fields& f) { f.width = 65536; f.height = 65536; }), BIG_FILE, DIB_TOO_LARGE},
        {"most negative height", With([](Fields& f) { f.height = INT32_MIN; f.width = 1; }), BIG_FILE,
         DIB_TOO_LARGE},
        {"3000000 x 2000000", With([](Fields& f) { f.width = 3000000; f.height = 2000000; f.bitCount = 24; }),
         BIG_FILE, DIB_TOO_LARGE},
        {"declared size over the cap", With([](Fields& f) { f.sizeImage = 2129587950; }), BIG_FILE, DIB_TOO_LARGE},
        {"bits inside the headers", With([](Fields& f) { f.bitCount = 24; f.offBits = 40; }), BIG_FILE,
         DIB_BAD_BITS_OFFSET},
        {"bits inside the colour table", With([](Fields& f) { f.offBits = 54 + 1020; }), BIG_FILE,
         DIB_BAD_BITS_OFFSET},
        {"bits past the end", With([](Fields& f) { f.bitCount = 24; f.offBits = 5000; }), 4000,
         DIB_BAD_BITS_OFFSET},
        {"file cut short", Fields{}, 54 + 1024 + 47, DIB_TRUNCATED},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckDibHeaders(Headers(c.fields).data(), c.fileSize).verdict, c.verdict);
    }
}

TEST(DibHeader, DerivesColourCountImageSizeAndOffsets)
{
    struct Accepted {
        const char* name;
        Fields fields;
        uint16_t colors;
        uint32_t imageSize;
        uint32_t bitsFileOffset;
    };
    const Accepted cases[] = {
        // Rows of 10 pixels round up to 12, 32 and 8 bytes.
        {"8 bits, all derived", Fields{}, 256, 48, 54 + 1024},
        {"24 bits, no table", With([](Fields& f) { f.bitCount = 24; }), 0, 128, 54},
        {"1 bit", With([](Fields& f) { f.bitCount = 1; }), 2, 16, 62},
        {"4 bits, 12 colours", With([](Fields& f) { f.bitCount = 4; f.clrUsed = 12; }), 12, 32, 54 + 48},
        {"1 colour on 1 bit", With([](Fields& f) { f.bitCount = 1; f.clrUsed = 1; }), 1, 16, 58},
        {"24 bits with a table", With([](Fields& f) { f.bitCount = 24; f.clrUsed = 256; }), 256, 128, 1078},
        {"declared size kept", With([](Fields& f) { f.sizeImage = 100; }), 256, 100, 1078},
        {"gap before the bits", With([](Fields& f) { f.offBits = 2000; }), 256, 48, 2000},
        {"RLE stream size as declared", With([](Fields& f) { f.compression = DIB_RLE8; f.sizeImage = 7; }),
         256, 7, 1078},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        DibLayout layout = CheckDibHeaders(Headers(c.fields).data(), 4096);
        ASSERT_EQ(layout.verdict, DIB_OK);
        EXPECT_EQ(layout.colorCount, c.colors);
        EXPECT_EQ(layout.imageSize, c.imageSize);
        EXPECT_EQ(layout.bitsFileOffset, c.bitsFileOffset);
        EXPECT_EQ(layout.bitsOffset, 40 + 4 * c.colors);
        EXPECT_EQ(layout.blockSize, 40u + 4 * c.colors + c.imageSize);
    }
}

TEST(DibHeader, TopDownBitmapHasPositiveHeight)
{
    Fields fields;
    fields.height = -4;
    DibLayout layout = CheckDibHeaders(Headers(fields).data(), 4096);
    ASSERT_EQ(layout.verdict, DIB_OK);
    EXPECT_EQ(layout.height, 4);
    EXPECT_TRUE(layout.topDown);
    EXPECT_EQ(layout.imageSize, 48u);
}

TEST(DibHeader, FileEndingExactlyAtTheBitsIsWhole)
{
    Fields fields;
    EXPECT_EQ(CheckDibHeaders(Headers(fields).data(), 54 + 1024 + 48).verdict, DIB_OK);
    EXPECT_EQ(CheckDibHeaders(Headers(fields).data(), 54 + 1024 + 47).verdict, DIB_TRUNCATED);
}

TEST(RleStream, AcceptsStreamsThatStayInsideTheImage)
{
    struct Case {
        const char* name;
        int bitCount;
        std::vector<uint8_t> stream;
        bool good;
    };
    // The image is 4 x 2 pixels.
    const Case cases[] = {
        {"runs filling both rows", 8, {4, 1, 0, 0, 2, 3, 2, 4, 0, 1}, true},
        {"literal with padding", 8, {0, 3, 1, 2, 3, 0, 1, 5, 0, 1}, true},
        {"delta then end", 8, {0, 2, 2, 1, 2, 7, 0, 1}, true},
        {"no end mark", 8, {4, 1}, true},
        {"4-bit literal of 3 pixels", 4, {0, 3, 0x12, 0x30, 0, 1}, true},
        {"run past the row", 8, {5, 1, 0, 1}, false},
        {"two runs past the row", 8, {3, 1, 2, 1, 0, 1}, false},
        {"literal past the row", 8, {0, 5, 1, 2, 3, 4, 5, 0}, false},
        {"literal past the stream", 8, {0, 4, 1, 2}, false},
        {"pixels below the last row", 8, {0, 0, 0, 0, 1, 1}, false},
        {"delta past the image", 8, {0, 2, 1, 3, 0, 1}, false},
        {"delta cut short", 8, {0, 2, 1}, false},
        {"odd trailing byte", 8, {4, 1, 0}, false},
        {"4-bit literal past the row", 4, {0, 5, 0x12, 0x34, 0x50, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckRleStream(c.stream.data(), c.stream.size(), 4, 2, c.bitCount), c.good);
    }
}

TEST(TileGrid, CoversTheAreaWithAtLeastOneTile)
{
    struct Case {
        int32_t left, top, right, bottom, width, height;
        int64_t columns, rows;
    };
    const Case cases[] = {
        {0, 0, 25, 10, 10, 10, 3, 1},       // the third tile sticks out
        {0, 0, 20, 20, 10, 10, 2, 2},       // exact fit: no extra tile
        {0, 0, 50, 40, 127, 64, 1, 1},      // larger than the area
        {5, 7, 5, 7, 10, 10, 1, 1},         // empty area
        {-15, 3, 15, 34, 10, 10, 3, 4},     // offset area
        {0, 0, INT32_MAX, INT32_MAX, 1, 2, INT32_MAX, (INT32_MAX + 1ll) / 2},
    };
    for (const Case& c : cases) {
        TileGrid grid = ComputeTileGrid(c.left, c.top, c.right, c.bottom, c.width, c.height);
        EXPECT_EQ(grid.columns, c.columns) << c.left << "," << c.right << " by " << c.width;
        EXPECT_EQ(grid.rows, c.rows) << c.top << "," << c.bottom << " by " << c.height;
    }
}

}  // namespace
