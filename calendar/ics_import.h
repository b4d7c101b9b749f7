// Importing a calendar file into the event list: what the reader finds is
// added through the list's own operations, unless the list holds the same
// event already, and the user is told in one message what happened.
#pragma once
#include <cstddef>
#include "calendar/event_index.h"
#include "calendar/event_store.h"
#include "calendar/ics_reader.h"

// One import's destination: the list, and an index of its events built
// once at the start, so that each found event is checked without walking
// the list. The events the import adds are entered too, so that one file
// naming an event twice adds it once.
struct ImportTarget {
    EventList* list;
    EventIndex index;  // empty when there was no memory for it: the list is walked instead
};

// Never fails for want of memory: without an index the import still works.
void BeginImport(ImportTarget* target, EventList* list);
void EndImport(ImportTarget* target);

// The sink for IcsReadOptions, with a begun ImportTarget as its context.
IcsTakeResult AddFoundEventToImport(void* target, const IcsFoundEvent& event);

// The sink with the EventList itself as its context; it walks the list
// for each event, so it suits small lists.
IcsTakeResult AddFoundEventToList(void* list, const IcsFoundEvent& event);

// True when the list holds an event of that date, yearly mark and text.
bool ListHoldsEvent(EventList* list, int32_t month, int32_t day, int32_t year, const char* text);

// "Imported 14 events from birthdays.ics. Skipped 3: 2 lie in the past, 1
// repeats in a way Daymark cannot show." or why nothing could be read.
void FormatImportMessage(char* out, size_t size, const char* fileName, const IcsReadSummary& summary);

// The number of the file's events that were not added.
int32_t SkippedCount(const IcsReadSummary& summary);
