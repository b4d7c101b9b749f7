// Fonts from the profile are made within sane bounds, whatever the profile
// says, and the profile keeps what it said.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "settings/settings.h"
#include "tests/app/app_fixture.h"

namespace {

struct FontCase {
    const char* key;
    const char* text;  // as stored, in the form the program writes
    LONG height, width, escapement, orientation, weight;
};

// One slot each: the width that kept text drawing busy for minutes, and the
// far ends of every bounded field.
const FontCase FONT_CASES[] = {
    {"MonthName", "2147483647,-2147483648,2147483647,-2147483648,2147483647,0,0,0,0,3,2,2,18,Times New Roman,",
     500, -500, 3600, -3600, 1000},
    {"DateNumber", "-2147483648,0,-3601,3601,-1,0,0,0,0,1,2,2,34,MS Sans Serif,", -500, 0, -3600, 3600, 0},
    {"WeekdayName", "0,501,3600,-3600,1000,255,0,0,0,3,2,2,18,Times New Roman,", 0, 500, 3600, -3600, 1000},
    {"Events", "-13,2147483647,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,", -13, 500, 0, 0, 400},
};

std::string ProfileWithExtremeFonts()
{
    std::string text = "[General]\r\nUseTray=0\r\n[Fonts]\r\n";
    for (const FontCase& c : FONT_CASES)
        text += std::string(c.key) + "=" + c.text + "\r\n";
    return text;
}

using FontBounds = MainWindowTest;

TEST_F(FontBounds, FontsAreMadeWithinBoundsAndTheProfileKeepsItsText)
{
    // Hidden, so that nothing is drawn before the fonts are checked.
    Start(ProfileWithExtremeFonts(), SW_HIDE);
    ASSERT_NE(Window(), nullptr);
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        const FontCase& c = FONT_CASES[slot];
        LOGFONTA made = {};
        ASSERT_EQ(GetObjectA(static_cast<HFONT>(CreatedFonts[slot]), sizeof made, &made), (int)sizeof made)
            << c.key;
        EXPECT_EQ(made.lfHeight, c.height) << c.key;
        EXPECT_EQ(made.lfWidth, c.width) << c.key;
        EXPECT_EQ(made.lfEscapement, c.escapement) << c.key;
        EXPECT_EQ(made.lfOrientation, c.orientation) << c.key;
        EXPECT_EQ(made.lfWeight, c.weight) << c.key;
        EXPECT_STREQ(made.lfFaceName, FontTable[slot].lfFaceName) << c.key;
    }
    // Drawing with them ends, and a save writes the texts as they were.
    ShowWindow(Window(), SW_SHOW);
    UpdateWindow(Window());
    ASSERT_TRUE(SaveSettings());
    std::string text = ProfileText();
    for (const FontCase& c : FONT_CASES) {
        std::string line = std::string(c.key) + "=" + c.text + "\r\n";
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
}

}  // namespace
