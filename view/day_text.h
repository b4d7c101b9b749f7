// What a screen reader speaks for a day button: the full date, then
// "today" and the number of events where they apply.
#pragma once
#include <cstddef>
#include "calendar/dates.h"

constexpr size_t DAY_TEXT_SIZE = 64;  // "Wednesday, 30 September 2026, today, 99 events" and more

// Writes "Tuesday, 22 December 2026, today, 2 events" (or "..., 1 event",
// or the date alone) into text, cut to size; returns the length written.
int FormatDayText(const CalendarDate& date, bool isToday, int events, char* text, size_t size);
