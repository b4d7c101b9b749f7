// What the window takes from the system's regional settings: the names of
// the months and weekdays and the dates of the list's headings while
// UseRegional is on, and the first day of the week while WeekStart says
// so. Read into plain buffers at start-up and again when the options or
// the regional settings change; the English texts stand in for any that
// cannot be read.
#pragma once
#include "view/event_lines.h"

// Fills ShownNames, the headings' date picture and GridWeekStart from
// UseRegional, WeekStart and the regional settings.
void LoadRegionalTexts();

// The headings' day and month while regional dates are on; null otherwise
// (the headings then write month/day).
DayMonthFunction RegionalDayMonth();

// The regional settings' first day of the week, 0 = Sunday; Sunday when
// it cannot be read.
int RegionalFirstWeekday();
