/*
 * Checks how the text of a profile's settings becomes numbers, window positions and font
 * descriptions, and how a font description becomes text again. Tables of inputs run through the
 * readers with each target preset, so that a failed read can be seen to have left it alone. The
 * font tests go from text to LogFontA and back, then check the copy with bounded values that is
 * meant for drawing. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include "settings/setting_text.h"

namespace {

// None of the inputs below yields this number, so a target that still holds it was not written.
constexpr int32_t UNTOUCHED = 77;

struct DecimalCase {
    const char* text;
    bool found;
    int32_t value;
};

TEST(SettingText, ReadDecimalTakesALeadingNumberOrLeavesTheTarget)
{
    // Blanks and a tab before the number are skipped and reading stops at the first character that
    // is no digit, so "  -12x" gives -12. A sign must be followed directly by a digit. Numbers too
    // large for 32 bits stop at the nearest limit instead of wrapping.
    const DecimalCase cases[] = {
        {"5", true, 5},
        {"  -12x", true, -12},
        {"+7", true, 7},
        {"\t045", true, 45},
        {"-2147483648", true, INT32_MIN},
        {"99999999999999999999", true, INT32_MAX},
        {"-99999999999999999999", true, INT32_MIN},
        {"", false, UNTOUCHED},
        {"abc", false, UNTOUCHED},
        {"-", false, UNTOUCHED},
        {"- 5", false, UNTOUCHED},
        {"x12", false, UNTOUCHED},
    };
    for (const DecimalCase& c : cases) {
        int32_t value = UNTOUCHED;
        EXPECT_EQ(ReadDecimal(c.text, &value), c.found) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    // A null text counts as one without a number: it is refused and the target stays.
    int32_t value = UNTOUCHED;
    EXPECT_FALSE(ReadDecimal(nullptr, &value));
    EXPECT_EQ(value, UNTOUCHED);
}

struct HexCase {
    const char* text;
    bool found;
    uint32_t value;
};

TEST(SettingText, ReadHexTakesALeadingNumberOrLeavesTheTarget)
{
    // The 0x prefix is optional and both letter cases count. "12g4" stops at the g and gives 0x12,
    // while "green" starts with it and gives nothing. Too many digits stop at 0xFFFFFFFF, but "-1"
    // is taken as a negated number and wraps to the same value.
    const HexCase cases[] = {
        {"ff", true, 0xFF},
        {"FF", true, 0xFF},
        {"0000ff", true, 0xFF},
        {"  e5ffff", true, 0xE5FFFF},
        {"0xC0c0C0", true, 0xC0C0C0},
        {"12g4", true, 0x12},
        {"ffffffff", true, 0xFFFFFFFFu},
        {"123456789abc", true, 0xFFFFFFFFu},
        {"-1", true, 0xFFFFFFFFu},
        {"", false, UNTOUCHED},
        {"green", false, UNTOUCHED},
        {"-", false, UNTOUCHED},
    };
    for (const HexCase& c : cases) {
        uint32_t value = UNTOUCHED;
        EXPECT_EQ(ReadHex(c.text, &value), c.found) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

struct PositionCase {
    const char* text;
    int32_t x;
    int32_t y;
};

TEST(SettingText, ReadPositionSetsXAloneWhenOneNumberIsThere)
{
    // The second number needs no blank before it when its sign parts it from the first, so "100-5"
    // gives 100 and -5. A comma is not skipped, so "100,200" sets x alone. When the first number
    // is missing, a later one is not taken for y.
    const PositionCase cases[] = {
        {"-1 0", -1, 0},
        {"120   340", 120, 340},
        {"100", 100, UNTOUCHED},
        {"100 abc", 100, UNTOUCHED},
        {"100,200", 100, UNTOUCHED},
        {"100-5", 100, -5},
        {"abc 5", UNTOUCHED, UNTOUCHED},
        {"", UNTOUCHED, UNTOUCHED},
    };
    for (const PositionCase& c : cases) {
        WindowPosition position{UNTOUCHED, UNTOUCHED};
        ReadPosition(c.text, &position);
        EXPECT_EQ(position.x, c.x) << '"' << c.text << '"';
        EXPECT_EQ(position.y, c.y) << '"' << c.text << '"';
    }
}

std::string Formatted(const LogFontA& description)
{
    // Five numbers of up to 11 characters, eight byte values of up to 3, fourteen commas and a
    // 32-character face name come to 125, so nothing is cut here.
    char buffer[256];
    FormatFont(buffer, sizeof buffer, &description);
    return buffer;
}

// The texts must come back character for character, with the comma after the face name, so that
// loading and formatting a font does not alter its text.
TEST(SettingText, DefaultFontTextsRoundTrip)
{
    const char* defaults[] = {
        "-27,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,",
        "-13,0,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,",
        "-13,0,0,0,700,255,0,0,0,3,2,2,18,Times New Roman,",
    };
    for (const char* text : defaults) {
        LogFontA description{};
        EXPECT_TRUE(ParseFont(text, &description)) << text;
        EXPECT_EQ(Formatted(description), text);
    }
}

TEST(SettingText, ParseFontFillsEveryField)
{
    LogFontA d{};
    // The order of the text is the order of the fields: five long numbers, eight single bytes,
    // then the face name.
    ASSERT_TRUE(ParseFont("-13,1,2,3,700,255,1,1,238,3,2,1,18,Times New Roman,", &d));
    EXPECT_EQ(d.lfHeight, -13);
    EXPECT_EQ(d.lfWidth, 1);
    EXPECT_EQ(d.lfEscapement, 2);
    EXPECT_EQ(d.lfOrientation, 3);
    EXPECT_EQ(d.lfWeight, 700);
    EXPECT_EQ(d.lfItalic, 255);
    EXPECT_EQ(d.lfUnderline, 1);
    EXPECT_EQ(d.lfStrikeOut, 1);
    EXPECT_EQ(d.lfCharSet, 238);
    EXPECT_EQ(d.lfOutPrecision, 3);
    EXPECT_EQ(d.lfClipPrecision, 2);
    EXPECT_EQ(d.lfQuality, 1);
    EXPECT_EQ(d.lfPitchAndFamily, 18);
    EXPECT_STREQ(d.lfFaceName, "Times New Roman");
}

TEST(SettingText, ParseFontSkipsCommaRunsAndKeepsLowByte)
{
    LogFontA d{};
    // A run of commas parts two fields just as one does, and commas at the front are skipped, so
    // -20 is the height. The byte fields keep the low eight bits: -1 becomes 255, 256 becomes 0
    // and 511 becomes 255. The face name needs no comma after it.
    ASSERT_TRUE(ParseFont(",,-20,,0,0,0,400,-1,256,511,0,0,0,0,34,,,Arial", &d));
    EXPECT_EQ(d.lfHeight, -20);
    EXPECT_EQ(d.lfWeight, 400);
    EXPECT_EQ(d.lfItalic, 255);
    EXPECT_EQ(d.lfUnderline, 0);
    EXPECT_EQ(d.lfStrikeOut, 255);
    EXPECT_EQ(d.lfPitchAndFamily, 34);
    EXPECT_STREQ(d.lfFaceName, "Arial");
}

TEST(SettingText, ShortFontTextChangesOnlyTheFieldsItNames)
{
    LogFontA d{};
    ASSERT_TRUE(ParseFont("-27,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,", &d));
    // False means that the text did not reach the face name, not that nothing changed: -8 and 5
    // are already stored. The double comma leaves no gap, so 5 goes to the width, and "x" uses up
    // the escapement's place without changing it.
    EXPECT_FALSE(ParseFont("-8,,5,x,", &d));
    EXPECT_EQ(d.lfHeight, -8);
    EXPECT_EQ(d.lfWidth, 5);
    EXPECT_EQ(d.lfEscapement, 0);  // "x" is no number
    EXPECT_EQ(d.lfWeight, 400);
    EXPECT_EQ(d.lfPitchAndFamily, 18);
    EXPECT_STREQ(d.lfFaceName, "Times New Roman");

    // With no field in the text at all, the description keeps what the earlier calls left in it.
    EXPECT_FALSE(ParseFont(",,,", &d));
    EXPECT_FALSE(ParseFont("", &d));
    EXPECT_FALSE(ParseFont(nullptr, &d));
    EXPECT_EQ(d.lfHeight, -8);
}

TEST(SettingText, LongFaceNameIsCutToTheField)
{
    // The field has 32 bytes, so 31 characters are the longest name that leaves room for the
    // terminator.
    const std::string face31(31, 'f');
    const std::string prefix = "-13,0,0,0,400,0,0,0,0,1,2,2,34,";
    LogFontA d{};
    ASSERT_TRUE(ParseFont((prefix + face31 + ",").c_str(), &d));
    EXPECT_EQ(std::string(d.lfFaceName), face31);
    ASSERT_TRUE(ParseFont((prefix + std::string(200, 'g') + ",").c_str(), &d));
    EXPECT_EQ(std::string(d.lfFaceName), std::string(31, 'g'));
}

TEST(SettingText, FormatFontStaysInsideItsBuffers)
{
    LogFontA d{};
    d.lfHeight = -13;
    d.lfWeight = 700;
    // All 32 bytes are letters, so the formatter has to stop at the end of the field by itself;
    // reading on to a zero byte would run past the structure.
    std::memset(d.lfFaceName, 'A', sizeof d.lfFaceName);  // no terminator
    EXPECT_EQ(Formatted(d), "-13,0,0,0,700,0,0,0,0,0,0,0,0," + std::string(32, 'A') + ",");

    // Eight bytes hold seven characters and the terminator, so the text is cut after "-13,0,0".
    char small[8];
    std::memset(small, '#', sizeof small);
    FormatFont(small, sizeof small, &d);
    EXPECT_STREQ(small, "-13,0,0");
}

// One stored number goes into five fields at once, and each row gives what the three kinds of
// limit make of it.
struct ClampCase {
    int32_t stored;
    int32_t size;   // the height and width drawn
    int32_t angle;  // the escapement and orientation drawn
    int32_t weight;
};

TEST(SettingText, ClampedFontBoundsWhatReachesThePlatform)
{
    // Sizes stay within -500 to 500, angles within -3600 to 3600 and weights within 0 to 1000. So
    // 3601 is drawn with size 500, angle 3600 and weight 1000, and a negative weight becomes 0.
    // The rows sit on both sides of each limit.
    const ClampCase cases[] = {
        {0, 0, 0, 0},
        {1, 1, 1, 1},
        {-1, -1, -1, 0},
        {-13, -13, -13, 0},
        {400, 400, 400, 400},
        {500, 500, 500, 500},
        {501, 500, 501, 501},
        {-501, -500, -501, 0},
        {1000, 500, 1000, 1000},
        {1001, 500, 1001, 1000},
        {3600, 500, 3600, 1000},
        {3601, 500, 3600, 1000},
        {-3601, -500, -3600, 0},
        {INT32_MAX, 500, 3600, 1000},
        {INT32_MIN, -500, -3600, 0},
    };
    for (const ClampCase& c : cases) {
        LogFontA stored{};
        stored.lfHeight = c.stored;
        stored.lfWidth = c.stored;
        stored.lfEscapement = c.stored;
        stored.lfOrientation = c.stored;
        stored.lfWeight = c.stored;
        stored.lfItalic = 1;
        stored.lfCharSet = 238;
        stored.lfPitchAndFamily = 34;
        std::strcpy(stored.lfFaceName, "Arial");
        const LogFontA kept = stored;

        LogFontA drawn = ClampedFont(stored);
        EXPECT_EQ(drawn.lfHeight, c.size) << c.stored;
        EXPECT_EQ(drawn.lfWidth, c.size) << c.stored;
        EXPECT_EQ(drawn.lfEscapement, c.angle) << c.stored;
        EXPECT_EQ(drawn.lfOrientation, c.angle) << c.stored;
        EXPECT_EQ(drawn.lfWeight, c.weight) << c.stored;
        // The eight single-byte fields from lfItalic to lfPitchAndFamily lie side by side, so one
        // comparison shows that none was changed.
        EXPECT_EQ(std::memcmp(&drawn.lfItalic, &stored.lfItalic, 8), 0) << c.stored;
        EXPECT_STREQ(drawn.lfFaceName, "Arial");
        // The stored description, and so the profile's text, stays as it was.
        EXPECT_EQ(std::memcmp(&stored, &kept, sizeof stored), 0) << c.stored;
    }
}

TEST(SettingText, ClampedFontTerminatesTheFaceName)
{
    LogFontA stored{};
    std::memset(stored.lfFaceName, 'A', sizeof stored.lfFaceName);
    LogFontA drawn = ClampedFont(stored);
    // The last of the 32 letters gives way to the terminator, whereas FormatFont writes all 32.
    EXPECT_EQ(std::string(drawn.lfFaceName), std::string(31, 'A'));
}

}  // namespace
