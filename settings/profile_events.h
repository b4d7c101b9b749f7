// The [Events] section of a profile document: one key a line, Item0, Item1, ...
#pragma once
#include "calendar/event_store.h"
#include "settings/profile_document.h"

// Adds every Item<number> key of [Events] in the order of its number,
// skipping empty values, so that a gap or a blank line loses nothing after
// it. False when the store ran out of memory (the events read so far stay).
bool ReadEventsSection(ProfileDocument* document, EventList* list);

// What a save of the events leaves to check once the document is written.
struct EventLinesSource {
    EventList* list;
    bool allWhole;  // false when a line had to be cut to fit
};

// Replaces [Events] by the list, renumbered from Item0 and moved to the end
// of the file as the system's writer does; keys of [Events] that are not
// Item<number> are kept. The lines are made when the document is written,
// from the list as it is then. No section is left for an empty list with
// nothing else in it. False when out of memory.
bool PutEventsSection(ProfileDocument* document, EventLinesSource* source);

// "Item<number>" in any case, the number as "%d" writes it; -1 otherwise.
int32_t ItemKeyNumber(const char* name, size_t length);
