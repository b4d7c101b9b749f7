#include "calendar/ics_import.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "calendar/dates.h"

bool ListHoldsEvent(EventList* list, int32_t month, int32_t day, int32_t year, const char* text)
{
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list)) {
        if (record->month == month && record->day == day && record->year == year && record->text &&
            std::strcmp(record->text, text) == 0)
            return true;
    }
    return false;
}

namespace {

// The event as a line through the list's own operation; null when the
// line does not fit or there is no memory.
EventRecord* StoreFoundEvent(EventList* list, const IcsFoundEvent& event)
{
    EventRecord record = {event.month, event.day, event.year, const_cast<char*>(event.text), nullptr, nullptr};
    char line[EVENT_LINE_MAX + 2];
    if (!FormatEventLine(line, sizeof line, &record))
        return nullptr;
    return AddEvent(list, line);
}

}  // namespace

IcsTakeResult AddFoundEventToList(void* context, const IcsFoundEvent& event)
{
    EventList* list = static_cast<EventList*>(context);
    if (ListHoldsEvent(list, event.month, event.day, event.year, event.text))
        return ICS_ALREADY_THERE;
    return StoreFoundEvent(list, event) ? ICS_TAKEN : ICS_NOT_STORED;
}

void BeginImport(ImportTarget* target, EventList* list)
{
    target->list = list;
    target->index = EventIndex{};
    target->repeating = nullptr;
    target->seriesIndex = SeriesIndex{};
    target->sourceRead = SourceRead{};
    // On failure the index stays empty and each event walks the list.
    if (list)
        BuildEventIndex(&target->index, list, static_cast<uint32_t>(ICS_IMPORT_LIMIT));
}

void BeginSourceImport(ImportTarget* target, ImportedEventTable* table, int32_t source)
{
    BeginSourceRead(&target->sourceRead, table, source, target->list, target->repeating);
}

int32_t FinishSourceImport(ImportTarget* target, bool whole)
{
    return FinishSourceRead(&target->sourceRead, whole);
}

void EndImport(ImportTarget* target)
{
    AbandonSourceRead(&target->sourceRead);
    FreeEventIndex(&target->index);
    std::free(target->seriesIndex.slots);
    target->seriesIndex = SeriesIndex{};
}

void SetImportSinks(IcsReadOptions* options, ImportTarget* target)
{
    options->sink = AddFoundEventToImport;
    options->sinkContext = target;
    options->seriesSink = target->repeating ? AddFoundSeriesToImport : nullptr;
    options->skipSink = target->repeating ? SkipImportedSeriesDay : nullptr;
}

namespace {

// The key an event is known by in its source: its UID, or in a
// subscription its line; false when it has none (a file imported by hand
// without UIDs adds beside as it always did).
bool SourceKey(const ImportTarget& target, bool hasUid, uint64_t uidHash, const char* line, uint64_t* key)
{
    if (!SourceReadActive(target.sourceRead))
        return false;
    if (hasUid)
        *key = uidHash;
    else if (target.sourceRead.source > 0 && line)
        *key = HashLineKey(line);
    else
        return false;
    return true;
}

uint32_t HashSeries(const Recurrence& recurrence, const char* text)
{
    int32_t year, month, day;
    CivilFromDays(recurrence.firstDay, &year, &month, &day);
    return HashEvent(month, day, year, text) ^ static_cast<uint32_t>(recurrence.durationDays);
}

// The same first day, length, rule and text: the same days, whichever day
// before the first the start was (an export starts a series on its first
// day). The skipped days may differ, as days skipped by the last import of
// the same file do.
bool SameSeries(const RepeatingEvent& event, const Recurrence& recurrence, const char* text)
{
    const Recurrence& held = event.recurrence;
    if (!event.understood || held.firstDay != recurrence.firstDay || held.durationDays != recurrence.durationDays ||
        std::strcmp(event.text, text) != 0)
        return false;
    char a[RECURRENCE_RULE_TEXT_MAX];
    char b[RECURRENCE_RULE_TEXT_MAX];
    return FormatRecurrenceRule(held.rule, a, sizeof a) && FormatRecurrenceRule(recurrence.rule, b, sizeof b) &&
           std::strcmp(a, b) == 0;
}

// Room for every series held and every one a file may add, at most half full.
bool BuildSeriesIndex(SeriesIndex* index, RepeatingList* list)
{
    uint32_t needed = (static_cast<uint32_t>(list->count) + static_cast<uint32_t>(ICS_IMPORT_LIMIT)) * 2;
    uint32_t capacity = 1024;
    while (capacity < needed)
        capacity *= 2;
    index->slots = static_cast<RepeatingEvent**>(std::calloc(capacity, sizeof(RepeatingEvent*)));
    index->capacity = index->slots ? capacity : 0;
    return index->slots != nullptr;
}

// Where the series is, or the empty slot it would go in.
RepeatingEvent** SeriesSlot(const SeriesIndex& index, const Recurrence& recurrence, const char* text)
{
    uint32_t mask = index.capacity - 1;
    for (uint32_t at = HashSeries(recurrence, text) & mask;; at = (at + 1) & mask) {
        RepeatingEvent** slot = &index.slots[at];
        if (!*slot || SameSeries(**slot, recurrence, text))
            return slot;
    }
}

RepeatingEvent* FindSeries(ImportTarget* target, const Recurrence& recurrence, const char* text)
{
    if (target->seriesIndex.slots)
        return *SeriesSlot(target->seriesIndex, recurrence, text);
    for (RepeatingEvent* event = target->repeating->head; event; event = event->next) {
        if (SameSeries(*event, recurrence, text))
            return event;
    }
    return nullptr;
}

// The series as its line, read back into the list as every stored line is.
RepeatingEvent* StoreFoundSeries(RepeatingList* list, const Recurrence& recurrence, const char* text)
{
    RepeatingEvent found = {};
    found.understood = true;
    found.recurrence = recurrence;
    found.text = const_cast<char*>(text);
    char line[REPEATING_LINE_MAX + 1];
    if (!FormatRepeatingLine(line, sizeof line, found))
        return nullptr;
    RepeatingEvent* event = AddRepeatingLine(list, line, nullptr);
    if (event)
        ++EventChangeCount;
    return event;
}

}  // namespace

void BeginSeriesImport(ImportTarget* target, RepeatingList* repeating)
{
    target->repeating = repeating;
    if (!repeating || !BuildSeriesIndex(&target->seriesIndex, repeating))
        return;
    // The index has room for every one of them and the file's.
    for (RepeatingEvent* event = repeating->head; event; event = event->next) {
        if (event->understood)
            *SeriesSlot(target->seriesIndex, event->recurrence, event->text) = event;
    }
}

// The series' line as the list would store it, for the key of a series
// without a UID; null when it cannot be made.
char* FoundSeriesLine(const IcsFoundSeries& found)
{
    RepeatingEvent held = {};
    held.understood = true;
    held.recurrence = *found.recurrence;
    held.text = const_cast<char*>(found.text);
    char* line = static_cast<char*>(std::malloc(REPEATING_LINE_MAX + 1));
    if (line && !FormatRepeatingLine(line, REPEATING_LINE_MAX + 1, held)) {
        std::free(line);
        line = nullptr;
    }
    return line;
}

IcsTakeResult AddFoundSeriesToImport(void* context, const IcsFoundSeries& found, void** series)
{
    ImportTarget* target = static_cast<ImportTarget*>(context);
    *series = nullptr;
    char* line = !found.hasUid && SourceReadActive(target->sourceRead) ? FoundSeriesLine(found) : nullptr;
    uint64_t key = 0;
    bool keyed = SourceKey(*target, found.hasUid, found.uidHash, line, &key);
    std::free(line);
    if (keyed)
        ClaimSourceKey(&target->sourceRead, key, found.recurrenceDay);
    if (RepeatingEvent* there = FindSeries(target, *found.recurrence, found.text)) {
        // The skipped days may differ from the file's: the series is named by its line as it is.
        uint32_t hash = 0;
        if (keyed && ImportedSeriesHash(*there, &hash))
            KeepSourceEvent(&target->sourceRead, key, found.recurrenceDay, IMPORTED_SERIES, hash, there);
        *series = there;
        return ICS_ALREADY_THERE;
    }
    RepeatingEvent* event = StoreFoundSeries(target->repeating, *found.recurrence, found.text);
    if (!event)
        return ICS_NOT_STORED;
    if (keyed)
        NoteSourceEvent(&target->sourceRead, key, found.recurrenceDay, IMPORTED_SERIES, event);
    if (target->seriesIndex.slots)
        *SeriesSlot(target->seriesIndex, event->recurrence, event->text) = event;
    *series = event;
    return ICS_TAKEN;
}

// The day goes into the series' skipped days, and its line is written anew.
bool SkipImportedSeriesDay(void* context, void* series, int32_t day)
{
    (void)context;
    RepeatingEvent* event = static_cast<RepeatingEvent*>(series);
    int32_t before = event->recurrence.skippedCount;
    if (!StartsOn(event->recurrence, day) || !SkipOccurrence(&event->recurrence, day) || event->recurrence.skippedCount == before)
        return false;
    std::free(event->storedLine);
    event->storedLine = nullptr;
    ++EventChangeCount;
    return true;
}

IcsTakeResult AddFoundEventToImport(void* context, const IcsFoundEvent& event)
{
    ImportTarget* target = static_cast<ImportTarget*>(context);
    EventIndex* index = &target->index;
    char line[EVENT_LINE_MAX + 2];
    EventRecord found = {event.month, event.day, event.year, const_cast<char*>(event.text), nullptr, nullptr};
    bool hasLine = FormatEventLine(line, sizeof line, &found);
    uint64_t key = 0;
    bool keyed = hasLine && SourceKey(*target, event.hasUid, event.uidHash, line, &key);
    if (keyed) {
        ClaimSourceKey(&target->sourceRead, key, event.recurrenceDay);
        if (KeepSourceEvent(&target->sourceRead, key, event.recurrenceDay, IMPORTED_ONE_OFF, HashEventLine(line),
                            nullptr))
            return ICS_ALREADY_THERE;
    }
    bool there = HasEventIndex(index) ? IndexHoldsEvent(index, event.month, event.day, event.year, event.text)
                                      : ListHoldsEvent(target->list, event.month, event.day, event.year, event.text);
    if (there)
        return ICS_ALREADY_THERE;
    // The stored record is entered, not the found event: a later event of
    // the file is compared with what the list holds, as the walk would.
    EventRecord* record = StoreFoundEvent(target->list, event);
    if (!record)
        return ICS_NOT_STORED;
    if (keyed)
        NoteSourceEvent(&target->sourceRead, key, event.recurrenceDay, IMPORTED_ONE_OFF, record);
    // An index that cannot grow drops itself, and the list is walked from then on.
    if (HasEventIndex(index))
        EnterIndexedEvent(index, record);
    return ICS_TAKEN;
}

static_assert(ICS_IMPORT_LIMIT == 50000 && ICS_EXPANSION_LIMIT == 2000, "the message names the limits");

namespace {

struct Reason {
    int32_t IcsReadSummary::*count;
    const char* one;
    const char* many;
};

const Reason REASONS[] = {
    {&IcsReadSummary::past, "lies in the past", "lie in the past"},
    {&IcsReadSummary::unsupported, "repeats in a way Daymark cannot show", "repeat in a way Daymark cannot show"},
    {&IcsReadSummary::later, "repeats only after the coming year", "repeat only after the coming year"},
    {&IcsReadSummary::extraDatesLater, "has extra dates (RDATE) after the coming year that Daymark cannot show",
     "have extra dates (RDATE) after the coming year that Daymark cannot show"},
    {&IcsReadSummary::cancelled, "was cancelled", "were cancelled"},
    {&IcsReadSummary::noDate, "has no date Daymark can read", "have no date Daymark can read"},
    {&IcsReadSummary::noText, "has no text", "have no text"},
    {&IcsReadSummary::duplicates, "is already in Daymark", "are already in Daymark"},
    {&IcsReadSummary::overLimit, "goes beyond the 50000 events one file may add",
     "go beyond the 50000 events one file may add"},
    {&IcsReadSummary::overExpansionLimit,
     "repeats beyond the 2000 single days that one file's repeats Daymark cannot keep as rules may add",
     "repeat beyond the 2000 single days that one file's repeats Daymark cannot keep as rules may add"},
    {&IcsReadSummary::notStored, "could not be stored for want of memory", "could not be stored for want of memory"},
};

// Appends to a terminated text, never past its size.
void Append(char* out, size_t size, const char* text)
{
    size_t used = std::strlen(out);
    if (used + 1 < size)
        FormatBounded(out + used, size - used, "%s", text);
}

}  // namespace

int32_t SkippedCount(const IcsReadSummary& summary)
{
    int32_t total = 0;
    for (const Reason& reason : REASONS)
        total += summary.*reason.count;
    return total;
}

void FormatImportMessage(char* out, size_t size, const char* fileName, const IcsReadSummary& summary)
{
    if (size == 0)
        return;
    out[0] = '\0';
    char part[200];
    if (!summary.sawCalendar) {
        FormatBounded(out, size, "%s is not a calendar file (iCalendar). Nothing was imported.", fileName);
        return;
    }
    FormatBounded(part, sizeof part, "Imported %d %s", static_cast<int>(summary.imported),
                  summary.imported == 1 ? "event" : "events");
    Append(out, size, part);
    if (summary.series > 0) {
        FormatBounded(part, sizeof part, " (%d of them repeating)", static_cast<int>(summary.series));
        Append(out, size, part);
    }
    Append(out, size, " from ");
    Append(out, size, fileName);
    Append(out, size, ".");
    if (summary.expanded > 0) {
        FormatBounded(part, sizeof part,
                      summary.expanded == 1
                          ? " %d event repeats in a way Daymark cannot keep as a rule: its days of the coming year "
                            "were added as single events."
                          : " %d events repeat in a way Daymark cannot keep as a rule: their days of the coming "
                            "year were added as single events.",
                      static_cast<int>(summary.expanded));
        Append(out, size, part);
    }
    int32_t skipped = SkippedCount(summary);
    if (skipped > 0) {
        FormatBounded(part, sizeof part, " Skipped %d:", static_cast<int>(skipped));
        Append(out, size, part);
        bool first = true;
        for (const Reason& reason : REASONS) {
            int32_t count = summary.*reason.count;
            if (count == 0)
                continue;
            FormatBounded(part, sizeof part, "%s %d %s", first ? "" : ",", static_cast<int>(count),
                          count == 1 ? reason.one : reason.many);
            Append(out, size, part);
            first = false;
        }
        Append(out, size, ".");
    }
    if (summary.timesAsWritten > 0) {
        FormatBounded(part, sizeof part,
                      summary.timesAsWritten == 1
                          ? " The times of 1 event were taken as written: their time zone is not described in "
                            "the file."
                          : " The times of %d events were taken as written: their time zone is not described in "
                            "the file.",
                      static_cast<int>(summary.timesAsWritten));
        Append(out, size, part);
    }
    if (summary.endedEarly)
        Append(out, size, " The file breaks off before its end, so events after the break are missing.");
}
static_assert(NO_RECURRENCE_ID == ICS_NO_RECURRENCE_ID, "one mark for no RECURRENCE-ID");
