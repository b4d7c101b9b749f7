/*
 * Reads the wall clock in local time and UTC, and converts UTC to local time, translating between
 * SYSTEMTIME and the calendar's own types.
 */
#include "app/system_clock.h"
#include <windows.h>
#include "calendar/dates.h"

static void FillTm(const SYSTEMTIME& time, std::tm* out)
{
    *out = std::tm{};
    // Years count from 1900 and months from 0 here, so March 2024 becomes 124 and 2.
    out->tm_year = time.wYear - 1900;
    out->tm_mon = time.wMonth - 1;
    out->tm_mday = time.wDay;
    out->tm_hour = time.wHour;
    out->tm_min = time.wMinute;
    out->tm_sec = time.wSecond;
    out->tm_wday = time.wDayOfWeek;
    // Counted from 0: 1 February lies 31 days after 1 January, giving 31.
    out->tm_yday = static_cast<int>(DayNumber(time.wYear, time.wMonth, time.wDay) - DayNumber(time.wYear, 1, 1));
    out->tm_isdst = -1;
}

bool ReadSystemClock(std::tm* local)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    FillTm(now, local);
    return true;
}

IcsDateTime ReadSystemUtcClock()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    IcsDateTime stamp = {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    return stamp;
}

bool LocalFromUtcBySystemNow(const IcsDateTime& utc, IcsDateTime* local)
{
    SYSTEMTIME system = {};
    system.wYear = static_cast<WORD>(utc.year);
    system.wMonth = static_cast<WORD>(utc.month);
    system.wDay = static_cast<WORD>(utc.day);
    system.wHour = static_cast<WORD>(utc.hour);
    system.wMinute = static_cast<WORD>(utc.minute);
    system.wSecond = static_cast<WORD>(utc.second);
    FILETIME universal;
    FILETIME converted;
    SYSTEMTIME back;
    // The year is tested before narrowing, as 67137 would wrap to 1601 in a WORD. The offset is
    // today's, so a July time converted in January gets the winter offset. On failure *local stays
    // untouched.
    if (utc.year < 1601 || utc.year > 30827 || !SystemTimeToFileTime(&system, &universal) ||
        !FileTimeToLocalFileTime(&universal, &converted) || !FileTimeToSystemTime(&converted, &back))
        return false;
    *local = IcsDateTime{back.wYear, back.wMonth, back.wDay, back.wHour, back.wMinute, back.wSecond};
    return true;
}
