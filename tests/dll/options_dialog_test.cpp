// The options sheet driven as a person would: controls changed by messages,
// OK and Cancel pressed, refusals read from their message boxes.
#include <gtest/gtest.h>
#include <cstddef>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <cctype>
#include <set>
#include <string>
#include <vector>
#include "dll/options_ids.h"
#include "tests/dll/options_driver.h"
#include "tests/support/message_boxes.h"
#include "tests/support/temp_folder.h"

namespace {

// A bitmap that is switched on must be one the program can draw: a 1 x 1
// 24-bit file.
std::string WriteSmallBitmap(const TempFolder& folder)
{
    // The initialiser is shorter than the array, and the bytes it leaves out are zero. Because of
    // the zeros the string below needs an explicit length: from a bare pointer it would end at the
    // first one.
    static const unsigned char bytes[58] = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    std::string path = folder.file("sky.bmp");
    WriteWholeFile(path, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
    return path;
}

// Adds a real bitmap file to the tables and their copy, for the tests that switch the bitmap on.
// GoogleTest builds a new fixture for each test, so tests share none of these members.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables.SetDefaults();
        before = tables;
        bitmap = WriteSmallBitmap(folder);
    }
    void TearDown() override { tables.DeleteFonts(); }

    // Checks the flags as an exact set: the listed ones must be nonzero and the others 0, so an
    // empty set demands that nothing was flagged.
    void ExpectFlags(const std::set<int>& expected, const char* name)
    {
        for (int i = 0; i < CHANGE_FLAG_COUNT; ++i) {
            if (expected.count(i))
                EXPECT_NE(tables.flags[i], 0) << name << ": flag " << i;
            else
                EXPECT_EQ(tables.flags[i], 0) << name << ": flag " << i;
        }
    }

    ProgramTables tables;
    ProgramTables before;
    TempFolder folder;
    std::string bitmap;
};

enum StepKind { STEP_NONE, STEP_CHECK, STEP_UNCHECK, STEP_TEXT, STEP_CHOICE, STEP_RADIO };

// One edit on one page and the flags OK must raise for it. Flag numbers below
// GENERAL_SETTING_COUNT are also indices into the general settings, which the test uses to find
// the settings that must not move.
struct OneChange {
    const char* name;
    OptionsPage page;
    StepKind kind;
    int control;
    const char* text;  // STEP_TEXT
    int choice;        // STEP_CHOICE
    std::set<int> flags;
};

void Apply(HWND page, const OneChange& change)
{
    switch (change.kind) {
    case STEP_NONE: break;
    case STEP_CHECK: SetCheck(page, change.control, true); break;
    case STEP_UNCHECK: SetCheck(page, change.control, false); break;
    case STEP_TEXT: SetText(page, change.control, change.text); break;
    case STEP_CHOICE: ChooseItem(page, change.control, change.choice); break;
    // CheckRadioButton clears the buttons from IDC_OPT_TILE to IDC_OPT_STRETCH and checks one, so
    // the group's identifiers must lie in that range. It sends no click, so the page has to read
    // the buttons' state on OK.
    case STEP_RADIO: CheckRadioButton(page, IDC_OPT_TILE, IDC_OPT_STRETCH, change.control); break;
    }
}

// Opens a fresh sheet for each row, makes one edit, presses OK and then checks both directions:
// the flags match the row, and settings without a flag keep their values.
TEST_F(OptionsDialog, OkWritesTheChangeAndFlagsIt)
{
    // Typing 4 where the value is already 4 is no change and must raise no flag. A new path raises
    // CHANGE_BITMAP alone, while switching the bitmap on raises it together with its own setting.
    // The leading space in " 31" must be accepted.
    const OneChange changes[] = {
        {"nothing", PAGE_GENERAL, STEP_NONE, 0, nullptr, 0, {}},
        {"tray off", PAGE_GENERAL, STEP_UNCHECK, IDC_OPT_USE_TRAY, nullptr, 0, {GS_USE_TRAY}},
        {"wide layout", PAGE_GENERAL, STEP_CHECK, IDC_OPT_ALT_LAYOUT, nullptr, 0, {GS_ALT_LAYOUT}},
        {"hide title", PAGE_GENERAL, STEP_CHECK, IDC_OPT_HIDE_TITLE, nullptr, 0, {GS_HIDE_TITLE}},
        {"look ahead", PAGE_GENERAL, STEP_TEXT, IDC_OPT_LOOK_AHEAD, " 31", 0, {GS_LOOK_AHEAD}},
        {"shadow", PAGE_GENERAL, STEP_TEXT, IDC_OPT_DROP_SHADOW, "0", 0, {GS_DROP_SHADOW}},
        {"bullet", PAGE_GENERAL, STEP_TEXT, IDC_OPT_BULLET_CHAR, "*", 0, {GS_BULLET_CHAR}},
        {"never restore", PAGE_GENERAL, STEP_CHOICE, IDC_OPT_POPUP_AT_12, nullptr, 0, {GS_POPUP_AT_12}},
        {"same number", PAGE_GENERAL, STEP_TEXT, IDC_OPT_EVENT_LINES, "4", 0, {}},
        {"new bitmap", PAGE_BACKGROUND, STEP_TEXT, IDC_OPT_BITMAP_PATH, "sky.bmp", 0, {CHANGE_BITMAP}},
        {"bitmap on", PAGE_BACKGROUND, STEP_CHECK, IDC_OPT_USE_BITMAP, nullptr, 0,
         {GS_USE_BITMAP, CHANGE_BITMAP}},
        {"stretch", PAGE_BACKGROUND, STEP_RADIO, IDC_OPT_STRETCH, nullptr, 0, {GS_TILE_BITMAP}},
        {"sound", PAGE_SOUNDS, STEP_TEXT, IDC_OPT_SOUND_BASE + SOUND_NO_EVENT, "quiet.wav", 0,
         {CHANGE_LOOKS}},
    };
    for (const OneChange& change : changes) {
        // Deleted first, while the table still holds the handles of the round before.
        tables.DeleteFonts();
        tables.SetDefaults();
        // The path names the real file before the copy is taken, because one row switches the
        // bitmap on without touching the path.
        std::strcpy(tables.bitmapPath, bitmap.c_str());
        before = tables;
        DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
            HWND page = ShowPage(sheet, change.page);
            if (!page) {
                failed->failure = "no page";
                return false;
            }
            Apply(page, change);
            PressSheetButton(sheet, PSBTN_OK);
            return true;
        });
        ASSERT_TRUE(result.finished) << change.name << ": " << result.failure;
        ExpectFlags(change.flags, change.name);

        // Exactly the changed setting differs from what was handed over.
        for (int i = 0; i < GENERAL_SETTING_COUNT; ++i) {
            if (!change.flags.count(i)) {
                EXPECT_EQ(tables.general[i], before.general[i]) << change.name << ": " << i;
            }
        }
        if (!change.flags.count(CHANGE_BITMAP)) {
            EXPECT_STREQ(tables.bitmapPath, before.bitmapPath) << change.name;
        }
        // CHANGE_LOOKS also stands for the sounds, so their table may differ only in a row that
        // expects this flag.
        if (!change.flags.count(CHANGE_LOOKS)) {
            EXPECT_EQ(memcmp(tables.sounds, before.sounds, sizeof tables.sounds), 0) << change.name;
        }
        EXPECT_EQ(memcmp(tables.colors, before.colors, sizeof tables.colors), 0) << change.name;
        EXPECT_EQ(memcmp(tables.created, before.created, sizeof tables.created), 0) << change.name;
    }
}

// Edits three pages in one sheet and presses OK once, so values from pages no longer in front must
// be written too.
TEST_F(OptionsDialog, OkWritesTheNewValues)
{
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
        HWND general = ShowPage(sheet, PAGE_GENERAL);
        SetCheck(general, IDC_OPT_USE_TRAY, false);
        SetCheck(general, IDC_OPT_USE_SOUND, true);
        SetText(general, IDC_OPT_LOOK_AHEAD, "12");
        SetText(general, IDC_OPT_BULLET_CHAR, "*");
        ChooseItem(general, IDC_OPT_POPUP_AT_12, 1);
        HWND background = ShowPage(sheet, PAGE_BACKGROUND);
        SetCheck(background, IDC_OPT_USE_BITMAP, true);
        SetText(background, IDC_OPT_BITMAP_PATH, bitmap.c_str());
        HWND sounds = ShowPage(sheet, PAGE_SOUNDS);
        PostClick(sounds, IDC_OPT_SOUND_CLEAR + SOUND_TODAY_EVENT);
        SetText(sounds, IDC_OPT_SOUND_BASE + SOUND_CLOSE, "gong.wav");
        PressSheetButton(sheet, PSBTN_OK);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    EXPECT_EQ(tables.general[GS_USE_TRAY], 0);
    EXPECT_EQ(tables.general[GS_USE_SOUND], 1);
    EXPECT_EQ(tables.general[GS_LOOK_AHEAD], 12);
    EXPECT_EQ(tables.general[GS_BULLET_CHAR], '*');
    EXPECT_EQ(tables.general[GS_POPUP_AT_12], 1);
    EXPECT_EQ(tables.general[GS_USE_BITMAP], 1);
    EXPECT_STREQ(tables.bitmapPath, bitmap.c_str());
    EXPECT_STREQ(tables.sounds[SOUND_TODAY_EVENT], "");
    EXPECT_STREQ(tables.sounds[SOUND_CLOSE], "gong.wav");
    EXPECT_STREQ(tables.sounds[SOUND_TOMORROW_EVENT], "tomorrow.wav");
    ExpectFlags({GS_USE_TRAY, GS_USE_SOUND, GS_LOOK_AHEAD, GS_BULLET_CHAR, GS_POPUP_AT_12,
                 GS_USE_BITMAP, CHANGE_BITMAP, CHANGE_LOOKS}, "several");
}

// A field, a value OK must refuse, the exact message, and a value that then lets the sheet close.
// bad is a std::string because two rows build long texts at run time.
struct Refusal {
    const char* name;
    OptionsPage page;
    int control;
    std::string bad;
    const char* message;
    const char* good;
};

TEST_F(OptionsDialog, OkRefusesABadFieldNamesItAndKeepsTheSheetOpen)
{
    const char* tooLong = "The file name is too long: at most 254 characters are allowed.";
    // Several values sit at the limits: 1441 is one past 1440, -1 one below 0, and 255 characters
    // one over 254, while the good values 20 and 0 are themselves limits and must pass.
    const Refusal refusals[] = {
        {"look ahead", PAGE_GENERAL, IDC_OPT_LOOK_AHEAD, "40",
         "Days to look ahead must be a whole number from 1 to 31.", "12"},
        {"event lines", PAGE_GENERAL, IDC_OPT_EVENT_LINES, "two",
         "Most event lines shown must be a whole number from 1 to 20.", "20"},
        {"shadow", PAGE_GENERAL, IDC_OPT_DROP_SHADOW, "-1",
         "Month title shadow offset must be a whole number from 0 to 20.", "0"},
        {"bullet", PAGE_GENERAL, IDC_OPT_BULLET_CHAR, "",
         "Bullet character: type the one character to put before each event.", "+"},
        {"remind before", PAGE_GENERAL, IDC_OPT_REMIND_BEFORE, "1441",
         "The minutes to remind before a timed event must be a whole number from 0 to 1440.", "0"},
        {"bitmap", PAGE_BACKGROUND, IDC_OPT_BITMAP_PATH, std::string(300, 'b'), tooLong, "sky.bmp"},
        {"sound", PAGE_SOUNDS, IDC_OPT_SOUND_BASE + SOUND_CLOSE, std::string(255, 's'), tooLong,
         "gong.wav"},
    };
    for (const Refusal& refusal : refusals) {
        tables.DeleteFonts();
        tables.SetDefaults();
        std::string message;
        bool focused = false, stayedOpen = false;
        DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
            HWND page = ShowPage(sheet, refusal.page);
            SetText(page, refusal.control, refusal.bad.c_str());
            PressSheetButton(sheet, PSBTN_OK);
            // The refusal waits in a message box, so it must be read and closed before work on the
            // sheet can go on.
            HWND box = WaitForDialog("Daymark");
            if (!box) {
                failed->failure = "no message box";
                return false;
            }
            message = PressOk(box);
            // The sheet must lead the user back to the refused field, so the focus is checked
            // before SetText touches the field.
            focused = WaitForFocus(GetDlgItem(page, refusal.control));
            stayedOpen = IsWindow(sheet) && IsWindowVisible(sheet);
            SetText(page, refusal.control, refusal.good);
            PressSheetButton(sheet, PSBTN_OK);
            return true;
        });
        ASSERT_TRUE(result.finished) << refusal.name << ": " << result.failure;
        EXPECT_EQ(message, refusal.message) << refusal.name;
        EXPECT_TRUE(focused) << refusal.name;
        EXPECT_TRUE(stayedOpen) << refusal.name;
    }
    // The last good values were written.
    EXPECT_STREQ(tables.sounds[SOUND_CLOSE], "gong.wav");
    // Each round starts from the defaults, so what is checked here is the outcome of the last row,
    // the sound.
    EXPECT_NE(tables.flags[CHANGE_LOOKS], 0);
}

// A refused OK must leave the sheet usable: 0 is one below the limit of 1, and after the refusal
// both this field and a second one are set to 1 and must be written by the next OK.
TEST_F(OptionsDialog, FirstRefusalWinsAndLaterGoodValuesAreKept)
{
    DriveResult result = RunOptionsSheet(&tables, [](HWND sheet, DriveResult* failed) {
        HWND page = ShowPage(sheet, PAGE_GENERAL);
        SetText(page, IDC_OPT_LOOK_AHEAD, "0");
        PressSheetButton(sheet, PSBTN_OK);
        HWND box = WaitForDialog("Daymark");
        if (!box) {
            failed->failure = "no message box";
            return false;
        }
        PressOk(box);
        SetText(page, IDC_OPT_LOOK_AHEAD, "1");
        SetText(page, IDC_OPT_EVENT_LINES, "1");
        PressSheetButton(sheet, PSBTN_OK);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    EXPECT_EQ(tables.general[GS_LOOK_AHEAD], 1);
    EXPECT_EQ(tables.general[GS_EVENT_LINES], 1);
}

// The lead time of reminders is its own table: written back on OK, kept on
// Cancel, flagged by nothing; a program that hands none sees no field.
TEST_F(OptionsDialog, RemindBeforeIsEditedWhereTheProgramHandsItOver)
{
    struct Case {
        const char* name;
        bool hands;
        int button;
        int32_t expected;
    };
    // The stored value starts at 10 and 45 is typed in each round. With no table handed over, even
    // OK must leave the 10.
    const Case cases[] = {
        {"OK", true, PSBTN_OK, 45},
        {"Cancel", true, PSBTN_CANCEL, 10},
        {"no table", false, PSBTN_OK, 10},
    };
    for (const Case& c : cases) {
        tables.DeleteFonts();
        tables.SetDefaults();
        tables.handsRemindBefore = c.hands;
        std::string shown;
        bool visible = false;
        DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
            HWND page = ShowPage(sheet, PAGE_GENERAL);
            shown = ControlText(page, IDC_OPT_REMIND_BEFORE);
            // IsWindowVisible also takes the parents into account, so the page must be in front
            // when this is read.
            visible = IsWindowVisible(GetDlgItem(page, IDC_OPT_REMIND_BEFORE)) &&
                      IsWindowVisible(GetDlgItem(page, IDC_OPT_REMIND_LABEL));
            // Typed even where the field is hidden, to show that its text then goes nowhere.
            SetText(page, IDC_OPT_REMIND_BEFORE, "45");
            PressSheetButton(sheet, c.button);
            return true;
        });
        ASSERT_TRUE(result.finished) << c.name << ": " << result.failure;
        EXPECT_EQ(visible, c.hands) << c.name;
        if (c.hands) {
            EXPECT_EQ(shown, "10") << c.name;
        }
        EXPECT_EQ(tables.remindBefore, c.expected) << c.name;
        ExpectFlags({}, c.name);
    }
}

// The record of more settings: the General page shows the fields that lie
// within its size and writes back only those, on OK; a program of an
// earlier version (a shorter record) or one that calls DMConfigure or
// DMConfigureEx sees no calendar choices.
TEST_F(OptionsDialog, TheFirstWeekdayAndTheRegionalTextsAreEditedWhereTheProgramHandsThemOver)
{
    // The offset of a field is the size of a record that ends just before it, so the three shorter
    // sizes stand for records without the fields from weekStart, useRegional or keepPastEvents on.
    constexpr int32_t FULL = sizeof(MoreSettings);
    constexpr int32_t LEAD_TIME_ONLY = offsetof(MoreSettings, weekStart);
    constexpr int32_t UP_TO_WEEK_START = offsetof(MoreSettings, useRegional);
    constexpr int32_t UP_TO_REGIONAL = offsetof(MoreSettings, keepPastEvents);
    // size is what the record claims about itself; the memory behind it is a full MoreSettings in
    // each case. expected is the whole record afterwards, so fields beyond a short size are
    // checked as well.
    struct Case {
        const char* name;
        bool hands;
        int32_t size;
        int button;
        bool weekShown, regionalShown, keepShown;
        MoreSettings expected;
    };
    // With UP_TO_WEEK_START the record must end as 45, 2, 0, 0: lead time and weekday written, the
    // rest at their starting 0. A size of FULL + 8 must be accepted and kept, with the known
    // fields written.
    const Case cases[] = {
        {"OK", true, FULL, PSBTN_OK, true, true, true, {FULL, 45, 2, 1, 1}},
        {"Cancel", true, FULL, PSBTN_CANCEL, true, true, true, {FULL, 10, 1, 0, 0}},
        {"a newer program's record", true, FULL + 8, PSBTN_OK, true, true, true, {FULL + 8, 45, 2, 1, 1}},
        {"without keeping past events", true, UP_TO_REGIONAL, PSBTN_OK, true, true, false,
         {UP_TO_REGIONAL, 45, 2, 1, 0}},
        {"without the regional texts", true, UP_TO_WEEK_START, PSBTN_OK, true, false, false,
         {UP_TO_WEEK_START, 45, 2, 0, 0}},
        {"lead time only", true, LEAD_TIME_ONLY, PSBTN_OK, false, false, false, {LEAD_TIME_ONLY, 45, 1, 0, 0}},
        {"DMConfigureEx", false, FULL, PSBTN_OK, false, false, false, {FULL, 10, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        tables.DeleteFonts();
        tables.SetDefaults();
        tables.handsMore = c.hands;
        tables.more = MoreSettings{c.size, 10, 1, 0, 0};
        std::string weekShownText;
        // checked starts as true so that the EXPECT_FALSE below can pass only if the page was
        // really read.
        bool weekShown = false, regionalShown = false, keepShown = false, groupShown = false, checked = true;
        DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
            HWND page = ShowPage(sheet, PAGE_GENERAL);
            weekShown = IsWindowVisible(GetDlgItem(page, IDC_OPT_WEEK_START)) &&
                        IsWindowVisible(GetDlgItem(page, IDC_OPT_WEEK_START_LABEL));
            regionalShown = IsWindowVisible(GetDlgItem(page, IDC_OPT_USE_REGIONAL)) != 0;
            keepShown = IsWindowVisible(GetDlgItem(page, IDC_OPT_KEEP_PAST)) != 0;
            groupShown = IsWindowVisible(GetDlgItem(page, IDC_OPT_CALENDAR_GROUP)) != 0;
            weekShownText = ControlText(page, IDC_OPT_WEEK_START);
            // Read before the edits. Hidden boxes count too: they must not be checked either.
            checked = IsDlgButtonChecked(page, IDC_OPT_USE_REGIONAL) == BST_CHECKED ||
                      IsDlgButtonChecked(page, IDC_OPT_KEEP_PAST) == BST_CHECKED;
            SetText(page, IDC_OPT_REMIND_BEFORE, "45");
            // The three choices are worked only where the page shows them, as a person could do.
            // The lead time above is typed in each case, and where no record is handed over it
            // must stay 10.
            if (weekShown)
                ChooseItem(page, IDC_OPT_WEEK_START, 2);
            if (regionalShown)
                SetCheck(page, IDC_OPT_USE_REGIONAL, true);
            if (keepShown)
                SetCheck(page, IDC_OPT_KEEP_PAST, true);
            PressSheetButton(sheet, c.button);
            return true;
        });
        ASSERT_TRUE(result.finished) << c.name << ": " << result.failure;
        EXPECT_EQ(weekShown, c.weekShown) << c.name;
        EXPECT_EQ(regionalShown, c.regionalShown) << c.name;
        EXPECT_EQ(keepShown, c.keepShown) << c.name;
        // The frame around the three choices must vanish with the last of them.
        EXPECT_EQ(groupShown, c.weekShown || c.regionalShown || c.keepShown) << c.name;
        if (c.weekShown) {
            // The record starts with weekStart 1, and the list must show Monday for it.
            EXPECT_EQ(weekShownText, "Monday") << c.name;
        }
        EXPECT_FALSE(checked) << c.name;
        EXPECT_EQ(tables.more.size, c.expected.size) << c.name;
        EXPECT_EQ(tables.more.remindBefore, c.expected.remindBefore) << c.name;
        EXPECT_EQ(tables.more.weekStart, c.expected.weekStart) << c.name;
        EXPECT_EQ(tables.more.useRegional, c.expected.useRegional) << c.name;
        EXPECT_EQ(tables.more.keepPastEvents, c.expected.keepPastEvents) << c.name;
        // afterMore must keep its guard values. The row with FULL + 8 needs this most, since its
        // size claims eight bytes past the fields of MoreSettings.
        EXPECT_EQ(tables.afterMore[0], GARBAGE_FLAG) << c.name << ": past the record";
        EXPECT_EQ(tables.afterMore[1], GARBAGE_FLAG) << c.name << ": past the record";
        ExpectFlags({}, c.name);
    }
}

// Each mnemonic on a page is unique, and a label's mnemonic leads to the
// field it names: the next control in the tab order.
TEST_F(OptionsDialog, MnemonicsAreUniqueAndLabelsLeadToTheirFields)
{
    std::vector<std::string> problems;
    // Counts what was checked, so that the test cannot pass because no mnemonic was found.
    int mnemonicCount = 0;
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
        for (OptionsPage index : {PAGE_GENERAL, PAGE_COLORS, PAGE_FONTS, PAGE_SOUNDS, PAGE_BACKGROUND}) {
            HWND page = ShowPage(sheet, index);
            std::set<char> seen;
            // Walks the page's children in sibling order, which is the dialog's tab order; that is
            // why the next sibling below is the control a label leads to.
            for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                char text[128] = "", className[32] = "";
                GetWindowTextA(child, text, sizeof text);
                GetClassNameA(child, className, sizeof className);
                const char* amp = strchr(text, '&');
                if (!amp || !amp[1])
                    continue;
                ++mnemonicCount;
                // Mnemonics ignore case, so S and s collide. The cast to unsigned char keeps
                // tolower within its range for characters above 127.
                char key = static_cast<char>(tolower(static_cast<unsigned char>(amp[1])));
                if (!seen.insert(key).second)
                    problems.push_back(std::string("page ") + std::to_string(index) + ": " + text);
                HWND next = GetWindow(child, GW_HWNDNEXT);
                bool isLabel = _stricmp(className, "Static") == 0;
                // A static control does not take the focus, so its mnemonic moves on to the next
                // control, which must be a tab stop. A label that comes last has none.
                if (isLabel && (!next || !(GetWindowLongA(next, GWL_STYLE) & WS_TABSTOP)))
                    problems.push_back(std::string("label leads nowhere: ") + text);
            }
        }
        PressSheetButton(sheet, PSBTN_CANCEL);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    EXPECT_GT(mnemonicCount, 40);
    // The message is evaluated only on failure, so front is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
