// Prints the time of importing 1,800 found events into a list of 100,000
// stored ones, a third of them already there: through the import's index
// (built at the start and counted in), and for comparison through the sink
// that walks the list for each event. Then the time of reading a calendar
// file of 10,000 events, 1,000 of them weekly series, into 100,000 stored
// events and 10,000 repeating ones, as the program's import reads it.
// Built natively and for Win32.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/bench_clock.h"
#include "calendar/event_store.h"
#include "calendar/ics_import.h"

namespace {

// The bench's times are read as written: the zone is not what it times.
bool UtcAsLocal(const IcsDateTime& utc, IcsDateTime* local)
{
    *local = utc;
    return true;
}

constexpr int STORED = 100000;
constexpr int FOUND = 1800;
// The indexed way is run this many times and its fastest round kept; the walk is timed once.
constexpr int INDEX_ROUNDS = 5;

// Numbers that divide by 7 get year 0, the others 2026 to 2030. The day stays within 1 to 28, so
// it exists in any month. Number 15 gives "04/16/2026 Stored event 15". Import works out the same
// fields again from the number, so the two must change together.
void StoredLine(char* line, size_t size, int i)
{
    int year = i % 7 == 0 ? 0 : 2026 + i % 5;
    std::snprintf(line, size, "%02d/%02d/%04d Stored event %d", i % 12 + 1, i % 28 + 1, year, i);
}

// The caller owns the list and must destroy it. When an event cannot be added, the part built so
// far is destroyed here and null comes back.
EventList* StoredList()
{
    EventList* list = CreateEmptyEventList();
    for (int i = 0; list && i < STORED; ++i) {
        char line[64];
        StoredLine(line, sizeof line, i);
        if (!AddEvent(list, line)) {
            DestroyEventList(list);
            return nullptr;
        }
    }
    return list;
}

// Import fills in the two counts and leaves both times at zero for its caller to set. A result
// that is neither of the two counted ones shows up in neither.
struct Outcome {
    int taken;
    int already;
    double seconds;
    double buildSeconds;  // of those, building the index
};

// Every third found event is a stored one, the others are new.
Outcome Import(IcsEventSink sink, void* context)
{
    Outcome outcome = {0, 0, 0.0, 0.0};
    char text[64];
    for (int i = 0; i < FOUND; ++i) {
        IcsFoundEvent event;
        if (i % 3 == 0) {
            // 7919 shares no factor with 100,000, so the 600 picks are all different and lie
            // scattered over the list. For i = 3 the pick is 23757.
            int stored = (i * 7919) % STORED;
            // The month counts from 0 here but from 1 in the stored line: 23757 gives month 9, day
            // 14, year 2028, stored as "10/14/2028". The event only points at the text buffer,
            // which is filled on the next line and overwritten on the next turn.
            event = {stored % 12, stored % 28 + 1, stored % 7 == 0 ? 0 : 2026 + stored % 5, text};
            std::snprintf(text, sizeof text, "Stored event %d", stored);
        } else {
            event = {i % 12, i % 28 + 1, 2027, text};
            std::snprintf(text, sizeof text, "Found event %d", i);
        }
        IcsTakeResult result = sink(context, event);
        outcome.taken += result == ICS_TAKEN;
        outcome.already += result == ICS_ALREADY_THERE;
    }
    return outcome;
}

bool TimeIndexed(Outcome* best)
{
    for (int round = 0; round < INDEX_ROUNDS; ++round) {
        // Each round needs a fresh list, made before the clock starts: the import adds events, and
        // a second run over the same list would find them already there.
        EventList* list = StoredList();
        if (!list)
            return false;
        double start = Now();
        ImportTarget target;
        BeginImport(&target, list);
        double built = Now();
        bool indexed = HasEventIndex(&target.index);
        Outcome outcome = Import(AddFoundEventToImport, &target);
        EndImport(&target);
        outcome.seconds = Now() - start;
        outcome.buildSeconds = built - start;
        DestroyEventList(list);
        // Without an index the round would not time what it is meant to, so it counts as a
        // failure. The check waits until the list is destroyed, so that nothing leaks.
        if (!indexed)
            return false;
        // Round 0 is taken unconditionally because the caller passes an Outcome with nothing set
        // in it yet.
        if (round == 0 || outcome.seconds < best->seconds)
            *best = outcome;
    }
    return true;
}

bool TimeWalked(Outcome* outcome)
{
    EventList* list = StoredList();
    if (!list)
        return false;
    double start = Now();
    *outcome = Import(AddFoundEventToList, list);
    // Set after the assignment above, which would otherwise put it back to zero.
    outcome->seconds = Now() - start;
    DestroyEventList(list);
    return true;
}

constexpr int FILE_EVENTS = 10000;
constexpr int STORED_SERIES = 10000;

// The file: one-off events of 2027, every tenth a weekly series, every
// twentieth with two days skipped. Null when out of memory.
char* CalendarFile(size_t* size)
{
    // The longest event record comes to 147 bytes, and the opening and closing lines to 45
    // together, so nothing is cut. The sums below rely on that: snprintf returns the full length
    // even when it cuts, and used would then run past the end.
    const size_t capacity = static_cast<size_t>(FILE_EVENTS) * 200 + 256;
    char* text = static_cast<char*>(std::malloc(capacity));
    if (!text)
        return nullptr;
    size_t used = static_cast<size_t>(std::snprintf(text, capacity, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    for (int i = 0; i < FILE_EVENTS; ++i) {
        int month = i % 12 + 1, day = i % 28 + 1;
        const char* rule = i % 10 == 0 ? "RRULE:FREQ=WEEKLY\r\n" : "";
        // A multiple of 20 is also one of 10, so skipped days only ever go with a weekly rule.
        const char* skipped = i % 20 == 0 ? "EXDATE;VALUE=DATE:20270301,20270308\r\n" : "";
        used += static_cast<size_t>(std::snprintf(text + used, capacity - used,
                                                  "BEGIN:VEVENT\r\nUID:e%d\r\nDTSTART;VALUE=DATE:2027%02d%02d\r\n%s%s"
                                                  "SUMMARY:File event %d\r\nEND:VEVENT\r\n",
                                                  i, month, day, rule, skipped, i));
    }
    used += static_cast<size_t>(std::snprintf(text + used, capacity - used, "END:VCALENDAR\r\n"));
    *size = used;
    return text;
}

// On failure the series added so far stay in the list; TimeFile clears it either way.
bool StoreSeries(RepeatingList* repeating)
{
    for (int i = 0; i < STORED_SERIES; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%02d/%02d/2027 RRULE:FREQ=MONTHLY Stored series %d", i % 12 + 1, i % 28 + 1,
                      i);
        if (!AddRepeatingLine(repeating, line, nullptr))
            return false;
    }
    return true;
}

bool TimeFile(double* seconds, IcsReadSummary* summary)
{
    size_t size = 0;
    char* text = CalendarFile(&size);
    EventList* list = StoredList();
    RepeatingList repeating = {};
    // The file, the list and the series are all made before the clock starts, so only the import
    // itself is timed.
    bool ok = text && list && StoreSeries(&repeating);
    if (ok) {
        double start = Now();
        ImportTarget target = {};
        BeginImport(&target, list);
        BeginSeriesImport(&target, &repeating);
        IcsReadOptions options = {};
        // The fields are years since 1900, the month from 0, the weekday (6 is Saturday) and the
        // day. A fixed date before 2027 keeps the file's starts in the future whenever the bench
        // is run.
        options.today = CalendarDate{126, 11, 6, 26};  // 26 December 2026
        options.codePage = &LATIN1_CONVERSION;
        options.localFromUtc = UtcAsLocal;
        options.calendarStartRequired = true;
        SetImportSinks(&options, &target);
        ok = ReadIcsText(text, size, options, summary);
        EndImport(&target);
        *seconds = Now() - start;
    }
    // Reached on failure too: the repeating list may be empty or half filled, the event list null,
    // and free accepts null.
    ClearRepeatingEvents(&repeating);
    if (list)
        DestroyEventList(list);
    std::free(text);
    return ok;
}

}  // namespace

int main()
{
    Outcome indexed, walked;
    if (!TimeIndexed(&indexed) || !TimeWalked(&walked)) {
        std::printf("not enough memory for the benchmark\n");
        return 1;
    }
    std::printf("Importing %d events into %d stored ones:\n", FOUND, STORED);
    std::printf("  with the index (built per import, best of %d): %9.3f ms, %d added, %d already there\n",
                INDEX_ROUNDS, indexed.seconds * 1000.0, indexed.taken, indexed.already);
    std::printf("    of which building the index:                 %9.3f ms\n", indexed.buildSeconds * 1000.0);
    std::printf("  walking the list for each event:              %9.3f ms, %d added, %d already there\n",
                walked.seconds * 1000.0, walked.taken, walked.already);
    // Both ways get the same 1,800 events, 600 copied from stored ones and 1,200 new, so their
    // counts must match for the times to be comparable.
    if (indexed.taken != walked.taken || indexed.already != walked.already) {
        std::printf("the two ways disagree\n");
        return 1;
    }
    double fileSeconds = 0;
    IcsReadSummary summary = {};
    if (!TimeFile(&fileSeconds, &summary)) {
        std::printf("not enough memory for the benchmark\n");
        return 1;
    }
    std::printf("Reading a file of %d events (%d weekly) into %d events and %d repeating ones:\n", FILE_EVENTS,
                FILE_EVENTS / 10, STORED, STORED_SERIES);
    std::printf("  %9.3f ms, %d imported, %d of them repeating\n", fileSeconds * 1000.0, summary.imported,
                summary.series);
    // The file's titles are all different and none is a stored one, so every event should be
    // imported; any other count makes the exit code 1.
    return summary.imported == FILE_EVENTS ? 0 : 1;
}
