#include "app/calendar_refresh.h"
#include "app/reminders.h"
#include "calendar/dates.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "view/day_button_texts.h"
#include "view/event_list.h"
#include "view/regional_texts.h"
#include "view/window_paint.h"

namespace {

bool SameDate(const CalendarDate& a, const CalendarDate& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The month title and the day buttons, for a new month, day or marks: the
// area of the buttons in one call, which is cheaper than one a button.
void InvalidateCalendar(HWND window)
{
    InvalidateRect(window, &MonthTitleRect, TRUE);
    RECT grid = {};
    for (int k = 1; k <= DAY_BUTTON_COUNT; ++k) {
        RECT button;
        HWND control = GetDlgItem(window, IDC_DAY_BASE + k);
        if (control && GetWindowRect(control, &button))
            UnionRect(&grid, &grid, &button);
    }
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&grid), 2);
    RedrawWindow(window, &grid, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The whole window with every child, erased: the standard layout clips its
// children, so invalidating the window alone would leave the day buttons.
void RedrawAllOfWindow(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

void ShowGridRows(HWND window)
{
    // The first four rows are always shown. A button already as it should
    // be is left alone: even a ShowWindow that changes nothing costs time.
    for (int k = 29; k <= DAY_BUTTON_COUNT; ++k) {
        HWND button = GetDlgItem(window, IDC_DAY_BASE + k);
        const bool wanted = k <= 7 * MonthGrid.rows;
        const bool shown = (GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE) != 0;
        if (button && wanted != shown)
            ShowWindow(button, wanted ? SW_SHOWNA : SW_HIDE);
    }
}

void ShowCalendarChange(HWND window, unsigned what)
{
    const bool newWindow = (what & SHOW_NEW_WINDOW) != 0;
    if (newWindow)
        what |= SHOW_MONTH | SHOW_EVENTS;
    // The names and the first weekday may have changed with the options or
    // the regional settings; the grid is laid out again from them.
    if (what & (SHOW_NEW_WINDOW | SHOW_LOOK)) {
        LoadRegionalTexts();
        what |= SHOW_MONTH;
    }
    bool newDay = false;
    if (what & SHOW_TODAY) {
        const CalendarDate before = Today;
        ComputeToday();
        newDay = !SameDate(before, Today);
        what |= SHOW_MONTH;  // today's month is shown again
    }
    if (what & (SHOW_MONTH | SHOW_EVENTS)) {
        BuildMonthGrid();
        if (what & SHOW_MONTH)
            ShowGridRows(window);
        UpdateDayButtonTexts(window);
    }
    if (newDay || (what & (SHOW_EVENTS | SHOW_LOOK)))
        RebuildEventList(window);
    if (newWindow)
        return;
    if (what & SHOW_LOOK)
        RedrawAllOfWindow(window);
    else if (what & (SHOW_MONTH | SHOW_EVENTS))
        InvalidateCalendar(window);
    if (what & (SHOW_TODAY | SHOW_EVENTS | SHOW_LOOK))
        CheckReminders(window);
}
