// A hashed index of an event list's events by date, yearly mark and text,
// so that "does the list hold this one already?" costs the same for a list
// of ten events as for one of a hundred thousand. The index points at the
// list's records: it stays valid while records are added (and entered)
// but none is removed or changed.
#pragma once
#include <cstdint>
#include "calendar/event_store.h"

struct EventIndexSlot {
    uint32_t hash;
    const EventRecord* record;  // null: an empty slot
};

// All zero is an empty index, one that holds nothing and allocates nothing.
struct EventIndex {
    EventIndexSlot* slots;
    uint32_t capacity;  // a power of two, or 0 with no slots
    uint32_t used;
};

// Enters every event of the list, with room for `more` to be entered
// without growing. False when out of memory; the index is empty then.
bool BuildEventIndex(EventIndex* index, EventList* list, uint32_t more);
void FreeEventIndex(EventIndex* index);

// Enters one record, growing the index when it fills. False when it could
// not grow; the index is empty then, and holds nothing from that call on.
bool EnterIndexedEvent(EventIndex* index, const EventRecord* record);

// True when an entered record has that month, day, year and text (the
// text compared byte for byte, as the list's own check does).
bool IndexHoldsEvent(const EventIndex* index, int32_t month, int32_t day, int32_t year, const char* text);

// Exposed for the tests: the hash an event is filed under.
uint32_t HashEvent(int32_t month, int32_t day, int32_t year, const char* text);

inline bool HasEventIndex(const EventIndex* index) { return index->slots != nullptr; }
