// Importing a calendar file into the event list: what the reader finds is
// added through the list's own operations, unless the list holds the same
// event already, and the user is told in one message what happened.
#pragma once
#include <cstddef>
#include "calendar/event_index.h"
#include "calendar/event_store.h"
#include "calendar/ics_reader.h"
#include "calendar/imported_events.h"
#include "calendar/repeating_events.h"

// One import's destination: the list, and an index of its events built
// once at the start, so that each found event is checked without walking
// the list. The events the import adds are entered too, so that one file
// naming an event twice adds it once.
// Series go to the repeating list, checked the same way by an index of
// their start days and texts.
struct SeriesIndex {
    RepeatingEvent** slots;  // null: an empty slot
    uint32_t capacity;       // a power of two, or 0
};

struct ImportTarget {
    EventList* list;
    EventIndex index;  // empty when there was no memory for it: the list is walked instead
    RepeatingList* repeating;  // null: the import takes no series
    SeriesIndex seriesIndex;   // empty when there was no memory for it: the list is walked instead
    // Which events the source brought before, when the import replaces them.
    SourceRead sourceRead = {};
};

// Never fails for want of memory: without an index the import still works.
void BeginImport(ImportTarget* target, EventList* list);
// After BeginImport, for an import that keeps repeats as rules in the list.
void BeginSeriesImport(ImportTarget* target, RepeatingList* repeating);
// After BeginImport (and BeginSeriesImport), for an import that replaces
// what the source brought before (source 0: files imported by hand, by
// UID; 1 and up: subscriptions, whole). Without memory for it the import
// adds beside, as a plain one.
void BeginSourceImport(ImportTarget* target, ImportedEventTable* table, int32_t source);
// Once the reader has finished: removes the events replaced or gone (see
// FinishSourceRead); how many were removed.
int32_t FinishSourceImport(ImportTarget* target, bool whole);
void EndImport(ImportTarget* target);
// The options' sinks of an import into a begun target.
void SetImportSinks(IcsReadOptions* options, ImportTarget* target);

// The sink for IcsReadOptions, with a begun ImportTarget as its context.
IcsTakeResult AddFoundEventToImport(void* target, const IcsFoundEvent& event);

// The series sink and the skip sink, with a target begun for series.
IcsTakeResult AddFoundSeriesToImport(void* target, const IcsFoundSeries& found, void** series);
bool SkipImportedSeriesDay(void* target, void* series, int32_t day);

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
