/*
 * Keeps the program's current day and does date arithmetic under two leap-year rules: every fourth
 * year for the grid and look-ahead table, the Gregorian rule for day numbers and date checks.
 * ComputeToday reads the clock through ReadLocalClock and refreshes the shared globals, so it must
 * run before TodayNumber. The digit readers work on plain text and share no state.
 */
#include "calendar/dates.h"

CalendarDate Today;
CalendarDate DisplayedDate;
int32_t LookAheadTable[LOOK_AHEAD_SIZE];

bool ReadNoClock(std::tm*)
{
    return false;
}

ClockFunction ReadLocalClock = ReadNoClock;

bool IsLeapYear(int year)
{
    // Works for years since 1900 and full years alike, as 1900 is itself divisible by 4.
    return year % 4 == 0;
}

int DaysInMonth(int month, int year)
{
    return DAYS_IN_MONTH[month] + ((month == 1 && IsLeapYear(year)) ? 1 : 0);
}

void FillLookAheadTable(const CalendarDate& today, int32_t table[LOOK_AHEAD_SIZE])
{
    int length = DaysInMonth(today.month, today.year);
    int m = today.month * 100;
    int d = today.day;
    int32_t flag = 0;
    for (int j = 0; j < LOOK_AHEAD_SIZE; ++j) {
        // From 31 December the first entry is 1131 and the second 1 | 0x8000; month * 100 + day
        // stays below the flag bit, so the two never mix.
        table[j] = (m + d) | flag;
        ++d;
        if (d > length) {
            d = 1;
            m += 100;
            if (m == 1200) {
                m = 0;
                flag = NEXT_YEAR_FLAG;
            }
            // The walk never reaches the February after a January, so
            // today's year decides the leap day.
            length = DaysInMonth(m / 100, today.year);
        }
    }
}

void ComputeToday()
{
    std::tm local{};
    if (!ReadLocalClock(&local))
        local = std::tm{};
    Today.year = local.tm_year;
    Today.month = local.tm_mon;
    Today.weekday = local.tm_wday;
    Today.day = local.tm_mday;
    FillLookAheadTable(Today, LookAheadTable);
    DisplayedDate = Today;
}

int32_t SecondsUntilNextDay(const std::tm& local)
{
    // A leap second counts as 59, so 23:59:60 still gives 1 second, not 0.
    int32_t into = local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec > 59 ? 59 : local.tm_sec);
    if (into < 0 || into >= 86400)
        return 1;
    return 86400 - into;
}

int LookAheadDays(int setting)
{
    if (setting < 0)
        return 0;
    return setting > LOOK_AHEAD_SIZE ? LOOK_AHEAD_SIZE : setting;
}

int64_t DayNumber(int32_t year, int32_t month, int32_t day)
{
    // Counting years from March puts the leap day at the end of a year.
    int64_t y = int64_t(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // falls in era -1.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yearOfEra = y - era * 400;
    // Months run from March = 0, and 153 / 5 spreads their 30 and 31 days: April starts at day 31,
    // January at 306.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int32_t* year, int32_t* month, int32_t* day)
{
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 can't run into the next
    // year early.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t mp = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int32_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int32_t>(yearOfEra + era * 400 + (*month <= 2 ? 1 : 0));
}

int32_t TodayNumber()
{
    return static_cast<int32_t>(DayNumber(Today.year + 1900, Today.month + 1, Today.day));
}

bool IsGregorianLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int GregorianDaysInMonth(int32_t year, int32_t month)
{
    return DAYS_IN_MONTH[month - 1] + ((month == 2 && IsGregorianLeapYear(year)) ? 1 : 0);
}

bool GregorianDayExists(int32_t year, int32_t month, int32_t day)
{
    // The month is checked first because it indexes DAYS_IN_MONTH.
    return month >= 1 && month <= 12 && day >= 1 && day <= GregorianDaysInMonth(year, month);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ReadFixedDigits(const char* text, int count, int32_t* value)
{
    int32_t number = 0;
    for (int i = 0; i < count; ++i) {
        // Stops at a terminator too, so short text isn't read past its end; value is then left
        // unchanged.
        if (text[i] < '0' || text[i] > '9')
            return false;
        number = number * 10 + (text[i] - '0');
    }
    *value = number;
    return true;
}

bool TakeFixedDigits(const char** text, int count, int32_t* value)
{
    if (!ReadFixedDigits(*text, count, value))
        return false;
    *text += count;
    return true;
}
