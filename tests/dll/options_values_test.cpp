// The working copy without the sheet: what counts as a change, how fonts
// are replaced, and the bounds on what is read from the program's tables.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <set>
#include "dll/options_dialog.h"
#include "dll/options_fields.h"
#include "tests/dll/options_driver.h"

namespace {

// Each test starts from the default tables, a view onto them and a working copy read through that
// view. Tests change a copy of before and compare it with before or write it back through the
// view.
class OptionsValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables.SetDefaults();
        view = tables.View();
        ReadOptionsTables(view, &before);
    }
    // Runs after the test body, so it also frees a font that WriteOptionsTables put in place of a
    // default one.
    void TearDown() override { tables.DeleteFonts(); }

    ProgramTables tables;
    OptionsTables view;
    OptionsValues before;
};

TEST_F(OptionsValuesTest, ChangeFlagsNameWhatChanged)
{
    // Each case makes one edit and lists the complete set of flags it may raise. The edit past the
    // face name alters the last byte of the field, well behind the terminator of "MS Sans Serif",
    // so it must raise none.
    const struct {
        const char* name;
        std::function<void(OptionsValues*)> change;
        std::set<int> flags;
    } cases[] = {
        {"custom colour", [](OptionsValues* v) { v->customColors[15] = 0x123456; }, {CHANGE_LOOKS}},
        {"colour", [](OptionsValues* v) { v->colors[CT_DIALOG_BACK] = 0; }, {CHANGE_LOOKS}},
        {"font", [](OptionsValues* v) { v->fonts[FT_WEEKDAY_NAME].lfItalic = 0; }, {CHANGE_LOOKS}},
        {"bytes after the face name",
         [](OptionsValues* v) { v->fonts[FT_EVENTS].lfFaceName[LF_FACESIZE - 1] = 'x'; }, {}},
        {"bitmap name while off", [](OptionsValues* v) { strcpy(v->bitmapPath, "sky.bmp"); },
         {CHANGE_BITMAP}},
        {"min on close", [](OptionsValues* v) { v->general[GS_MIN_ON_CLOSE] = 1; },
         {GS_MIN_ON_CLOSE}},
    };
    for (const auto& c : cases) {
        OptionsValues after = before;
        c.change(&after);
        // Left without values on purpose of the check: ComputeChangeFlags has to write each entry,
        // zeros included.
        int32_t flags[CHANGE_FLAG_COUNT];
        ComputeChangeFlags(before, after, flags);
        // Compares both ways, so a flag raised without being listed fails just like a listed one
        // that is missing.
        for (int i = 0; i < CHANGE_FLAG_COUNT; ++i)
            EXPECT_EQ(flags[i] != 0, c.flags.count(i) == 1) << c.name << ": flag " << i;
    }

    // Switching the bitmap off needs no new load; switching it on does.
    OptionsValues on = before;
    on.general[GS_USE_BITMAP] = 1;
    int32_t flags[CHANGE_FLAG_COUNT];
    // The first argument is the old state. Here the bitmap goes from on to off; the second call
    // below swaps the two.
    ComputeChangeFlags(on, before, flags);
    EXPECT_NE(flags[GS_USE_BITMAP], 0);
    EXPECT_EQ(flags[CHANGE_BITMAP], 0);
    ComputeChangeFlags(before, on, flags);
    EXPECT_NE(flags[CHANGE_BITMAP], 0);
}

TEST_F(OptionsValuesTest, ChangedFontGetsANewCreatedFontAndTheOldIsDeleted)
{
    OptionsValues after = before;
    LOGFONTA& chosen = after.fonts[FT_MONTH_NAME];
    chosen.lfHeight = -40;
    chosen.lfWeight = FW_BOLD;
    strcpy(chosen.lfFaceName, "Liberation Sans");
    // Kept before the write, since the slot will hold the new handle afterwards.
    HFONT old = tables.created[FT_MONTH_NAME];

    WriteOptionsTables(before, after, view);

    EXPECT_TRUE(SameFont(tables.fonts[FT_MONTH_NAME], chosen));
    HFONT made = tables.created[FT_MONTH_NAME];
    ASSERT_NE(made, nullptr);
    // With an equal handle the deletion check further down would be looking at the new font.
    ASSERT_NE(made, old);
    LOGFONTA description = {};
    ASSERT_EQ(GetObjectA(made, sizeof description, &description), (int)sizeof description);
    EXPECT_TRUE(SameFont(description, chosen));
    LOGFONTA gone = {};
    // GetObjectA returns 0 for a handle that no longer names an object, which shows the old font
    // was deleted.
    EXPECT_EQ(GetObjectA(old, sizeof gone, &gone), 0);
    // The slots that were not edited must keep both their description and a handle that still
    // works.
    for (int slot = FT_DATE_NUMBER; slot < FONT_SLOT_COUNT; ++slot) {
        EXPECT_TRUE(SameFont(tables.fonts[slot], before.fonts[slot])) << slot;
        EXPECT_EQ(GetObjectA(tables.created[slot], sizeof gone, &gone), (int)sizeof gone) << slot;
    }
    EXPECT_NE(tables.flags[CHANGE_LOOKS], 0);
    // SetDefaults filled these with a nonzero value, so zeros prove they were written and not just
    // left alone.
    for (int i = 0; i < CHANGE_LOOKS; ++i)
        EXPECT_EQ(tables.flags[i], 0) << i;
}

// A size no one could mean must not reach the platform, where it can keep
// text drawing busy for minutes; the description is kept as it came.
TEST_F(OptionsValuesTest, ChangedFontIsMadeWithinBoundsAndKeptAsGiven)
{
    OptionsValues after = before;
    LOGFONTA& chosen = after.fonts[FT_EVENTS];
    // Each value lies far outside its limit, and the sign has to survive the cut: -100000 becomes
    // -500, and an orientation of -99999 becomes -3600, a full turn in tenths of a degree.
    chosen.lfHeight = -100000;
    chosen.lfWidth = INT32_MAX;
    chosen.lfEscapement = 99999;
    chosen.lfOrientation = -99999;
    chosen.lfWeight = 5000;

    WriteOptionsTables(before, after, view);

    // The table takes the description uncut; only the font created from it is held within bounds.
    EXPECT_TRUE(SameFont(tables.fonts[FT_EVENTS], chosen));
    LOGFONTA made = {};
    ASSERT_EQ(GetObjectA(tables.created[FT_EVENTS], sizeof made, &made), (int)sizeof made);
    EXPECT_EQ(made.lfHeight, -500);
    EXPECT_EQ(made.lfWidth, 500);
    EXPECT_EQ(made.lfEscapement, 3600);
    EXPECT_EQ(made.lfOrientation, -3600);
    EXPECT_EQ(made.lfWeight, 1000);
    EXPECT_STREQ(made.lfFaceName, chosen.lfFaceName);
}

TEST_F(OptionsValuesTest, FieldsWithoutTerminatorAreReadWithinTheirSize)
{
    // Fills the fields to their last byte, so a reader that looks for a terminator would run on
    // into the memory behind them. The copy must stop one byte short to hold its own terminator,
    // and another sound slot must still read as its default.
    memset(tables.sounds[SOUND_CLOSE], 's', PATH_FIELD_SIZE);
    memset(tables.bitmapPath, 'b', PATH_FIELD_SIZE);
    memset(tables.fonts[FT_EVENTS].lfFaceName, 'f', LF_FACESIZE);
    OptionsValues values;
    ReadOptionsTables(view, &values);
    EXPECT_EQ(strlen(values.sounds[SOUND_CLOSE]), PATH_FIELD_SIZE - 1);
    EXPECT_STREQ(values.sounds[SOUND_TITLE_TOGGLE], "hollow.wav");
    EXPECT_EQ(strlen(values.bitmapPath), PATH_FIELD_SIZE - 1);
    EXPECT_EQ(strlen(values.fonts[FT_EVENTS].lfFaceName), LF_FACESIZE - 1u);
}

TEST(OptionsEntry, MissingTablesClearTheFlagsAndShowNothing)
{
    ProgramTables tables;
    tables.SetDefaults();
    // The general table is the missing one. No second thread is driving here, so a sheet that did
    // open would block the test. The flags start as garbage, so zeros show they were cleared.
    DMConfigure(nullptr, nullptr, tables.flags, tables.colors, tables.customColors, tables.fonts,
                tables.created, &tables.sounds[0][0], tables.bitmapPath);
    for (int i = 0; i < CHANGE_FLAG_COUNT; ++i)
        EXPECT_EQ(tables.flags[i], 0) << i;
    tables.DeleteFonts();
}

TEST(OptionsNumbers, AcceptOnlyWholeNumbersWithinBounds)
{
    // The bounds are 1 to 31, with 0 and 32 just outside. 4294967304 is 2 to the 32nd plus 8,
    // which would pass as 8 if it were cut to 32 bits, and the twenty nines do not fit 64 bits
    // either.
    const struct {
        const char* text;
        bool accepted;
        int32_t value;
    } cases[] = {
        {"8", true, 8},         {" 31 ", true, 31},    {"+1", true, 1},     {"1", true, 1},
        {"0", false, 0},        {"32", false, 0},      {"-5", false, 0},    {"", false, 0},
        {"  ", false, 0},       {"abc", false, 0},     {"12x", false, 0},   {"1 2", false, 0},
        {"-", false, 0},        {"0x10", false, 0},    {"99999999999999999999", false, 0},
        {"4294967304", false, 0},
    };
    for (const auto& c : cases) {
        // A marker outside the bounds: a refused text must leave the caller's value untouched.
        int32_t value = -77;
        EXPECT_EQ(ParseBoundedNumber(c.text, 1, 31, &value), c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(value, c.accepted ? c.value : -77) << '"' << c.text << '"';
    }
    int32_t value = 0;
    // Bounds may be negative, and the lower one is itself accepted.
    EXPECT_TRUE(ParseBoundedNumber("-20", -20, 20, &value));
    EXPECT_EQ(value, -20);
}

// The size the font dialog shows for a description's height: points at the
// display's resolution, rounded, whether the height is a character height
// (negative) or a cell height.
TEST(FontPointSizeTest, CountsAsTheFontDialogDoes)
{
    // Points are the height without its sign, times 72, divided by the dpi: 27 at 96 gives 20.25
    // and so 20, while 13 gives 9.75 and so 10. INT32_MIN has no positive 32-bit counterpart, so
    // the sum needs a wider type. INT32_MAX at 1 dpi would exceed the result's range and is held
    // at INT32_MAX.
    const struct {
        int32_t height;
        int dpi;
        int points;
    } cases[] = {
        {-27, 96, 20}, {-13, 96, 10}, {-32, 96, 24}, {-16, 120, 10},
        {-27, 120, 16}, {-32, 144, 16}, {20, 96, 15}, {0, 96, 0},
        {INT32_MIN, 96, 1610612736}, {INT32_MAX, 1, INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontPointSize(c.height, c.dpi), c.points) << c.height << " at " << c.dpi;
}

}  // namespace

// Only whole fields within both records are taken and given back; the
// caller's size, and whatever lies past what this library knows, stay.
TEST(MoreSettingsRecord, FieldsWithinBothRecordsAreReadAndWrittenBack)
{
    // The known size is the caller's size cut down to whole four-byte fields and held between 0
    // and 20: 6 becomes 4, -8 becomes 0 and 28 becomes 20. Fields beyond it are expected to read
    // as 0.
    const struct {
        int32_t size;
        int32_t known;  // the size the dialog works with
        MoreSettings read;
    } cases[] = {
        {20, 20, {20, 30, 1, 1, 1}}, {16, 16, {16, 30, 1, 1, 0}}, {12, 12, {12, 30, 1, 0, 0}},
        {8, 8, {8, 30, 0, 0, 0}},    {6, 4, {4, 0, 0, 0, 0}},     {4, 4, {4, 0, 0, 0, 0}},
        {0, 0, {0, 0, 0, 0, 0}},     {-8, 0, {0, 0, 0, 0, 0}},    {28, 20, {20, 30, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        // The two later values sit directly behind the record, so a write that trusted a size of
        // 28 would change them.
        struct {
            MoreSettings more;
            int32_t later[2];
        } caller = {{c.size, 30, 1, 1, 1}, {77, 78}};
        // Has no set values, so the zeros expected for fields beyond the known size must come from
        // ReadMoreSettings.
        MoreSettings values;
        ReadMoreSettings(&caller.more, &values);
        EXPECT_EQ(values.size, c.known) << c.size;
        EXPECT_EQ(values.remindBefore, c.read.remindBefore) << c.size;
        EXPECT_EQ(values.weekStart, c.read.weekStart) << c.size;
        EXPECT_EQ(values.useRegional, c.read.useRegional) << c.size;
        EXPECT_EQ(values.keepPastEvents, c.read.keepPastEvents) << c.size;

        // Each new value differs from what the caller holds, so a field that was wrongly written
        // or wrongly skipped shows. With a size of 8 only remindBefore changes, to 45.
        values.remindBefore = 45;
        values.weekStart = 2;
        values.useRegional = 0;
        values.keepPastEvents = 0;
        WriteMoreSettings(values, &caller.more);
        // The size stays as the caller gave it, such as 6 or 28, and is not replaced by the known
        // size.
        EXPECT_EQ(caller.more.size, c.size);
        EXPECT_EQ(caller.more.remindBefore, c.known >= 8 ? 45 : 30) << c.size;
        EXPECT_EQ(caller.more.weekStart, c.known >= 12 ? 2 : 1) << c.size;
        EXPECT_EQ(caller.more.useRegional, c.known >= 16 ? 0 : 1) << c.size;
        EXPECT_EQ(caller.more.keepPastEvents, c.known >= 20 ? 0 : 1) << c.size;
        EXPECT_EQ(caller.later[0], 77) << c.size;
        EXPECT_EQ(caller.later[1], 78) << c.size;
    }
    // A null record reads as one of size 0, and writing back to null must do nothing.
    MoreSettings none;
    ReadMoreSettings(nullptr, &none);
    EXPECT_EQ(none.size, 0);
    WriteMoreSettings(none, nullptr);
}
