// The main window by keyboard: the grid as one stop with its keys, Enter
// and F1 where they belong, the focus shown to keyboard users only, the
// focus kept while the window is left, and the texts of the day buttons.
#include "tests/app/app_fixture.h"
#include <cstring>
#include <string>
#include "app/app_globals.h"
#include "app/grid_keys.h"
#include "app/message_loop.h"
#include "base/messages.h"
#include "calendar/dates.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/view/paint_pixels.h"
#include "view/keyboard_cues.h"

namespace {

const char PROFILE[] =
    "[General]\r\nUseTray=0\r\nUseSound=1\r\n[Sounds]\r\nClose=month.wav\r\n"
    "[Colors]\r\nDateNumber=800000\r\nEventDate=0000ff\r\n";
const char ALT_PROFILE[] =
    "[General]\r\nUseTray=0\r\nAltLayout=1\r\n[Colors]\r\nDateNumber=800000\r\nEventDate=0000ff\r\n";
constexpr COLORREF PLAIN_NUMBER = RGB(0, 0, 128);

// A key pressed on a control, as the loop gets it from the queue.
void Press(HWND control, WPARAM key)
{
    MSG down = {control, WM_KEYDOWN, key, 1, 0, {0, 0}};
    HandleLoopMessage(down);
}

class GridKeys : public MainWindowTest {
protected:
    HWND Day(int day) const { return Control(IDC_DAY_BASE + MonthGrid.firstColumn + day); }
    void PressOnFocus(WPARAM key)
    {
        Press(GetFocus(), key);
        Pump();
    }
    std::string Text(HWND control) const
    {
        char text[128] = "";
        GetWindowTextA(control, text, sizeof text);
        return text;
    }
};

// From a day of December 2026, one key: where the focus goes and which
// month is shown; a month change sounds as the month buttons do.
TEST_F(GridKeys, MoveTheFocusAcrossMonthsAsTheButtonsGo)
{
    Start(PROFILE);
    const struct {
        const char* name;
        int fromDay;
        WPARAM key;
        int year, month, day;
    } cases[] = {
        {"right", 21, VK_RIGHT, 2026, 11, 22},
        {"left", 21, VK_LEFT, 2026, 11, 20},
        {"up", 21, VK_UP, 2026, 11, 14},
        {"down", 21, VK_DOWN, 2026, 11, 28},
        {"right from the last day", 31, VK_RIGHT, 2027, 0, 1},
        {"left from the first day", 1, VK_LEFT, 2026, 10, 30},
        {"up from the first week", 3, VK_UP, 2026, 10, 26},
        {"down from the last week", 28, VK_DOWN, 2027, 0, 4},
        {"page down", 21, VK_NEXT, 2027, 0, 21},
        {"page up", 31, VK_PRIOR, 2026, 10, 30},
    };
    for (const auto& c : cases) {
        SendMessageA(Window(), WM_COMMAND, IDC_HOME, 0);
        PlayedSounds.clear();
        SetFocus(Day(c.fromDay));
        PressOnFocus(c.key);
        EXPECT_EQ(DisplayedDate.year + 1900, c.year) << c.name;
        EXPECT_EQ(DisplayedDate.month, c.month) << c.name;
        EXPECT_EQ(GetFocus(), Day(c.day)) << c.name;
        EXPECT_EQ(FocusedDay, c.day) << c.name;
        const bool monthChanged = c.month != 11;
        EXPECT_EQ(PlayedSounds, std::vector<std::string>(monthChanged ? 1 : 0, "month.wav")) << c.name;
        EXPECT_EQ(IsWindowVisible(Day(c.day)), TRUE) << c.name;
    }

    // Home goes to today's month and day, as the Home button does.
    SetFocus(Day(9));
    PressOnFocus(VK_HOME);
    EXPECT_EQ(DisplayedDate.month, 11);
    EXPECT_EQ(DisplayedDate.year + 1900, 2026);
    EXPECT_EQ(GetFocus(), Day(21));

    // From a blank tile that a click focused, the keys start at a day.
    SetFocus(Control(IDC_DAY_BASE + 1));
    PressOnFocus(VK_RIGHT);
    EXPECT_EQ(GetFocus(), Day(21));
}

// Tab enters the grid where the focus stood last, kept inside the month.
TEST_F(GridKeys, TabEntersTheGridAtItsLastDay)
{
    Start(PROFILE);
    SetFocus(Control(IDC_NEXT_MONTH));
    SendMessageA(Window(), WM_CHAR, 9, 0);
    EXPECT_EQ(GetFocus(), Day(21)) << "today first";
    PressOnFocus(VK_NEXT);
    for (int i = 0; i < 10; ++i)
        PressOnFocus(VK_RIGHT);  // 31 January 2027
    EXPECT_EQ(GetFocus(), Day(31));
    SetFocus(Control(IDC_NEXT_MONTH));
    SendMessageA(Window(), WM_COMMAND, IDC_NEXT_MONTH, 0);  // February, 28 days
    SendMessageA(Window(), WM_CHAR, 9, 0);
    EXPECT_EQ(GetFocus(), Day(28));
    SendMessageA(Window(), WM_COMMAND, IDC_HOME, 0);
    SetFocus(Control(IDC_NEXT_MONTH));
    SendMessageA(Window(), WM_CHAR, 9, 0);
    EXPECT_EQ(GetFocus(), Day(21)) << "after Home, today again";
}

TEST_F(GridKeys, EnterAndF1AreTakenWhereTheyBelong)
{
    Start(PROFILE);
    const int day15 = IDC_DAY_BASE + MonthGrid.firstColumn + 15;
    const struct {
        const char* name;
        HWND target;
        WPARAM key;
        bool taken;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"Enter on a day", Day(15), VK_RETURN, true, WM_COMMAND, MAKEWPARAM(day15, BN_CLICKED)},
        {"Enter on Close", Control(IDC_CLOSE), VK_RETURN, true, WM_COMMAND, IDC_CLOSE},
        {"Enter on the list", Control(IDC_EVENT_LIST), VK_RETURN, true, WM_COMMAND, IDC_CLOSE},
        {"F1 on a day", Day(15), VK_F1, true, WM_COMMAND, IDM_HELP_TOPICS},
        {"F1 on Home", Control(IDC_HOME), VK_F1, true, WM_COMMAND, IDM_HELP_TOPICS},
        {"an arrow on a day", Day(15), VK_LEFT, true, MSG_GRID_KEY, VK_LEFT},
        {"an arrow on Close", Control(IDC_CLOSE), VK_LEFT, false, 0, 0},
        {"Home on the list", Control(IDC_EVENT_LIST), VK_HOME, false, 0, 0},
        {"Space on a day, the button's own", Day(15), VK_SPACE, false, 0, 0},
    };
    for (const auto& c : cases) {
        MSG down = {c.target, WM_KEYDOWN, c.key, 1, 0, {0, 0}};
        EXPECT_EQ(TakeLoopMessage(down), c.taken) << c.name;
        MSG posted = {};
        const bool queued = PeekMessageA(&posted, Window(), 0, 0, PM_REMOVE) != 0;
        EXPECT_EQ(queued, c.taken) << c.name;
        if (queued && c.taken) {
            EXPECT_EQ(posted.message, c.message) << c.name;
            EXPECT_EQ(posted.wParam, c.wParam) << c.name;
        }
        while (PeekMessageA(&posted, Window(), 0, 0, PM_REMOVE)) {
        }
    }
}

// Pixels of the number's colour on a tile's focus rectangle: on its top row
// and left column (5 pixels in from the tile's edges), where the number,
// drawn from 6 pixels in, never reaches; once every paint is done.
int FocusDots(HWND window, HWND tile)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client;
    GetClientRect(tile, &client);
    Canvas canvas(client.right, client.bottom);
    CaptureClient(tile, &canvas);
    int dots = 0;
    for (int x = 5; x < client.right - 5; ++x)
        dots += canvas.Pixel(x, 5) == PLAIN_NUMBER;
    for (int y = 6; y < client.bottom - 5; ++y)
        dots += canvas.Pixel(5, y) == PLAIN_NUMBER;
    return dots;
}

// A mouse user never sees the focus on a tile; a key shows it, a click in
// the window hides it again.
TEST_F(GridKeys, FocusShowsAfterAKeyAndGoesAfterAClick)
{
    for (const char* layout : {"0", "1"}) {
        Start(layout[0] == '0' ? PROFILE : ALT_PROFILE);
        EXPECT_EQ(KeyboardCuesShown, 0);
        SetFocus(Day(14));  // as a click leaves it
        EXPECT_EQ(FocusDots(Window(), Day(14)), 0) << layout;

        PressOnFocus(VK_RIGHT);
        EXPECT_EQ(KeyboardCuesShown, 1);
        EXPECT_GT(FocusDots(Window(), Day(15)), 8) << layout;
        EXPECT_EQ(FocusDots(Window(), Day(14)), 0) << layout << ": the focus left it";

        // A click on the list (not on a day, which would open the editor).
        MSG click = {Control(IDC_EVENT_LIST), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), 0, {0, 0}};
        HandleLoopMessage(click);
        MSG release = {Control(IDC_EVENT_LIST), WM_LBUTTONUP, 0, MAKELPARAM(3, 3), 0, {0, 0}};
        HandleLoopMessage(release);
        Pump();
        EXPECT_EQ(KeyboardCuesShown, 0);
        SetFocus(Day(15));
        EXPECT_EQ(FocusDots(Window(), Day(15)), 0) << layout;

        CloseWindowForNextStart();
    }
}

// Leaving the window and coming back keeps the focus on its day, as a
// dialog keeps it, so that the keys go on where they were.
TEST_F(GridKeys, FocusComesBackWithTheWindow)
{
    Start(PROFILE);
    SetForegroundWindow(Window());
    SetActiveWindow(Window());
    SetFocus(Day(9));
    HWND other = CreateWindowA("STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(other, nullptr);
    SetActiveWindow(other);
    Pump();
    EXPECT_NE(GetFocus(), Day(9));
    SetActiveWindow(Window());
    Pump();
    EXPECT_EQ(GetFocus(), Day(9));
    DestroyWindow(other);
}

// Every day button carries its spoken text and blank ones none, kept
// current through a new month, Home and a change of date.
TEST_F(GridKeys, DayButtonsCarryTheirTexts)
{
    Start(PROFILE + std::string("[Events]\r\nItem0=12/21/2026 Dentist\r\nItem1=12/21/0000 Birthday\r\n"
                                "Item2=01/01/0000 New year\r\n"));
    EXPECT_EQ(Text(Day(21)), "Monday, 21 December 2026, today, 2 events");
    EXPECT_EQ(Text(Day(22)), "Tuesday, 22 December 2026");
    EXPECT_EQ(Text(Day(1)), "Tuesday, 1 December 2026");
    EXPECT_EQ(Text(Control(IDC_DAY_BASE + 1)), "") << "a blank before the first";
    EXPECT_EQ(Text(Control(IDC_DAY_BASE + MonthGrid.firstColumn + 32)), "") << "a blank after the last";

    SendMessageA(Window(), WM_COMMAND, IDC_NEXT_MONTH, 0);
    EXPECT_EQ(Text(Day(1)), "Friday, 1 January 2027, 1 event");
    EXPECT_EQ(Text(Day(31)), "Sunday, 31 January 2027");
    EXPECT_EQ(Text(Control(IDC_DAY_BASE + 3)), "") << "January 2027 begins on a Friday";

    SendMessageA(Window(), WM_COMMAND, IDC_HOME, 0);
    EXPECT_EQ(Text(Day(21)), "Monday, 21 December 2026, today, 2 events");
    SetClock(2026, 11, 22);
    SendMessageA(Window(), WM_TIMER, 1, 0);
    EXPECT_EQ(Text(Day(21)), "Monday, 21 December 2026, 2 events");
    EXPECT_EQ(Text(Day(22)), "Tuesday, 22 December 2026, today");
}

}  // namespace
