// Prints the time the repeat engine takes for what the month grid and the
// upcoming list ask of it: 10,000 repeating events of the kinds people
// keep (weekly meetings, monthly and yearly days, workdays, some ending or
// with skipped days), each listed over a grid's 42 days and asked for its
// next occurrence. Medians of several rounds. Built natively and for Win32.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/bench_clock.h"
#include "calendar/dates.h"
#include "calendar/recurrence.h"

namespace {

constexpr int EVENTS = 10000;
constexpr int ROUNDS = 21;
constexpr int GRID_DAYS = 42;

// Of every 20 events, this many of each kind.
const char* const RULES[20] = {
    "FREQ=WEEKLY", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU", "FREQ=WEEKLY;BYDAY=TH",
    "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,TH;WKST=SU", "FREQ=WEEKLY;BYDAY=SA;COUNT=30", "FREQ=WEEKLY;UNTIL=20261231",
    "FREQ=MONTHLY", "FREQ=MONTHLY;BYDAY=2TU", "FREQ=MONTHLY;BYMONTHDAY=-1",
    "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=1,15",
    "FREQ=YEARLY", "FREQ=YEARLY", "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
    "FREQ=DAILY", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", "FREQ=DAILY;INTERVAL=3;COUNT=200", "FREQ=DAILY;INTERVAL=10",
};

uint32_t Random(uint32_t* state)
{
    *state = *state * 1103515245u + 12345u;
    return *state >> 8;
}

bool FillEvents(Recurrence* events)
{
    uint32_t state = 20260310;
    int32_t firstStart = static_cast<int32_t>(DayNumber(1950, 1, 1));
    int32_t lastStart = static_cast<int32_t>(DayNumber(2026, 3, 1));
    for (int i = 0; i < EVENTS; ++i) {
        Recurrence& r = events[i];
        std::memset(&r, 0, sizeof r);
        const char* text = RULES[i % 20];
        if (!ParseRecurrenceRule(text, &r.rule, nullptr))
            return false;
        // Rules that end or count start close to now, so that they show.
        bool ends = r.rule.count || r.rule.hasUntil;
        r.startDay = ends ? lastStart - static_cast<int32_t>(Random(&state) % 120)
                          : firstStart + static_cast<int32_t>(Random(&state) % (lastStart - firstStart));
        r.startMinute = static_cast<int16_t>(i % 3 == 0 ? -1 : 8 * 60 + (i % 40) * 15);
        r.durationDays = i % 25 == 0 ? 3 : 1;
        if (i % 7 == 0) {
            r.skippedCount = 2;
            r.skipped[0] = static_cast<int32_t>(DayNumber(2026, 3, 2 + i % 20));
            r.skipped[1] = static_cast<int32_t>(DayNumber(2026, 3, 9 + i % 20));
        }
        if (!SettleRecurrence(&r))
            return false;
    }
    return true;
}

}  // namespace

int main()
{
    Recurrence* events = static_cast<Recurrence*>(std::malloc(sizeof(Recurrence) * EVENTS));
    if (!events) {
        std::printf("not enough memory for the benchmark\n");
        return 1;
    }
    double settleStart = Now();
    if (!FillEvents(events)) {
        std::printf("an event of the benchmark was refused\n");
        return 1;
    }
    double settleSeconds = Now() - settleStart;

    // The grid of March 2026: Monday 23 February to Sunday 5 April.
    int32_t gridFirst = static_cast<int32_t>(DayNumber(2026, 2, 23));
    int32_t today = static_cast<int32_t>(DayNumber(2026, 3, 10));
    double listTimes[ROUNDS], nextTimes[ROUNDS];
    long listed = 0, found = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        listed = found = 0;
        double start = Now();
        for (int i = 0; i < EVENTS; ++i) {
            int32_t starts[GRID_DAYS];
            listed += ListOccurrences(events[i], gridFirst, gridFirst + GRID_DAYS - 1, starts, GRID_DAYS);
        }
        double middle = Now();
        for (int i = 0; i < EVENTS; ++i)
            found += NextOccurrence(events[i], today) != RECURRENCE_NONE;
        listTimes[round] = (middle - start) * 1000.0;
        nextTimes[round] = (Now() - middle) * 1000.0;
    }
    std::printf("%d repeating events (median of %d rounds):\n", EVENTS, ROUNDS);
    std::printf("  settling all of them (once):          %9.3f ms\n", settleSeconds * 1000.0);
    std::printf("  ListOccurrences over a 42-day grid:   %9.3f ms, %ld occurrences\n", Median(listTimes, ROUNDS),
                listed);
    std::printf("  NextOccurrence from today:            %9.3f ms, %ld with one to come\n",
                Median(nextTimes, ROUNDS), found);
    std::free(events);
    return 0;
}
