"""The month grid's week rule against Python's calendar module.

For every month of 2026 to 2028 and every first day of the week, runs the
month grid tool from a day inside the month and compares the grid's rows
with calendar.Calendar(first).monthdayscalendar, the weekday of each day,
the days the month buttons go to, and the cell that a move by a week down
reaches (the same column one row lower).

    week_rule_differential.py TOOL
"""
import calendar
import datetime
import subprocess
import sys

YEARS = range(2026, 2029)


def to_sunday_first(python_weekday):
    """Python counts Monday as 0, the grid counts Sunday as 0."""
    return (python_weekday + 1) % 7


def cases():
    for week_start in range(7):
        for year in YEARS:
            for month in range(1, 13):
                # A different day of each month: the grid finds day 1 itself.
                day = 1 + (year * 12 + month + week_start) % 28
                yield year, month, day, week_start


def expected_line(year, month, week_start):
    python_first = (week_start - 1) % 7
    weeks = calendar.Calendar(python_first).monthdayscalendar(year, month)
    cells = [d for week in weeks for d in week]
    days = calendar.monthrange(year, month)[1]
    weekdays = [to_sunday_first(calendar.weekday(year, month, d)) for d in range(1, days + 1)]
    first = datetime.date(year, month, 1)
    before = first - datetime.timedelta(days=1)
    after = first + datetime.timedelta(days=days)
    down = []
    for d in range(1, days + 1):
        cell = cells.index(d) + 1
        down.append(cell + 7 if d + 7 <= days else 0)
    return "cells=%s weekdays=%s before=%d after=%d down=%s" % (
        ",".join(map(str, cells)), ",".join(map(str, weekdays)),
        to_sunday_first(before.weekday()), to_sunday_first(after.weekday()),
        ",".join(map(str, down)))


def main():
    tool = sys.argv[1]
    inputs = list(cases())
    text = "".join("%d %d %d %d %d\n" % (y, m, d, to_sunday_first(calendar.weekday(y, m, d)), s)
                   for y, m, d, s in inputs)
    result = subprocess.run([tool], input=text, capture_output=True, text=True, check=True)
    lines = result.stdout.splitlines()
    if len(lines) != len(inputs):
        print("the tool answered %d lines for %d months" % (len(lines), len(inputs)))
        return 1
    failures = 0
    for (year, month, day, week_start), line in zip(inputs, lines):
        wanted = expected_line(year, month, week_start)
        if line != wanted:
            failures += 1
            print("%04d-%02d from day %d, weeks from weekday %d:\n  grid:   %s\n  python: %s"
                  % (year, month, day, week_start, line, wanted))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
