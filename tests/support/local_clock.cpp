/*
 * Converts between Windows system times, std::tm and plain counts of days or seconds. Dates go
 * through calendar day numbers, so shifting a date and finding its weekday need no C runtime call;
 * UTC moments go through FILETIME ticks and the system's zone.
 */
#include "tests/support/local_clock.h"
#include "calendar/dates.h"

static std::tm TmOf(const SYSTEMTIME& time)
{
    // Zeroed first, and tm_yday is never filled: it stays 0.
    std::tm out{};
    out.tm_year = time.wYear - 1900;
    out.tm_mon = time.wMonth - 1;
    out.tm_mday = time.wDay;
    out.tm_hour = time.wHour;
    out.tm_min = time.wMinute;
    out.tm_sec = time.wSecond;
    out.tm_wday = WeekdayOfDay(DayNumber(time.wYear, time.wMonth, time.wDay));
    out.tm_isdst = -1;
    return out;
}

std::tm LocalNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return TmOf(now);
}

int64_t DayOf(const std::tm& date)
{
    return DayNumber(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
}

std::tm LocalDaysFromToday(int days)
{
    return LocalDaysFromDay(LocalNow(), days);
}

std::tm LocalDaysFromDay(const std::tm& from, int days)
{
    // Adding to the day number carries over month and year ends: 31 December plus 1 gives 1
    // January.
    int64_t number = DayOf(from) + days;
    int32_t year, month, day;
    CivilFromDays(number, &year, &month, &day);
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_wday = WeekdayOfDay(number);
    date.tm_isdst = -1;
    return date;
}

int64_t WallSeconds(const std::tm& local)
{
    // No zone enters here, so across a clock change two results do not differ by the elapsed time.
    return DayOf(local) * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// FILETIME counts 100 ns from 1601, 11644473600 seconds before 1970.
constexpr int64_t FILETIME_1970 = 11644473600LL;

int64_t UtcSecondsNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    return static_cast<int64_t>(ticks.QuadPart / 10000000) - FILETIME_1970;
}

std::tm LocalOfUtcSeconds(int64_t seconds)
{
    ULARGE_INTEGER ticks;
    // Shifting to 1601 before the unsigned cast keeps moments before 1970 valid, back to 1601.
    ticks.QuadPart = static_cast<ULONGLONG>(seconds + FILETIME_1970) * 10000000;
    FILETIME universal = {ticks.LowPart, ticks.HighPart};
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&universal, &utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return TmOf(local);
}
