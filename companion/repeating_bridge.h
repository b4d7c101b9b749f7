// The program's repeating events handed to the companion library's editor:
// the list behind the table of operations of companion_api.h.
#pragma once
#include "calendar/repeating_events.h"
#include "companion/companion_api.h"

struct RepeatingListCollection {
    RepeatingCollection collection;  // first, so the adapter is its own collection
    RepeatingList* list;
    RepeatingEvent* cursor;          // where the next Next looks on from
    RepeatingEvent* last;            // the event Next returned last
    int32_t day;                     // Next hands on only the events covering it
};

// Next hands on every event.
constexpr int32_t EVERY_DAY = INT32_MIN;

// The adapter over a list, for the editor of a day (a DayNumber, or
// EVERY_DAY): with 10,000 series its Next hands on the few of that day, so
// that the editor opens at once. Every event it adds or removes counts in
// EventChangeCount, so that the caller can tell whether the events changed.
void OpenRepeatingCollection(RepeatingListCollection* adapter, RepeatingList* list, int32_t day = EVERY_DAY);
