// The one way the window is brought up to date after something changed: a
// command, the editor, the options, an import, a new day or a restore says
// what changed, and the needed steps run in one fixed order.
#pragma once
#include <windows.h>

enum CalendarChange : unsigned {
    SHOW_TODAY = 1u << 0,   // read the clock: today, the look-ahead and today's month shown
    SHOW_MONTH = 1u << 1,   // another month is shown
    SHOW_EVENTS = 1u << 2,  // events were added or removed
    SHOW_LOOK = 1u << 3,    // colours, fonts, the bitmap, the list's settings or the lead time
    SHOW_NEW_WINDOW = 1u << 4,  // a window just made, not shown yet: all of it, the reminders by its timer
};

// Today, grid, rows, day texts, list, redraw and reminders, each only when
// what changed needs it. The list is rebuilt only when its lines can have
// changed, and then only where they did.
void ShowCalendarChange(HWND window, unsigned what);

// As many rows of day buttons as the displayed month needs.
void ShowGridRows(HWND window);
