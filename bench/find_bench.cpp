// Prints how long Find takes over 100,000 events (90,000 one-off and
// yearly ones over the coming twenty years, 10,000 repeating ones): making
// the search when the dialog opens, and each keystroke of a few queries
// typed a letter at a time. On Win32 a keystroke also fills a real list box
// with the hits, as the dialog does. Medians and worst of several rounds.
// Built natively and for Win32.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/bench_clock.h"
#include "calendar/dates.h"
#include "calendar/event_search.h"
#include "calendar/event_store.h"
#include "calendar/repeating_events.h"
#if defined(_WIN32)
#include <windows.h>
#include "app/find_dialog.h"
#endif

namespace {

constexpr int ONE_OFF_EVENTS = 90000;
constexpr int REPEATING = 10000;
// An odd count lets Median return a true middle: of 11 sorted times it takes index 5, with five on
// either side.
constexpr int ROUNDS = 11;
// Wednesday, 15 September 2027.
constexpr CalendarDate BENCH_TODAY = {127, 8, 3, 15};

// FillEvents indexes this table and the next two with the literal bounds 16, 10 and 8, so a table
// that changes length needs its bound changed too.
const char* const WHAT[] = {
    "Dentist", "Team meeting", "Call", "Lunch with", "Birthday of", "Haircut", "Piano lesson", "Train to",
    "Review with", "Football", "Doctor", "Book club", "Car service", "Flight to", "Dinner with", "Conference",
};
const char* const WHO[] = {
    "Ann", "Bob", "the bank", "Leeds", "Sam and Jo", "Marketing", "Grandma", "the school", "Paris", "Otto",
};
const char* const RULES[] = {
    "FREQ=WEEKLY", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=MONTHLY;BYDAY=2TU", "FREQ=MONTHLY;BYMONTHDAY=-1",
    "FREQ=YEARLY", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;COUNT=40",
    "FREQ=DAILY;INTERVAL=10",
};
// Typed a letter at a time; the empty field first (the agenda).
const char* const QUERIES[] = {"dentist ann", "team meeting marketing", "xyz", "10:00"};

// A linear congruential step modulo 2^32, where unsigned overflow simply wraps. The low bits of
// such a generator repeat in short cycles, so the lowest eight are dropped; results stay below
// 2^24.
uint32_t Random(uint32_t* state)
{
    *state = *state * 1103515245u + 12345u;
    return *state >> 8;
}

bool FillEvents(EventList* events, RepeatingList* repeating)
{
    // The fixed seed gives repeated runs of one build the same events, so their times can be
    // compared.
    uint32_t state = 20270915;
    char line[REPEATING_LINE_MAX];
    for (int i = 0; i < ONE_OFF_EVENTS; ++i) {
        int32_t year, month, day;
        // Offsets run from 0 to 7299 days, up to 9 September 2047: leap days are not counted, so
        // the range ends a few days short of twenty years.
        CivilFromDays(DayNumber(2027, 9, 15) + Random(&state) % (20 * 365), &year, &month, &day);
        // A yearly event is written with year 0. One in 20 is yearly, 4,500 in all, and one in 3
        // carries a time, 30,000 in all.
        bool yearly = i % 20 == 0;
        bool timed = i % 3 == 0;
        std::snprintf(line, sizeof line, "%02d/%02d/%04d %s%s %s %d", month, day, yearly ? 0 : year,
                      timed ? "10:00 " : "", WHAT[Random(&state) % 16], WHO[Random(&state) % 10], i);
        if (!AddEvent(events, line))
            return false;
    }
    for (int i = 0; i < REPEATING; ++i) {
        int32_t year, month, day;
        // Starts fall from 1 January 2020 to 29 December 2027, so a series can begin on either
        // side of BENCH_TODAY.
        CivilFromDays(DayNumber(2020, 1, 1) + Random(&state) % (8 * 365), &year, &month, &day);
        std::snprintf(line, sizeof line, "%02d/%02d/%04d RRULE:%s %s %s %d", month, day, year, RULES[i % 8],
                      WHAT[Random(&state) % 16], WHO[Random(&state) % 10], i);
        if (!AddRepeatingLine(repeating, line, nullptr))
            return false;
    }
    return true;
}

#if defined(_WIN32)
// The dialog's list box and status text, in a window of their own.
struct ShownList {
    HWND frame, list, status;
};
ShownList Shown;

ShownList MakeList()
{
    ShownList shown = {};
    shown.frame = CreateWindowA("STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    shown.list = CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                               0, 0, 580, 320, shown.frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    shown.status = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 330, 580, 20, shown.frame, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    return shown;
}

// Lets the list paint, as it does between keystrokes.
void Paint(const ShownList& shown)
{
    // This paints the frame only; the children's paint messages come out of the queue in the loop
    // below, which runs until nothing is left.
    UpdateWindow(shown.frame);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}
#endif

// One query typed a letter at a time: the median and worst keystroke.
void TimeQuery(EventSearch* search, const char* query)
{
    size_t length = std::strlen(query);
    double medians[64], worst = 0;
    int keystrokes = 0;
    // The bound is inclusive, so the empty field and the whole query both count: "xyz" makes 4
    // keystrokes and "" makes one. The cap of 64 keeps within medians, and the longest prefix, 63
    // characters, still fits with its terminator.
    for (size_t typed = 0; typed <= length && keystrokes < 64; ++typed, ++keystrokes) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%.*s", static_cast<int>(typed), query);
        double times[ROUNDS];
        for (int round = 0; round < ROUNDS; ++round) {
            double start = Now();
            RunEventSearch(search, prefix);
#if defined(_WIN32)
            ShowSearchHits(Shown.list, Shown.status, *search);
#endif
            // The clock is read before Paint, so filling the list box counts but painting it does
            // not.
            times[round] = (Now() - start) * 1000.0;
#if defined(_WIN32)
            Paint(Shown);
#endif
        }
        medians[keystrokes] = Median(times, ROUNDS);
        // Median has just sorted times in place, so the last element is this keystroke's slowest
        // round. Before that call it would only be the latest one.
        if (times[ROUNDS - 1] > worst)
            worst = times[ROUNDS - 1];
    }
    double median = Median(medians, keystrokes);
    // This too relies on the sort by Median in the line before. With an even number of keystrokes
    // that median is the upper of the two middle values: for 4 it is index 2.
    double slowest = medians[keystrokes - 1];
    std::printf("  \"%s\": %d keystrokes, median %7.3f ms, slowest keystroke's median %7.3f ms, worst %7.3f ms;"
                " %d found\n",
                query, keystrokes, median, slowest, worst,
                static_cast<int>(search->matchCount));
}

}  // namespace

int main()
{
    EventList* events = CreateEmptyEventList();
    RepeatingList repeating = {};
    if (!events || !FillEvents(events, &repeating)) {
        std::printf("the benchmark's events could not be made\n");
        return 1;
    }
    double buildTimes[ROUNDS];
    EventSearch search = {};
    for (int round = 0; round < ROUNDS; ++round) {
        // Releases the search of the round before, outside the timed part; in the first round the
        // struct is still all zero. The search of the last round stays alive for the queries
        // below.
        FreeEventSearch(&search);
        double start = Now();
        if (!BuildEventSearch(&search, events, &repeating, BENCH_TODAY, false)) {
            std::printf("not enough memory for the search\n");
            return 1;
        }
        buildTimes[round] = (Now() - start) * 1000.0;
    }
#if defined(_WIN32)
    Shown = MakeList();
    const char* keystroke = "the search and the list box filled";
#else
    const char* keystroke = "the search alone";
#endif
    std::printf("%d events (%d one-off or yearly, %d repeating), %d of them with a date to come:\n",
                ONE_OFF_EVENTS + REPEATING, ONE_OFF_EVENTS, REPEATING, static_cast<int>(search.entryCount));
    std::printf("  making the search as the dialog opens: median %7.3f ms\n", Median(buildTimes, ROUNDS));
    std::printf("  each keystroke (%s), median of %d rounds:\n", keystroke, ROUNDS);
    TimeQuery(&search, "");
    for (const char* query : QUERIES)
        TimeQuery(&search, query);
    FreeEventSearch(&search);
    ClearRepeatingEvents(&repeating);
    DestroyEventList(events);
    return 0;
}
