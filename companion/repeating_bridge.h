// The program's repeating events handed to the companion library's editor:
// the list behind the table of operations of companion_api.h.
#pragma once
#include "calendar/repeating_events.h"
#include "companion/companion_api.h"

struct RepeatingListCollection {
    RepeatingCollection collection;  // first, so the adapter is its own collection
    RepeatingList* list;
    RepeatingEvent* cursor;          // the event the next Next returns
};

// The adapter over a list; every event it adds or removes counts in
// EventChangeCount, so that the caller can tell whether the events changed.
void OpenRepeatingCollection(RepeatingListCollection* adapter, RepeatingList* list);
