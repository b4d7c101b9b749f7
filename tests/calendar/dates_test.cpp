/*
 * Checks the calendar's date arithmetic: the look-ahead table, leap years, today's date and the
 * time left until midnight. Table entries are written as month from 0 times 100 plus day, so 1
 * February is 101 and 31 January is 31. ComputeToday works through globals, reading ReadLocalClock
 * and filling Today, DisplayedDate and LookAheadTable, so its test swaps the clock in first and
 * puts it back afterwards.
 */
#include <gtest/gtest.h>
#include <vector>
#include "calendar/dates.h"

namespace {

CalendarDate Date(int year, int month, int weekday, int day)
{
    // The year is stored as an offset from 1900, so 1996 becomes 96. The weekday is taken as
    // given, not worked out from the date.
    return CalendarDate{year - 1900, month, weekday, day};
}

std::vector<int32_t> Table(const CalendarDate& today)
{
    int32_t table[LOOK_AHEAD_SIZE];
    FillLookAheadTable(today, table);
    return std::vector<int32_t>(table, table + LOOK_AHEAD_SIZE);
}

// first, then a run of consecutive entries, then the rest.
std::vector<int32_t> Entries(std::vector<int32_t> head, int32_t from, int32_t to, std::vector<int32_t> tail = {})
{
    for (int32_t v = from; v <= to; ++v)
        head.push_back(v);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(LookAheadTable, WalksAcrossMonthEndsLeapDaysAndNewYear)
{
    // 31 January 1996, a leap year: all of February, then 1 March.
    EXPECT_EQ(Table(Date(1996, 0, 3, 31)), Entries({31}, 101, 129, {201}));
    // 28 February 1995: straight on to March.
    EXPECT_EQ(Table(Date(1995, 1, 2, 28)), Entries({128}, 201, 230));
    // 30 April: the table ends before 31 May.
    EXPECT_EQ(Table(Date(1997, 3, 3, 30)), Entries({330}, 401, 430));
    // 20 December 1995: January carries the next-year flag.
    std::vector<int32_t> december = Entries({}, 1120, 1131);
    // Twelve days from 20 to 31 December and 19 in January make up the table's 31 entries.
    for (int d = 1; d <= 19; ++d)
        december.push_back(NEXT_YEAR_FLAG | d);
    EXPECT_EQ(Table(Date(1995, 11, 3, 20)), december);
}

TEST(LeapYear, EveryFourthYearIncludingCenturies)
{
    // These are offsets from 1900: 0 is 1900, 200 is 2100 and -4 is 1896.
    for (int year : {0, 96, 200, -4})
        EXPECT_TRUE(IsLeapYear(year)) << year;
    for (int year : {95, 97, 199, -3})
        EXPECT_FALSE(IsLeapYear(year)) << year;
    EXPECT_EQ(DaysInMonth(1, 0), 29);    // 1900
    EXPECT_EQ(DaysInMonth(1, 200), 29);  // 2100
    EXPECT_EQ(DaysInMonth(1, 99), 28);
}

std::tm FixedClock;
bool ReadFixedClock(std::tm* local)
{
    *local = FixedClock;
    return true;
}

TEST(ComputeToday, TakesTheClockAndResetsTheDisplayedMonth)
{
    FixedClock = std::tm{};
    FixedClock.tm_year = 96;
    FixedClock.tm_mon = 2;
    FixedClock.tm_mday = 10;
    FixedClock.tm_wday = 0;
    ClockFunction before = ReadLocalClock;
    ReadLocalClock = ReadFixedClock;
    DisplayedDate = Date(2001, 5, 1, 1);
    ComputeToday();
    // Restored before the checks, so later tests do not read the fixed clock.
    ReadLocalClock = before;

    EXPECT_EQ(Today.year, 96);
    EXPECT_EQ(Today.month, 2);
    EXPECT_EQ(Today.weekday, 0);
    EXPECT_EQ(Today.day, 10);
    EXPECT_EQ(DisplayedDate.year, 96);
    EXPECT_EQ(DisplayedDate.month, 2);
    EXPECT_EQ(DisplayedDate.day, 10);
    // 10 March is 2 * 100 + 10. Thirty days on is 9 April, hence 309 in the last entry.
    EXPECT_EQ(LookAheadTable[0], 210);
    EXPECT_EQ(LookAheadTable[30], 309);
}

TEST(LookAheadDays, NeverPassesTheTable)
{
    EXPECT_EQ(LookAheadDays(8), 8);
    EXPECT_EQ(LookAheadDays(31), 31);
    EXPECT_EQ(LookAheadDays(32), 31);
    EXPECT_EQ(LookAheadDays(1000000), 31);
    EXPECT_EQ(LookAheadDays(0), 0);
    EXPECT_EQ(LookAheadDays(-5), 0);
}

}  // namespace

TEST(SecondsUntilNextDay, CountsToMidnightFromAnyTime)
{
    // Second 60, a leap second, still gives 1 and not 0.
    const struct {
        int hour, minute, second;
        int32_t seconds;
    } cases[] = {
        {23, 58, 0, 120}, {0, 0, 0, 86400}, {12, 0, 0, 43200}, {23, 59, 59, 1}, {23, 59, 60, 1},
    };
    for (const auto& c : cases) {
        std::tm local{};
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        EXPECT_EQ(SecondsUntilNextDay(local), c.seconds) << c.hour << ":" << c.minute << ":" << c.second;
    }
}
