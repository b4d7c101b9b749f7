#include "tests/app/app_fixture.h"
#include <cstdio>
#include <cstring>
#include "app/app_globals.h"
#include "app/message_loop.h"
#include "app/reminder_window.h"
#include "base/messages.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "companion/companion_bridge.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/companion/fake_record.h"
#include "tests/view/paint_pixels.h"

namespace {

// Shared with the loaded library by address, so it has to stay in one place: tests clear it by
// assigning to it and never replace it.
FakeRecord Fake;

// Gives the folder of the running test program without a closing backslash, so callers add their
// own.
std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    *std::strrchr(path, '\\') = '\0';
    return path;
}

// Puts the named test library where the bridge looks, or removes it.
void PlaceLibrary(const char* name)
{
    std::string target = ProgramFolder() + "\\DAYMARK.DLL";
    // Deleted first in both cases, so a null name leaves no library there and a failed copy cannot
    // leave the one of an earlier case in use.
    DeleteFileA(target.c_str());
    if (name) {
        ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\" + name).c_str(), target.c_str(), FALSE));
    }
}

// A 24-bit bitmap file of the given width, one row high.
void WriteBitmap(const std::string& path, int width)
{
    // Rows in a bitmap file are padded to a multiple of four bytes: a width of 3 takes 9 bytes and
    // becomes 12, a width of 5 takes 15 and becomes 16.
    int row = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly, as a 24-bit bitmap needs no colour table.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + row;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = 1;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string data(reinterpret_cast<char*>(&file), sizeof file);
    data.append(reinterpret_cast<char*>(&info), sizeof info);
    data.append(row, '\x40');
    WriteWholeFile(path, data);
}

// Tells which file the program has loaded, since the tests write their bitmaps with different
// widths. Zero means that no bitmap is held.
int HeldBitmapWidth()
{
    if (!AppState.bitmapBlock)
        return 0;
    // The block starts with the bitmap's info header; the lock is needed to get a pointer to it
    // and is given back before returning.
    auto* info = static_cast<BITMAPINFOHEADER*>(GlobalLock(static_cast<HGLOBAL>(AppState.bitmapBlock)));
    int width = info->biWidth;
    GlobalUnlock(static_cast<HGLOBAL>(AppState.bitmapBlock));
    return width;
}

class Bridge : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Fake = FakeRecord{};
        char address[32];
        // The library runs in the same process, so the record's address, passed on as hexadecimal
        // text, is all it needs to reach Fake.
        std::snprintf(address, sizeof address, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&Fake)));
        SetEnvironmentVariableA("DAYMARK_FAKE_RECORD", address);
        PlaceLibrary("fake_companion.dll");
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // Removed after the fixture's own cleanup, so no library is left beside the program for
        // tests that do not expect one.
        PlaceLibrary(nullptr);
    }
};

// A profile that keeps past events tells the editor so.
TEST_F(Bridge, EditorIsToldThatPastEventsAreKept)
{
    Start("[General]\r\nUseTray=0\r\nKeepPastEvents=1\r\n");
    // Day cells are numbered from one, after the blank ones: December 2026 begins on a Tuesday,
    // which is column 2 in a week from Sunday, so the 15th is cell 2 + 15 = 17.
    SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + MonthGrid.firstColumn + 15, 0);
    EXPECT_EQ(Fake.date.flags, EDIT_KEEPS_PAST_EVENTS);
}

// Follows one edit all the way: the arguments the editor gets, the event it adds, the save, the
// mark on the day and the release of the library. SendMessageA returns after the command is done,
// so all of it can be checked at once.
TEST_F(Bridge, EditorGetsTheListTheDayAndTheStateAndItsChangesShow)
{
    Start("[General]\r\nUseTray=0\r\n");
    std::strcpy(Fake.addLine, "12/15/2026 Concert");
    int k = MonthGrid.firstColumn + 15;
    SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + k, 0);

    EXPECT_STREQ(Fake.lastEntry, "DMEditEvents");
    EXPECT_EQ(Fake.owner, Window());
    // The same address, not a copy: the editor works directly on the program's events, which is
    // how its changes come back.
    EXPECT_EQ(Fake.events, &Events->collection);
    EXPECT_EQ(Fake.state, &AppState);
    EXPECT_EQ(Fake.date.year, 2026);
    // Months count from zero in this record, so 11 is December, while the year is written in full
    // and days count from one.
    EXPECT_EQ(Fake.date.month, 11);
    EXPECT_EQ(Fake.date.flags, 0);
    EXPECT_EQ(Fake.date.day, 15);
    // Saved at once, and the day is marked.
    EXPECT_EQ(AppState.dirty, 0);
    EXPECT_NE(ProfileText().find("Item0=12/15/2026 Concert"), std::string::npos) << ProfileText();
    EXPECT_EQ(DayCells[k] & CELL_HAS_EVENT, CELL_HAS_EVENT);
    EXPECT_EQ(GetModuleHandleA("DAYMARK.DLL"), nullptr) << "freed right after the call";
}

// Options are changed in two parts that belong together: the library writes the new values into
// the program's own tables and sets a change flag for each kind of change. The flags then decide
// what the program does about it.
TEST_F(Bridge, OptionsGetTheTablesAndTheirChangesApply)
{
    Start("[General]\r\nLookAhead=8\r\nUseTray=0\r\n");
    // Starts from the settings now in force, because the whole table is put in place; otherwise
    // all the entries but LookAhead would be set to zero.
    std::memcpy(Fake.newGeneral, &GeneralSettings, sizeof Fake.newGeneral);
    Fake.newGeneral[GS_LOOK_AHEAD] = 3;
    Fake.applyGeneral = 1;
    Fake.newFlags[GS_LOOK_AHEAD] = 1;
    SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);

    EXPECT_STREQ(Fake.lastEntry, "DMConfigureEx");
    // Noted before the library applied its change, hence the 8 from the profile and not the new 3.
    EXPECT_EQ(Fake.generalSeen[GS_LOOK_AHEAD], 8);
    EXPECT_EQ(Fake.flags, ChangeFlags);
    EXPECT_EQ(Fake.colors, ColorTable);
    EXPECT_EQ(Fake.customColors, CustomColors);
    // The library declares these tables with types of its own, so just the addresses are compared.
    EXPECT_EQ(static_cast<void*>(Fake.fontDescriptions), static_cast<void*>(FontTable));
    EXPECT_EQ(static_cast<void*>(Fake.fonts), static_cast<void*>(CreatedFonts));
    EXPECT_EQ(Fake.sounds, &SoundTable[0][0]);
    EXPECT_EQ(Fake.bitmapPath, BitmapPath);
    EXPECT_EQ(GeneralSettings.LookAhead, 3);
    // A change sets the dirty flag and the save point writes it.
    EXPECT_NE(ProfileText().find("LookAhead=3"), std::string::npos) << ProfileText();
    // These requests belong to the tray and layout flags; a new look-ahead must not have the
    // window made again.
    EXPECT_FALSE(Queued(Window(), MSG_UPDATE_TRAY));
    EXPECT_FALSE(Queued(Window(), MSG_RECREATE_WINDOW));
}

// The lead time goes to a library that takes it, as a copy; a change is
// saved though no change flag tells of it. A library of an earlier
// version is called as before and the lead time stays.
TEST_F(Bridge, OptionsEditTheLeadTimeWhereTheLibraryTakesIt)
{
    // 5000 is brought down to 1440, the minutes of a day. The older library is offered 45 as well,
    // but its entry point has no place for a lead time, so 25 from the profile stays.
    const struct {
        const char* library;
        const char* entry;
        int32_t offered;
        int32_t expected;
    } cases[] = {
        {"fake_companion.dll", "DMConfigureEx", 45, 45},
        {"fake_companion.dll", "DMConfigureEx", 5000, 1440},
        {"fake_companion.dll", "DMConfigureEx", 25, 25},
        {"older_companion.dll", "DMConfigure", 45, 25},
    };
    for (const auto& c : cases) {
        PlaceLibrary(c.library);
        Start("[General]\r\nRemindBefore=25\r\nUseTray=0\r\n");
        Fake = FakeRecord{};
        Fake.applyRemindBefore = 1;
        Fake.newRemindBefore = c.offered;
        SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);

        EXPECT_STREQ(Fake.lastEntry, c.entry) << c.library;
        EXPECT_EQ(RemindBefore, c.expected) << c.library << " " << c.offered;
        // Null for the older library, which is never handed the lead time.
        if (Fake.remindBefore) {
            EXPECT_NE(Fake.remindBefore, &RemindBefore) << "a copy is handed over";
            EXPECT_EQ(Fake.remindBeforeSeen, 25);
        }
        std::string line = "RemindBefore=" + std::to_string(c.expected);
        EXPECT_NE(ProfileText().find(line), std::string::npos) << c.library << "\n" << ProfileText();
        EXPECT_EQ(AppState.dirty, 0);
        // Each case starts the program anew, so this window has to be gone and its messages
        // handled before the next Start.
        DestroyWindow(Window());
        Pump();
    }
}

// A library that takes the record of more settings gets all of them, as a
// copy with the size this program knows; what it leaves is brought within
// the choices, saved, and the grid follows the first day of the week.
TEST_F(Bridge, OptionsHandTheMoreSettingsRecordToALibraryThatTakesIt)
{
    // Each row holds what the library leaves and what the program makes of it. In the last one a
    // lead of -4 is raised to 0, the unknown week start 9 falls back to 0 instead of the nearest
    // choice, and the switches' 7 becomes 1.
    const struct {
        MoreSettings offered;
        int32_t remindBefore, weekStart, useRegional, keepPastEvents;
    } cases[] = {
        {{0, 30, 1, 1, 1}, 30, 1, 1, 1},
        {{0, 5000, 2, 0, 0}, 1440, 2, 0, 0},
        {{0, -4, 9, 7, 7}, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        PlaceLibrary("newer_companion.dll");
        // December 2026 begins on a Tuesday.
        Start("[General]\r\nRemindBefore=25\r\nWeekStart=1\r\nUseTray=0\r\n");
        // Tuesday is column 1 in a week from Monday; the check after the dialog expects column 2
        // once the week starts on Sunday.
        ASSERT_EQ(MonthGrid.firstColumn, 1);
        Fake = FakeRecord{};
        Fake.applyMore = 1;
        Fake.newMore = c.offered;
        SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);

        EXPECT_STREQ(Fake.lastEntry, "DMConfigureMore");
        // The size is filled in by the program so that a library can tell how many of the fields
        // exist; the zeros in the cases above are not what it sees.
        EXPECT_EQ(Fake.moreSeen.size, static_cast<int32_t>(sizeof(MoreSettings)));
        EXPECT_EQ(Fake.moreSeen.remindBefore, 25);
        EXPECT_EQ(Fake.moreSeen.weekStart, 1);
        EXPECT_EQ(Fake.moreSeen.useRegional, 0);
        EXPECT_EQ(Fake.moreSeen.keepPastEvents, 0);
        EXPECT_EQ(RemindBefore, c.remindBefore);
        EXPECT_EQ(WeekStart, c.weekStart);
        EXPECT_EQ(UseRegional, c.useRegional);
        EXPECT_EQ(KeepPastEvents, c.keepPastEvents);
        // The fixture's regional settings are Wine's English (US) ones: Sunday first.
        EXPECT_EQ(MonthGrid.firstColumn, c.weekStart == WEEK_START_MONDAY ? 1 : 2);
        const std::string text = ProfileText();
        EXPECT_NE(text.find("WeekStart=" + std::to_string(c.weekStart)), std::string::npos) << text;
        EXPECT_NE(text.find("RemindBefore=" + std::to_string(c.remindBefore)), std::string::npos) << text;
        // Looks just for the switched-on form, so the test holds whether a switched-off setting is
        // written as 0 or left out.
        EXPECT_EQ(text.find("KeepPastEvents=1") != std::string::npos, c.keepPastEvents == 1) << text;
        EXPECT_EQ(AppState.dirty, 0);
        DestroyWindow(Window());
        Pump();
    }
}

// The fixture's clock stands at noon: a reminder that falls due through
// the editor's or the options' change shows as the dialog returns.
TEST_F(Bridge, ChangesThatMakeAReminderDueShowItAtOnce)
{
    Start("[Events]\r\nItem0=12/21/2026 12:45 Meeting\r\n[General]\r\nUseTray=0\r\n");
    // At noon the event is 45 minutes away, outside the lead time in force at the start. With 60
    // minutes it has been due since 11:45.
    ASSERT_EQ(ReminderWindow, nullptr);

    Fake.applyRemindBefore = 1;
    Fake.newRemindBefore = 60;
    SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);
    ASSERT_NE(ReminderWindow, nullptr) << "a longer lead";
    // The first reminder is closed, so a window found after the next step can have been opened by
    // the editor's new event alone.
    SendMessageA(GetDlgItem(ReminderWindow, IDOK), BM_CLICK, 0, 0);
    ASSERT_EQ(ReminderWindow, nullptr);

    // Five minutes ahead, well within the lead of 60 minutes that the options have just set.
    std::strcpy(Fake.addLine, "12/21/2026 12:05 Lunch");
    SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + MonthGrid.firstColumn + 21, 0);
    ASSERT_NE(ReminderWindow, nullptr) << "a new event";
    char line[64] = "";
    SendDlgItemMessageA(ReminderWindow, IDC_REMINDER_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "12:05 Lunch");
}

// Both requests are posted and not carried out on the spot, so they can be found in the queue
// here, before Pump runs them. The flags alone trigger them, as no setting is changed.
TEST_F(Bridge, OptionsPostTheTrayAndLayoutRequests)
{
    Start("[General]\r\nUseTray=0\r\n");
    Fake.newFlags[GS_USE_TRAY] = 1;
    Fake.newFlags[GS_ALT_LAYOUT] = 1;
    SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);
    EXPECT_TRUE(Queued(Window(), MSG_UPDATE_TRAY));
    EXPECT_TRUE(Queued(Window(), MSG_RECREATE_WINDOW));

    // Nothing reported changed: nothing saved, nothing posted.
    Pump();
    // The record keeps its values between calls, so the flags have to be cleared by hand. The
    // dirty mark is cleared too, to show that the second call does not set it.
    Fake.newFlags[GS_USE_TRAY] = 0;
    Fake.newFlags[GS_ALT_LAYOUT] = 0;
    AppState.dirty = 0;
    SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);
    EXPECT_EQ(AppState.dirty, 0);
    EXPECT_FALSE(Queued(Window(), MSG_RECREATE_WINDOW));
}

TEST_F(Bridge, BitmapIsReloadedOnlyWhenItMustBe)
{
    std::string first = folder.file("first.bmp");
    std::string second = folder.file("second.bmp");
    WriteBitmap(first, 3);
    WriteBitmap(second, 5);
    // The library puts in the second file's path in each case, and the width tells which file was
    // read. In the fourth row the path is new but no flag reports it, so the 3 of the first file
    // stays; the fifth differs in the flag alone and gives 5.
    const struct { int before, after, reloadFlag; int widthAfter; } cases[] = {
        {0, 0, 0, 0},  // off and off: nothing held
        {0, 1, 0, 5},  // switched on: read anew
        {1, 0, 0, 0},  // switched off: released
        {1, 1, 0, 3},  // on and on, no new file: kept as it was
        {1, 1, 1, 5},  // a new file: read again
    };
    for (const auto& c : cases) {
        Start("[General]\r\nUseTray=0\r\nUseBitmap=" + std::to_string(c.before) + "\r\nBitmap=" + first + "\r\n");
        EXPECT_EQ(HeldBitmapWidth(), c.before ? 3 : 0);
        std::memcpy(Fake.newGeneral, &GeneralSettings, sizeof Fake.newGeneral);
        Fake.newGeneral[GS_USE_BITMAP] = c.after;
        Fake.applyGeneral = 1;
        std::memset(Fake.newFlags, 0, sizeof Fake.newFlags);
        // This entry of the flags reports a new bitmap file; the others stay zero, so nothing else
        // asks for a reload.
        Fake.newFlags[12] = c.reloadFlag;
        lstrcpynA(Fake.newBitmapPath, second.c_str(), sizeof Fake.newBitmapPath);
        SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);
        EXPECT_EQ(HeldBitmapWidth(), c.widthAfter) << c.before << c.after << c.reloadFlag;
        EXPECT_EQ(GeneralSettings.UseBitmap, c.after);
        CloseWindowForNextStart();
    }
}

// The countdown runs out while the library's dialog is still open. Closing at once would destroy
// the dialog's owner and the events it may be working on, so the close has to wait until the call
// has returned.
TEST_F(Bridge, TimeOutDuringADialogWaitsForItToReturn)
{
    CountdownSeconds = 1;
    CountdownActive = 1;
    Start("[General]\r\nUseTray=0\r\nMinOnClose=0\r\n");
    // More ticks than the countdown has seconds, so ticks also arrive after it has run out; it
    // must be switched off by then.
    Fake.timerTicks = 3;
    SendMessageA(Window(), WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_EQ(Fake.ownerAliveAfter, 1) << "the window outlived the dialog";
    EXPECT_EQ(CountdownActive, 0);
    EXPECT_NE(Events, nullptr);
    EXPECT_TRUE(Pump()) << "the Close command ran once the dialog had returned";
    EXPECT_EQ(Window(), nullptr);
}

// The library sends the About command from inside its own call, so the bridge is entered a second
// time before the first call is over. Windows counts loads, and the module goes away when each has
// been matched by a release.
TEST_F(Bridge, ACallFromWithinAnOpenDialogLeavesTheLibraryFreed)
{
    Start("[General]\r\nUseTray=0\r\n");
    Fake.nestedCommand = IDM_ABOUT;
    SendMessageA(Window(), WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_EQ(Fake.calls, 2);
    EXPECT_EQ(GetModuleHandleA("DAYMARK.DLL"), nullptr) << "freed as often as it was loaded";
}

// With MinOnClose=1 a close hides the window and does not end the program. If the time-out's close
// took the place of the waiting Exit, the program would go on running and Pump would see no quit.
TEST_F(Bridge, ExitChosenDuringADialogIsNotTurnedIntoALaterClose)
{
    CountdownSeconds = 1;
    CountdownActive = 1;
    Start("[General]\r\nUseTray=0\r\nMinOnClose=1\r\n");
    Fake.nestedCommand = IDM_EXIT;
    Fake.timerTicks = 1;  // the time-out's Close comes after the Exit
    SendMessageA(Window(), WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_TRUE(Pump()) << "Exit ends the program whatever MinOnClose says";
}

TEST_F(Bridge, MissingOrIncompleteLibraryIsReportedAndTheProgramGoesOn)
{
    Start("[General]\r\nUseTray=0\r\n");
    const struct { const char* library; const char* message; } cases[] = {
        {nullptr, "Error loading DAYMARK.DLL"},
        {"empty_companion.dll", "Error accessing DAYMARK.DLL"},
    };
    for (const auto& c : cases) {
        PlaceLibrary(c.library);
        // Has to exist before the command is sent: the message box holds up SendMessageA until
        // someone answers it.
        MessageBoxWatcher watcher("Daymark");
        SendMessageA(Window(), WM_COMMAND, IDM_ABOUT, 0);
        EXPECT_EQ(watcher.Text(), std::string(c.message) + "\n");
        EXPECT_NE(Window(), nullptr);
        // Matters for the second case, where the library was loaded before its entry point proved
        // to be missing and still has to be released.
        EXPECT_EQ(GetModuleHandleA("DAYMARK.DLL"), nullptr);
    }
}

// A bare file name would make Windows look in the current folder too. A working library is put
// there and none beside the program, so the bridge must report that it cannot load one.
TEST_F(Bridge, TheLibraryInTheCurrentFolderIsNeverUsed)
{
    Start("[General]\r\nUseTray=0\r\n");
    PlaceLibrary(nullptr);
    CopyFileA((ProgramFolder() + "\\fake_companion.dll").c_str(), folder.file("DAYMARK.DLL").c_str(), FALSE);
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(folder.path().c_str());
    MessageBoxWatcher watcher("Daymark");
    SendMessageA(Window(), WM_COMMAND, IDM_ABOUT, 0);
    // Set back before the checks, because the current folder belongs to the whole process and
    // later tests would inherit it.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(watcher.Text(), "Error loading DAYMARK.DLL\n");
    EXPECT_EQ(Fake.calls, 0);
}

}  // namespace

namespace {

constexpr COLORREF PLAIN_NUMBER = RGB(0, 0, 128);
constexpr COLORREF EVENT_NUMBER = RGB(255, 0, 0);
// Colours in the profile are hexadecimal with blue first: 800000 is RGB(0, 0, 128) and 0000ff is
// RGB(255, 0, 0). The two differ clearly, so counting pixels tells which one a number was drawn
// in.
const char TILE_COLOURS[] = "[Colors]\r\nDateNumber=800000\r\nEventDate=0000ff\r\n";

TEST_F(Bridge, TheEditorsChangesShowOnTheTilesAtOnce)
{
    for (const char* layout : {"0", "1"}) {
        Start(std::string("[General]\r\nUseTray=0\r\nAltLayout=") + layout + "\r\n" + TILE_COLOURS);
        const int k = MonthGrid.firstColumn + 15;
        HWND tile = Control(IDC_DAY_BASE + k);
        // Shows that the plain colour can be found on the tile at all; without this, finding none
        // of it later would prove nothing.
        ASSERT_GT(PixelsOfColour(Window(), tile, PLAIN_NUMBER), 0);

        // The day's first event turns its number red.
        std::strcpy(Fake.addLine, "12/15/2026 Concert");
        // Reset because the round for the other layout ends with it set, and the library would
        // then remove the events again.
        Fake.removeAll = 0;
        SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + k, 0);
        EXPECT_GT(PixelsOfColour(Window(), tile, EVENT_NUMBER), 0) << layout;
        // Both colours are counted, as a tile still holding pixels of the old number was not fully
        // drawn again.
        EXPECT_EQ(PixelsOfColour(Window(), tile, PLAIN_NUMBER), 0) << layout;

        // Its last one gone, the number is plain again.
        Fake.addLine[0] = '\0';
        Fake.removeAll = 1;
        SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + k, 0);
        EXPECT_EQ(PixelsOfColour(Window(), tile, EVENT_NUMBER), 0) << layout;
        EXPECT_GT(PixelsOfColour(Window(), tile, PLAIN_NUMBER), 0) << layout;
        CloseWindowForNextStart();
    }
}

// An editor closed without a change leaves the window alone: no tile or
// title to draw again and no list line put in anew; with a change, the
// tiles are drawn again and the list shows it.
TEST_F(Bridge, AnEditorClosedWithoutAChangeRefreshesNothing)
{
    Start("[General]\r\nUseTray=0\r\n[Events]\r\nItem0=12/26/2026 Today's event\r\n");
    HWND list = Control(IDC_EVENT_LIST);
    const LRESULT lines = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // The selection serves as a trace: filling the list anew would lose it, even if the same lines
    // were put back.
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    const int k = MonthGrid.firstColumn + 15;
    HWND tile = Control(IDC_DAY_BASE + k);
    UpdateWindow(Window());
    // Everything waiting to be drawn is drawn now, so that an update area found later must come
    // from the editor call.
    RedrawWindow(Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_FALSE(GetUpdateRect(tile, nullptr, FALSE));
    const uint32_t changes = EventChangeCount;

    Fake.addLine[0] = '\0';
    Fake.removeAll = 0;
    SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + k, 0);
    // Makes sure that the editor was really opened, or the checks below would pass for nothing.
    EXPECT_STREQ(Fake.lastEntry, "DMEditEvents");
    EXPECT_EQ(EventChangeCount, changes);
    EXPECT_FALSE(GetUpdateRect(tile, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(list, nullptr, FALSE));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);

    std::strcpy(Fake.addLine, "12/26/2026 Another one");
    SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + k, 0);
    // The tile is still waiting to be drawn, since no paint message has been handled between the
    // command and this check.
    EXPECT_TRUE(GetUpdateRect(tile, nullptr, FALSE));
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), lines + 1);
}

TEST_F(Bridge, NewColoursFromTheOptionsShowOnTheTiles)
{
    Start(std::string("[General]\r\nUseTray=0\r\n") + TILE_COLOURS);
    HWND tile = Control(IDC_DAY_BASE + MonthGrid.firstColumn + 15);
    ASSERT_GT(PixelsOfColour(Window(), tile, PLAIN_NUMBER), 0);
    // The library puts back the whole colour table, so the copy keeps the other colours as they
    // are and one entry is changed.
    std::memcpy(Fake.newColors, ColorTable, sizeof Fake.newColors);
    Fake.newColors[CT_DATE_NUMBER] = RGB(0, 160, 0);
    Fake.applyColors = 1;
    Fake.newFlags[0] = 1;
    SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);
    EXPECT_GT(PixelsOfColour(Window(), tile, RGB(0, 160, 0)), 0);
    EXPECT_EQ(PixelsOfColour(Window(), tile, PLAIN_NUMBER), 0);
}

// The options switch to the alternative layout.
void AskForTheOtherLayout()
{
    // Copies the settings in force, so it has to be called after Start has read the profile.
    std::memcpy(Fake.newGeneral, &GeneralSettings, sizeof Fake.newGeneral);
    Fake.newGeneral[GS_ALT_LAYOUT] = 1;
    Fake.applyGeneral = 1;
    Fake.newFlags[GS_ALT_LAYOUT] = 1;
}

// Recognises the alternative layout by its geometry: there the event list begins at or beyond the
// right edge of the grid. Both rectangles are in screen coordinates, so they can be compared
// directly.
bool ListBesideTheGrid(HWND window)
{
    RECT list, grid;
    GetWindowRect(GetDlgItem(window, IDC_EVENT_LIST), &list);
    GetWindowRect(GetDlgItem(window, IDC_GRID_FRAME), &grid);
    return list.left >= grid.right;
}

TEST_F(Bridge, ALayoutChangeSurvivesAFailedSave)
{
    Start("[General]\r\nUseTray=0\r\nAltLayout=0\r\n");
    HWND old = Window();
    AskForTheOtherLayout();
    // The folder does not exist, so writing the profile fails from here on, though the window has
    // already started with a good one.
    lstrcpynA(ProfilePath, folder.file("missing\\daymark.ini").c_str(), sizeof ProfilePath);
    {
        // The options' save point, then the old window's destruction.
        MessageBoxWatcher watcher("Daymark", 2);
        // Posted and not sent, so that Pump runs the command and then the request to make the
        // window again, both while the watcher answers the message boxes.
        PostMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);
        Pump();
        EXPECT_NE(watcher.Text().find("could not save"), std::string::npos);
    }
    // The good path is put back before the checks, so the window's later saves work again and
    // bring up no message box that nobody answers.
    lstrcpynA(ProfilePath, profile.c_str(), sizeof ProfilePath);
    ASSERT_NE(Window(), nullptr);
    EXPECT_NE(Window(), old) << "the window was not made again";
    EXPECT_TRUE(ListBesideTheGrid(Window()));
    // The old window's destruction must not end the program when a new one takes its place.
    EXPECT_FALSE(quitSeen);
}

// Two things wait for the dialog to return: the new layout and the time-out's close. Without the
// tray the close ends the program; with it the window is hidden, and that has to be the new window
// with the list beside the grid, not the old one.
TEST_F(Bridge, ATimeOutDuringTheOptionsActsOnTheNewWindow)
{
    const struct { int tray; bool ends; } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        // The tray case needs both globals, and they have to be set before Start opens the window.
        IsWindows95 = c.tray;
        ShellLibrary = c.tray ? LoadLibraryA("shell32.dll") : nullptr;
        CountdownSeconds = 1;
        CountdownActive = 1;
        Start("[General]\r\nMinOnClose=0\r\nAltLayout=0\r\nUseTray=" + std::to_string(c.tray) + "\r\n");
        AskForTheOtherLayout();
        Fake.timerTicks = 1;  // the time-out runs out while the dialog is open
        PostMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0);
        EXPECT_EQ(Pump(), c.ends) << "tray " << c.tray;
        if (!c.ends) {
            ASSERT_NE(Window(), nullptr);
            EXPECT_TRUE(ListBesideTheGrid(Window()));
            EXPECT_FALSE(IsWindowVisible(Window())) << "hidden in the tray";
            DestroyWindow(Window());
            Pump();
        }
        EXPECT_EQ(Window(), nullptr);
        if (ShellLibrary)
            FreeLibrary(ShellLibrary);
        ShellLibrary = nullptr;
        IsWindows95 = 0;
        // The first round ends the program and leaves this set; the next round must start as if no
        // quit had been seen.
        quitSeen = false;
        Fake.timerTicks = 0;
    }
}

// Enter and the space bar on a focused day open the editor on that day as
// a click does, and the day's text then counts its new event.
TEST_F(Bridge, EnterAndSpaceOnADayOpenItsEditor)
{
    Start("[General]\r\nUseTray=0\r\n");
    const struct { const char* name; int day; WPARAM key; } cases[] = {
        {"Enter", 15, VK_RETURN},
        {"Space", 16, VK_SPACE},
    };
    for (const auto& c : cases) {
        HWND day = Control(IDC_DAY_BASE + MonthGrid.firstColumn + c.day);
        SetFocus(day);
        std::snprintf(Fake.addLine, sizeof Fake.addLine, "12/%02d/2026 Concert", c.day);
        // Counts this case's calls alone, so a key that opens the editor on both its press and its
        // release would show up as 2.
        Fake.calls = 0;
        // The messages go straight to the program's loop handler, the place where keys are sorted
        // out before the day's window gets them.
        MSG down = {day, WM_KEYDOWN, c.key, 1, 0, {0, 0}};
        HandleLoopMessage(down);
        MSG up = {day, WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001), 0, {0, 0}};
        HandleLoopMessage(up);
        EXPECT_FALSE(Pump()) << c.name << ": Enter on a day does not close";
        EXPECT_EQ(Fake.calls, 1) << c.name;
        EXPECT_STREQ(Fake.lastEntry, "DMEditEvents") << c.name;
        EXPECT_EQ(Fake.date.day, c.day) << c.name;
        EXPECT_EQ(Fake.date.month, 11) << c.name;
        char text[64] = "";
        GetWindowTextA(day, text, sizeof text);
        // Each case uses a day that was empty until now, so the count of one shows that the text
        // was renewed after the editor closed.
        EXPECT_NE(std::strstr(text, ", 1 event"), nullptr) << c.name << ": " << text;
    }
    EXPECT_NE(ProfileText().find("12/16/2026 Concert"), std::string::npos) << ProfileText();
}

}  // namespace
