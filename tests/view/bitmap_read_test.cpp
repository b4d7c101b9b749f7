/*
 * Checks what loading a BMP file leaves in memory, and which message boxes a failure shows. A test
 * writes a file field by field, or as raw bytes when it has to be broken, loads it, and inspects
 * the global block through Block and Header. The block has one layout whatever the file's header
 * was: a 40-byte header, bit-field masks if there are some, 4-byte colour entries, then the bits
 * at DibBitsOffset. Block and Header need a load that succeeded before them.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "base/app_state.h"
#include "tests/support/temp_folder.h"
#include "tests/view/bitmap_fixtures.h"
#include "view/background_bitmap.h"

namespace {

class BitmapRead : public ::testing::Test {
protected:
    // Tests such as those for bad files expect that nothing is held, which is only true if a
    // bitmap from an earlier test was released first.
    void SetUp() override { ResetBitmapState(); }
    void TearDown() override { ResetBitmapState(); }

    // The held block as bytes.
    std::vector<uint8_t> Block()
    {
        HGLOBAL block = static_cast<HGLOBAL>(AppState.bitmapBlock);
        const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        // GlobalSize may report more than was asked for, so tests check for a minimum size and
        // compare ranges, not the whole block. The bytes are copied while locked, since the
        // pointer is not valid afterwards.
        std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
        return copy;
    }
    BITMAPINFOHEADER Header()
    {
        BITMAPINFOHEADER header;
        // The copy returned by Block lives until the end of this statement, long enough for
        // memcpy.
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
    // Opening fails with a message of its own, then the load as a whole reports its failure. A
    // file that opens but is bad gives only the second box.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, "Daymark");
    EXPECT_EQ(seen[0].text, "Can't open file '" + path + "'");
    EXPECT_EQ(seen[1].caption, "Daymark");
    EXPECT_EQ(seen[1].text, "Error reading DIB");
    EXPECT_FALSE(BackgroundBitmapHeld());
}

TEST_F(BitmapRead, LongPathsAndFilesOpenElsewhereAreRead)
{
    // OpenFile stops at 128 characters; paths run to 254.
    std::string folderPath = folder.file(std::string(150, 'd'));
    ASSERT_TRUE(CreateDirectoryA(folderPath.c_str(), nullptr));
    std::string path = folderPath + "\\picture.bmp";
    // The long folder name, the file name and two backslashes make 163 characters, so the
    // temporary folder's path has to bring at least 18 more.
    ASSERT_GT(path.size(), 180u);
    BmpFields fields;
    fields.bits = Rows24(1, 1, [](int, int) { return RGB(1, 2, 3); });
    WriteBmp(path, fields);

    {
        MessageBoxWatcher watcher;
        EXPECT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
        EXPECT_TRUE(watcher.Seen().empty());
    }
    // Another program reading the file does not keep it from being read.
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // This handle allows others to read but not to write or delete. A loader that asked for write
    // access, or did not share reading, would fail with a sharing violation here.
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    {
        MessageBoxWatcher watcher;
        EXPECT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
        EXPECT_TRUE(watcher.Seen().empty());
    }
    // While the handle is open, the file cannot be deleted and TempFolder could not clear its
    // folder.
    CloseHandle(reader);
}

TEST_F(BitmapRead, BareNameIsFoundBesideTheProgram)
{
    char program[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    ASSERT_GT(length, 0u);
    std::string beside(program, length);
    // Cutting after the last backslash keeps it, so "C:\t\a.exe" becomes
    // "C:\t\bare-name-test.bmp".
    beside = beside.substr(0, beside.find_last_of('\\') + 1) + "bare-name-test.bmp";
    BmpFields fields;
    fields.bits = Rows24(1, 1, [](int, int) { return RGB(4, 5, 6); });
    WriteBmp(beside, fields);
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    // The current folder is moved to the empty temporary one, so the bare name cannot be found
    // there and has to come from the program's folder.
    SetCurrentDirectoryA(folder.path().c_str());

    MessageBoxWatcher watcher;
    EXPECT_EQ(LoadBackgroundBitmap(nullptr, "bare-name-test.bmp"), 1);
    EXPECT_TRUE(watcher.Seen().empty());
    // Windows does not remove a folder that is a process's current one, so this has to happen
    // before TempFolder cleans up. The picture lies outside that folder and is deleted by hand.
    SetCurrentDirectoryA(previous);
    DeleteFileA(beside.c_str());
}

TEST_F(BitmapRead, DeclaredSizeSmallerThanTheRowsReadsTheRows)
{
    BmpFields fields;
    fields.width = 3;
    fields.height = 2;
    // Too small on purpose: a row of 3 pixels takes 9 bytes, stored as 12, and two rows make 24.
    // The held header must show 24, not 5.
    fields.sizeImage = 5;
    fields.bits = Rows24(3, 2, [](int x, int y) { return RGB(10 * x, 20 * y, 30); });
    std::string path = folder.file("small.bmp");
    WriteBmp(path, fields);

    MessageBoxWatcher watcher;
    ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
    EXPECT_TRUE(watcher.Seen().empty());
    EXPECT_EQ(Header().biSizeImage, 24u);
    std::vector<uint8_t> block = Block();
    ASSERT_GE(block.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 40, block.begin() + 64), fields.bits);
}

// Each form holds a 2 x 1 picture, red then blue.
struct HeaderForm {
    const char* name;
    BmpFields fields;
    uint16_t bitsOffset;            // in the block: 40-byte header, masks, 4-byte entries
    std::vector<uint32_t> masks;    // expected at 40 in the block
};

// The lambda fills in what the forms share, a 2 x 1 picture, and takes the rest as arguments. A
// form's offset follows from 40 bytes of header, 4 for each mask and 4 for each colour: three
// masks and two colours give 40 + 12 + 8 = 60.
std::vector<HeaderForm> HeaderForms()
{
    constexpr COLORREF RED = RGB(255, 0, 0);
    constexpr COLORREF BLUE = RGB(0, 0, 255);
    auto form = [](uint32_t headerSize, uint16_t bitCount, uint32_t compression, std::vector<uint32_t> masks,
                   std::vector<COLORREF> colors, std::vector<uint8_t> bits) {
        BmpFields fields;
        fields.width = 2;
        fields.height = 1;
        fields.headerSize = headerSize;
        fields.bitCount = bitCount;
        fields.compression = compression;
        fields.masks = masks;
        fields.colors = colors;
        // The 12-byte header has no field for a colour count; the size of its table follows from
        // the bit depth, two entries for 1 bit.
        if (headerSize != 12)
            fields.clrUsed = static_cast<uint32_t>(colors.size());
        fields.bits = bits;
        return fields;
    };
    const std::vector<uint32_t> none;
    const std::vector<uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
    // Red is in the lowest byte here, so a red pixel is stored as 255, 0, 0, 0. Without masks a
    // 32-bit pixel is stored blue first, and red is 0, 0, 255, 0. A loader that dropped these
    // masks would swap the two colours.
    const std::vector<uint32_t> masksRgbx = {0x000000FF, 0x0000FF00, 0x00FF0000};
    // The bits spell red then blue in each format. In the 1-bit form 0x40 is binary 01000000:
    // index 0, then index 1. For 16 bits without masks red is 0x7C00, with the 565 masks it is
    // 0xF800, both stored low byte first.
    return {
        {"OS/2, 1 bit", form(12, 1, BI_RGB, none, {RED, BLUE}, {0x40, 0, 0, 0}), 48, {}},
        {"OS/2, 24 bits", form(12, 24, BI_RGB, none, {}, {0, 0, 255, 255, 0, 0, 0, 0}), 40, {}},
        {"V4, 8 bits", form(108, 8, BI_RGB, none, {RED, BLUE}, {0, 1, 0, 0}), 48, {}},
        {"V5, 8 bits", form(124, 8, BI_RGB, none, {RED, BLUE}, {0, 1, 0, 0}), 48, {}},
        {"16 bits", form(40, 16, BI_RGB, none, {}, {0x00, 0x7C, 0x1F, 0x00}), 40, {}},
        {"32 bits", form(40, 32, BI_RGB, none, {}, {0, 0, 255, 0, 255, 0, 0, 0}), 40, {}},
        {"16-bit fields after the header", form(40, 16, BI_BITFIELDS, masks565, {}, {0x00, 0xF8, 0x1F, 0x00}),
         52, masks565},
        {"16-bit fields with a table", form(40, 16, BI_BITFIELDS, masks565, {RED, BLUE}, {0x00, 0xF8, 0x1F, 0x00}),
         60, masks565},
        {"32-bit fields inside a V4 header",
         form(108, 32, BI_BITFIELDS, masksRgbx, {}, {255, 0, 0, 0, 0, 0, 255, 0}), 52, masksRgbx},
        {"32-bit fields inside a V5 header",
         form(124, 32, BI_BITFIELDS, masksRgbx, {}, {255, 0, 0, 0, 0, 0, 255, 0}), 52, masksRgbx},
    };
}

TEST_F(BitmapRead, EveryHeaderFormIsKeptAsAFortyByteHeaderAndDraws)
{
    // Each form overwrites the same file and is loaded while the previous bitmap is still held, so
    // this also covers replacing one bitmap with another.
    for (const HeaderForm& form : HeaderForms()) {
        SCOPED_TRACE(form.name);
        std::string path = folder.file("form.bmp");
        WriteBmp(path, form.fields);
        MessageBoxWatcher watcher;
        ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
        EXPECT_TRUE(watcher.Seen().empty());

        BITMAPINFOHEADER header = Header();
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 2);
        EXPECT_EQ(header.biHeight, 1);
        EXPECT_EQ(header.biBitCount, form.fields.bitCount);
        EXPECT_EQ(header.biCompression, form.fields.compression);
        EXPECT_EQ(DibBitsOffset, form.bitsOffset);
        std::vector<uint8_t> block = Block();
        // Keeps the ranges compared below inside the copied block.
        ASSERT_GE(block.size(), DibBitsOffset + form.fields.bits.size());
        for (size_t i = 0; i < form.masks.size(); ++i) {
            uint32_t mask;
            std::memcpy(&mask, &block[40 + 4 * i], 4);
            EXPECT_EQ(mask, form.masks[i]) << "mask " << i;
        }
        // The colour table as 4-byte entries, red's first: blue, green, red, 0.
        if (!form.fields.colors.empty()) {
            // Forms with a table have two entries, which end where the bits begin, so the first
            // one starts 8 bytes before them. This holds with masks in front too: 60 - 8 = 52,
            // right after the masks.
            EXPECT_EQ(std::vector<uint8_t>(block.begin() + DibBitsOffset - 8, block.begin() + DibBitsOffset - 4),
                      (std::vector<uint8_t>{0, 0, 255, 0}));
        }
        EXPECT_EQ(std::vector<uint8_t>(block.begin() + DibBitsOffset,
                                       block.begin() + DibBitsOffset + form.fields.bits.size()),
                  form.fields.bits);

        // A canvas of the picture's own size, so each pixel is drawn unscaled and shows whether
        // header, masks and table fit together.
        Canvas canvas(2, 1, RGB(1, 2, 3));
        RECT area{0, 0, 2, 1};
        PaintBackgroundBitmap(canvas.dc(), &area);
        EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(canvas.Pixel(1, 0), RGB(0, 0, 255));
    }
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
    // The file leaves the size at 0; the held header carries the computed 2 x 12 bytes.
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
    // Red, green and blue differ within an entry, so a wrong byte order would show: entry 200 is
    // 200, 55, 100, stored as 100, 55, 200.
    for (int i = 0; i < 256; ++i)
        fields.colors.push_back(RGB(i, 255 - i, i / 2));
    fields.bits = {0, 1, 254, 255};
    std::string path = folder.file("pal8.bmp");
    WriteBmp(path, fields);

    MessageBoxWatcher watcher;
    ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
    // The file says 0, meaning the full table; the held header states the number outright.
    EXPECT_EQ(Header().biClrUsed, 256u);
    // 256 entries of 4 bytes follow the header, so the bits start at 1064 and the 4 pixels end at
    // 1068.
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
        // Stored as given, so 0 really ends up in the file; only -1 would make BmpBytes work out
        // the true offset. Headers take 54 bytes and two colours 8, so with a gap of 6 the bits
        // are at 68.
        fields.offBits = c.offBits;
        fields.gap = c.gap;
        fields.bits = {0xA5, 0x11, 0x22, 0x33};
        std::string path = folder.file("offset.bmp");
        WriteBmp(path, fields);
        ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
        std::vector<uint8_t> block = Block();
        // BmpBytes fills the gap with 0x55. A row of 8 one-bit pixels is 4 bytes long, just the
        // size of the gap, so reading right after the table yields nothing but filler.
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
    // 14 bytes of file header, 40 of info header and two 8-byte rows: 70 bytes. The cuts at 13, 53
    // and 69 each take away the last byte of one of these parts.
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

    BmpFields smallDeclared = good;
    // The file is later cut by one byte. Going by the declared size a loader would find enough
    // data; going by the rows it must notice the missing byte.
    smallDeclared.sizeImage = 1;
    BmpFields v5 = good;
    v5.headerSize = 124;
    BmpFields noBlueMask = good;
    noBlueMask.bitCount = 16;
    noBlueMask.compression = BI_BITFIELDS;
    noBlueMask.masks = {0x7C00, 0x03E0, 0};
    // Two 16-bit pixels make a 4-byte row, so 8 bytes are exactly the bits needed, and the empty
    // blue mask is left as the only reason to refuse.
    noBlueMask.bits.resize(8);

    BmpFields topDownRle = rle;
    topDownRle.height = -1;
    // A run of 4 fits the row, unlike the one in rle, so the file is refused for its negative
    // height alone.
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
        {"declared size small, rows cut short", BmpBytes(smallDeclared).substr(0, whole.size() - 1)},
        {"V5 header cut short", BmpBytes(v5).substr(0, 14 + 100)},
        {"empty bit-field mask", BmpBytes(noBlueMask)},
        {"run past the row", BmpBytes(rle)},
        {"top-down RLE", BmpBytes(topDownRle)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.file("bad.bmp");
        WriteWholeFile(path, c.bytes);
        // A new watcher for each case, so the count below covers this file's boxes only.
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
    // The palette is made when painting, not when loading, so without this step there would be
    // none to release.
    PaintBackgroundBitmap(canvas.dc(), &area);
    HPALETTE palette = static_cast<HPALETTE>(AppState.bitmapPalette);
    ASSERT_NE(palette, nullptr);
    // A real block of movable memory, since releasing is expected to deal with this handle as well
    // as the bitmap's own.
    AppState.spareHandle = GlobalAlloc(GMEM_MOVEABLE, 16);

    ReleaseBackgroundBitmap();
    EXPECT_EQ(AppState.bitmapBlock, nullptr);
    EXPECT_EQ(AppState.bitmapPalette, nullptr);
    EXPECT_EQ(AppState.spareHandle, nullptr);
    // GetObjectType gives 0 for a handle that is no longer valid, which shows that the palette was
    // deleted and not just forgotten.
    EXPECT_EQ(GetObjectType(palette), 0u);
    EXPECT_FALSE(BackgroundBitmapHeld());
}

}  // namespace
