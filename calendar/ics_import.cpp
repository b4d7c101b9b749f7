#include "calendar/ics_import.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstring>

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
    // On failure the index stays empty and each event walks the list.
    if (list)
        BuildEventIndex(&target->index, list, static_cast<uint32_t>(ICS_IMPORT_LIMIT));
}

void EndImport(ImportTarget* target)
{
    FreeEventIndex(&target->index);
}

IcsTakeResult AddFoundEventToImport(void* context, const IcsFoundEvent& event)
{
    ImportTarget* target = static_cast<ImportTarget*>(context);
    EventIndex* index = &target->index;
    bool there = HasEventIndex(index) ? IndexHoldsEvent(index, event.month, event.day, event.year, event.text)
                                      : ListHoldsEvent(target->list, event.month, event.day, event.year, event.text);
    if (there)
        return ICS_ALREADY_THERE;
    // The stored record is entered, not the found event: a later event of
    // the file is compared with what the list holds, as the walk would.
    EventRecord* record = StoreFoundEvent(target->list, event);
    if (!record)
        return ICS_NOT_STORED;
    // An index that cannot grow drops itself, and the list is walked from then on.
    if (HasEventIndex(index))
        EnterIndexedEvent(index, record);
    return ICS_TAKEN;
}

static_assert(ICS_IMPORT_LIMIT == 2000, "the message names the limit");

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
    {&IcsReadSummary::overLimit, "goes beyond the 2000 events one file may add",
     "go beyond the 2000 events one file may add"},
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
    FormatBounded(part, sizeof part, "Imported %d %s from ", static_cast<int>(summary.imported),
                  summary.imported == 1 ? "event" : "events");
    Append(out, size, part);
    Append(out, size, fileName);
    Append(out, size, ".");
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
    if (summary.endedEarly)
        Append(out, size, " The file breaks off before its end, so events after the break are missing.");
}
