// Moving the keyboard's focus over the month grid: by a day, a week or a
// month, or back to today, as dates that may lie in the month before or
// after the one shown.
#pragma once
#include "calendar/dates.h"
#include "calendar/month_grid.h"

enum GridMove {
    MOVE_DAY_BACK,    // Left
    MOVE_DAY_ON,      // Right
    MOVE_WEEK_BACK,   // Up
    MOVE_WEEK_ON,     // Down
    MOVE_MONTH_BACK,  // Page Up
    MOVE_MONTH_ON,    // Page Down
    MOVE_TODAY,       // Home
};

// The date the focus goes to from a date (with its weekday). A month move
// keeps the day of the month where the new month has it and takes its last
// day where it does not; MOVE_TODAY answers today.
CalendarDate MoveGridFocus(const CalendarDate& from, GridMove move, const CalendarDate& today);

// The month after (its first day) or before (its last day) the displayed
// one, with the weekday, as the month buttons show it.
CalendarDate MonthBeside(const CalendarDate& displayed, const MonthGridRecord& grid, bool next);

// The date that grid cell k shows, with its weekday; false for a blank.
bool DateOfCell(const CalendarDate& displayed, const MonthGridRecord& grid, int cell, CalendarDate* date);

// The grid cell of a day of the displayed month.
inline int CellOfDay(const MonthGridRecord& grid, int day) { return grid.firstColumn + day; }

// The day the focus takes when it comes into the grid: the one it stood on
// last, kept inside the month; before any, today when the month is today's
// and the first otherwise. A remembered day of 0 means none.
int GridEntryDay(int rememberedDay, const CalendarDate& displayed, const CalendarDate& today);

inline bool SameMonth(const CalendarDate& a, const CalendarDate& b)
{
    return a.year == b.year && a.month == b.month;
}
