#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "app/app_state.h"
#include "tests/support/temp_folder.h"
#include "tests/view/bitmap_fixtures.h"
#include "view/background_bitmap.h"

namespace {

class BitmapRead : public ::testing::Test {
protected:
    void SetUp() override { ResetBitmapState(); }
    void TearDown() override { ResetBitmapState(); }

    // The held block as bytes.
    std::vector<uint8_t> Block()
    {
        HGLOBAL block = static_cast<HGLOBAL>(AppState.bitmapBlock);
        const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
        return copy;
    }
    BITMAPINFOHEADER Header()
    {
        BITMAPINFOHEADER header;
        std::memcpy(&header, Block().data(), sizeof header);
        return header;
    }

    TempFolder folder;
};

TEST_F(BitmapRead, MissingFileGivesTwoMessagesInTurn)
{
    // Longer than any fixed path buffer: the message shows it whole.
    std::string path = folder.file(std::string(300, 'n') + ".bmp");
    MessageBoxWatcher watcher;
    EXPECT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 0);
    std::vector<SeenBox> seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Daymark");
    EXPECT_EQ(seen[0].text, "Can't open file '" + path + "'");
    EXPECT_EQ(seen[1].caption, "Daymark");
    EXPECT_EQ(seen[1].text, "Error reading DIB");
    EXPECT_FALSE(BackgroundBitmapHeld());
}

TEST_F(BitmapRead, TwentyFourBitFileWithSizeZeroIsReadWithRoundedRows)
{
    // 3 pixels of 3 bytes make 9-byte rows, stored as 12.
    BmpFields fields;
    fields.width = 3;
    fields.height = 2;
    fields.bits = Rows24(3, 2, [](int x, int y) { return RGB(10 * x, 20 * y, 30); });
    ASSERT_EQ(fields.bits.size(), 24u);
    std::string path = folder.file("rgb.bmp");
    WriteBmp(path, fields);

    MessageBoxWatcher watcher;
    ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_TRUE(BackgroundBitmapHeld());
    EXPECT_EQ(DibBitsOffset, 40);
    BITMAPINFOHEADER header = Header();
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biSizeImage, 24u);
    std::vector<uint8_t> block = Block();
    ASSERT_GE(block.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 40, block.begin() + 64), fields.bits);
}

TEST_F(BitmapRead, EightBitFileWithNoColourCountReadsAllColours)
{
    BmpFields fields;
    fields.width = 4;
    fields.height = 1;
    fields.bitCount = 8;
    for (int i = 0; i < 256; ++i)
        fields.colors.push_back(RGB(i, 255 - i, i / 2));
    fields.bits = {0, 1, 254, 255};
    std::string path = folder.file("pal8.bmp");
    WriteBmp(path, fields);

    MessageBoxWatcher watcher;
    ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
    EXPECT_EQ(Header().biClrUsed, 256u);
    EXPECT_EQ(DibBitsOffset, 40 + 1024);
    std::vector<uint8_t> block = Block();
    ASSERT_GE(block.size(), 1068u);
    // Entry 200 as stored: blue, green, red, 0.
    EXPECT_EQ(block[40 + 4 * 200], 100);
    EXPECT_EQ(block[40 + 4 * 200 + 1], 55);
    EXPECT_EQ(block[40 + 4 * 200 + 2], 200);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 1064, block.begin() + 1068), fields.bits);
}

TEST_F(BitmapRead, BitsComeFromTheOffsetOrRightAfterTheTable)
{
    struct Case {
        const char* name;
        int64_t offBits;
        uint32_t gap;
    };
    const Case cases[] = {
        {"offset 0, bits follow the table", 0, 0},
        {"offset 0 with a gap: the gap is read as bits", 0, 4},
        {"offset past a gap", 54 + 8 + 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFields fields;
        fields.width = 8;
        fields.height = 1;
        fields.bitCount = 1;
        fields.colors = {RGB(0, 0, 0), RGB(255, 255, 255)};
        fields.offBits = c.offBits;
        fields.gap = c.gap;
        fields.bits = {0xA5, 0x11, 0x22, 0x33};
        std::string path = folder.file("offset.bmp");
        WriteBmp(path, fields);
        ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
        std::vector<uint8_t> block = Block();
        std::vector<uint8_t> expected = c.gap != 0 && c.offBits == 0
                                            ? std::vector<uint8_t>(4, 0x55)
                                            : fields.bits;
        EXPECT_EQ(std::vector<uint8_t>(block.begin() + 48, block.begin() + 52), expected);
    }
}

TEST_F(BitmapRead, BadFilesAreReportedOnceAndNeverHeld)
{
    BmpFields good;
    good.width = 2;
    good.height = 2;
    good.bits = Rows24(2, 2, [](int, int) { return RGB(1, 2, 3); });
    std::string whole = BmpBytes(good);

    BmpFields rle;
    rle.width = 4;
    rle.height = 1;
    rle.bitCount = 8;
    rle.compression = BI_RLE8;
    rle.clrUsed = 2;
    rle.colors = {RGB(0, 0, 0), RGB(255, 0, 0)};
    rle.bits = {200, 1, 0, 1};  // a run of 200 pixels in a row of 4
    rle.sizeImage = 4;

    BmpFields topDownRle = rle;
    topDownRle.height = -1;
    topDownRle.bits = {4, 1, 0, 1};

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"file header cut short", whole.substr(0, 13)},
        {"info header cut short", whole.substr(0, 53)},
        {"not a bitmap", "XY" + whole.substr(2)},
        {"pixel bits cut short", whole.substr(0, whole.size() - 1)},
        {"run past the row", BmpBytes(rle)},
        {"top-down RLE", BmpBytes(topDownRle)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.file("bad.bmp");
        WriteWholeFile(path, c.bytes);
        MessageBoxWatcher watcher;
        EXPECT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 0);
        std::vector<SeenBox> seen = watcher.Seen();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption, "Daymark");
        EXPECT_EQ(seen[0].text, "Error reading DIB");
        EXPECT_FALSE(BackgroundBitmapHeld());
    }
}

TEST_F(BitmapRead, ReleaseFreesEverythingAndClearsTheWords)
{
    BmpFields fields;
    fields.width = 2;
    fields.height = 1;
    fields.bitCount = 8;
    fields.colors = {RGB(1, 2, 3), RGB(4, 5, 6)};
    fields.clrUsed = 2;
    fields.bits = {0, 1, 0, 0};
    std::string path = folder.file("two.bmp");
    WriteBmp(path, fields);
    ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);

    Canvas canvas(4, 4, RGB(0, 0, 0));
    RECT area{0, 0, 4, 4};
    PaintBackgroundBitmap(canvas.dc(), &area);
    HPALETTE palette = static_cast<HPALETTE>(AppState.bitmapPalette);
    ASSERT_NE(palette, nullptr);
    AppState.spareHandle = GlobalAlloc(GMEM_MOVEABLE, 16);

    ReleaseBackgroundBitmap();
    EXPECT_EQ(AppState.bitmapBlock, nullptr);
    EXPECT_EQ(AppState.bitmapPalette, nullptr);
    EXPECT_EQ(AppState.spareHandle, nullptr);
    EXPECT_EQ(GetObjectType(palette), 0u);
    EXPECT_FALSE(BackgroundBitmapHeld());
}

}  // namespace
