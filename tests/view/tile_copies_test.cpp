/*
 * Checks the arithmetic and byte handling behind the background's tile copies: how often a small
 * tile is repeated, how long a stored row is, and how rows are widened, repeated and decoded from
 * RLE. The functions work on plain buffers, so no window or shared state is needed. Most target
 * buffers start filled with 0xEE, so that a byte left unwritten stands out in the comparison.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "view/tile_copies.h"

namespace {

// A side under 64 is repeated until it reaches at least 128, rounded up: 3 needs 43 copies (129
// pixels) and 63 needs 3 (189). Each side is planned by itself, so 7 x 64 is repeated across but
// not down.
TEST(TileCopies, SidesUnderTheSmallSideAreCopiedToTheLeastSide)
{
    const struct {
        int32_t width, height;
        int32_t across, down;
    } cases[] = {
        {1, 1, 128, 128}, {3, 5, 43, 26}, {7, 64, 19, 1}, {96, 96, 1, 1},
        {63, 200, 3, 1}, {64, 63, 1, 3}, {8, 8, 16, 16}, {64, 64, 1, 1},
    };
    for (const auto& c : cases) {
        TileCopies copies = PlanTileCopies(c.width, c.height);
        EXPECT_EQ(copies.across, c.across) << c.width << " x " << c.height;
        EXPECT_EQ(copies.down, c.down) << c.width << " x " << c.height;
    }
}

TEST(TileCopies, TwentyFourBitRowsWidenToThirtyTwo)
{
    EXPECT_EQ(TileCopiesBitCount(24), 32);
    for (int bitCount : {1, 4, 8, 16, 32})
        EXPECT_EQ(TileCopiesBitCount(bitCount), bitCount);
    // Two rows of 3 pixels, each row padded to 12 bytes.
    const std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xAA, 0xAA, 0xAA,
                                       11, 12, 13, 14, 15, 16, 17, 18, 19, 0xAA, 0xAA, 0xAA};
    // Two rows of three 4-byte pixels. The fourth byte of each pixel must come out as 0, and the
    // 0xAA padding must not be carried over.
    std::vector<uint8_t> wide(24, 0xEE);
    WidenRows24To32(rows.data(), 3, 2, wide.data());
    EXPECT_EQ(wide, (std::vector<uint8_t>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0,
                                          11, 12, 13, 0, 14, 15, 16, 0, 17, 18, 19, 0}));
}

// A row's bits are rounded up to whole 32-bit words: 33 pixels of 1 bit take two words, 8 bytes,
// and 3 pixels of 24 bits are 72 bits, so three words.
TEST(TileCopies, RowsArePaddedToWholeWords)
{
    EXPECT_EQ(DibRowSize(1, 1), 4u);
    EXPECT_EQ(DibRowSize(33, 1), 8u);
    EXPECT_EQ(DibRowSize(9, 4), 8u);
    EXPECT_EQ(DibRowSize(3, 24), 12u);
    EXPECT_EQ(DibRowSize(3, 16), 8u);
    EXPECT_EQ(DibRowSize(3, 32), 12u);
}

// Pixel x of a stored row as the platform reads it: leftmost in the high bits.
unsigned PixelAt(const std::vector<uint8_t>& rows, uint32_t rowSize, int x, int y, int bitCount)
{
    const uint8_t* row = rows.data() + static_cast<size_t>(y) * rowSize;
    // Pixels of whole bytes are put together with the lowest byte first.
    if (bitCount >= 8) {
        unsigned value = 0;
        for (int i = 0; i < bitCount / 8; ++i)
            value |= static_cast<unsigned>(row[x * (bitCount / 8) + i]) << (8 * i);
        return value;
    }
    // For 4 bits, x = 1 starts at bit 4 of byte 0 and is shifted by 8 - 4 - 4 = 0, which gives the
    // low nibble; x = 0 is shifted by 4 and gives the high one.
    int bit = x * bitCount;
    return row[bit / 8] >> (8 - bitCount - bit % 8) & ((1u << bitCount) - 1);
}

TEST(TileCopies, EveryCopiedPixelIsThePixelOfItsTile)
{
    // Three pixels of 1 or 4 bits don't fill whole bytes, so some copies start in the middle of a
    // byte, where copying bytes alone would go wrong.
    const int width = 3, height = 5;
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bitCount);
        uint32_t rowSize = DibRowSize(width, bitCount);
        // Distinct bytes everywhere, padding included, so that a shifted copy shows.
        std::vector<uint8_t> source(rowSize * height);
        // As 37 is odd, values repeat only after 256 bytes, and the largest source here has 60.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>(i * 37 + 11);
        TileCopies copies = PlanTileCopies(width, height);
        uint32_t targetRow = DibRowSize(width * copies.across, bitCount);
        std::vector<uint8_t> target(targetRow * height * copies.down, 0xEE);
        RepeatTile(source.data(), width, height, bitCount, copies, target.data());
        for (int y = 0; y < height * copies.down; ++y)
            for (int x = 0; x < width * copies.across; ++x)
                ASSERT_EQ(PixelAt(target, targetRow, x, y, bitCount),
                          PixelAt(source, rowSize, x % width, y % height, bitCount))
                    << x << "," << y;
    }
}

TEST(RleDecode, WritesRunsAndLiteralsIntoBottomUpRows)
{
    // 5 x 2 pixels: row 0 (the bottom) a run of 3 and a literal of 2 after
    // an end of line; row 1 a literal of 3 and a run of 2.
    const std::vector<uint8_t> rle8 = {3, 7, 2, 9, 0, 0, 0, 3, 1, 2, 3, 0, 2, 5, 0, 1};
    // The expected rows end in zeros, so the decoder has to clear the padding and not leave the
    // 0xEE there.
    std::vector<uint8_t> rows(DibRowSize(5, 8) * 2, 0xEE);
    ASSERT_TRUE(DecodeRleStream(rle8.data(), rle8.size(), 5, 2, 8, rows.data()));
    EXPECT_EQ(rows, (std::vector<uint8_t>{7, 7, 7, 9, 9, 0, 0, 0, 1, 2, 3, 5, 5, 0, 0, 0}));

    // 4-bit runs alternate their two nibbles; literals are read high nibble first.
    const std::vector<uint8_t> rle4 = {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};
    std::vector<uint8_t> rows4(DibRowSize(5, 4) * 2, 0xEE);
    ASSERT_TRUE(DecodeRleStream(rle4.data(), rle4.size(), 5, 2, 4, rows4.data()));
    EXPECT_EQ(rows4, (std::vector<uint8_t>{0x12, 0x12, 0x10, 0, 0x34, 0x56, 0x70, 0}));
}

// A stream is whole when it writes all four pixels of the 2 x 2 bitmap and stays inside it; the
// end mark may be absent. On false, RowsInCopiesForm gives up and no copies are made.
TEST(RleDecode, AStreamThatLeavesPixelsOutIsNotWhole)
{
    const struct {
        const char* name;
        std::vector<uint8_t> stream;
        bool whole;
    } cases[] = {
        {"every pixel", {2, 1, 0, 0, 2, 1, 0, 1}, true},
        {"no end mark", {2, 1, 0, 0, 2, 1}, true},
        {"no end of line: the run goes past the row", {2, 1, 2, 1}, false},
        {"a delta skips one", {1, 1, 0, 2, 1, 0, 2, 1, 0, 1}, false},
        {"an early end of line", {1, 1, 0, 0, 2, 1, 0, 1}, false},
        {"an early end of bitmap", {2, 1, 0, 1, 2, 1}, false},
        {"a run past the row", {3, 1, 0, 1}, false},
        {"a literal past the stream", {0, 3, 1}, false},
        {"pixels past the last row", {2, 1, 2, 1, 2, 1}, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> rows(DibRowSize(2, 8) * 2);
        EXPECT_EQ(DecodeRleStream(c.stream.data(), c.stream.size(), 2, 2, 8, rows.data()), c.whole) << c.name;
    }
}

}  // namespace
