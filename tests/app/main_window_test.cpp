/*
 * Runs the real main window inside the test process and checks its layout, grid rows, re-creation,
 * keyboard steps and background picture. The fixture starts the window from a profile text; the
 * tests then send it messages or call the program's functions directly, and read the result from
 * the controls and the program's globals. Because those globals and the thread's keyboard state
 * outlive a single step, tests that repeat a start or press Shift put them back themselves.
 */
#include "tests/app/app_fixture.h"
#include "app/app_globals.h"
#include "app/calendar_refresh.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/support/processes.h"
#include "view/background_bitmap.h"

namespace {

using MainWindow_ = MainWindowTest;

TEST_F(MainWindow_, LayoutSettingChoosesTheTemplate)
{
    // The value 2 must select the same template as 1.
    const struct { const char* value; bool alternative; } cases[] = {{"0", false}, {"1", true}, {"2", true}};
    for (const auto& c : cases) {
        Start(std::string("[General]\r\nAltLayout=") + c.value + "\r\n");
        char className[32] = "";
        GetClassNameA(Window(), className, sizeof className);
        EXPECT_STREQ(className, "Daymark");
        RECT list, frame;
        GetWindowRect(Control(IDC_EVENT_LIST), &list);
        GetWindowRect(Control(IDC_GRID_FRAME), &frame);
        // The standard layout puts the list under the grid, the other beside it.
        EXPECT_EQ(list.left >= frame.right, c.alternative) << c.value;
        EXPECT_EQ(list.top >= frame.bottom, !c.alternative) << c.value;
        EXPECT_TRUE(IsWindowVisible(Window()));
        EXPECT_EQ(GetFocus(), Control(IDC_CLOSE));
        DestroyWindow(Window());
        EXPECT_TRUE(Pump());
        // Cleared so that the quit of this round's window is not taken for one in the next round.
        quitSeen = false;
        Events = nullptr;  // destroyed with the window
    }
}

TEST_F(MainWindow_, ShowsTheRowsTheMonthNeeds)
{
    Start("");
    // The weekday is that of the 1st, with Sunday as 0, and the month counts from 0. Tiles 1029 to
    // 1037 are the fifth row and the two tiles of the sixth. March 1997 starts on a Saturday, so 6
    // blanks and 31 days need 37 tiles, and all nine show; February 1996 needs 4 + 29 = 33, which
    // ends in the fifth row.
    const struct { int year, month, weekday; int visibleLastRows; } cases[] = {
        {2015, 1, 0, 0},  // February 2015: 4 rows
        {1996, 1, 4, 7},  // February 1996: 5 rows
        {1997, 2, 6, 9},  // March 1997: 6 rows
    };
    for (const auto& c : cases) {
        DisplayedDate = CalendarDate{c.year - 1900, c.month, c.weekday, 1};
        // The grid is rebuilt from the date just set before its rows are shown, as setting
        // DisplayedDate alone changes no tile.
        BuildMonthGrid();
        ShowGridRows(Window());
        int visible = 0;
        for (int id = 1029; id <= 1037; ++id)
            visible += IsWindowVisible(Control(id)) ? 1 : 0;
        EXPECT_EQ(visible, c.visibleLastRows) << c.year << "/" << c.month;
        for (int id = 1001; id <= 1028; ++id) {
            EXPECT_TRUE(IsWindowVisible(Control(id))) << id;
        }
        // Seven visible tiles must be the whole fifth row, 1029 to 1035, so the first tile of the
        // sixth is hidden.
        if (c.visibleLastRows == 7) {
            EXPECT_FALSE(IsWindowVisible(Control(1036)));
        }
    }
}

TEST_F(MainWindow_, RecreationKeepsTheEventsAndThePlace)
{
    Start("[Events]\r\nItem0=01/01/0000 New year\r\n");
    HWND old = Window();
    EventList* events = Events;
    SetWindowPos(old, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    GeneralSettings.AltLayout = 1;
    // Called while a window exists, this replaces it: the old handle dies, but the event list
    // stays the same object, at the same address.
    ASSERT_TRUE(CreateMainWindow(SW_RESTORE));
    EXPECT_FALSE(IsWindow(old));
    EXPECT_NE(Window(), old);
    EXPECT_EQ(Events, events);
    EXPECT_EQ(Events->count, 1);
    EXPECT_EQ(WindowRect().left, 123);
    EXPECT_EQ(WindowRect().top, 77);
    EXPECT_FALSE(Pump()) << "a re-creation must not end the loop";
    // The moved window's place was saved with the old window.
    EXPECT_NE(ProfileText().find("Position=123 77"), std::string::npos) << ProfileText();
}

TEST_F(MainWindow_, EnterAnywhereClosesAndTabStepsTheFocus)
{
    Start("");
    // The messages are handed over directly and never queued, so what is found in the queue below
    // was posted by TakeLoopMessage, Enter's command first and Tab's character second.
    MSG enter = {Control(IDC_EVENT_LIST), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(TakeLoopMessage(enter));
    MSG tab = {Control(1010), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(TakeLoopMessage(tab));
    MSG other = {Control(1010), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(TakeLoopMessage(other));

    MSG posted;
    ASSERT_TRUE(PeekMessageA(&posted, Window(), 0, 0, PM_REMOVE));
    EXPECT_EQ(posted.message, UINT(WM_COMMAND));
    EXPECT_EQ(posted.wParam, WPARAM(IDC_CLOSE));
    ASSERT_TRUE(PeekMessageA(&posted, Window(), 0, 0, PM_REMOVE));
    EXPECT_EQ(posted.message, UINT(WM_CHAR));
    EXPECT_EQ(posted.wParam, WPARAM(9));
}

// The grid is one stop, after ">"; Shift+Tab goes the other way round.
TEST_F(MainWindow_, TabCyclesThroughTheButtonsAndTheGrid)
{
    Start("");
    // Days count from 1, so in a month whose first day is in column 2, day 21 is tile IDC_DAY_BASE
    // + 23.
    const int today = IDC_DAY_BASE + MonthGrid.firstColumn + Today.day;
    // Tile 1015 stands for a focus elsewhere in the grid: Tab leaves the grid from there too,
    // without stepping to the next tile. The event list is not a stop in the cycle, and both
    // directions lead from it to Close.
    const struct { int from, to; bool shift; } steps[] = {
        {IDC_CLOSE, IDC_HOME, false}, {IDC_HOME, IDC_PREV_MONTH, false}, {IDC_PREV_MONTH, IDC_NEXT_MONTH, false},
        {IDC_NEXT_MONTH, today, false}, {today, IDC_CLOSE, false}, {IDC_EVENT_LIST, IDC_CLOSE, false},
        {1015, IDC_CLOSE, false},
        {IDC_CLOSE, today, true}, {1015, IDC_NEXT_MONTH, true}, {IDC_NEXT_MONTH, IDC_PREV_MONTH, true},
        {IDC_PREV_MONTH, IDC_HOME, true}, {IDC_HOME, IDC_CLOSE, true}, {IDC_EVENT_LIST, IDC_CLOSE, true},
    };
    BYTE keys[256];
    for (const auto& step : steps) {
        GetKeyboardState(keys);
        // WM_CHAR does not carry the Shift state, so it is set in the thread's keyboard state,
        // where the high bit, 0x80, means that a key is down.
        keys[VK_SHIFT] = step.shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SetFocus(Control(step.from));
        SendMessageA(Window(), WM_CHAR, 9, 0);
        EXPECT_EQ(GetFocus(), Control(step.to)) << step.from << (step.shift ? " with Shift" : "");
    }
    // Shift would otherwise stay down for later tests on this thread, as the last step sets it.
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, ShippedBackgroundBitmapIsReadAndKept)
{
    std::string wood = WinePath(std::string(DAYMARK_SOURCE_DIR) + "/resources/defaults/wood.bmp");
    Start("[General]\r\nUseBitmap=1\r\nBitmap=" + wood + "\r\n");
    // Read back after the start, so a start that turned the setting off would fail here even
    // though the profile asked for the picture.
    EXPECT_EQ(GeneralSettings.UseBitmap, 1);
    EXPECT_TRUE(BackgroundBitmapHeld());
}

}  // namespace
