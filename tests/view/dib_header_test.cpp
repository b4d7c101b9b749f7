/*
 * Builds the first bytes of bitmap files from a few field values and compares what the header
 * checks make of them with verdicts, sizes and offsets worked out by hand. A case starts from one
 * accepted default bitmap and changes the fields it is about; the bytes are then laid out, clipped
 * to the file size and handed to CheckDibHeaders. The remaining tests feed hand-written run-length
 * streams to CheckRleStream and rectangles to ComputeTileGrid. The tests share no changing state,
 * so they can run in any order.
 */
#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <vector>
#include "view/dib_header.h"

namespace {

// The defaults alone make an accepted file: 10 x 4 pixels of 8 bits, a 40-byte header and 256
// colours. The tables below count on that, so a changed default shifts their expected numbers.
struct Fields {
    uint16_t type = 0x4D42;
    // Zero leaves the place of the bits to the checks, which then expect them right after the
    // colour table: 54 + 1024 = 1078 for the defaults.
    uint32_t offBits = 0;
    uint32_t size = 40;
    int32_t width = 10;
    int32_t height = 4;
    uint16_t bitCount = 8;
    uint32_t compression = DIB_RGB;
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
    uint32_t masks[3] = {0, 0, 0};  // at file offset 54: after a 40-byte header or inside a larger one
};

using HeaderBytes = std::array<uint8_t, DIB_HEADERS_MAX_SIZE>;

// Writes the lowest count bytes of value, low byte first, so 0x4D42 becomes 0x42, 0x4D. Higher
// bytes are dropped, and nothing checks that at + count stays inside the array.
void Put(HeaderBytes& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Lays the fields out at their file offsets: 14 bytes of file header, then the info header. A size
// other than 12 gets the 40-byte layout, because the longer headers begin with the same fields.
// Bytes that no Put touches stay zero.
HeaderBytes Headers(const Fields& f)
{
    HeaderBytes bytes{};
    Put(bytes, 0, f.type, 2);
    Put(bytes, 10, f.offBits, 4);
    Put(bytes, 14, f.size, 4);
    if (f.size == 12) {  // the OS/2 form: 16-bit sizes, no fields after the bit count
        Put(bytes, 18, static_cast<uint32_t>(f.width), 2);
        Put(bytes, 20, static_cast<uint32_t>(f.height), 2);
        Put(bytes, 22, 1, 2);
        Put(bytes, 24, f.bitCount, 2);
        // Compression, image size, colour count and masks never reach the bytes of this form, so
        // changing them in a 12-byte case has no effect.
        return bytes;
    }
    // The cast keeps the bit pattern, so a height of -4 is stored as FC FF FF FF and reads back as
    // negative.
    Put(bytes, 18, static_cast<uint32_t>(f.width), 4);
    Put(bytes, 22, static_cast<uint32_t>(f.height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, f.bitCount, 2);
    Put(bytes, 30, f.compression, 4);
    Put(bytes, 34, f.sizeImage, 4);
    Put(bytes, 46, f.clrUsed, 4);
    // The masks are written whatever the compression is; after a 40-byte header they cover bytes
    // 54 to 65, where a file without bit fields has its colour table.
    for (int i = 0; i < 3; ++i)
        Put(bytes, 54 + 4 * i, f.masks[i], 4);
    return bytes;
}

// The checks over as much of the file's start as a reader has.
DibLayout Check(const Fields& fields, uint64_t fileSize)
{
    // The comparison is made in 64 bits before the cast, so a huge file size cannot wrap to a
    // small one where size_t has 32 bits.
    size_t given = fileSize < DIB_HEADERS_MAX_SIZE ? static_cast<size_t>(fileSize) : DIB_HEADERS_MAX_SIZE;
    // The temporary array lives until the end of the full expression, so the pointer stays valid
    // for the whole call.
    return CheckDibHeaders(Headers(fields).data(), given, fileSize);
}

// Large enough that a refusal comes from the field under test and not from missing bytes. The
// 3000000 x 2000000 case needs even more, 9000000 * 2000000 bytes, and still expects
// DIB_TOO_LARGE, so the size limit has to be applied before the file size.
constexpr uint64_t BIG_FILE = 1ull << 40;

// The verdict is compared exactly, so a case with two faults also fixes the order of the checks:
// the JPEG case has 0 bits as well as compression 4 and expects the bit count to be reported.
struct Refusal {
    const char* name;
    Fields fields;
    uint64_t fileSize;
    DibVerdict verdict;
};

// 16 bits with the 5-6-5 masks after a 40-byte header.
void Use565(Fields& f)
{
    // The masks take bits 11-15, 5-10 and 0-4: each is one unbroken run, none overlap, and
    // together they fill the 16 bits. The bad-mask cases break one of these properties at a time.
    f.bitCount = 16;
    f.compression = DIB_BITFIELDS;
    f.masks[0] = 0xF800;
    f.masks[1] = 0x07E0;
    f.masks[2] = 0x001F;
}

// Takes a plain function pointer, which both Use565 and a lambda without captures convert to. Each
// call starts from fresh defaults, so no case can affect another.
Fields With(void (*change)(Fields&))
{
    Fields fields;
    change(fields);
    return fields;
}

// Several cases sit one step outside a limit. An OS/2 table of 256 entries takes 768 bytes, so
// bits at 26 + 767 start one byte too early; 54 + 1024 + 47 bytes lack the last of 48 pixel bytes.
// Mask 0xD800 is 0xF800 without bit 13, and 0x0FE0 shares bit 11 with 0xF800.
TEST(DibHeader, RefusesEachBadField)
{
    // The wrapping cases look small in 32-bit arithmetic: 0x7FFFFFFF * 24 + 31 wraps to 7, giving
    // a row of 0 bytes, and 65536 * 65536 wraps to 0. Negating INT32_MIN does not fit in 32 bits
    // either.
    const Refusal cases[] = {
        {"signature", With([](Fields& f) { f.type = 0x4142; }), BIG_FILE, DIB_NOT_BMP},
        {"16-byte OS/2 header", With([](Fields& f) { f.size = 16; }), BIG_FILE, DIB_BAD_HEADER_SIZE},
        {"52-byte header", With([](Fields& f) { f.size = 52; }), BIG_FILE, DIB_BAD_HEADER_SIZE},
        {"64-byte OS/2 header", With([](Fields& f) { f.size = 64; }), BIG_FILE, DIB_BAD_HEADER_SIZE},
        {"66-byte header", With([](Fields& f) { f.size = 66; }), BIG_FILE, DIB_BAD_HEADER_SIZE},
        {"v5 header past the end", With([](Fields& f) { f.size = 124; }), 14 + 123, DIB_TRUNCATED},
        {"zero width", With([](Fields& f) { f.width = 0; }), BIG_FILE, DIB_BAD_DIMENSIONS},
        {"negative width", With([](Fields& f) { f.width = -127; }), BIG_FILE, DIB_BAD_DIMENSIONS},
        {"zero height", With([](Fields& f) { f.height = 0; }), BIG_FILE, DIB_BAD_DIMENSIONS},
        {"OS/2 zero height", With([](Fields& f) { f.size = 12; f.height = 0; }), BIG_FILE, DIB_BAD_DIMENSIONS},
        {"top-down RLE", With([](Fields& f) { f.compression = DIB_RLE8; f.height = -4; f.sizeImage = 8; }),
         BIG_FILE, DIB_BAD_DIMENSIONS},
        {"2 bits", With([](Fields& f) { f.bitCount = 2; }), BIG_FILE, DIB_BAD_BIT_COUNT},
        {"64 bits", With([](Fields& f) { f.bitCount = 64; }), BIG_FILE, DIB_BAD_BIT_COUNT},
        {"16 bits in an OS/2 header", With([](Fields& f) { f.size = 12; f.bitCount = 16; }), BIG_FILE,
         DIB_BAD_BIT_COUNT},
        {"30000 bits", With([](Fields& f) { f.bitCount = 30000; }), BIG_FILE, DIB_BAD_BIT_COUNT},
        {"bit fields on 8 bits", With([](Fields& f) { f.compression = 3; }), BIG_FILE, DIB_BAD_COMPRESSION},
        {"bit fields on 24 bits", With([](Fields& f) { f.compression = 3; f.bitCount = 24; }), BIG_FILE,
         DIB_BAD_COMPRESSION},
        {"JPEG", With([](Fields& f) { f.size = 124; f.compression = 4; f.bitCount = 0; }), BIG_FILE,
         DIB_BAD_BIT_COUNT},
        {"PNG on 24 bits", With([](Fields& f) { f.size = 124; f.compression = 5; f.bitCount = 24; }), BIG_FILE,
         DIB_BAD_COMPRESSION},
        {"alpha bit fields", With([](Fields& f) { f.compression = 6; f.bitCount = 32; }), BIG_FILE,
         DIB_BAD_COMPRESSION},
        {"RLE4 on 8 bits", With([](Fields& f) { f.compression = DIB_RLE4; f.sizeImage = 8; }),
         BIG_FILE, DIB_BAD_COMPRESSION},
        {"RLE8 on 24 bits", With([](Fields& f) { f.compression = DIB_RLE8; f.bitCount = 24; f.sizeImage = 8; }),
         BIG_FILE, DIB_BAD_COMPRESSION},
        {"no blue mask", With([](Fields& f) { Use565(f); f.masks[2] = 0; }), BIG_FILE, DIB_BAD_MASKS},
        {"overlapping masks", With([](Fields& f) { Use565(f); f.masks[1] = 0x0FE0; }), BIG_FILE, DIB_BAD_MASKS},
        {"mask with a hole", With([](Fields& f) { Use565(f); f.masks[0] = 0xD800; }), BIG_FILE, DIB_BAD_MASKS},
        {"mask past 16 bits", With([](Fields& f) { Use565(f); f.masks[0] = 0x1F0000; }), BIG_FILE, DIB_BAD_MASKS},
        {"masks past the end", With([](Fields& f) { Use565(f); }), 60, DIB_TRUNCATED},
        {"bits inside the masks", With([](Fields& f) { Use565(f); f.offBits = 60; }), BIG_FILE,
         DIB_BAD_BITS_OFFSET},
        {"3 colours on 1 bit", With([](Fields& f) { f.bitCount = 1; f.clrUsed = 3; }), BIG_FILE,
         DIB_BAD_COLOR_COUNT},
        {"257 colours on 24 bits", With([](Fields& f) { f.bitCount = 24; f.clrUsed = 257; }), BIG_FILE,
         DIB_BAD_COLOR_COUNT},
        {"257 colours on 16 bits", With([](Fields& f) { f.bitCount = 16; f.clrUsed = 257; }), BIG_FILE,
         DIB_BAD_COLOR_COUNT},
        {"huge colour count", With([](Fields& f) { f.clrUsed = 305402420; }), BIG_FILE, DIB_BAD_COLOR_COUNT},
        {"RLE without size", With([](Fields& f) { f.compression = DIB_RLE8; }), BIG_FILE, DIB_BAD_IMAGE_SIZE},
        {"row size wraps 32 bits", With([](Fields& f) { f.width = 0x7FFFFFFF; f.bitCount = 24; f.height = 1; }),
         BIG_FILE, DIB_TOO_LARGE},
        {"rows wrap 32 bits", With([](Fields& f) { f.width = 65536; f.height = 65536; }), BIG_FILE, DIB_TOO_LARGE},
        {"most negative height", With([](Fields& f) { f.height = INT32_MIN; f.width = 1; }), BIG_FILE,
         DIB_TOO_LARGE},
        {"3000000 x 2000000", With([](Fields& f) { f.width = 3000000; f.height = 2000000; f.bitCount = 24; }),
         BIG_FILE, DIB_TOO_LARGE},
        {"RLE stream over the cap", With([](Fields& f) { f.compression = DIB_RLE8; f.sizeImage = 2129587950; }),
         BIG_FILE, DIB_TOO_LARGE},
        {"bits inside the headers", With([](Fields& f) { f.bitCount = 24; f.offBits = 40; }), BIG_FILE,
         DIB_BAD_BITS_OFFSET},
        {"bits inside the colour table", With([](Fields& f) { f.offBits = 54 + 1020; }), BIG_FILE,
         DIB_BAD_BITS_OFFSET},
        {"bits inside an OS/2 colour table", With([](Fields& f) { f.size = 12; f.offBits = 26 + 767; }), BIG_FILE,
         DIB_BAD_BITS_OFFSET},
        {"bits past the end", With([](Fields& f) { f.bitCount = 24; f.offBits = 5000; }), 4000,
         DIB_BAD_BITS_OFFSET},
        {"file cut short", Fields{}, 54 + 1024 + 47, DIB_TRUNCATED},
        {"declared size smaller, file cut short", With([](Fields& f) { f.sizeImage = 1; }), 54 + 1024 + 47,
         DIB_TRUNCATED},
        {"file header cut short", Fields{}, 13, DIB_TRUNCATED},
        {"40-byte header cut short", Fields{}, 53, DIB_TRUNCATED},
    };
    for (const Refusal& c : cases) {
        // Adds the case's name to a failure message, which would otherwise show just two verdicts.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.fields, c.fileSize).verdict, c.verdict);
    }
}

TEST(DibHeader, DerivesColourCountImageSizeAndOffsets)
{
    struct Accepted {
        const char* name;
        Fields fields;
        // The declared count if there is one, otherwise 2 to the power of the bit count up to 8
        // bits and 0 above that.
        uint16_t colors;
        // Padded row times height for uncompressed bits, whatever size is declared: 10 pixels of
        // 24 bits are 30 bytes, padded to 32, times 4 rows is 128. RLE rows have no fixed length,
        // so there the declared size counts.
        uint32_t imageSize;
        uint32_t bitsFileOffset;
        // 14 plus the header size, and 12 more when the masks follow a 40-byte header: 14 + 40 +
        // 12 = 66. Longer headers already contain the masks, so v5 stays at 138.
        uint32_t tableFileOffset;
        // Differs from the file whenever the header or the entries change size: the OS/2 table of
        // 768 bytes grows to 1024, and a v5 header shrinks to 40 bytes, plus 12 for masks.
        uint16_t bitsOffset;  // in the kept form: 40-byte header, masks, 4-byte entries
    };
    const Accepted cases[] = {
        // Rows of 10 pixels round up to 12, 32, 8, 20 and 40 bytes.
        {"8 bits, all derived", Fields{}, 256, 48, 54 + 1024, 54, 40 + 1024},
        {"24 bits, no table", With([](Fields& f) { f.bitCount = 24; }), 0, 128, 54, 54, 40},
        {"1 bit", With([](Fields& f) { f.bitCount = 1; }), 2, 16, 62, 54, 48},
        {"4 bits, 12 colours", With([](Fields& f) { f.bitCount = 4; f.clrUsed = 12; }), 12, 32, 54 + 48, 54, 88},
        {"1 colour on 1 bit", With([](Fields& f) { f.bitCount = 1; f.clrUsed = 1; }), 1, 16, 58, 54, 44},
        {"24 bits with a table", With([](Fields& f) { f.bitCount = 24; f.clrUsed = 256; }), 256, 128, 1078, 54,
         1064},
        {"declared size smaller than the rows", With([](Fields& f) { f.sizeImage = 47; }), 256, 48, 1078, 54,
         1064},
        {"declared size larger than the rows", With([](Fields& f) { f.sizeImage = 100; }), 256, 48, 1078, 54,
         1064},
        {"declared size over the cap", With([](Fields& f) { f.sizeImage = 2129587950; }), 256, 48, 1078, 54,
         1064},
        {"gap before the bits", With([](Fields& f) { f.offBits = 2000; }), 256, 48, 2000, 54, 1064},
        {"RLE stream size as declared", With([](Fields& f) { f.compression = DIB_RLE8; f.sizeImage = 7; }),
         256, 7, 1078, 54, 1064},
        {"OS/2 header with 3-byte entries", With([](Fields& f) { f.size = 12; }), 256, 48, 26 + 768, 26, 1064},
        {"OS/2 24 bits", With([](Fields& f) { f.size = 12; f.bitCount = 24; }), 0, 128, 26, 26, 40},
        {"v4 header", With([](Fields& f) { f.size = 108; f.clrUsed = 2; }), 2, 48, 122 + 8, 122, 48},
        {"v5 header", With([](Fields& f) { f.size = 124; }), 256, 48, 138 + 1024, 138, 1064},
        {"16 bits", With([](Fields& f) { f.bitCount = 16; }), 0, 80, 54, 54, 40},
        {"32 bits", With([](Fields& f) { f.bitCount = 32; }), 0, 160, 54, 54, 40},
        {"16 bits with a table", With([](Fields& f) { f.bitCount = 16; f.clrUsed = 16; }), 16, 80, 118, 54, 104},
        {"bit fields after a 40-byte header", With(Use565), 0, 80, 66, 66, 52},
        {"bit fields and a table", With([](Fields& f) { Use565(f); f.clrUsed = 256; }), 256, 80, 66 + 1024, 66,
         52 + 1024},
        {"bit fields inside a v5 header", With([](Fields& f) { Use565(f); f.size = 124; }), 0, 80, 138, 138, 52},
        {"32-bit fields in an odd order", With([](Fields& f) {
             f.bitCount = 32;
             f.compression = DIB_BITFIELDS;
             f.masks[0] = 0xFF000000;
             f.masks[1] = 0x000000FF;
             f.masks[2] = 0x0000FF00;
         }), 0, 160, 66, 66, 52},
        {"unusual 16-bit masks", With([](Fields& f) {
             // Has to come before the masks are set, as it would overwrite them. The new ones are
             // 2, 3 and 1 bits wide and leave bits 6-15 unused, which is allowed.
             Use565(f);
             f.masks[0] = 0x0003;
             f.masks[1] = 0x001C;
             f.masks[2] = 0x0020;
         }), 0, 80, 66, 66, 52},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.name);
        // 4096 bytes hold every accepted case; the one reaching furthest has its bits at 2000 and
        // ends at 2048.
        DibLayout layout = Check(c.fields, 4096);
        // A refused case ends the whole test here, since the other fields mean little without
        // DIB_OK.
        ASSERT_EQ(layout.verdict, DIB_OK);
        EXPECT_EQ(layout.colorCount, c.colors);
        EXPECT_EQ(layout.imageSize, c.imageSize);
        EXPECT_EQ(layout.bitsFileOffset, c.bitsFileOffset);
        EXPECT_EQ(layout.tableFileOffset, c.tableFileOffset);
        EXPECT_EQ(layout.tableEntrySize, c.fields.size == 12 ? 3 : 4);
        EXPECT_EQ(layout.bitsOffset, c.bitsOffset);
        // The block is the kept header, masks and table followed by the pixels: 1064 + 48 = 1112
        // for the defaults.
        EXPECT_EQ(layout.blockSize, c.bitsOffset + c.imageSize);
        EXPECT_EQ(layout.headerSize, c.fields.size);
        EXPECT_EQ(layout.bitCount, c.fields.bitCount);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(layout.masks[i], c.fields.compression == DIB_BITFIELDS ? c.fields.masks[i] : 0u);
    }
}

TEST(DibHeader, MasksAreCheckedOnlyWhenGiven)
{
    Fields bad;
    Use565(bad);
    // Red and green now cover the same bits, a fault that shows only once the masks are read.
    bad.masks[1] = bad.masks[0];
    // The first 54 bytes end before the masks: the rest of the headers passes.
    DibLayout first = CheckDibHeaders(Headers(bad).data(), 4096);
    EXPECT_EQ(first.verdict, DIB_OK);
    // 40 + 12: the compression field alone reserves room for the masks, even while their bytes are
    // not at hand.
    EXPECT_EQ(first.bitsOffset, 52);
    // The third mask ends at byte 66. With 65 bytes given it is incomplete, and the check is put
    // off instead of failing, because the file itself is long enough.
    EXPECT_EQ(CheckDibHeaders(Headers(bad).data(), 66, 4096).verdict, DIB_BAD_MASKS);
    EXPECT_EQ(CheckDibHeaders(Headers(bad).data(), 65, 4096).verdict, DIB_OK);
    // Fewer bytes than the headers' fields are refused whatever the file holds.
    EXPECT_EQ(CheckDibHeaders(Headers(Fields{}).data(), 53, 4096).verdict, DIB_TRUNCATED);
}

TEST(DibHeader, TopDownBitmapHasPositiveHeight)
{
    Fields fields;
    fields.height = -4;
    DibLayout layout = Check(fields, 4096);
    ASSERT_EQ(layout.verdict, DIB_OK);
    EXPECT_EQ(layout.height, 4);
    // The sign of the height survives only in this flag; sizes are computed from the positive
    // height, 12 * 4 = 48.
    EXPECT_TRUE(layout.topDown);
    EXPECT_EQ(layout.imageSize, 48u);
}

TEST(DibHeader, FileEndingExactlyAtTheBitsIsWhole)
{
    Fields fields;
    EXPECT_EQ(Check(fields, 54 + 1024 + 48).verdict, DIB_OK);
    EXPECT_EQ(Check(fields, 54 + 1024 + 47).verdict, DIB_TRUNCATED);
}

// A pair is a count and a value; a count of 0 opens an escape: 0 ends the row, 1 ends the image, 2
// moves right and down, and 3 or more starts a literal padded to an even length. Thus 0 3 1 2 3 0
// is three pixels and a padding byte, and the run 1 5 fills the row of 4.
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

// Each count is the side divided by the tile size, rounded up, and never below 1: 3 to 34 is 31
// high, so tiles of 10 give 4 rows. Rounding up INT32_MAX by 2 passes through 2147483648, which
// needs 64 bits.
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
