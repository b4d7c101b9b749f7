// Weeks that start on Monday on the real main window: the grid, the day
// buttons' texts, the keys, and a month that needs six rows with Monday
// first, whole inside the window in both layouts.
#include "tests/app/app_fixture.h"
#include <string>
#include "app/app_globals.h"
#include "app/message_loop.h"
#include "calendar/dates.h"
#include "calendar/grid_navigation.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"

namespace {

// November 2026 begins on a Sunday: five rows with Sunday first, six with Monday.
constexpr int NOVEMBER = 10;

// Hands the key to HandleLoopMessage as the message loop would; a message sent straight to the
// control would pass the loop's key handling by.
void Press(HWND control, WPARAM key)
{
    MSG down = {control, WM_KEYDOWN, key, 1, 0, {0, 0}};
    HandleLoopMessage(down);
}

class WeekStartTest : public MainWindowTest {
protected:
    // The clock is set first, so that the window opens with 15 November as today. The lines in
    // general join the [General] section, and each must end in a line break.
    void StartNovember(const std::string& general)
    {
        SetClock(2026, NOVEMBER, 15);
        Start("[General]\r\nUseTray=0\r\n" + general);
    }
    // Button k is the grid's cell k, counted from 1 row by row; one without a day has an empty
    // text.
    std::string Text(int k) const
    {
        char text[128] = "";
        GetWindowTextA(Control(IDC_DAY_BASE + k), text, sizeof text);
        return text;
    }
    // Reads the button's own style bit; IsWindowVisible would also ask whether the main window is
    // shown.
    bool Shown(int k) const { return (GetWindowLongA(Control(IDC_DAY_BASE + k), GWL_STYLE) & WS_VISIBLE) != 0; }
};

TEST_F(WeekStartTest, TheGridAndTheDayTextsFollowTheFirstDayOfTheWeek)
{
    // A day's button is firstColumn plus the day. With Monday first, 1 November lies in column 6,
    // button 7, and the 30th is button 36, which needs a sixth row. With Sunday first the button
    // equals the day and five rows do. A profile without WeekStart gives the same as 0.
    const struct {
        const char* general;
        int firstColumn, rows;
        struct { int k; const char* text; } cells[4];
    } cases[] = {
        {"", 0, 5, {{1, "Sunday, 1 November 2026"}, {2, "Monday, 2 November 2026"},
                    {15, "Sunday, 15 November 2026, today"}, {31, ""}}},
        {"WeekStart=0\r\n", 0, 5, {{1, "Sunday, 1 November 2026"}, {7, "Saturday, 7 November 2026"},
                                   {30, "Monday, 30 November 2026"}, {36, ""}}},
        {"WeekStart=1\r\n", 6, 6, {{6, ""}, {7, "Sunday, 1 November 2026"},
                                   {21, "Sunday, 15 November 2026, today"}, {36, "Monday, 30 November 2026"}}},
    };
    for (const auto& c : cases) {
        StartNovember(c.general);
        EXPECT_EQ(MonthGrid.firstColumn, c.firstColumn) << c.general;
        EXPECT_EQ(MonthGrid.rows, c.rows) << c.general;
        for (const auto& cell : c.cells)
            EXPECT_EQ(Text(cell.k), cell.text) << c.general << " button " << cell.k;
        // Five rows show the buttons up to 35, so those from 36 on appear only with six.
        for (int k = 29; k <= DAY_BUTTON_COUNT; ++k)
            EXPECT_EQ(Shown(k), k <= 7 * c.rows) << c.general << " button " << k;
        CloseWindowForNextStart();
    }
}

// Up and Down keep the column, which with Monday first is the same weekday.
TEST_F(WeekStartTest, TheKeysMoveByAWeekInTheColumnOfTheDay)
{
    StartNovember("WeekStart=1\r\n");
    // The button is the day plus 6 here: Down from 15 goes to 22, button 28. Left from 2, in the
    // first column, goes to 1 at the end of the row above.
    const struct { int fromDay; WPARAM key; int toDay, toButton; } cases[] = {
        {15, VK_DOWN, 22, 28}, {15, VK_UP, 8, 14}, {30, VK_UP, 23, 29}, {2, VK_RIGHT, 3, 9}, {2, VK_LEFT, 1, 7},
    };
    for (const auto& c : cases) {
        SetFocus(Control(IDC_DAY_BASE + CellOfDay(MonthGrid, c.fromDay)));
        Press(GetFocus(), c.key);
        Pump();
        EXPECT_EQ(GetFocus(), Control(IDC_DAY_BASE + c.toButton)) << c.fromDay << " key " << c.key;
        EXPECT_EQ(DisplayedDate.month, NOVEMBER);
    }
    // Down from the last week goes on into December, which begins on a Tuesday.
    SetFocus(Control(IDC_DAY_BASE + CellOfDay(MonthGrid, 30)));
    // A week after 30 November is 7 December; with the 1st in column 1 that is button 8.
    Press(GetFocus(), VK_DOWN);
    Pump();
    EXPECT_EQ(DisplayedDate.month, NOVEMBER + 1);
    EXPECT_EQ(MonthGrid.firstColumn, 1);
    EXPECT_EQ(GetFocus(), Control(IDC_DAY_BASE + 1 + 7)) << "7 December, the second Monday";
}

TEST_F(WeekStartTest, ASixRowMonthWithMondayFirstLiesWholeInsideTheWindowInBothLayouts)
{
    for (int altLayout : {0, 1}) {
        StartNovember("WeekStart=1\r\nAltLayout=" + std::to_string(altLayout) + "\r\n");
        ASSERT_EQ(MonthGrid.rows, 6);
        RECT client;
        GetClientRect(Window(), &client);
        for (int k = 1; k <= 7 * MonthGrid.rows && k <= DAY_BUTTON_COUNT; ++k) {
            RECT button;
            ASSERT_TRUE(GetWindowRect(Control(IDC_DAY_BASE + k), &button));
            // GetWindowRect gives screen coordinates; the rectangle is converted as two points to
            // compare it with the client area.
            MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&button), 2);
            EXPECT_TRUE(Shown(k)) << altLayout << " button " << k;
            EXPECT_GE(button.left, client.left) << altLayout << " button " << k;
            EXPECT_GE(button.top, client.top) << altLayout << " button " << k;
            EXPECT_LE(button.right, client.right) << altLayout << " button " << k;
            EXPECT_LE(button.bottom, client.bottom) << altLayout << " button " << k;
        }
        EXPECT_EQ(Text(36), "Monday, 30 November 2026") << altLayout;
        CloseWindowForNextStart();
    }
}

}  // namespace
