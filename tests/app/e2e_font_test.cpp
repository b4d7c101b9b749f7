// The real program with fonts in its profile that no one could mean: it
// starts, draws and ends in its normal time, and keeps the profile's text.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/app/process_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string Program() { return WinePath(DAYMARK_EXE); }

const char HANGING_WIDTH[] = "-13,2147483647,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,";
const char EVERY_FIELD_HIGH[] = "2147483647,2147483647,2147483647,2147483647,2147483647,0,0,0,0,1,2,2,34,Arial,";
const char EVERY_FIELD_LOW[] = "-2147483648,-2147483648,-2147483648,-2147483648,-2147483648,0,0,0,0,1,2,2,34,Arial,";
const char JUST_OUTSIDE[] = "-501,501,3601,-3601,1001,255,1,1,0,3,2,2,18,Times New Roman,";

struct ExtremeCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> fonts;  // key, stored text
};

TEST(EndToEnd, ExtremeFontsStartAndCloseInNormalTime)
{
    const ExtremeCase cases[] = {
        {"the hanging width", {{"Events", HANGING_WIDTH}}},
        {"every field high, every slot",
         {{"MonthName", EVERY_FIELD_HIGH}, {"DateNumber", EVERY_FIELD_HIGH},
          {"WeekdayName", EVERY_FIELD_HIGH}, {"Events", EVERY_FIELD_HIGH}}},
        {"every field low, every slot",
         {{"MonthName", EVERY_FIELD_LOW}, {"DateNumber", EVERY_FIELD_LOW},
          {"WeekdayName", EVERY_FIELD_LOW}, {"Events", EVERY_FIELD_LOW}}},
        {"just outside the bounds", {{"MonthName", JUST_OUTSIDE}, {"Events", JUST_OUTSIDE}}},
    };
    TempFolder folder;
    for (const ExtremeCase& c : cases) {
        std::string profile = folder.file("fonts.ini");
        std::string text = "[Events]\r\nItem0=01/01/0000 New year\r\n[General]\r\nUseTray=0\r\n[Fonts]\r\n";
        for (const auto& font : c.fonts)
            text += std::string(font.first) + "=" + font.second + "\r\n";
        WriteWholeFile(profile, text);

        // A second of time-out; a start and end take a few more, a font
        // that hangs drawing takes minutes.
        HANDLE daymark = StartProgram(Program(), profile + " 1");
        ASSERT_NE(daymark, nullptr) << c.name;
        EXPECT_TRUE(WaitForMainWindow(20000)) << c.name;
        EXPECT_EQ(WaitForExit(daymark, 20000), 0) << c.name;

        std::string saved = ReadWholeFile(profile);
        EXPECT_NE(saved.find("Item0=01/01/0000 New year"), std::string::npos) << c.name << "\n" << saved;
        for (const auto& font : c.fonts) {
            std::string line = std::string(font.first) + "=" + font.second + "\r\n";
            EXPECT_NE(saved.find(line), std::string::npos) << c.name << ": " << line << saved;
        }
    }
}

}  // namespace
