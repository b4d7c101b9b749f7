/*
 * Runs the program's load and save of a profile against files written by the tests, and checks the
 * global tables, the event list and the resulting text. Most tests follow one path: write a file,
 * load it, compare the tables, save, then compare the file or load it again. The tables, the dirty
 * flag and the replace method are globals, so a test that changes them decides what the next step
 * sees. The later tests make a save fail or leave old files in its way, and look at what remains
 * on disk.
 */
#include <cstring>
#include "calendar/repeating_events.h"
#include "settings/profile_file.h"
#include "tests/settings/profile_fixture.h"

namespace {

// What the first save of a profile without a file must write, key for key.
const char DEFAULT_SETTINGS_TEXT[] =
    "[General]\r\n"
    "Position=-1 0\r\n"
    "Bitmap=wood.bmp\r\n"
    "DropShadow=5\r\n"
    "LookAhead=8\r\n"
    "BulletChar=45\r\n"
    "UseTray=1\r\n"
    "HideTitle=0\r\n"
    "UseSound=0\r\n"
    "TileBitmap=1\r\n"
    "UseBitmap=0\r\n"
    "MinOnClose=0\r\n"
    "AltLayout=0\r\n"
    "PopupAt12=2\r\n"
    "EventLines=4\r\n"
    "RemindBefore=10\r\n"
    "[Custom Colors]\r\n"
    "Color0=000000\r\nColor1=000000\r\nColor2=000000\r\nColor3=000000\r\n"
    "Color4=000000\r\nColor5=000000\r\nColor6=000000\r\nColor7=000000\r\n"
    "Color8=000000\r\nColor9=000000\r\nColor10=000000\r\nColor11=000000\r\n"
    "Color12=000000\r\nColor13=000000\r\nColor14=000000\r\nColor15=000000\r\n"
    "[Colors]\r\n"
    "MonthName=ffff00\r\n"
    "MonthShadow=808080\r\n"
    "Background=808000\r\n"
    "DayTile=ffffff\r\n"
    "TodayTile=ffff80\r\n"
    "DateNumber=000000\r\n"
    "EventDate=0000ff\r\n"
    "WeekdayName=00ffff\r\n"
    "EventLine=000000\r\n"
    "TodayHeader=0000ff\r\n"
    "TomorrowHeader=ff0000\r\n"
    "OtherHeader=008000\r\n"
    "EventBack=e5ffff\r\n"
    "DialogBack=c0c0c0\r\n"
    "[Fonts]\r\n"
    "MonthName=-27,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,\r\n"
    "DateNumber=-13,0,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,\r\n"
    "WeekdayName=-13,0,0,0,700,255,0,0,0,3,2,2,18,Times New Roman,\r\n"
    "Events=-13,0,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,\r\n"
    "[Sounds]\r\n"
    "TodayEvent=today.wav\r\n"
    "TomorrowEvent=tomorrow.wav\r\n"
    "OtherEvent=other.wav\r\n"
    "NoEvent=\r\n"
    "ChangeTitle=click.wav\r\n"
    "Close=rachet.wav\r\n"
    "DropShadow=hollow.wav\r\n"
    "LookAhead=clunk.wav\r\n"
    "; end of Daymark's profile\r\n";  // tells a file written whole from one cut short

// A copy of every table, to compare a reload with what was saved.
struct TablesSnapshot {
    WindowPosition position;
    char bitmap[PATH_FIELD_SIZE];
    GeneralSettingsRecord general;
    ColorRef custom[CUSTOM_COLOR_COUNT];
    ColorRef colors[COLOR_SLOT_COUNT];
    LogFontA fonts[FONT_SLOT_COUNT];
    char sounds[SOUND_SLOT_COUNT][PATH_FIELD_SIZE];
    int32_t remindBefore;
    int32_t weekStart;
    int32_t useRegional;
};

// Reads the globals as they stand, so it has to be called before the next load overwrites them.
TablesSnapshot TakeSnapshot()
{
    TablesSnapshot s;
    std::memset(&s, 0, sizeof s);  // padding too, for memcmp
    s.position = WindowPos;
    // Whole arrays are copied, so the later memcmp also sees the bytes behind each closing zero,
    // and a reload has to reproduce those as well.
    std::memcpy(s.bitmap, BitmapPath, sizeof s.bitmap);
    s.general = GeneralSettings;
    std::memcpy(s.custom, CustomColors, sizeof s.custom);
    std::memcpy(s.colors, ColorTable, sizeof s.colors);
    std::memcpy(s.fonts, FontTable, sizeof s.fonts);
    std::memcpy(s.sounds, SoundTable, sizeof s.sounds);
    s.remindBefore = RemindBefore;
    s.weekStart = WeekStart;
    s.useRegional = UseRegional;
    return s;
}

TEST_F(ProfileSettings, NoFileGivesDefaultsAndTheFirstSaveWritesEveryKey)
{
    // No file has been written at this point: a missing profile is a successful load with an empty
    // event list, not an error.
    ASSERT_TRUE(LoadSettings());
    ASSERT_NE(Events, nullptr);
    EXPECT_EQ(Events->count, 0);
    EXPECT_EQ(AppState.dirty, 0);
    EXPECT_EQ(GetFileAttributesA(profile.c_str()), INVALID_FILE_ATTRIBUTES) << "the load wrote";

    EXPECT_EQ(WindowPos.x, -1);
    EXPECT_EQ(WindowPos.y, 0);
    EXPECT_STREQ(BitmapPath, "wood.bmp");
    EXPECT_EQ(GeneralSettings.DropShadow, 5);
    EXPECT_EQ(GeneralSettings.LookAhead, 8);
    EXPECT_EQ(GeneralSettings.BulletChar, 45);
    EXPECT_EQ(GeneralSettings.UseTray, 1);
    EXPECT_EQ(GeneralSettings.TileBitmap, 1);
    EXPECT_EQ(GeneralSettings.PopupAt12, 2);
    EXPECT_EQ(GeneralSettings.EventLines, 4);
    EXPECT_EQ(GeneralSettings.UseSound, 0);
    EXPECT_EQ(RemindBefore, 10);
    EXPECT_EQ(ColorTable[CT_MONTH_NAME], 0xFFFF00u);
    EXPECT_EQ(ColorTable[CT_EVENT_BACK], 0xE5FFFFu);
    EXPECT_EQ(CustomColors[15], 0u);
    const LogFontA& weekday = FontTable[FT_WEEKDAY_NAME];
    EXPECT_EQ(weekday.lfHeight, -13);
    EXPECT_EQ(weekday.lfWeight, 700);
    EXPECT_EQ(weekday.lfItalic, 255);
    EXPECT_STREQ(weekday.lfFaceName, "Times New Roman");
    EXPECT_STREQ(FontTable[FT_EVENTS].lfFaceName, "MS Sans Serif");
    EXPECT_STREQ(SoundTable[SOUND_NO_EVENT], "");
    // The slot names do not follow the key names: SOUND_TITLE_TOGGLE is filled from the DropShadow
    // key and SOUND_CLOSE from LookAhead, as their default files show.
    EXPECT_STREQ(SoundTable[SOUND_TITLE_TOGGLE], "hollow.wav");
    EXPECT_STREQ(SoundTable[SOUND_CLOSE], "clunk.wav");

    // Set by hand, because the load left the flag at 0 and the check after the save would
    // otherwise prove nothing.
    AppState.dirty = 1;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(AppState.dirty, 0);
    EXPECT_EQ(ReadWholeFile(profile), DEFAULT_SETTINGS_TEXT);

    // What was saved loads back into the same tables, the empty sound included.
    TablesSnapshot saved = TakeSnapshot();
    Reload();
    TablesSnapshot loaded = TakeSnapshot();
    EXPECT_EQ(std::memcmp(&saved, &loaded, sizeof saved), 0);

    // Saving a complete file again changes nothing, not even the order.
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadWholeFile(profile), DEFAULT_SETTINGS_TEXT);
}

TEST_F(ProfileSettings, HandWrittenValuesLoadAndSaveBackInTheirForms)
{
    // Section and key names in lower case, a position with one number and a short colour stand for
    // what people type; the keys left out have to get their defaults.
    WriteWholeFile(profile,
                   "[general]\r\nbitmap=sky.bmp\r\nPosition=100\r\nLookAhead=abc\r\nUseSound=1\r\n"
                   "[Colors]\r\nMonthName=FF\r\n"
                   "[Fonts]\r\nWeekdayName=-15,0,0,0,400,255,1,0,0,3,2,1,34,Arial,\r\n"
                   "[Sounds]\r\nDropShadow=gong.wav\r\nTodayEvent=\r\n");
    ASSERT_TRUE(LoadSettings());
    EXPECT_STREQ(BitmapPath, "sky.bmp");
    EXPECT_EQ(WindowPos.x, 100);
    // Only x was given, so y falls to 0.
    EXPECT_EQ(WindowPos.y, 0);
    EXPECT_EQ(GeneralSettings.LookAhead, 0) << "a value that is no number stays 0";
    EXPECT_EQ(GeneralSettings.UseSound, 1);
    EXPECT_EQ(GeneralSettings.DropShadow, 5);
    EXPECT_EQ(ColorTable[CT_MONTH_NAME], 0xFFu);
    EXPECT_EQ(FontTable[FT_WEEKDAY_NAME].lfHeight, -15);
    EXPECT_EQ(FontTable[FT_WEEKDAY_NAME].lfUnderline, 1);
    EXPECT_STREQ(FontTable[FT_WEEKDAY_NAME].lfFaceName, "Arial");
    EXPECT_STREQ(SoundTable[SOUND_TITLE_TOGGLE], "gong.wav");
    EXPECT_STREQ(SoundTable[SOUND_CLOSE], "clunk.wav");
    // A key that is present but empty overrides the default today.wav; only a missing key brings
    // the default.
    EXPECT_STREQ(SoundTable[SOUND_TODAY_EVENT], "");

    ASSERT_TRUE(SaveSettings());
    std::string text = ReadWholeFile(profile);
    // The section is looked up in lower case, since its heading keeps the spelling it had in the
    // file.
    std::string general = SectionText(text, "general");
    EXPECT_TRUE(HasLine(general, "Bitmap=sky.bmp")) << general;
    // The bitmap key is the one respelled on saving: the old bitmap line has to be gone, not left
    // beside the new one.
    EXPECT_EQ(general.find("bitmap="), std::string::npos) << general;
    EXPECT_TRUE(HasLine(general, "Position=100 0")) << general;
    EXPECT_TRUE(HasLine(general, "LookAhead=0")) << general;
    EXPECT_TRUE(HasLine(general, "DropShadow=5")) << general;
    // FF is read as 0xFF and comes back padded to six lower-case digits.
    EXPECT_TRUE(HasLine(SectionText(text, "Colors"), "MonthName=0000ff")) << text;
    EXPECT_TRUE(HasLine(SectionText(text, "Fonts"),
                        "WeekdayName=-15,0,0,0,400,255,1,0,0,3,2,1,34,Arial,")) << text;
    std::string sounds = SectionText(text, "Sounds");
    EXPECT_TRUE(HasLine(sounds, "DropShadow=gong.wav")) << sounds;
    EXPECT_TRUE(HasLine(sounds, "TodayEvent=")) << sounds;
}

TEST_F(ProfileSettings, BlanksInsideTheBracketsNameTheSameSection)
{
    // Hand edits and some tools write "[ General ]"; the system's reader
    // takes it for [General].
    WriteWholeFile(profile, "[ General ]\r\nUseSound=1\r\n[\tColors ]\r\nMonthName=ff\r\n");
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(GeneralSettings.UseSound, 1);
    EXPECT_EQ(ColorTable[CT_MONTH_NAME], 0xFFu);
    ASSERT_TRUE(SaveSettings());
    std::string text = ReadWholeFile(profile);
    // The save must use the sections that are there. A second [General] beside "[ General ]" would
    // give the profile two sections of the same name.
    EXPECT_EQ(text.find("[General]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[Colors]"), std::string::npos) << text;
    EXPECT_TRUE(HasLine(SectionText(text, " General "), "UseSound=1")) << text;
    // DropShadow was not in the file, so this shows that added keys also go into the section with
    // the blanks.
    EXPECT_TRUE(HasLine(SectionText(text, " General "), "DropShadow=5")) << text;
    EXPECT_TRUE(HasLine(SectionText(text, "\tColors "), "MonthName=0000ff")) << text;
}

TEST_F(ProfileSettings, RemindBeforeIsReadWithinItsBoundsAndSavedBack)
{
    // Numbers outside 0 to 1440 move to the nearer bound, so 1441 gives 1440 and -3 gives 0, while
    // text that is no number, or none at all, gives the default 10.
    const struct { const char* value; int32_t read; } cases[] = {
        {"25", 25}, {"0", 0}, {"1440", 1440}, {" 7 ", 7}, {"1441", 1440}, {"99999", 1440},
        {"-3", 0}, {"soon", 10}, {"", 10},
    };
    for (const auto& c : cases) {
        WriteWholeFile(profile, std::string("[General]\r\nremindbefore=") + c.value + "\r\nUseSound=1\r\n");
        Reload();
        EXPECT_EQ(RemindBefore, c.read) << '"' << c.value << '"';
        EXPECT_EQ(GeneralSettings.UseSound, 1);
        // The second round shows that a corrected value is stable: 99999 loads as 1440, is saved
        // as such and loads as 1440 again.
        ASSERT_TRUE(SaveSettings());
        Reload();
        EXPECT_EQ(RemindBefore, c.read) << "saved back from \"" << c.value << '"';
    }
    // The file is left from the last case, the empty value, hence 10; the key keeps its lower-case
    // spelling.
    std::string general = SectionText(ReadWholeFile(profile), "General");
    EXPECT_TRUE(HasLine(general, "remindbefore=10")) << general;
}

TEST_F(ProfileSettings, WeekStartAndUseRegionalAreReadWithinTheirChoicesAndSavedBack)
{
    // A week start outside 0 to 2 falls back to 0 instead of moving to the nearer bound, so 3
    // gives 0 and not 2. For UseRegional any other number than 0 counts as 1, so 7 and -1 both
    // give 1, while words and empty text give 0.
    const struct { const char* weekStart; int32_t week; const char* useRegional; int32_t regional; } cases[] = {
        {"1", 1, "1", 1}, {"2", 2, "0", 0}, {" 0 ", 0, "1", 1}, {"3", 0, "7", 1},
        {"-1", 0, "-1", 1}, {"monday", 0, "yes", 0}, {"", 0, "", 0},
    };
    for (const auto& c : cases) {
        WriteWholeFile(profile, std::string("[General]\r\nweekstart=") + c.weekStart + "\r\nUseRegional=" +
                                    c.useRegional + "\r\nUseSound=1\r\n");
        Reload();
        EXPECT_EQ(WeekStart, c.week) << '"' << c.weekStart << '"';
        EXPECT_EQ(UseRegional, c.regional) << '"' << c.useRegional << '"';
        ASSERT_TRUE(SaveSettings());
        Reload();
        EXPECT_EQ(WeekStart, c.week) << "saved back from \"" << c.weekStart << '"';
        EXPECT_EQ(UseRegional, c.regional) << "saved back from \"" << c.useRegional << '"';
    }
    // Keys that stand are written back in their own spelling, at the default too.
    std::string general = SectionText(ReadWholeFile(profile), "General");
    EXPECT_TRUE(HasLine(general, "weekstart=0")) << general;
    EXPECT_TRUE(HasLine(general, "UseRegional=0")) << general;
}

TEST_F(ProfileSettings, WeekStartAndUseRegionalAreAddedOnlyWhenTheyLeaveTheirDefaults)
{
    WriteWholeFile(profile, "[General]\r\nUseSound=1\r\n");
    Reload();
    EXPECT_EQ(WeekStart, WEEK_START_SUNDAY);
    EXPECT_EQ(UseRegional, 0);
    // Both settings are at their defaults and absent from the file, so this save must not add
    // them; that is also why the default text above lists neither.
    ASSERT_TRUE(SaveSettings());
    std::string text = ReadWholeFile(profile);
    EXPECT_EQ(text.find("WeekStart"), std::string::npos) << text;
    EXPECT_EQ(text.find("UseRegional"), std::string::npos) << text;

    // Once they differ from the defaults the same save has to add both keys, and the reload below
    // proves that they are read back.
    WeekStart = WEEK_START_REGIONAL;
    UseRegional = 1;
    ASSERT_TRUE(SaveSettings());
    std::string general = SectionText(ReadWholeFile(profile), "General");
    EXPECT_TRUE(HasLine(general, "WeekStart=2")) << general;
    EXPECT_TRUE(HasLine(general, "UseRegional=1")) << general;
    Reload();
    EXPECT_EQ(WeekStart, WEEK_START_REGIONAL);
    EXPECT_EQ(UseRegional, 1);
}

// The start removes past one-off events and ended series unless the
// profile keeps them; the key is added only when it is on.
TEST_F(ProfileSettings, PastEventsGoAtTheStartUnlessTheyAreKept)
{
    // The years 2001 and 2999 lie far enough from the present for the outcome not to depend on the
    // day of the run. The daily series has a count of 2, so it ended on 01/02/2001.
    const std::string events = "[Events]\r\nItem0=01/05/2001 Long ago\r\nItem1=01/05/2999 Far ahead\r\n"
                               "[Repeating Events]\r\nItem0=01/01/2001 RRULE:FREQ=DAILY;COUNT=2 Ended\r\n";
    const struct {
        const char* general;
        int32_t keep;
        // Expected counts after the load: one event and no series when the past is purged, two and
        // one when it is kept.
        int32_t events;
        int32_t series;
    } cases[] = {{"", 0, 1, 0}, {"KeepPastEvents=0\r\n", 0, 1, 0}, {"KeepPastEvents=1\r\n", 1, 2, 1},
                 {"KeepPastEvents=7\r\n", 1, 2, 1}};
    for (const auto& c : cases) {
        // [General] comes after both event sections, so the load has to know KeepPastEvents before
        // it purges, whatever the order in the file.
        WriteWholeFile(profile, events + "[General]\r\nUseSound=1\r\n" + c.general);
        Reload();
        EXPECT_EQ(KeepPastEvents, c.keep) << c.general;
        EXPECT_EQ(Events->count, c.events) << c.general;
        EXPECT_EQ(RepeatingEvents.count, c.series) << c.general;
        ASSERT_TRUE(SaveSettings());
        std::string general = SectionText(ReadWholeFile(profile), "General");
        // A value of 7 is written back as 1, so the line is looked for in that form.
        EXPECT_EQ(HasLine(general, "KeepPastEvents=1"), c.keep == 1) << general;
        // The key is in the saved file exactly when it was there before: a written 0 stays, and a
        // missing key is not added at its default.
        EXPECT_EQ(general.find("KeepPastEvents") != std::string::npos, c.general[0] != '\0') << general;
    }
}

TEST_F(ProfileSettings, OverlongValuesAreCutToTheirFields)
{
    // 300 characters are longer than each of the three fields they go into: 254 remain of the
    // paths, and 31 of the font name, whose Windows field has 32 places including the closing
    // zero.
    std::string longName(300, 'p');
    WriteWholeFile(profile, "[General]\r\nBitMap=" + longName + "\r\n[Sounds]\r\nClose=" + longName +
                                "\r\n[Fonts]\r\nEvents=-13,0,0,0,400,0,0,0,0,1,2,2,34," + longName + ",\r\n");
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(std::string(BitmapPath), std::string(254, 'p'));
    // SOUND_MONTH_CHANGE is the slot filled from the Close key.
    EXPECT_EQ(std::string(SoundTable[SOUND_MONTH_CHANGE]), std::string(254, 'p'));
    EXPECT_EQ(std::string(FontTable[FT_EVENTS].lfFaceName), std::string(31, 'p'));
    // DropShadow follows Close in the key order, so its untouched default shows that the long
    // value did not run on into another slot.
    EXPECT_STREQ(SoundTable[SOUND_TITLE_TOGGLE], "hollow.wav");
}

TEST_F(ProfileSettings, LoadPurgesPastEventsAndTheSaveWritesThemFirst)
{
    WriteWholeFile(profile, "[Events]\r\nItem0=01/01/2020 old\r\nItem1=12/25/0000 Christmas\r\n"
                            "Item2=07/04/2026 picnic\r\n[General]\r\nUseSound=1\r\n");
    ASSERT_TRUE(LoadSettings());
    EXPECT_EQ(Events->count, 2);
    // The purge took the 2020 event out, so the list no longer matches the file and the load
    // itself marks it as changed.
    EXPECT_EQ(AppState.dirty, 1);
    EXPECT_EQ(GeneralSettings.UseSound, 1);

    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(AppState.dirty, 0);
    std::string text = ReadWholeFile(profile);
    // The remaining events are numbered afresh from 0: the old Item1 and Item2 become Item0 and
    // Item1, with no gap where the purged one stood.
    EXPECT_EQ(SectionText(text, "Events"), "Item0=12/25/0000 Christmas\r\nItem1=07/04/2026 picnic\r\n")
        << text;
    EXPECT_TRUE(HasLine(SectionText(text, "General"), "UseSound=1")) << text;
}

TEST_F(ProfileSettings, FailedSaveReportsAndKeepsTheDirtyFlag)
{
    // A folder that does not exist stops every write, even for a user who
    // could write to a read-only file.
    UseProfile(folder.file("missing\\daymark.ini"));
    // The load succeeds although the folder is missing, for it needs no file; only the save has to
    // fail.
    ASSERT_TRUE(LoadSettings());
    AppState.dirty = 1;
    EXPECT_FALSE(SaveSettings());
    // The flag must stay set, since the changes are still not on disk.
    EXPECT_EQ(AppState.dirty, 1);
}

TEST_F(ProfileSettings, FailedSaveLeavesNothingBehind)
{
    UseProfile(folder.file("missing\\daymark.ini"));
    ASSERT_TRUE(LoadSettings());
    AppState.dirty = 1;
    EXPECT_FALSE(SaveSettings());
    // The profile, its temporary file and its backup are each looked for, the empty suffix being
    // the profile itself.
    for (const char* suffix : {"", ".tmp", ".bak"})
        EXPECT_EQ(GetFileAttributesA((profile + suffix).c_str()), INVALID_FILE_ATTRIBUTES) << suffix;
}

TEST_F(ProfileSettings, SaveReplacesALeftoverTemporaryFileAndKeepsTheOldProfileAsBackup)
{
    const std::string old = "[Events]\r\nItem0=12/25/0000 Christmas\r\n[General]\r\nUseSound=1\r\n";
    // Both ways of putting the new file in place have to leave the same result, so the files are
    // set up afresh for each.
    for (ReplaceMethod method : {REPLACE_BY_PLATFORM, REPLACE_BY_RENAMES}) {
        ProfileReplaceMethod = method;
        WriteWholeFile(profile, old);
        // A temporary file cut off in the middle of an event, as an interrupted save would leave
        // it; none of it may reach the new profile.
        WriteWholeFile(profile + ".tmp", "[Events]\r\nItem0=01/01/0000 half of an earl");
        WriteWholeFile(profile + ".bak", "an older backup");
        Reload();
        AddEvent(Events, "07/04/2027 picnic");
        ASSERT_TRUE(SaveSettings()) << method;
        std::string text = ReadWholeFile(profile);
        EXPECT_NE(text.find("Item1=07/04/2027 picnic\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("UseSound=1\r\n"), std::string::npos) << text;
        // The backup is the profile as it stood just before this save, so the older backup has
        // been replaced.
        EXPECT_EQ(ReadWholeFile(profile + ".bak"), old) << method;
        EXPECT_EQ(GetFileAttributesA((profile + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES) << method;
    }
    // The method is a global and would otherwise carry over into the tests that run after this
    // one.
    ProfileReplaceMethod = REPLACE_BY_PLATFORM;
}

TEST_F(ProfileSettings, AProfileThatCannotBeReplacedStaysByteForByte)
{
    // A folder in the profile's place of the temporary file stops the save
    // before the profile is touched.
    const std::string old = "[General]\r\nUseSound=1\r\n; my notes\r\n";
    // The comment line at the end belongs to the comparison: even a save that kept the settings
    // but rewrote the file would show.
    WriteWholeFile(profile, old);
    ASSERT_TRUE(CreateDirectoryA((profile + ".tmp").c_str(), nullptr));
    Reload();
    AppState.dirty = 1;
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(AppState.dirty, 1);
    EXPECT_EQ(ReadWholeFile(profile), old);
    // The temporary name is a folder here, which a file delete cannot remove.
    RemoveDirectoryA((profile + ".tmp").c_str());
}

}  // namespace
