#!/bin/sh
# clock-sweep.sh BUILD_DIR: runs the date-sensitive tests of a built win32
# tree again with the clock of every process of the run (Wine's, the
# wineserver's, the shell's) moved to the turns of the calendar, in the
# zone of each: the end of a year, the end of February in a leap and a
# common year, and the nights summer time begins and ends in Berlin and
# New York. The clock is moved by a preloaded library of the test tree
# (tests/clock); nothing of it is in the program. The run at the real date
# is the ordinary test run's.
set -e
build="$(cd "$1" && pwd)"
cd "$(dirname "$0")/.."
tests='^(clock_e2e_win_tests|find_win_tests|release_tests)$'
shift_lib="$build/clock_shift/\$LIB/clock_shift.so"
[ -f "$build/clock_shift/lib/i386-linux-gnu/clock_shift.so" ] || { echo "clock-sweep: build the tree first" >&2; exit 1; }

failed=""
# Zone, then the local start time with its UTC offset.
while read -r zone start; do
    [ -z "$zone" ] && continue
    shift=$(( $(date -d "$start" +%s) - $(date +%s) ))
    echo "clock-sweep: $start in $zone"
    if ! TZ="$zone" DAYMARK_CLOCK_SHIFT="$shift" LD_PRELOAD="$shift_lib" \
         tools/with-wine "$build" ctest --test-dir "$build" -R "$tests" --output-on-failure; then
        failed="$failed
  $start in $zone"
    fi
done <<'DATES'
Europe/Berlin 2027-12-31 23:58:00 +0100
America/New_York 2028-02-28 23:58:00 -0500
Europe/Berlin 2027-02-28 23:58:00 +0100
Europe/Berlin 2027-03-28 01:59:30 +0100
Europe/Berlin 2027-10-31 02:59:30 +0200
America/New_York 2027-03-14 01:59:30 -0500
America/New_York 2027-11-07 01:59:30 -0400
DATES

if [ -n "$failed" ]; then
    echo "clock-sweep: failed at:$failed" >&2
    exit 1
fi
echo "clock-sweep: passed at every turn"
