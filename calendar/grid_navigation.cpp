/*
 * Works out which date the focus lands on and which date a cell stands for. Months run from 0 to
 * 11, so a step over either end carries into the year. The weekday is never looked up from the
 * date: it is counted on modulo 7 or read from the grid column, so a wrong weekday passed in comes
 * out wrong.
 */
#include "calendar/grid_navigation.h"

namespace {

int WeekdayAfter(int weekday, int days)
{
    // The remainder of a negative sum is not positive: weekday 1 and -7 days give -6, lifted to 1.
    int result = (weekday + days) % 7;
    return result < 0 ? result + 7 : result;
}

// At most a week back or on: the neighbouring month at most is entered.
CalendarDate AddDays(const CalendarDate& from, int days)
{
    CalendarDate date = from;
    date.weekday = WeekdayAfter(from.weekday, days);
    date.day = from.day + days;
    if (date.day < 1) {
        if (--date.month < 0) {
            date.month = 11;
            --date.year;
        }
        // The day is zero or negative here and counts back from the end of the month just entered:
        // 3 March less 7 is -4, and 29 days of February make it 25.
        date.day += DaysInMonth(date.month, date.year);
    } else if (date.day > DaysInMonth(from.month, from.year)) {
        date.day -= DaysInMonth(from.month, from.year);
        if (++date.month > 11) {
            date.month = 0;
            ++date.year;
        }
    }
    return date;
}

CalendarDate AddMonth(const CalendarDate& from, bool on)
{
    CalendarDate date = from;
    // Everything is counted from the first of the month: weekday 3 on 31 January puts the 1st on
    // weekday 1. In a leap year 1 February is then weekday 4, and the day, cut to 29, is weekday 4
    // too.
    const int firstWeekday = WeekdayAfter(from.weekday, 1 - from.day);
    int newFirst;
    if (on) {
        newFirst = WeekdayAfter(firstWeekday, DaysInMonth(from.month, from.year));
        if (++date.month > 11) {
            date.month = 0;
            ++date.year;
        }
    } else {
        if (--date.month < 0) {
            date.month = 11;
            --date.year;
        }
        // Going back crosses the month being entered, so its length is needed and the month must
        // be stepped first.
        newFirst = WeekdayAfter(firstWeekday, -DaysInMonth(date.month, date.year));
    }
    const int length = DaysInMonth(date.month, date.year);
    if (date.day > length)
        date.day = length;
    date.weekday = WeekdayAfter(newFirst, date.day - 1);
    return date;
}

}  // namespace

CalendarDate MoveGridFocus(const CalendarDate& from, GridMove move, const CalendarDate& today)
{
    switch (move) {
    case MOVE_DAY_BACK: return AddDays(from, -1);
    case MOVE_DAY_ON: return AddDays(from, 1);
    case MOVE_WEEK_BACK: return AddDays(from, -7);
    case MOVE_WEEK_ON: return AddDays(from, 7);
    case MOVE_MONTH_BACK: return AddMonth(from, false);
    case MOVE_MONTH_ON: return AddMonth(from, true);
    case MOVE_TODAY: return today;
    }
    return from;
}

bool DateOfCell(const CalendarDate& displayed, const MonthGridRecord& grid, int cell, CalendarDate* date)
{
    // Day 1 sits in cell firstColumn + 1. For a blank, the caller's date stays untouched.
    const int day = cell - grid.firstColumn;
    if (day < 1 || day > grid.daysInMonth)
        return false;
    date->year = displayed.year;
    date->month = displayed.month;
    date->day = day;
    date->weekday = WeekdayOfColumn(grid.firstColumn + day - 1, grid.weekStart);
    return true;
}

int GridEntryDay(int rememberedDay, const CalendarDate& displayed, const CalendarDate& today)
{
    const int length = DaysInMonth(displayed.month, displayed.year);
    if (rememberedDay < 1)
        return SameMonth(displayed, today) ? today.day : 1;
    return rememberedDay > length ? length : rememberedDay;
}

CalendarDate MonthBeside(const CalendarDate& displayed, const MonthGridRecord& grid, bool next)
{
    CalendarDate n = displayed;
    if (next) {
        n.weekday = WeekdayOfColumn(grid.firstColumn + grid.daysInMonth, grid.weekStart);
        n.day = 1;
        n.month = displayed.month + 1;
        if (n.month == 12) {
            n.month = 0;
            ++n.year;
        }
    } else {
        // This column is -1 when firstColumn is 0, so WeekdayOfColumn has to wrap below zero.
        n.weekday = WeekdayOfColumn(grid.firstColumn - 1, grid.weekStart);
        n.month = displayed.month - 1;
        if (n.month == -1) {
            n.month = 11;
            --n.year;
        }
        n.day = DaysInMonth(n.month, n.year);
    }
    return n;
}
