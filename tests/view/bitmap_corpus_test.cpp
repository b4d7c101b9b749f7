// Every file of the public BMP suite either loads or is refused with the
// message, and every good file of the program's own format loads and draws.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "settings/settings.h"
#include "tests/view/bitmap_fixtures.h"
#include "view/background_bitmap.h"

namespace {

std::string SuitePath(const std::string& relative)
{
    std::string path = std::string(BMPSUITE_DIR) + "/" + relative;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool SuitePresent()
{
    return BMPSUITE_DIR[0] != '\0' &&
           GetFileAttributesA(SuitePath("INDEX.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// Files listed in the index with the columns path, ..., biSize (3),
// bitcount (6), ..., verdict (13).
struct Listed {
    std::vector<std::string> all;
    std::set<std::string> mustLoad;
};

Listed ReadIndex()
{
    Listed listed;
    std::ifstream index(SuitePath("INDEX.txt"));
    std::string line;
    while (std::getline(index, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = Split(line);
        if (f.size() < 14)
            continue;
        listed.all.push_back(f[0]);
        bool ownFormat = f[3] == "40" && (f[6] == "1" || f[6] == "4" || f[6] == "8" || f[6] == "24");
        if (f[0].compare(0, 2, "g/") == 0 && f[13] == "good" && ownFormat)
            listed.mustLoad.insert(f[0]);
    }
    return listed;
}

TEST(BitmapCorpus, EveryFileLoadsOrIsRefusedAndGoodOnesDraw)
{
    if (!SuitePresent())
        GTEST_SKIP() << "no BMP suite at '" << BMPSUITE_DIR << "'";
    Listed listed = ReadIndex();
    ASSERT_GT(listed.all.size(), 80u);
    ASSERT_GT(listed.mustLoad.size(), 12u);

    for (const std::string& name : listed.all) {
        SCOPED_TRACE(name);
        ResetBitmapState();
        std::string path = SuitePath(name);
        MessageBoxWatcher watcher;
        int loaded = LoadBackgroundBitmap(nullptr, path.c_str());
        std::vector<SeenBox> seen = watcher.Seen();
        if (!loaded) {
            EXPECT_EQ(listed.mustLoad.count(name), 0u) << "refused";
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Error reading DIB");
            continue;
        }
        EXPECT_TRUE(seen.empty());
        for (int tile : {0, 1}) {
            GeneralSettings.TileBitmap = tile;
            constexpr COLORREF UNTOUCHED = RGB(1, 2, 3);
            Canvas canvas(300, 150, UNTOUCHED);
            RECT area{0, 0, 300, 150};
            PaintBackgroundBitmap(canvas.dc(), &area);
            // The suite's pictures cover their whole area, except where an
            // RLE delta leaves pixels out.
            if (listed.mustLoad.count(name)) {
                EXPECT_LT(canvas.CountOf(UNTOUCHED), 300 * 150 / 2) << (tile ? "tiled" : "stretched");
            }
        }
    }
    ResetBitmapState();
}

}  // namespace
