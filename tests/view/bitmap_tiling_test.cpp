// A tiled background draws exactly the pixels of one drawing per tile at
// the bitmap's natural size, however few drawings it takes: small tiles of
// every bit count and both RLE forms, over areas that are and are not
// whole multiples of the tile.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "settings/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/view/bitmap_fixtures.h"
#include "view/background_bitmap.h"

namespace {

// No table colour equals this one: only index 252 gives a red of 1, and its green is 171. A tile
// pixel that one way of drawing leaves out therefore shows as a difference.
constexpr COLORREF UNTOUCHED = RGB(1, 2, 3);

// KindName uses these values as indices, so the order must match its names. A new kind also needs
// an entry in the test's list of kinds, and a case in BitCount unless it has 8 bits a pixel.
enum Kind { PAL1, PAL4, PAL8, RGB24, RLE4, RLE8, RLE8_WITH_HOLE, FIELDS16, RGB32, PAL8_TOP_DOWN };

const char* KindName(Kind kind)
{
    static const char* const names[] = {"1 bit",      "4 bits",  "8 bits", "24 bits", "RLE4",
                                        "RLE8",       "RLE8 with a skipped pixel", "16-bit fields",
                                        "32 bits",    "8 bits top-down"};
    return names[kind];
}

int BitCount(Kind kind)
{
    switch (kind) {
    case PAL1: return 1;
    case PAL4: case RLE4: return 4;
    case RGB24: return 24;
    case FIELDS16: return 16;
    case RGB32: return 32;
    default: return 8;
    }
}

// Colours and indices that differ from pixel to pixel, so that a copy out
// of place shows.
COLORREF TableColour(int i)
{
    // 67 is odd, so red alone differs for each index from 0 to 255 and no two indices share a
    // colour. Index 1 gives RGB(80, 158, 130).
    return RGB((i * 67 + 13) & 255, (i * 151 + 7) & 255, (i * 29 + 101) & 255);
}

int IndexAt(int x, int y, int colours)
{
    // One pixel to the right adds 5 + y before the remainder, so the step changes with the row.
    // Pixel (2, 3) with 16 colours gives 10 + 9 + 6 = 25, index 9.
    return (x * 5 + y * 3 + x * y) % colours;
}

// The leftmost pixel goes into the highest bits. The row must start zeroed because the index is
// ORed in, and the index must be below 1 << bitCount or it spills into a neighbour. At 4 bits,
// pixel 3 starts at bit 12: byte 1, shift 0, the low half.
void PutIndex(std::vector<uint8_t>& row, int x, int bitCount, int index)
{
    int bit = x * bitCount;
    row[bit / 8] |= static_cast<uint8_t>(index << (8 - bitCount - bit % 8));
}

// Uncompressed rows, bottom-up unless topDown, each padded to 4 bytes.
std::vector<uint8_t> PlainRows(Kind kind, int width, int height, bool topDown)
{
    int bitCount = BitCount(kind);
    // Rounds up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 units,
    // 12 bytes.
    int rowSize = (width * bitCount + 31) / 32 * 4;
    std::vector<uint8_t> bits;
    for (int stored = 0; stored < height; ++stored) {
        // y counts picture rows from the top and stored counts rows in the file, so both row
        // orders describe the same picture.
        int y = topDown ? stored : height - 1 - stored;
        std::vector<uint8_t> row(rowSize, 0);
        for (int x = 0; x < width; ++x) {
            COLORREF c = TableColour(IndexAt(x, y, 256));
            if (bitCount <= 8) {
                PutIndex(row, x, bitCount, IndexAt(x, y, 1 << bitCount));
            } else if (bitCount == 16) {  // 5-6-5
                uint16_t v = static_cast<uint16_t>((GetRValue(c) >> 3) << 11 | (GetGValue(c) >> 2) << 5 |
                                                   GetBValue(c) >> 3);
                row[x * 2] = static_cast<uint8_t>(v);
                row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
            } else {
                uint8_t* at = &row[x * (bitCount / 8)];
                at[0] = GetBValue(c);
                at[1] = GetGValue(c);
                at[2] = GetRValue(c);
            }
        }
        bits.insert(bits.end(), row.begin(), row.end());
    }
    return bits;
}

// An RLE stream, bottom-up: even rows as one literal where the row is long
// enough, odd rows as runs; the hole leaves the last pixel of row 1 out.
std::vector<uint8_t> RleStream(Kind kind, int width, int height)
{
    bool four = kind == RLE4;
    int colours = four ? 16 : 256;
    std::vector<uint8_t> s;
    for (int stored = 0; stored < height; ++stored) {
        int y = height - 1 - stored;
        // Row 1 counts from the bottom, so at 3 x 5 the hole is at x = 2, y = 3; a tile one row
        // high has none. No colour is assumed for the missing pixel: the test takes it from the
        // one-by-one drawing.
        bool hole = kind == RLE8_WITH_HOLE && stored == 1;
        int count = hole ? width - 1 : width;
        // After a zero byte the values 0, 1 and 2 are escape codes, so a literal needs at least 3
        // pixels and shorter rows go out as runs. The count is a single byte, which limits the
        // width to 255.
        if (stored % 2 == 0 && count >= 3) {
            s.push_back(0);
            s.push_back(static_cast<uint8_t>(count));
            std::vector<uint8_t> literal;
            for (int x = 0; x < count; ++x) {
                int index = IndexAt(x, y, colours);
                if (!four)
                    literal.push_back(static_cast<uint8_t>(index));
                else if (x % 2 == 0)
                    literal.push_back(static_cast<uint8_t>(index << 4));
                else
                    literal.back() |= static_cast<uint8_t>(index);
            }
            // A literal takes an even number of bytes, so 3 pixels of RLE8 take 4. Without the pad
            // the next code would be read one byte out of step.
            if (literal.size() % 2)
                literal.push_back(0);
            s.insert(s.end(), literal.begin(), literal.end());
        } else {
            for (int x = 0; x < count;) {
                int first = IndexAt(x, y, colours);
                // Indices 9, 1 and 9 become 02 91 01 90: one pair, then a run of 1 for the odd
                // pixel left over.
                if (four && x + 1 < count) {  // a run of two alternating nibbles
                    s.push_back(2);
                    s.push_back(static_cast<uint8_t>(first << 4 | IndexAt(x + 1, y, colours)));
                    x += 2;
                } else {
                    s.push_back(1);
                    s.push_back(static_cast<uint8_t>(four ? first << 4 : first));
                    ++x;
                }
            }
        }
        s.push_back(0);
        s.push_back(stored + 1 < height ? 0 : 1);
    }
    return s;
}

BmpFields Tile(Kind kind, int width, int height)
{
    BmpFields fields;
    fields.width = width;
    // A negative height marks top-down rows. The flag given to PlainRows below must agree with it,
    // or the picture turns upside down.
    fields.height = kind == PAL8_TOP_DOWN ? -height : height;
    fields.bitCount = static_cast<uint16_t>(BitCount(kind));
    int bitCount = fields.bitCount;
    if (bitCount <= 8) {
        for (int i = 0; i < (1 << bitCount); ++i)
            fields.colors.push_back(TableColour(i));
    }
    if (kind == RLE4 || kind == RLE8 || kind == RLE8_WITH_HOLE) {
        fields.compression = kind == RLE4 ? BI_RLE4 : BI_RLE8;
        fields.bits = RleStream(kind, width, height);
        fields.sizeImage = static_cast<uint32_t>(fields.bits.size());
    } else {
        fields.bits = PlainRows(kind, width, height, kind == PAL8_TOP_DOWN);
    }
    if (kind == FIELDS16) {
        fields.compression = BI_BITFIELDS;
        fields.masks = {0xF800, 0x07E0, 0x001F};
    }
    return fields;
}

// Today's way: one drawing per tile straight from the file's packed bitmap,
// left to right until a tile reaches the right edge, rows down until one
// reaches the bottom.
void TileOneByOne(HDC dc, const std::string& file, const RECT& area, int width, int height)
{
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
    // Reads just the low two bytes of the offset to the pixels, so headers and colour table
    // together must stay below 64 KB.
    uint32_t offBits = static_cast<uint8_t>(file[10]) | static_cast<uint8_t>(file[11]) << 8;
    const void* bits = file.data() + offBits;
    for (int y = area.top;; y += height) {
        for (int x = area.left;; x += width) {
            StretchDIBits(dc, x, y, width, height, 0, 0, width, height, bits, info, DIB_RGB_COLORS, SRCCOPY);
            // Tested after the drawing, so even an empty area gets one tile, and the last tile may
            // stick out. From x = 3 with width 7 and a right edge of 137, the last tile runs from
            // 136 to 143.
            if (x + width >= area.right)
                break;
        }
        if (y + height >= area.bottom)
            break;
    }
}

// The loaded bitmap lives outside the fixture, since PaintBackgroundBitmap gets just a device
// context and an area. Resetting before and after keeps one test's bitmap out of the next.
class BitmapTiling : public ::testing::Test {
protected:
    void SetUp() override { ResetBitmapState(); }
    void TearDown() override { ResetBitmapState(); }
    TempFolder folder;
};

TEST_F(BitmapTiling, FewDrawingsGiveThePixelsOfOneDrawingPerTile)
{
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 5}, {7, 64}, {96, 96}};
    const Kind kinds[] = {PAL1, PAL4, PAL8, RGB24, RLE4, RLE8, RLE8_WITH_HOLE, FIELDS16, RGB32, PAL8_TOP_DOWN};
    GeneralSettings.TileBitmap = 1;
    for (const auto& size : sizes) {
        for (Kind kind : kinds) {
            SCOPED_TRACE(std::string(KindName(kind)) + ", " + std::to_string(size.width) + " x " +
                         std::to_string(size.height));
            BmpFields fields = Tile(kind, size.width, size.height);
            std::string file = BmpBytes(fields);
            std::string path = folder.file("tile.bmp");
            WriteWholeFile(path, file);
            MessageBoxWatcher watcher;
            ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
            ASSERT_TRUE(watcher.Seen().empty());

            // A whole number of tiles, and one that is not; both from an
            // offset corner, on canvases with room for tiles that stick out.
            int across = (130 + size.width - 1) / size.width * size.width;
            // Height 64 gives 163 / 64 = 2 tiles, 128 rows. With extra = 1 the area is 2 rows
            // longer and needs a third row of tiles.
            int down = (100 + size.height - 1) / size.height * size.height;
            for (int extra : {0, 1}) {
                RECT area{3, 4, 3 + across + extra, 4 + down + 2 * extra};
                // The margin of 100 is more than a tile can stick out: at most 95 pixels, for the
                // 96-pixel tile with extra = 1.
                int canvasWidth = area.right + 100, canvasHeight = area.bottom + 100;
                Canvas expected(canvasWidth, canvasHeight, UNTOUCHED);
                Canvas drawn(canvasWidth, canvasHeight, UNTOUCHED);
                TileOneByOne(expected.dc(), file, area, size.width, size.height);
                PaintBackgroundBitmap(drawn.dc(), &area);
                std::vector<uint32_t> want = expected.Pixels(), got = drawn.Pixels();
                int differing = 0;
                for (size_t i = 0; i < want.size(); ++i)
                    if (want[i] != got[i] && ++differing <= 3)
                        ADD_FAILURE() << "area " << area.right << " x " << area.bottom << " at "
                                      << i % canvasWidth << "," << i / canvasWidth << std::hex << ": drawn "
                                      << got[i] << ", one by one " << want[i];
                EXPECT_EQ(differing, 0) << "area " << area.right << " x " << area.bottom;
            }
        }
    }
}

TEST_F(BitmapTiling, TheDeviceContextKeepsItsClipping)
{
    std::string path = folder.file("tile.bmp");
    WriteBmp(path, Tile(PAL8, 3, 5));
    ASSERT_EQ(LoadBackgroundBitmap(nullptr, path.c_str()), 1);
    GeneralSettings.TileBitmap = 1;

    Canvas expected(200, 150, UNTOUCHED);
    Canvas drawn(200, 150, UNTOUCHED);
    for (const Canvas* canvas : {&expected, &drawn})
        IntersectClipRect(canvas->dc(), 20, 10, 150, 90);
    RECT area{0, 0, 170, 120};
    TileOneByOne(expected.dc(), BmpBytes(Tile(PAL8, 3, 5)), area, 3, 5);
    PaintBackgroundBitmap(drawn.dc(), &area);
    EXPECT_EQ(drawn.Pixels(), expected.Pixels());

    // The clip must still be the one rectangle set above. A painter that removed it, or replaced
    // it with the larger area, would leave a bigger box.
    RECT clip{};
    EXPECT_EQ(GetClipBox(drawn.dc(), &clip), SIMPLEREGION);
    EXPECT_EQ(clip.left, 20);
    EXPECT_EQ(clip.top, 10);
    EXPECT_EQ(clip.right, 150);
    EXPECT_EQ(clip.bottom, 90);
}

}  // namespace
