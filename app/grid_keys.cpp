#include "app/grid_keys.h"
#include "calendar/dates.h"
#include "calendar/grid_navigation.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"

int FocusedDay;

bool IsDayButton(HWND window, HWND control)
{
    if (!control || GetParent(control) != window)
        return false;
    const int id = GetDlgCtrlID(control);
    return id > IDC_DAY_BASE && id <= IDC_DAY_BASE + DAY_BUTTON_COUNT;
}

bool IsGridKey(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
        return true;
    }
    return false;
}

static void FocusDay(HWND window, int day)
{
    FocusedDay = day;
    SetFocus(GetDlgItem(window, IDC_DAY_BASE + CellOfDay(MonthGrid, day)));
}

void FocusGrid(HWND window)
{
    FocusDay(window, GridEntryDay(FocusedDay, DisplayedDate, Today));
}

static GridMove MoveOfKey(WPARAM key)
{
    switch (key) {
    case VK_LEFT: return MOVE_DAY_BACK;
    case VK_RIGHT: return MOVE_DAY_ON;
    case VK_UP: return MOVE_WEEK_BACK;
    case VK_DOWN: return MOVE_WEEK_ON;
    case VK_PRIOR: return MOVE_MONTH_BACK;
    case VK_NEXT: return MOVE_MONTH_ON;
    }
    return MOVE_TODAY;
}

static bool IsLaterMonth(const CalendarDate& a, const CalendarDate& b)
{
    return a.year > b.year || (a.year == b.year && a.month > b.month);
}

LRESULT OnGridKey(HWND window, WPARAM key)
{
    // The focus may have left the grid while the key waited in the queue.
    HWND focus = GetFocus();
    if (!IsDayButton(window, focus) || !IsGridKey(key))
        return 0;
    if (key == VK_HOME) {
        SendMessageA(window, WM_COMMAND, IDC_HOME, 0);
        FocusDay(window, Today.day);
        return 0;
    }
    CalendarDate from;
    if (!DateOfCell(DisplayedDate, MonthGrid, GetDlgCtrlID(focus) - IDC_DAY_BASE, &from)) {
        // A blank tile that a click focused: the keys start from a day.
        FocusGrid(window);
        return 0;
    }
    const CalendarDate to = MoveGridFocus(from, MoveOfKey(key), Today);
    // Into another month as its button goes there, with its sound.
    if (!SameMonth(to, DisplayedDate))
        SendMessageA(window, WM_COMMAND, IsLaterMonth(to, DisplayedDate) ? IDC_NEXT_MONTH : IDC_PREV_MONTH, 0);
    if (SameMonth(to, DisplayedDate))
        FocusDay(window, to.day);
    return 0;
}
