// Where the main window stands and who has the keyboard: a rebuilt list
// never takes the foreground, a list fitted while minimised fits after the
// restore, and a window off the screen is brought back into the work area.
#include "tests/app/app_fixture.h"
#include "app/app_globals.h"
#include "app/main_window.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/event_list.h"
#include "view/window_place.h"

namespace {

using WindowPlace = MainWindowTest;

RECT WorkArea()
{
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Client pixels between the bottom of the events list and the window's.
int GapBelowList(HWND window)
{
    RECT list, client;
    GetWindowRect(GetDlgItem(window, IDC_EVENT_LIST), &list);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&list), 2);
    GetClientRect(window, &client);
    return client.bottom - list.bottom;
}

// One event line on 21 December, four lines on the 22nd: the midnight
// rebuild makes the list and the window grow.
const char GROWING_LIST[] =
    "[General]\r\nPopupAt12=0\r\nLookAhead=1\r\nEventLines=4\r\nUseTray=0\r\n"
    "[Events]\r\nItem0=12/22/0000 first\r\nItem1=12/22/0000 second\r\nItem2=12/22/0000 third\r\n";

void Midnight(HWND window)
{
    SetClock(2026, 11, 22);
    SendMessageA(window, WM_TIMER, 1, 0);
}

TEST_F(WindowPlace, ARebuildLeavesTheForegroundWhereItIs)
{
    const struct { const char* name; int show; bool hide; } states[] = {
        {"shown", SW_SHOWNORMAL, false},
        {"minimised", SW_SHOWMINNOACTIVE, false},
        {"hidden", SW_HIDE, false},
        {"in the tray", SW_SHOWMINNOACTIVE, true},  // minimised, then hidden, as Close leaves it
    };
    for (const auto& state : states) {
        SetClock(2026, 11, 21);
        Start(GROWING_LIST);
        // The program the user is typing in.
        HWND other = CreateWindowExA(0, "EDIT", "typing here", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 200, 100,
                                     nullptr, nullptr, AppInstance, nullptr);
        ASSERT_NE(other, nullptr);
        ShowWindow(Window(), state.show);
        if (state.hide)
            ShowWindow(Window(), SW_HIDE);
        SetForegroundWindow(other);
        Pump();
        ASSERT_EQ(GetForegroundWindow(), other) << state.name;

        Midnight(Window());
        Pump();
        EXPECT_EQ(SendMessageA(GetDlgItem(Window(), IDC_EVENT_LIST), LB_GETCOUNT, 0, 0), 4) << state.name;
        EXPECT_EQ(GetForegroundWindow(), other) << state.name << ": the rebuild took the foreground";
        EXPECT_EQ(IsWindowVisible(Window()) != 0, state.show != SW_HIDE && !state.hide) << state.name;
        DestroyWindow(other);
        CloseWindowForNextStart();
    }
}

TEST_F(WindowPlace, AListFittedWhileMinimisedFitsAfterTheRestore)
{
    for (bool inTray : {false, true}) {
        SetClock(2026, 11, 21);
        Start(GROWING_LIST);
        const int gap = GapBelowList(Window());
        const int itemHeight = MeasureEventItem();

        ShowWindow(Window(), SW_MINIMIZE);
        if (inTray)
            ShowWindow(Window(), SW_HIDE);
        Midnight(Window());
        EXPECT_TRUE(IsIconic(Window())) << inTray;
        EXPECT_EQ(IsWindowVisible(Window()) != 0, !inTray) << "stays as it was";
        ShowWindow(Window(), SW_RESTORE);
        Pump();
        RECT list;
        GetClientRect(GetDlgItem(Window(), IDC_EVENT_LIST), &list);
        EXPECT_EQ(list.bottom, 4 * itemHeight + 2) << "four lines";
        EXPECT_EQ(GapBelowList(Window()), gap) << (inTray ? "in the tray" : "minimised")
                                               << ": the window did not grow with its list";
        CloseWindowForNextStart();
    }
}

TEST_F(WindowPlace, AWindowOffTheScreenComesBackIntoTheWorkArea)
{
    const RECT work = WorkArea();
    const struct { const char* position; const char* layout; } cases[] = {
        {"99999 99999", "0"}, {"99999 99999", "1"}, {"-32000 -32000", "0"}, {"-32000 -32000", "1"},
        {"-50 300", "0"}, {"300 -40", "1"},
    };
    for (const auto& c : cases) {
        Start(std::string("[General]\r\nUseTray=0\r\nAltLayout=") + c.layout + "\r\nPosition=" + c.position + "\r\n");
        EXPECT_TRUE(Inside(WindowRect(), work)) << c.position << " layout " << c.layout << ": "
                                                << Describe(WindowRect()) << " in " << Describe(work);
        CloseWindowForNextStart();
    }

    // A place that fits is kept as it is.
    Start("[General]\r\nUseTray=0\r\nPosition=100 90\r\n");
    EXPECT_EQ(WindowRect().left, 100);
    EXPECT_EQ(WindowRect().top, 90);
}

TEST_F(WindowPlace, TheTallerLayoutIsMovedUpOffTheTaskbar)
{
    Start("[General]\r\nUseTray=0\r\nAltLayout=1\r\n");
    const RECT work = WorkArea();
    const RECT wide = WindowRect();
    // The wide layout just above the bottom of the work area.
    SetWindowPos(Window(), nullptr, 120, work.bottom - (wide.bottom - wide.top) - 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GeneralSettings.AltLayout = 0;
    ASSERT_TRUE(CreateMainWindow(SW_RESTORE));
    Pump();
    EXPECT_TRUE(Inside(WindowRect(), work)) << Describe(WindowRect()) << " in " << Describe(work);
    EXPECT_EQ(WindowRect().left, 120) << "only as far as needed";
    EXPECT_EQ(WindowRect().bottom, work.bottom) << "only as far as needed";
}

// A second monitor to the right of the first, as a system with two reports
// them: the work area of the one a window lies most on, or the nearest.
const RECT FIRST_MONITOR = {0, 0, 1024, 738};
const RECT SECOND_MONITOR = {1024, 0, 2304, 994};

bool TwoMonitors(const RECT& frame, RECT* area)
{
    const LONG middle = (frame.left + frame.right) / 2;
    *area = middle >= SECOND_MONITOR.left ? SECOND_MONITOR : FIRST_MONITOR;
    return true;
}

TEST_F(WindowPlace, AWindowOnAnyMonitorStaysAndOneOnNoneComesToTheNearest)
{
    WorkAreaFor = TwoMonitors;
    const struct { const char* position; LONG left, top; } cases[] = {
        {"1300 200", 1300, 200},  // on the second monitor: kept
        {"100 90", 100, 90},      // on the first: kept
        {"9000 200", -1, 200},    // right of both: to the second's right edge
    };
    for (const auto& c : cases) {
        Start(std::string("[General]\r\nUseTray=0\r\nPosition=") + c.position + "\r\n");
        const RECT frame = WindowRect();
        const LONG left = c.left >= 0 ? c.left : SECOND_MONITOR.right - (frame.right - frame.left);
        EXPECT_EQ(frame.left, left) << c.position;
        EXPECT_EQ(frame.top, c.top) << c.position;
        CloseWindowForNextStart();
        EXPECT_NE(ProfileText().find(std::string("Position=") + std::to_string(left) + " " + std::to_string(c.top)),
                  std::string::npos)
            << c.position << ": " << ProfileText();
    }
    WorkAreaFor = SystemWorkAreaFor;
}

// The list grown at midnight grows the window; one near the bottom of the
// work area moves up rather than reach below it.
TEST_F(WindowPlace, AWindowGrownAtMidnightStaysInsideTheWorkArea)
{
    const RECT work = WorkArea();
    Start(GROWING_LIST);
    const RECT before = WindowRect();
    SetWindowPos(Window(), nullptr, 200, work.bottom - (before.bottom - before.top) - 1, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Midnight(Window());
    Pump();
    const RECT after = WindowRect();
    ASSERT_GT(after.bottom - after.top, before.bottom - before.top) << "the list grew";
    EXPECT_TRUE(Inside(after, work)) << Describe(after) << " in " << Describe(work);
    EXPECT_EQ(after.left, 200);
}

}  // namespace
