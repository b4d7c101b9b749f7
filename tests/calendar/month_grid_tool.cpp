// month_grid_tool: reads lines "YEAR MONTH DAY WEEKDAY WEEKSTART" (month
// 1-12, weekdays 0 = Sunday) naming a day of a month and the grid's first
// weekday, and prints for each what the grid and its moves make of it:
//   cells=D,D,...   the grid's cells row after row, 0 for a blank
//   weekdays=W,...  the weekday DateOfCell gives each day of the month
//   before=W after=W  the weekdays of the last day before and the first after
//   down=C,...      the cell a move by a week down reaches from each day, 0 out of the month
// The week rule test compares it with Python's calendar module.
#include <cstdio>
#include "calendar/grid_navigation.h"
#include "calendar/month_grid.h"

namespace {

void PrintGrid(const CalendarDate& displayed, int weekStart)
{
    MonthGridRecord grid;
    int32_t cells[DAY_CELL_COUNT];
    ComputeMonthGrid(displayed, displayed, nullptr, &grid, cells, nullptr, nullptr, weekStart);
    // The sixth row has buttons in its first two columns only: the cells
    // after them print as blanks, and Python tells whether a day needs one.
    std::printf("cells=");
    for (int k = 1; k <= 7 * grid.rows; ++k)
        std::printf(k > 1 ? ",%d" : "%d", k < DAY_CELL_COUNT ? static_cast<int>(cells[k] & CELL_DAY_MASK) : 0);
    std::printf(" weekdays=");
    for (int day = 1; day <= grid.daysInMonth; ++day) {
        CalendarDate date{};
        const int weekday = DateOfCell(displayed, grid, CellOfDay(grid, day), &date) ? date.weekday : -1;
        std::printf(day > 1 ? ",%d" : "%d", weekday);
    }
    std::printf(" before=%d after=%d", static_cast<int>(MonthBeside(displayed, grid, false).weekday),
                static_cast<int>(MonthBeside(displayed, grid, true).weekday));
    std::printf(" down=");
    for (int day = 1; day <= grid.daysInMonth; ++day) {
        CalendarDate from{};
        DateOfCell(displayed, grid, CellOfDay(grid, day), &from);
        const CalendarDate to = MoveGridFocus(from, MOVE_WEEK_ON, displayed);
        std::printf(day > 1 ? ",%d" : "%d", SameMonth(to, displayed) ? CellOfDay(grid, to.day) : 0);
    }
    std::printf("\n");
}

}  // namespace

int main()
{
    int year, month, day, weekday, weekStart;
    while (std::scanf("%d %d %d %d %d", &year, &month, &day, &weekday, &weekStart) == 5) {
        const CalendarDate displayed{year - 1900, month - 1, weekday, day};
        PrintGrid(displayed, weekStart);
    }
    return 0;
}
