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

// The grid's keys and where each moves the focus.
struct GridKey {
    WPARAM key;
    GridMove move;
};
constexpr GridKey GRID_KEYS[] = {
    {VK_LEFT, MOVE_DAY_BACK}, {VK_RIGHT, MOVE_DAY_ON}, {VK_UP, MOVE_WEEK_BACK}, {VK_DOWN, MOVE_WEEK_ON},
    {VK_PRIOR, MOVE_MONTH_BACK}, {VK_NEXT, MOVE_MONTH_ON}, {VK_HOME, MOVE_TODAY},
};

static const GridKey* FindGridKey(WPARAM key)
{
    for (const GridKey& entry : GRID_KEYS) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

bool IsGridKey(WPARAM key)
{
    return FindGridKey(key) != nullptr;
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

static bool IsLaterMonth(const CalendarDate& a, const CalendarDate& b)
{
    return a.year > b.year || (a.year == b.year && a.month > b.month);
}

LRESULT OnGridKey(HWND window, WPARAM key)
{
    // The focus may have left the grid while the key waited in the queue.
    HWND focus = GetFocus();
    const GridKey* entry = FindGridKey(key);
    if (!IsDayButton(window, focus) || !entry)
        return 0;
    if (entry->move == MOVE_TODAY) {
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
    const CalendarDate to = MoveGridFocus(from, entry->move, Today);
    // Into another month as its button goes there, with its sound.
    if (!SameMonth(to, DisplayedDate))
        SendMessageA(window, WM_COMMAND, IsLaterMonth(to, DisplayedDate) ? IDC_NEXT_MONTH : IDC_PREV_MONTH, 0);
    if (SameMonth(to, DisplayedDate))
        FocusDay(window, to.day);
    return 0;
}
