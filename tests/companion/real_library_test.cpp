// The program and the real DAYMARK.DLL together: each command runs the
// library's dialog modally on the test's thread while a helper thread works
// the dialog as a person would, and what the program does with the answer
// is checked on the window, the tables and the profile on disk.
#include "tests/app/app_fixture.h"
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "app/app_globals.h"
#include "base/messages.h"
#include "base/version.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "dll/editor_ids.h"
#include "dll/options_ids.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/support/dialogs.h"

namespace {

// Pages of the options sheet in their order.
constexpr int PAGE_GENERAL = 0;
constexpr int PAGE_COLOURS = 1;

constexpr COLORREF STANDARD_DIALOG_BACK = RGB(192, 192, 192);
// A COLORREF keeps red in the low byte and blue in the third, so this is 0xFF8000, the value the
// saved profile must show as "DialogBack=ff8000".
constexpr COLORREF PICKED = RGB(0, 128, 255);

// Names no layout, background colour, lead time or event, so the tests start from the program's
// defaults: list under the grid, standard grey, 10 and an empty table.
const char PROFILE[] = "[General]\r\nUseTray=0\r\nUseBitmap=0\r\n";

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// On the sheet: the wide layout switched on and the window background mixed
// as PICKED in the system colour dialog. Answers "" or where it stopped.
std::string ChangeLayoutAndBackground(HWND sheet)
{
    HWND general = ShowPage(sheet, PAGE_GENERAL);
    // The click below toggles the box, so a layout already on would be switched off instead.
    if (IsChecked(general, IDC_OPT_ALT_LAYOUT))
        return "the wide layout was already on";
    Click(general, IDC_OPT_ALT_LAYOUT);
    if (!IsChecked(general, IDC_OPT_ALT_LAYOUT))
        return "the wide layout check box did not take the click";
    HWND colours = ShowPage(sheet, PAGE_COLOURS);
    // The button starts a modal dialog that this same thread has to fill in next; waiting here for
    // the click to be finished would never end.
    ClickLater(colours, IDC_OPT_COLOR_BASE + CT_DIALOG_BACK);
    HWND chooser = WaitForOwnedDialog(sheet);
    if (!chooser)
        return "no colour dialog";
    // The three fields together must give PICKED, so they change along with that constant.
    SetText(chooser, COLOR_RED_EDIT, "0");
    SetText(chooser, COLOR_GREEN_EDIT, "128");
    SetText(chooser, COLOR_BLUE_EDIT, "255");
    ClickLater(chooser, IDOK);
    return WaitUntilGone(chooser) ? "" : "the colour dialog stayed open";
}

// Takes a PSBTN_ value, not a control id, and answers "" or the reason in the same way as
// ChangeLayoutAndBackground.
std::string FinishSheet(HWND sheet, int button)
{
    PressSheetButton(sheet, button);
    return WaitUntilGone(sheet) ? "" : "the options sheet stayed open";
}

// The editor's caption for a day, e.g. "Events of Thursday, 24 December 2026".
std::string EditorCaption(int year, int month, int day)
{
    static const char* const weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January", "February", "March", "April", "May", "June", "July",
                                         "August", "September", "October", "November", "December"};
    std::tm date{};
    // tm_year counts from 1900 and month is zero-based, as in DisplayedDate: 2026, 11, 24 becomes
    // 126, 11, 24, and tm_wday comes out as 4, Thursday.
    date.tm_year = year - 1900;
    date.tm_mon = month;
    date.tm_mday = day;
    // Noon keeps a clock change around midnight from moving the date to a neighbouring day.
    date.tm_hour = 12;
    // Called only for tm_wday, which mktime works out from the other fields.
    std::mktime(&date);
    return std::string("Events of ") + weekdays[date.tm_wday] + ", " + std::to_string(day) + " " +
           months[month] + " " + std::to_string(year);
}

// Counts exact matches of date and text, with a zero-based month and the full year. It moves the
// table's one shared cursor, so it must not be called from inside another walk over Events.
int CountEvents(int month, int day, int year, const char* text)
{
    int found = 0;
    RewindEvents(Events);
    while (EventRecord* record = NextEvent(Events)) {
        if (record->month == month && record->day == day && record->year == year && record->text &&
            std::strcmp(record->text, text) == 0)
            ++found;
    }
    return found;
}

// Adds to the window fixture what tells the two layouts and the background apart: control
// positions in client coordinates and one pixel read from the screen.
class RealLibrary : public MainWindowTest {
protected:
    RECT ControlRect(int id) const
    {
        RECT rect = {};
        GetWindowRect(Control(id), &rect);
        // Treats the rectangle as two points, which moves both corners from screen to client
        // coordinates in one call.
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // A background pixel beside the month grid, where no control lies.
    COLORREF BackgroundPixel() const
    {
        // Has any pending painting done first; otherwise the pixel could still show the old
        // colour.
        UpdateWindow(Window());
        RECT grid = ControlRect(IDC_GRID_FRAME);
        HDC dc = GetDC(Window());
        // Three pixels left of the frame at half its height: a grid from 40 to 240 with its left
        // edge at 12 is probed at (9, 140).
        COLORREF pixel = GetPixel(dc, grid.left - 3, (grid.top + grid.bottom) / 2);
        ReleaseDC(Window(), dc);
        return pixel;
    }

    // The second condition rules out a list that starts to the right of the grid but below it.
    // ListUnderGrid asks for the opposite of it, so the two can never both hold.
    bool ListBesideGrid() const
    {
        RECT list = ControlRect(IDC_EVENT_LIST);
        RECT grid = ControlRect(IDC_GRID_FRAME);
        return list.left >= grid.right && list.top < grid.bottom;
    }

    bool ListUnderGrid() const
    {
        RECT list = ControlRect(IDC_EVENT_LIST);
        RECT grid = ControlRect(IDC_GRID_FRAME);
        return list.top >= grid.bottom;
    }
};

TEST_F(RealLibrary, OptionsSwitchTheLayoutAndTheBackgroundAndSaveThem)
{
    Start(PROFILE);
    ASSERT_TRUE(ListUnderGrid());
    ASSERT_EQ(BackgroundPixel(), STANDARD_DIALOG_BACK);
    // Kept because the window is replaced later in the test, after which Window() gives the new
    // one.
    HWND before = Window();

    // The first function works the dialog on the helper thread, the second sends the command and
    // returns only when the dialog has closed. The helper reports by text, so that the assertion
    // below can end the test itself.
    std::string failure = RunBeside(
        [] {
            HWND sheet = WaitForDialog("Daymark Options");
            if (!sheet)
                return std::string("no options sheet");
            std::string stopped = ChangeLayoutAndBackground(sheet);
            return stopped.empty() ? FinishSheet(sheet, PSBTN_OK) : stopped;
        },
        [&] { SendMessageA(before, WM_COMMAND, IDM_OPTIONS, 0); });
    ASSERT_EQ(failure, "");
    // A null handle shows that no reference to the library is left in the process.
    EXPECT_EQ(GetModuleHandleA("DAYMARK.DLL"), nullptr) << "freed after the call";
    EXPECT_EQ(GeneralSettings.AltLayout, 1);
    EXPECT_EQ(ColorTable[CT_DIALOG_BACK], PICKED);
    EXPECT_EQ(AppState.dirty, 0) << "saved at once";
    std::string saved = ProfileText();
    EXPECT_NE(saved.find("AltLayout=1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("DialogBack=ff8000"), std::string::npos) << saved;

    // The loop makes the window again in the wide layout.
    EXPECT_TRUE(Queued(before, MSG_RECREATE_WINDOW));
    // The old window lives until the queued message is handled here, so the check of the queue has
    // to come before this line and the checks of the new window after it.
    Pump();
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_TRUE(ListBesideGrid());
    EXPECT_EQ(BackgroundPixel(), PICKED);
}

TEST_F(RealLibrary, OptionsSetTheLeadTimeOfRemindersAndSaveIt)
{
    Start(PROFILE);
    ASSERT_EQ(RemindBefore, 10);
    std::string shown;
    std::string failure = RunBeside(
        [&] {
            HWND sheet = WaitForDialog("Daymark Options");
            if (!sheet)
                return std::string("no options sheet");
            HWND general = ShowPage(sheet, PAGE_GENERAL);
            char text[16] = "";
            GetDlgItemTextA(general, IDC_OPT_REMIND_BEFORE, text, sizeof text);
            // Copied out of the helper, as the field is gone by the time the text is compared.
            shown = text;
            SetText(general, IDC_OPT_REMIND_BEFORE, "30");
            return FinishSheet(sheet, PSBTN_OK);
        },
        [&] { SendMessageA(Window(), WM_COMMAND, IDM_OPTIONS, 0); });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(shown, "10");
    EXPECT_EQ(RemindBefore, 30);
    EXPECT_EQ(AppState.dirty, 0) << "saved at once";
    EXPECT_NE(ProfileText().find("RemindBefore=30"), std::string::npos) << ProfileText();
}

TEST_F(RealLibrary, OptionsCancelledChangeNothing)
{
    Start(PROFILE);
    const std::string profileBefore = ProfileText();
    const GeneralSettingsRecord general = GeneralSettings;
    // The tables are live globals that the library gets pointers to, so the comparison needs
    // copies taken before the command.
    ColorRef colours[COLOR_SLOT_COUNT];
    ColorRef customs[CUSTOM_COLOR_COUNT];
    std::memcpy(colours, ColorTable, sizeof colours);
    std::memcpy(customs, CustomColors, sizeof customs);
    HWND before = Window();

    std::string failure = RunBeside(
        [] {
            HWND sheet = WaitForDialog("Daymark Options");
            if (!sheet)
                return std::string("no options sheet");
            // Makes the same changes as the test that presses OK, including a colour confirmed in
            // its own dialog, so that Cancel has something to throw away.
            std::string stopped = ChangeLayoutAndBackground(sheet);
            return stopped.empty() ? FinishSheet(sheet, PSBTN_CANCEL) : stopped;
        },
        [&] { SendMessageA(before, WM_COMMAND, IDM_OPTIONS, 0); });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(std::memcmp(&GeneralSettings, &general, sizeof general), 0);
    EXPECT_EQ(std::memcmp(ColorTable, colours, sizeof colours), 0);
    // The system colour dialog can change its custom colours as well, so these are compared too.
    EXPECT_EQ(std::memcmp(CustomColors, customs, sizeof customs), 0);
    EXPECT_EQ(AppState.dirty, 0);
    EXPECT_EQ(ProfileText(), profileBefore);
    EXPECT_FALSE(Queued(before, MSG_RECREATE_WINDOW));
    Pump();
    // The same handle after the queue has run shows that the window was not made again.
    EXPECT_EQ(Window(), before);
    EXPECT_TRUE(ListUnderGrid());
    EXPECT_EQ(BackgroundPixel(), STANDARD_DIALOG_BACK);
}

TEST_F(RealLibrary, EditorAddsAnEventAndDeletesItAgain)
{
    Start(PROFILE);
    // The library tells a past day by the real clock, which the fixture's
    // does not reach: a month after the real one is to come by both.
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    // Steps on until the shown month lies after the real one; wMonth counts from 1,
    // DisplayedDate.month from 0. With a real date in June 2026 a shown 5 gives 6 <= 6 and moves
    // on, and 6 gives 7 and stops at July. From December it ends in January of the next year.
    while (DisplayedDate.year + 1900 < now.wYear ||
           (DisplayedDate.year + 1900 == now.wYear && DisplayedDate.month + 1 <= now.wMonth))
        SendMessageA(Window(), WM_COMMAND, IDC_NEXT_MONTH, 0);
    const int year = DisplayedDate.year + 1900;
    const int month = DisplayedDate.month;
    const int day = 24;
    // Index of the day's cell, also used as the offset of its command id. With firstColumn at 3
    // the 24th is cell 27; the next line checks the sum against the number in the cell.
    const int k = MonthGrid.firstColumn + day;
    ASSERT_EQ(DayCells[k] & CELL_DAY_MASK, day);
    ASSERT_EQ(DayCells[k] & CELL_HAS_EVENT, 0);
    const std::string caption = EditorCaption(year, month, day);
    char savedLine[64];
    // The file has months from 01, so July 2026 gives "Item0=07/24/2026 Concert". The 24 is
    // written out here and must follow day.
    std::snprintf(savedLine, sizeof savedLine, "Item0=%02d/24/%04d Concert", month + 1, year);
    // Does not return until the editor has closed, so it may only run beside a helper that closes
    // it.
    auto clickDay = [&] { SendMessageA(Window(), WM_COMMAND, IDC_DAY_BASE + k, 0); };

    std::string failure = RunBeside(
        [&] {
            HWND editor = WaitForDialog(caption.c_str());
            if (!editor)
                return std::string("no editor captioned ") + caption;
            HWND items = GetDlgItem(editor, IDC_EVENT_ITEMS);
            if (ListCount(items) != 0)
                return std::string("the day already listed events");
            SetText(editor, IDC_EVENT_TEXT, "Concert");
            Click(editor, IDC_EVENT_ADD);
            if (ListCount(items) != 1)
                return std::string("Add listed nothing");
            ClickLater(editor, IDOK);
            return WaitUntilGone(editor) ? std::string() : std::string("the editor stayed open");
        },
        clickDay);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(CountEvents(month, day, year, "Concert"), 1);
    // Together with the line above this shows that the one event in the table is the one typed in.
    EXPECT_EQ(Events->count, 1);
    EXPECT_EQ(AppState.dirty, 0) << "saved at once";
    EXPECT_NE(ProfileText().find(savedLine), std::string::npos) << ProfileText();
    EXPECT_EQ(DayCells[k] & CELL_HAS_EVENT, CELL_HAS_EVENT);

    std::string listed;
    // The second visit finds the event through the program's table, which shows that what the
    // first one added can be listed and deleted again.
    failure = RunBeside(
        [&] {
            HWND editor = WaitForDialog(caption.c_str());
            if (!editor)
                return std::string("no editor the second time");
            HWND items = GetDlgItem(editor, IDC_EVENT_ITEMS);
            if (ListCount(items) != 1)
                return std::string("the editor does not list the one event");
            listed = ListLine(items, 0);
            // Delete works on the selected line, so the selection has to come first.
            Select(editor, IDC_EVENT_ITEMS, 0);
            Click(editor, IDC_EVENT_DELETE);
            if (ListCount(items) != 0)
                return std::string("Delete left the event listed");
            ClickLater(editor, IDOK);
            return WaitUntilGone(editor) ? std::string() : std::string("the editor stayed open");
        },
        clickDay);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(listed, "Concert");
    EXPECT_EQ(CountEvents(month, day, year, "Concert"), 0);
    EXPECT_EQ(Events->count, 0);
    // Searched without a date, so that no first item of any kind may remain in the profile.
    EXPECT_EQ(ProfileText().find("Item0="), std::string::npos) << ProfileText();
    EXPECT_EQ(DayCells[k] & CELL_HAS_EVENT, 0);
    EXPECT_EQ(GetModuleHandleA("DAYMARK.DLL"), nullptr);
}

TEST_F(RealLibrary, AboutBoxOpensOverTheWindowAndClosesWithOk)
{
    Start(PROFILE);
    HWND owner = nullptr;
    HICON icon = nullptr;
    char version[64] = "";
    RECT placed = {};
    std::string failure = RunBeside(
        [&] {
            HWND about = WaitForDialog("About Daymark");
            if (!about)
                return std::string("no about box");
            // Owner, icon, version and position are all read while the box is open, as its handle
            // is of no use once it has closed.
            owner = GetWindow(about, GW_OWNER);
            icon = reinterpret_cast<HICON>(SendDlgItemMessageA(about, IDC_ABOUT_ICON, STM_GETICON, 0, 0));
            GetDlgItemTextA(about, IDC_ABOUT_VERSION, version, sizeof version);
            GetWindowRect(about, &placed);
            ClickLater(about, IDOK);
            return WaitUntilGone(about) ? std::string() : std::string("the about box stayed open");
        },
        [&] { SendMessageA(Window(), WM_COMMAND, IDM_ABOUT, 0); });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(owner, Window());
    EXPECT_EQ(GetModuleHandleA("DAYMARK.DLL"), nullptr);
    // The program's own icon, as its window shows it, and its version.
    EXPECT_NE(icon, nullptr);
    // Compares handles, so a different icon with the same picture would not pass.
    EXPECT_EQ(icon, reinterpret_cast<HICON>(GetClassLongPtrA(Window(), GCLP_HICON)));
    EXPECT_STREQ(version, "Version " DAYMARK_VERSION_TEXT);
    RECT window = {};
    GetWindowRect(Window(), &window);
    // The sum of two opposite edges is twice the centre, so a difference of 2 allows one pixel:
    // 300 + 500 against 301 + 501 still passes. This leaves room for rounding when a size is odd.
    EXPECT_LE(std::abs((placed.left + placed.right) - (window.left + window.right)), 2);
    EXPECT_LE(std::abs((placed.top + placed.bottom) - (window.top + window.bottom)), 2);

    // The window takes commands again.
    ASSERT_NE(Window(), nullptr);
    // A modal dialog disables its owner while open; a window left disabled would take no more
    // mouse or keyboard input.
    EXPECT_TRUE(IsWindowEnabled(Window()));
    int month = DisplayedDate.month;
    SendMessageA(Window(), WM_COMMAND, IDC_NEXT_MONTH, 0);
    // The remainder covers December, where 11 is followed by 0.
    EXPECT_EQ(DisplayedDate.month, (month + 1) % 12);
    EXPECT_FALSE(Pump());
}

}  // namespace
