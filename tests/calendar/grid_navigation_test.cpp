/*
 * Checks how the focus moves through a month grid, how grid cells and dates map onto each other,
 * and which day the focus lands on when it enters a grid. Dates are written with Date and compared
 * with SameDate, weekday included, while TODAY stands in for the clock so that results don't
 * depend on when the test runs. One table covers the edges of months and years by hand. A second
 * test walks about six years and takes its expected dates from mktime, so a mistake shared by code
 * and table would still show.
 */
#include <gtest/gtest.h>
#include <ctime>
#include "calendar/grid_navigation.h"

namespace {

// Months from 1 here, as people write dates.
CalendarDate Date(int year, int month, int day, int weekday)
{
    // The fields follow struct tm: years from 1900, months from 0, and the weekday stored before
    // the day, so the last two arguments swap places. Date(2026, 12, 22, 2) becomes {126, 11, 2,
    // 22}. The weekday is taken as given, so a wrong one in a table fails the comparison.
    return CalendarDate{year - 1900, month - 1, weekday, day};
}

::testing::AssertionResult SameDate(const CalendarDate& actual, const CalendarDate& expected)
{
    // A move that reaches the right day but carries a stale weekday must fail too.
    if (actual.year == expected.year && actual.month == expected.month && actual.day == expected.day &&
        actual.weekday == expected.weekday)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.year + 1900 << "-" << actual.month + 1 << "-" << actual.day << " weekday " << actual.weekday
           << ", wanted " << expected.year + 1900 << "-" << expected.month + 1 << "-" << expected.day
           << " weekday " << expected.weekday;
}

// A Tuesday. It is both the target of MOVE_TODAY and the month GridEntryDay compares against, so
// changing it means changing the expectations of both tests.
const CalendarDate TODAY = Date(2026, 12, 22, 2);

TEST(GridNavigation, MovesByDayWeekAndMonthAcrossTheirEdges)
{
    const struct {
        const char* name;
        CalendarDate from;
        GridMove move;
        CalendarDate to;
    } cases[] = {
        {"right inside the month", Date(2026, 12, 22, 2), MOVE_DAY_ON, Date(2026, 12, 23, 3)},
        {"left inside the month", Date(2026, 12, 22, 2), MOVE_DAY_BACK, Date(2026, 12, 21, 1)},
        {"up inside the month", Date(2026, 12, 22, 2), MOVE_WEEK_BACK, Date(2026, 12, 15, 2)},
        {"down inside the month", Date(2026, 12, 15, 2), MOVE_WEEK_ON, Date(2026, 12, 22, 2)},
        {"right from New Year's Eve", Date(2026, 12, 31, 4), MOVE_DAY_ON, Date(2027, 1, 1, 5)},
        {"left from New Year's Day", Date(2027, 1, 1, 5), MOVE_DAY_BACK, Date(2026, 12, 31, 4)},
        {"up from the first week", Date(2027, 1, 1, 5), MOVE_WEEK_BACK, Date(2026, 12, 25, 5)},
        {"down from the last week", Date(2026, 12, 25, 5), MOVE_WEEK_ON, Date(2027, 1, 1, 5)},
        {"up into a leap February", Date(2024, 3, 3, 0), MOVE_WEEK_BACK, Date(2024, 2, 25, 0)},
        {"down out of a common February", Date(2023, 2, 26, 0), MOVE_WEEK_ON, Date(2023, 3, 5, 0)},
        {"right onto a leap day", Date(2024, 2, 28, 3), MOVE_DAY_ON, Date(2024, 2, 29, 4)},
        {"page down keeps the day", Date(2026, 12, 15, 2), MOVE_MONTH_ON, Date(2027, 1, 15, 5)},
        {"page up keeps the day", Date(2027, 1, 15, 5), MOVE_MONTH_BACK, Date(2026, 12, 15, 2)},
        {"page down to a shorter month", Date(2025, 1, 31, 5), MOVE_MONTH_ON, Date(2025, 2, 28, 5)},
        {"page down to a leap February", Date(2024, 1, 31, 3), MOVE_MONTH_ON, Date(2024, 2, 29, 4)},
        {"page up to a shorter month", Date(2026, 3, 31, 2), MOVE_MONTH_BACK, Date(2026, 2, 28, 6)},
        {"home from another month", Date(2025, 1, 31, 5), MOVE_TODAY, TODAY},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameDate(MoveGridFocus(c.from, c.move, TODAY), c.to)) << c.name;
}

// Every day of six years, each move checked against the C library's own
// calendar: the date a day or a week away, and the weekday of every date.
TEST(GridNavigation, AgreesWithTheLibraryCalendarOverSixYears)
{
    // Noon leaves room on both sides: an hour's shift for daylight saving inside mktime can't push
    // the date to a neighbouring day.
    std::tm start{};
    start.tm_year = 2023 - 1900;
    start.tm_mday = 1;
    start.tm_hour = 12;
    for (int offset = 0; offset < 6 * 365; ++offset) {
        std::tm day = start;
        // Each round starts from a fresh copy and lets mktime carry the surplus days: offset 31
        // makes 32 January, which becomes 1 February with its weekday filled in. The range
        // includes the leap days of 2024 and 2028.
        day.tm_mday += offset;
        std::mktime(&day);
        const CalendarDate from{day.tm_year, day.tm_mon, day.tm_wday, day.tm_mday};
        // Zero days marks the month moves, which have no fixed length and get their expected date
        // another way.
        const struct { GridMove move; int days; } steps[] = {
            {MOVE_DAY_BACK, -1}, {MOVE_DAY_ON, 1}, {MOVE_WEEK_BACK, -7}, {MOVE_WEEK_ON, 7},
            {MOVE_MONTH_BACK, 0}, {MOVE_MONTH_ON, 0},
        };
        for (const auto& step : steps) {
            const CalendarDate to = MoveGridFocus(from, step.move, TODAY);
            std::tm expected = day;
            if (step.days != 0) {
                expected.tm_mday += step.days;
            } else {
                // Day as it was, or the new month's last one.
                expected.tm_mon += step.move == MOVE_MONTH_ON ? 1 : -1;
                // The day comes from the result itself, so this comparison proves month, year and
                // weekday. Keeping 31 from January would make mktime roll over into March. A day
                // too large for the new month rolls over likewise and fails.
                expected.tm_mday = to.day;
            }
            std::mktime(&expected);
            const CalendarDate wanted{expected.tm_year, expected.tm_mon, expected.tm_wday, expected.tm_mday};
            ASSERT_TRUE(SameDate(to, wanted)) << "move " << step.move << " from offset " << offset;
            if (step.days == 0) {
                // Now the day is proved: from 31 January 2023 the next month's last day is 28, so
                // the smaller of 31 and 28 is wanted.
                std::tm last = expected;
                last.tm_mon += 1;
                last.tm_mday = 0;  // the day before the next month's first
                std::mktime(&last);
                EXPECT_EQ(to.day, from.day < last.tm_mday ? from.day : last.tm_mday) << offset;
            }
        }
    }
}

TEST(GridNavigation, CellsAndTheirDates)
{
    // December 2026 begins on a Tuesday: cell 3 is the first, cell 33 the 31st.
    const MonthGridRecord december = {5, 2, 31, 0};
    // With two blank cells before the first, a day's cell is the day plus 2: the 22nd sits in cell
    // 24.
    const CalendarDate displayed = Date(2026, 12, 22, 2);
    const struct {
        int cell;
        bool isDay;
        CalendarDate date;
    } cases[] = {
        {1, false, {}}, {2, false, {}}, {3, true, Date(2026, 12, 1, 2)}, {24, true, Date(2026, 12, 22, 2)},
        {33, true, Date(2026, 12, 31, 4)}, {34, false, {}}, {37, false, {}},
    };
    for (const auto& c : cases) {
        CalendarDate date{};
        EXPECT_EQ(DateOfCell(displayed, december, c.cell, &date), c.isDay) << c.cell;
        if (c.isDay) {
            EXPECT_TRUE(SameDate(date, c.date)) << c.cell;
            // The way back from day to cell must agree, or focus and date would drift apart.
            EXPECT_EQ(CellOfDay(december, date.day), c.cell);
        }
    }
}

TEST(GridNavigation, EntryDayIsTheLastOneInsideTheMonthOrToday)
{
    const struct {
        const char* name;
        // 0 means no day is remembered yet. Then today's day is used if the displayed month and
        // year are both today's, and otherwise the 1st. A remembered day is cut to the month's
        // length, so 31 gives 28 in February 2027.
        int remembered;
        CalendarDate displayed;
        int day;
    } cases[] = {
        {"none yet, today's month", 0, Date(2026, 12, 1, 2), 22},
        {"none yet, another month", 0, Date(2027, 1, 1, 5), 1},
        {"none yet, same month of another year", 0, Date(2025, 12, 1, 1), 1},
        {"remembered", 9, Date(2027, 1, 1, 5), 9},
        {"remembered past the month's end", 31, Date(2027, 2, 1, 1), 28},
        {"remembered past a leap February's end", 30, Date(2028, 2, 1, 2), 29},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridEntryDay(c.remembered, c.displayed, TODAY), c.day) << c.name;
}

}  // namespace
