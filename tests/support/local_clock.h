// The local date and time as the program reads them: the system's clock
// and zone (GetLocalTime), which the tests move with the clock of the Wine
// processes, never the C runtime's own (it reads TZ its own way).
#pragma once
#include <windows.h>
#include <cstdint>
#include <ctime>

// Now, weekday filled.
std::tm LocalNow();
// The date a number of days from today (negative for past days), at noon,
// weekday filled.
std::tm LocalDaysFromToday(int days);
// A date's day number (days since 1 January 1970), and the date a number
// of days after another.
int64_t DayOf(const std::tm& date);
std::tm LocalDaysFromDay(const std::tm& date, int days);
// A local date and time as seconds of the wall clock, for comparing them.
int64_t WallSeconds(const std::tm& local);
// The local time of a moment in UTC, through the system's zone and the
// rules of its date; and the system's UTC now, in seconds since 1970.
std::tm LocalOfUtcSeconds(int64_t seconds);
int64_t UtcSecondsNow();
