#include "calendar/dates.h"

CalendarDate Today;
CalendarDate DisplayedDate;
int32_t LookAheadTable[LOOK_AHEAD_SIZE];

bool ReadSystemClock(std::tm* local)
{
    std::time_t now = std::time(nullptr);
    std::tm* converted = std::localtime(&now);
    if (!converted)
        return false;
    *local = *converted;
    return true;
}

ClockFunction ReadLocalClock = ReadSystemClock;

bool IsLeapYear(int year)
{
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

int LookAheadDays(int setting)
{
    if (setting < 0)
        return 0;
    return setting > LOOK_AHEAD_SIZE ? LOOK_AHEAD_SIZE : setting;
}
