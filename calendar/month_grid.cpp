/*
 * Lays out one month as a grid of day cells and counts the events on each day. BuildMonthGrid
 * passes the program's dates, event lists and week start to ComputeMonthGrid, which takes the
 * shape from MonthShape, numbers the cells, flags today, then flags the days whose count from
 * CountMonthEvents is above zero. The results stay in globals until the next build, so a change of
 * date, events or week start shows only after another call.
 */
#include "calendar/month_grid.h"
#include "calendar/event_days.h"
#include "calendar/event_store.h"
#include "calendar/repeating_events.h"

MonthGridRecord MonthGrid;
int32_t GridWeekStart;
int32_t DayCells[DAY_CELL_COUNT];
int32_t MonthEventCounts[MONTH_DAY_SLOTS];

// The day of the displayed month an event shows on, 0 for none.
static int32_t DayInDisplayedMonth(const EventRecord* record, const CalendarDate& displayed)
{
    return EventDayInMonth(*record, static_cast<int64_t>(displayed.year) + 1900, displayed.month);
}

// Calls take(day, context) for each day of the displayed month on which a
// repeating event shows, once per event and day.
template <typename Take>
static void ForEachRepeatingDay(const CalendarDate& displayed, const RepeatingList* repeating, Take take)
{
    if (!repeating)
        return;
    const int days = DaysInMonth(displayed.month, displayed.year);
    // CalendarDate counts years from 1900 and months from 0, while DayNumber takes the full year
    // and months from 1.
    const int32_t first = static_cast<int32_t>(DayNumber(displayed.year + 1900, displayed.month + 1, 1));
    for (const RepeatingEvent* event = repeating->head; event; event = event->next) {
        uint32_t mask = RepeatingDaysMask(*event, first, days);
        // Bit 0 stands for day 1, so a mask of binary 101 gives days 1 and 3.
        for (int d = 1; mask; ++d, mask >>= 1) {
            if (mask & 1)
                take(d);
        }
    }
}

int NormalWeekday(int weekday)
{
    const int result = weekday % 7;
    // The remainder keeps the sign of a negative weekday: -1 gives -1, then 6.
    return result < 0 ? result + 7 : result;
}

int ColumnOfWeekday(int weekday, int weekStart)
{
    return NormalWeekday(weekday - NormalWeekday(weekStart));
}

int WeekdayOfColumn(int column, int weekStart)
{
    return NormalWeekday(column + NormalWeekday(weekStart));
}

MonthGridRecord MonthShape(const CalendarDate& displayed, int weekStart)
{
    MonthGridRecord shape;
    shape.weekStart = NormalWeekday(weekStart);
    shape.daysInMonth = DaysInMonth(displayed.month, displayed.year);
    // The weekday of day 1, from the weekday of the displayed day.
    const int firstWeekday = NormalWeekday(displayed.weekday - (displayed.day - 1) % 7);
    shape.firstColumn = ColumnOfWeekday(firstWeekday, shape.weekStart);
    // Adding 6 rounds up to whole weeks: column 6 with 31 days gives 43 / 7 = 6 rows, column 0
    // with 28 days gives 34 / 7 = 4.
    shape.rows = (shape.firstColumn + shape.daysInMonth + 6) / 7;
    return shape;
}

void ComputeMonthGrid(const CalendarDate& displayed, const CalendarDate& today, EventList* events,
                      MonthGridRecord* grid, int32_t cells[DAY_CELL_COUNT], const RepeatingList* repeating,
                      int32_t counts[MONTH_DAY_SLOTS], int weekStart)
{
    *grid = MonthShape(displayed, weekStart);
    const int days = grid->daysInMonth;
    const int first = grid->firstColumn;

    for (int k = 0; k < DAY_CELL_COUNT; ++k)
        cells[k] = 0;
    // The highest index is 6 + 31 = 37, the last cell; cell 0 is never filled because d starts at
    // 1.
    for (int d = 1; d <= days; ++d)
        cells[first + d] = d;

    bool currentMonth = displayed.month == today.month && displayed.year == today.year;
    if (currentMonth && today.day >= 1 && today.day <= days)
        cells[first + today.day] |= CELL_TODAY;

    // The marks come from the counts: one pass over the events for both.
    int32_t own[MONTH_DAY_SLOTS];
    if (!counts)
        counts = own;
    CountMonthEvents(displayed, events, counts, repeating);
    for (int d = 1; d <= days; ++d) {
        if (counts[d] > 0)
            cells[first + d] |= CELL_HAS_EVENT;
    }
}

void CountMonthEvents(const CalendarDate& displayed, EventList* events, int32_t counts[MONTH_DAY_SLOTS],
                      const RepeatingList* repeating)
{
    for (int d = 0; d < MONTH_DAY_SLOTS; ++d)
        counts[d] = 0;
    // Repeating events are counted before the null check, so they show even without an event list.
    ForEachRepeatingDay(displayed, repeating, [&](int day) { ++counts[day]; });
    if (!events)
        return;
    const int days = DaysInMonth(displayed.month, displayed.year);
    // The walk's position is not held here, so this restarts any other walk under way on the same
    // list.
    RewindEvents(events);
    while (EventRecord* record = NextEvent(events)) {
        int32_t day = DayInDisplayedMonth(record, displayed);
        if (day >= 1 && day <= days)
            ++counts[day];
    }
}

void BuildMonthGrid()
{
    ComputeMonthGrid(DisplayedDate, Today, Events, &MonthGrid, DayCells, &RepeatingEvents, MonthEventCounts,
                     GridWeekStart);
}
