// Every file of the public BMP suite either loads or is refused with the
// message, and every good file loads and draws the pixels that ImageMagick
// decodes from it.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "base/app_state.h"
#include "settings/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/view/bitmap_fixtures.h"
#include "view/background_bitmap.h"

namespace {

std::string WindowsPath(const std::string& folder, const std::string& relative)
{
    std::string path = folder + "/" + relative;
    // The suite folder may come with forward slashes as well, so the whole joined path is
    // converted, not just the relative part.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string SuitePath(const std::string& relative)
{
    return WindowsPath(BMPSUITE_DIR, relative);
}

bool SuitePresent()
{
    // An empty folder setting is ruled out first; joined as it is, it would give "\INDEX.txt", a
    // path at the root of the current drive.
    return BMPSUITE_DIR[0] != '\0' &&
           GetFileAttributesA(SuitePath("INDEX.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    // An empty field between two tabs is kept, so columns hold their places, but nothing is added
    // for an empty field after the last tab: "a\t\tb\t" gives three fields.
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// Files listed in the index with the columns path, ..., verdict (13).
struct Listed {
    // In the order of the index; mustLoad is a subset of it, kept as a set for lookup by name.
    std::vector<std::string> all;
    std::set<std::string> mustLoad;
};

Listed ReadIndex()
{
    Listed listed;
    std::ifstream index(SuitePath("INDEX.txt"));
    std::string line;
    while (std::getline(index, line)) {
        // With CRLF line ends the \r can stay on the line. It would turn a last field "good" into
        // "good\r", which no longer matches, and make a blank line look filled.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = Split(line);
        // The verdict is read at f[13], so a line needs 14 fields; shorter ones are left out of
        // both lists.
        if (f.size() < 14)
            continue;
        listed.all.push_back(f[0]);
        // Only a file in g/ with the verdict "good" has to load. The rest may load or be refused,
        // as long as a refusal is reported properly.
        if (f[0].compare(0, 2, "g/") == 0 && f[13] == "good")
            listed.mustLoad.insert(f[0]);
    }
    return listed;
}

TEST(BitmapCorpus, EveryFileLoadsOrIsRefusedAndGoodOnesDraw)
{
    if (!SuitePresent())
        GTEST_SKIP() << "no BMP suite at '" << BMPSUITE_DIR << "'";
    Listed listed = ReadIndex();
    // Guards against an index that was read wrongly: with an empty list the loop below would pass
    // without testing a single file.
    ASSERT_GT(listed.all.size(), 80u);
    ASSERT_GE(listed.mustLoad.size(), 27u);

    for (const std::string& name : listed.all) {
        SCOPED_TRACE(name);
        ResetBitmapState();
        std::string path = SuitePath(name);
        MessageBoxWatcher watcher;
        int loaded = LoadBackgroundBitmap(nullptr, path.c_str());
        std::vector<SeenBox> seen = watcher.Seen();
        if (!loaded) {
            // A refusal is fine unless the file is one that must load. The count of boxes is
            // asserted before seen[0] is touched.
            EXPECT_EQ(listed.mustLoad.count(name), 0u) << "refused";
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Error reading DIB");
            continue;
        }
        EXPECT_TRUE(seen.empty());
        // Both ways of drawing run for files outside mustLoad too, although their pixels are not
        // judged; there the test is that painting gets through.
        for (int tile : {0, 1}) {
            GeneralSettings.TileBitmap = tile;
            constexpr COLORREF UNTOUCHED = RGB(1, 2, 3);
            Canvas canvas(300, 150, UNTOUCHED);
            RECT area{0, 0, 300, 150};
            PaintBackgroundBitmap(canvas.dc(), &area);
            // The suite's pictures cover their whole area, except where an
            // RLE delta leaves pixels out.
            if (listed.mustLoad.count(name)) {
                // Fewer than 22500 of the 45000 pixels may keep the canvas colour, which leaves
                // room for the pixels a delta skips.
                EXPECT_LT(canvas.CountOf(UNTOUCHED), 300 * 150 / 2) << (tile ? "tiled" : "stretched");
            }
        }
    }
    ResetBitmapState();
}

// ImageMagick's decode of a good file: 8-bit red, green, blue per pixel,
// rows from the top; empty when there is none.
std::vector<uint8_t> Reference(const std::string& name)
{
    std::string bytes = ReadWholeFile(WindowsPath(BMPSUITE_REFERENCE_DIR, name + ".rgb"));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(BitmapCorpus, GoodFilesDrawThePixelsImageMagickDecodes)
{
    if (!SuitePresent())
        GTEST_SKIP() << "no BMP suite at '" << BMPSUITE_DIR << "'";
    if (BMPSUITE_REFERENCE_DIR[0] == '\0')
        GTEST_SKIP() << "no ImageMagick to decode the suite with";
    Listed listed = ReadIndex();
    for (const std::string& name : listed.mustLoad) {
        SCOPED_TRACE(name);
        ResetBitmapState();
        MessageBoxWatcher watcher;
        // An assertion, because the code below reads the held block, which a refused file would
        // not provide.
        ASSERT_EQ(LoadBackgroundBitmap(nullptr, SuitePath(name).c_str()), 1);
        const BITMAPINFOHEADER* header = static_cast<const BITMAPINFOHEADER*>(
            GlobalLock(static_cast<HGLOBAL>(AppState.bitmapBlock)));
        ASSERT_NE(header, nullptr);
        int width = header->biWidth;
        // A top-down bitmap stores its height as a negative number; canvas and reference need the
        // plain count of rows.
        int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        GlobalUnlock(static_cast<HGLOBAL>(AppState.bitmapBlock));

        std::vector<uint8_t> reference = Reference(name);
        // The reference has no row padding: a 3 x 2 picture takes 18 bytes, not the 24 of a BMP.
        // The check also keeps the indexing below within the vector.
        ASSERT_EQ(reference.size(), static_cast<size_t>(width) * height * 3) << "ImageMagick's decode";
        // Drawn at 1:1, stretched and tiled alike.
        for (int tile : {0, 1}) {
            GeneralSettings.TileBitmap = tile;
            // With the canvas as large as the picture, stretching does not scale and tiling needs
            // exactly one tile, so both must give the same pixels.
            Canvas canvas(width, height, RGB(1, 2, 3));
            RECT area{0, 0, width, height};
            PaintBackgroundBitmap(canvas.dc(), &area);
            int differing = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint8_t* rgb = &reference[(static_cast<size_t>(y) * width + x) * 3];
                    COLORREF expected = RGB(rgb[0], rgb[1], rgb[2]);
                    COLORREF drawn = canvas.Pixel(x, y);
                    // The counter goes up for each wrong pixel, but only the first three are
                    // printed; the total is checked after the loops.
                    if (drawn != expected && ++differing <= 3)
                        ADD_FAILURE() << (tile ? "tiled" : "stretched") << " at " << x << "," << y << ": drawn "
                                      << std::hex << drawn << ", decoded " << expected << std::dec;
                }
            EXPECT_EQ(differing, 0) << (tile ? "tiled" : "stretched");
        }
        EXPECT_TRUE(watcher.Seen().empty());
    }
    ResetBitmapState();
}

}  // namespace
