// Today's date, the displayed date and the look-ahead table of the days
// from today on, all by plain table arithmetic.
#pragma once
#include <cstdint>
#include <ctime>

struct CalendarDate {
    int32_t year;     // years since 1900
    int32_t month;    // 0 = January ... 11 = December
    int32_t weekday;  // 0 = Sunday ... 6 = Saturday
    int32_t day;      // 1-31
};

constexpr int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Entries are month * 100 + day (month from 0), with this flag for dates in
// the year after today's.
constexpr int32_t NEXT_YEAR_FLAG = 0x8000;
constexpr int LOOK_AHEAD_SIZE = 31;

extern CalendarDate Today;
extern CalendarDate DisplayedDate;
extern int32_t LookAheadTable[LOOK_AHEAD_SIZE];

// The clock seam: fills the local calendar time, false when it cannot. The
// core reads no clock of its own (ReadNoClock): the program sets the
// system's at its start (app/system_clock.h), tests set their own.
using ClockFunction = bool (*)(std::tm* local);
extern ClockFunction ReadLocalClock;
bool ReadNoClock(std::tm* local);

// Every year divisible by 4 is a leap year, 1900 and 2100 included.
bool IsLeapYear(int year);
int DaysInMonth(int month, int year);

void FillLookAheadTable(const CalendarDate& today, int32_t table[LOOK_AHEAD_SIZE]);

// Sets Today from the clock, fills LookAheadTable and resets DisplayedDate.
void ComputeToday();

// Seconds from a local time to the start of the next day by the clock's
// reading (1 to 86400): what a watch for the change of date waits at most.
int32_t SecondsUntilNextDay(const std::tm& local);

// Clamps a LookAhead setting to the days the table holds.
int LookAheadDays(int setting);

// Days since 1 January 1970 in the Gregorian calendar (full year, month
// 1-12), and back; for counting time across days, where the clock's dates
// are real ones.
int64_t DayNumber(int32_t year, int32_t month, int32_t day);
void CivilFromDays(int64_t days, int32_t* year, int32_t* month, int32_t* day);
// The weekday of a DayNumber, 0 = Sunday ... 6 = Saturday; inline, as the
// repeat engine asks it in its inner loops.
inline int32_t WeekdayOfDay(int64_t days)
{
    // 1 January 1970, day 0, was a Thursday.
    return static_cast<int32_t>(((days % 7) + 7 + 4) % 7);
}

// Today's DayNumber.
int32_t TodayNumber();

// The real calendar of DayNumber, for dates read from files and the
// profile's own date texts: 1900 and 2100 have no 29 February here (the
// grid keeps its own rule above). Months are 1-12.
bool IsGregorianLeapYear(int32_t year);
int GregorianDaysInMonth(int32_t year, int32_t month);
bool GregorianDayExists(int32_t year, int32_t month, int32_t day);

// Exactly count decimal digits at text into value; false at anything else.
// TakeFixedDigits also moves text past them.
bool ReadFixedDigits(const char* text, int count, int32_t* value);
bool TakeFixedDigits(const char** text, int count, int32_t* value);
// The value of a hexadecimal digit of either case, or -1 for another character.
int HexDigit(char c);
