// The [Events] section of a profile: one key a line, Item0, Item1, ...
// Its Item<number> lines are taken one by one as the file is read (see
// settings/profile_reader.h); a line that holds no event is never shown
// and is kept as it was, under its number.
#pragma once
#include "calendar/event_store.h"
#include "settings/profile_document.h"

// A line of [Events] that is no event, as the file had it (without its
// line end).
struct KeptItemLine {
    char* text;
    uint32_t length;
    int32_t number;
};

struct ItemLine;  // one Item<number> line: its number and what it held

// The Item<number> lines of the first [Events] section. With a list (the
// load) the events go into it; without one (the save, which writes the
// list in memory) only the lines that are no events are kept.
struct EventItems {
    EventList* list;
    ItemLine* lines;  // every one in the file's order
    uint32_t count;
    uint32_t capacity;
    KeptItemLine* kept;  // in the file's order until settled, then by number
    uint32_t keptCount;
    uint32_t keptCapacity;
    int32_t lastNumber;
    bool inOrder;  // every number greater than the one before
};

void StartEventItems(EventItems* items, EventList* list);
// The ItemLineTaker of the reader, its context an EventItems.
bool TakeItemLine(void* items, const ProfileEntry* line, int32_t number);
// After the read, as the system's reader sees the section: of lines with
// one number only the first counts, empty values are nothing, and the
// events stand in the order of their numbers, so that a gap or a blank
// line loses nothing after it. False when out of memory.
bool SettleEventItems(EventItems* items);
void FreeEventItems(EventItems* items);

// What a save of the events leaves to check once the document is written.
struct EventLinesSource {
    EventList* list;
    const EventItems* items;  // the kept lines of the file; may be null
    bool allWhole;            // false when a line had to be cut to fit
};

// Replaces [Events] by the list, renumbered from Item0 and moved to the end
// of the file as the system's writer does; keys of [Events] that are not
// Item<number> are kept, and so are the kept lines, each under its number,
// which the events skip. The lines are made when the document is written,
// from the list as it is then. No section is left for an empty list with
// nothing else in it. False when out of memory.
bool PutEventsSection(ProfileDocument* document, EventLinesSource* source);

// "Item<number>" in any case, the number as "%d" writes it; -1 otherwise.
int32_t ItemKeyNumber(const char* name, size_t length);
