/*
 * Lays out months with ComputeMonthGrid and checks their shape, the day number in each cell and
 * the flags for today and for days with events. Day d lies in cell firstColumn + d, and cells
 * outside the month hold 0. The fixture keeps an event list, and its Build has to run before a
 * cell is looked up, since the first column changes with the month. CountMonthEvents is given the
 * same list, and its counts have to agree with the flags. The last test sets the shared Today,
 * against which IsBeforeToday compares.
 */
#include <gtest/gtest.h>
#include "calendar/event_store.h"
#include "calendar/month_grid.h"

namespace {

// Takes the full year and a month from zero. The weekday, with Sunday as 0, is not worked out or
// checked, so it has to be right for the day given.
CalendarDate Date(int year, int month, int weekday, int day)
{
    return CalendarDate{year - 1900, month, weekday, day};
}

struct GridCase {
    const char* name;
    CalendarDate displayed;
    int firstColumn, daysInMonth, rows;
};

TEST(MonthGrid, ShapeOfTheMonth)
{
    // Any day of the month may be passed: Sunday the 10th lies nine days after the 1st, which is
    // therefore a Friday, column 5. The rows follow from column plus days: 6 + 31 = 37 cells need
    // six rows, 4 + 29 = 33 need five.
    const GridCase cases[] = {
        {"February 2015 starts on Sunday", Date(2015, 1, 0, 1), 0, 28, 4},
        {"March 1997 starts on Saturday", Date(1997, 2, 6, 1), 6, 31, 6},
        {"February 1996 is a leap month", Date(1996, 1, 4, 1), 4, 29, 5},
        {"10 March 1996 read from a Sunday", Date(1996, 2, 0, 10), 5, 31, 6},
        {"February 1900 counts as leap", Date(1900, 1, 4, 1), 4, 29, 5},
        {"February 2100 counts as leap", Date(2100, 1, 1, 1), 1, 29, 5},
        {"last day entered from previous-month navigation", Date(1996, 1, 4, 29), 4, 29, 5},
        {"30 days from Saturday", Date(2025, 10, 6, 1), 6, 30, 6},
    };
    for (const GridCase& c : cases) {
        MonthGridRecord grid;
        int32_t cells[DAY_CELL_COUNT];
        // Today lies in 1990, outside all the months shown, and there is no event list, so no
        // flags are set and cells can be compared with plain day numbers.
        ComputeMonthGrid(c.displayed, Date(1990, 0, 1, 1), nullptr, &grid, cells);
        EXPECT_EQ(grid.firstColumn, c.firstColumn) << c.name;
        EXPECT_EQ(grid.daysInMonth, c.daysInMonth) << c.name;
        EXPECT_EQ(grid.rows, c.rows) << c.name;
        for (int k = 0; k < DAY_CELL_COUNT; ++k) {
            int day = k - c.firstColumn;
            // Cell firstColumn itself gives day 0 and is empty; the 1st is in the cell after it.
            int expected = (day >= 1 && day <= c.daysInMonth) ? day : 0;
            EXPECT_EQ(cells[k], expected) << c.name << " cell " << k;
        }
    }
}

// The first weekday is taken modulo a week, so that no value puts a day
// outside the cells; the Python comparison covers 0 to 6 over three years.
TEST(MonthGrid, AnyFirstWeekdayKeepsEveryDayInsideTheCells)
{
    // The remainder has to come out positive: -8 is 6, not -1. The column is then the distance
    // from that weekday to Saturday, 6: for 1000004, which leaves 5, it is 1, and 1 + 31 cells
    // take five rows.
    const struct { int weekStart; int normal, firstColumn, rows; } cases[] = {
        {7, 0, 6, 6}, {-6, 1, 5, 6}, {8, 1, 5, 6}, {-1, 6, 0, 5}, {-8, 6, 0, 5}, {1000004, 5, 1, 5},
    };
    for (const auto& c : cases) {
        MonthGridRecord grid;
        int32_t cells[DAY_CELL_COUNT];
        // August 2026 begins on a Saturday.
        ComputeMonthGrid(Date(2026, 7, 6, 1), Date(1990, 0, 1, 1), nullptr, &grid, cells, nullptr, nullptr,
                         c.weekStart);
        EXPECT_EQ(grid.weekStart, c.normal) << c.weekStart;
        EXPECT_EQ(grid.firstColumn, c.firstColumn) << c.weekStart;
        EXPECT_EQ(grid.rows, c.rows) << c.weekStart;
        EXPECT_EQ(cells[grid.firstColumn + 31], 31) << c.weekStart;
    }
}

class GridWithEvents : public ::testing::Test {
protected:
    void SetUp() override { list = CreateEmptyEventList(); }
    void TearDown() override { DestroyEventList(list); }
    void Add(const char* line) { ASSERT_NE(AddEvent(list, line), nullptr); }
    void Build(const CalendarDate& displayed, const CalendarDate& today)
    {
        ComputeMonthGrid(displayed, today, list, &grid, cells);
    }
    int32_t CellOfDay(int day) const { return cells[grid.firstColumn + day]; }

    EventList* list = nullptr;
    MonthGridRecord grid{};
    int32_t cells[DAY_CELL_COUNT]{};
};

TEST_F(GridWithEvents, MarksTodayOnlyInTodaysMonthAndYear)
{
    Build(Date(1996, 2, 5, 1), Date(1996, 2, 0, 10));
    EXPECT_EQ(CellOfDay(10), 10 | CELL_TODAY);
    EXPECT_EQ(CellOfDay(11), 11);

    Build(Date(1997, 2, 6, 1), Date(1996, 2, 0, 10));  // same month, other year
    for (int k = 0; k < DAY_CELL_COUNT; ++k)
        EXPECT_EQ(cells[k] & CELL_TODAY, 0) << k;
}

TEST_F(GridWithEvents, MarksEventsOfTheDisplayedMonthAndYear)
{
    // The two events on 4 March separate the rules: in 1997 only the yearly one can mark the day.
    // The 31 April and month zero entries must not mark anything.
    Add("03/04/1995 one-off last year");
    Add("03/04/0000 every year");
    Add("03/20/1996 one-off this year");
    Add("04/31/0000 a day April lacks");
    Add("02/29/0000 leap day");
    Add("00/05/0000 month zero");

    Build(Date(1996, 2, 5, 1), Date(1990, 0, 1, 1));
    EXPECT_EQ(CellOfDay(4), 4 | CELL_HAS_EVENT);
    EXPECT_EQ(CellOfDay(20), 20 | CELL_HAS_EVENT);
    EXPECT_EQ(CellOfDay(5), 5);

    Build(Date(1997, 2, 6, 1), Date(1990, 0, 1, 1));
    EXPECT_EQ(CellOfDay(4), 4 | CELL_HAS_EVENT);
    EXPECT_EQ(CellOfDay(20), 20);

    Build(Date(1997, 3, 2, 1), Date(1990, 0, 1, 1));  // April 1997 has 30 days
    // The yearly 31 April must not leave a flag in the empty cell after the 30th.
    for (int k = grid.firstColumn + 31; k < DAY_CELL_COUNT; ++k)
        EXPECT_EQ(cells[k], 0) << k;

    // In a February of 28 days a yearly leap day shows on the 28th.
    Build(Date(1997, 1, 6, 1), Date(1990, 0, 1, 1));
    for (int k = 0; k < DAY_CELL_COUNT; ++k)
        EXPECT_EQ(cells[k] & CELL_HAS_EVENT, k == grid.firstColumn + 28 ? CELL_HAS_EVENT : 0) << k;
    Build(Date(1996, 1, 4, 1), Date(1990, 0, 1, 1));
    EXPECT_EQ(CellOfDay(29), 29 | CELL_HAS_EVENT);
}

TEST_F(GridWithEvents, TodayWithEventsCarriesBothFlags)
{
    Add("03/10/0000 birthday");
    Build(Date(1996, 2, 0, 10), Date(1996, 2, 0, 10));
    // The flags are bits added to the day number, so one cell can carry both.
    EXPECT_EQ(CellOfDay(10), 10 | CELL_TODAY | CELL_HAS_EVENT);
}

// The counts follow the rule of the marks: every cell marked has its count,
// and a day without a mark counts none.
TEST_F(GridWithEvents, CountsTheEventsOfEachDayAsTheMarksDo)
{
    Add("03/04/1995 one-off last year");
    Add("03/04/0000 every year");
    Add("03/04/1996 one-off this year");
    Add("03/04/1996 another one this year");
    Add("03/20/0000 every year");
    Add("02/29/0000 leap day");
    Add("04/31/0000 a day April lacks");

    int32_t counts[MONTH_DAY_SLOTS];
    const CalendarDate march1996 = Date(1996, 2, 5, 1);
    CountMonthEvents(march1996, list, counts);
    Build(march1996, Date(1990, 0, 1, 1));
    // The yearly event and the two of 1996 make three; the one of 1995 is left out.
    EXPECT_EQ(counts[4], 3);
    EXPECT_EQ(counts[20], 1);
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(counts[day] != 0, (CellOfDay(day) & CELL_HAS_EVENT) != 0) << day;
    // The counts are indexed by the day itself, so slot 0 belongs to no day.
    EXPECT_EQ(counts[0], 0);

    CountMonthEvents(Date(1997, 2, 6, 1), list, counts);
    EXPECT_EQ(counts[4], 1) << "only the yearly event in another year";
    CountMonthEvents(Date(1997, 3, 2, 1), list, counts);
    EXPECT_EQ(counts[31], 0) << "April has no 31st";
    CountMonthEvents(Date(1996, 1, 4, 1), list, counts);
    EXPECT_EQ(counts[29], 1);
    CountMonthEvents(Date(1996, 1, 4, 1), nullptr, counts);
    // The call before left 1 in this slot, so a null list must still clear the counts.
    EXPECT_EQ(counts[29], 0);
}

TEST(IsBeforeToday, ComparesWholeDates)
{
    Today = Date(1996, 2, 0, 10);
    EventRecord record{};
    // Months count from zero, so the rows run from 9 March 1996 to 1 January 1997. That January
    // must not count as before March 1996, so the year has to be compared before the month.
    const struct { int month, day, year; bool before; } cases[] = {
        {2, 9, 1996, true}, {2, 10, 1996, false}, {2, 11, 1996, false},
        {11, 31, 1995, true}, {0, 1, 1997, false}, {1, 1, 0, true},
    };
    for (const auto& c : cases) {
        record.month = c.month;
        record.day = c.day;
        record.year = c.year;
        EXPECT_EQ(IsBeforeToday(&record), c.before) << c.month << "/" << c.day << "/" << c.year;
    }
}

}  // namespace
