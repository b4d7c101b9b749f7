// The month grid: which of the 37 day buttons shows which day of the
// displayed month, which one is today and which days carry events.
#pragma once
#include <cstdint>
#include "calendar/dates.h"

struct EventList;
struct EventRecord;
struct RepeatingList;

struct MonthGridRecord {
    int32_t rows;         // grid rows the month occupies, 4 to 6
    int32_t firstColumn;  // column of day 1, 0 = the week's first day
    int32_t daysInMonth;  // 28 to 31
    int32_t weekStart;    // weekday of the first column, 0 = Sunday ... 6 = Saturday
};

// The weekday the grid's weeks start on, 0 = Sunday (the default) to 6;
// the grid, the weekday row, the keys and the day buttons' texts follow it.
extern int32_t GridWeekStart;

// A weekday (0 = Sunday) brought within 0 to 6.
int NormalWeekday(int weekday);
// The column a weekday takes in a grid whose weeks start on weekStart, and
// the weekday a column shows.
int ColumnOfWeekday(int weekday, int weekStart);
int WeekdayOfColumn(int column, int weekStart);

// The shape of the displayed month (its weekday says where it lies) in a
// grid whose weeks start on weekStart.
MonthGridRecord MonthShape(const CalendarDate& displayed, int weekStart);

constexpr int DAY_CELL_COUNT = 38;  // cell k belongs to button 1000 + k; cell 0 to none
constexpr int32_t CELL_HAS_EVENT = 0x100;
constexpr int32_t CELL_TODAY = 0x200;
constexpr int32_t CELL_DAY_MASK = 0xFF;

extern MonthGridRecord MonthGrid;
extern int32_t DayCells[DAY_CELL_COUNT];

// How many events each day of the displayed month carries, counted by the
// rule that marks the grid; index 0 and days past the month stay 0.
constexpr int MONTH_DAY_SLOTS = 32;
void CountMonthEvents(const CalendarDate& displayed, EventList* events, int32_t counts[MONTH_DAY_SLOTS],
                      const RepeatingList* repeating = nullptr);

// The repeating events, where given, mark their days as well. The days are
// marked from the counts, which go to counts where it is given. The weeks
// start on weekStart, Sunday unless told.
void ComputeMonthGrid(const CalendarDate& displayed, const CalendarDate& today, EventList* events,
                      MonthGridRecord* grid, int32_t cells[DAY_CELL_COUNT],
                      const RepeatingList* repeating = nullptr, int32_t counts[MONTH_DAY_SLOTS] = nullptr,
                      int weekStart = 0);

// The grid of DisplayedDate over the program's event lists with its weeks
// starting on GridWeekStart, and the count of each day's events (for the
// day buttons' texts).
extern int32_t MonthEventCounts[MONTH_DAY_SLOTS];
void BuildMonthGrid();
