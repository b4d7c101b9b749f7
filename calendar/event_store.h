// The event store: a doubly linked list of events behind a table of four
// operations. The layouts and the slot order are shared with the companion
// library, which reaches the list only through the table.
#pragma once
#include <cstddef>
#include <cstdint>
#include "base/app_state.h"

struct EventRecord {
    int32_t month;      // 0 = January ... 11 = December
    int32_t day;        // 1-31
    int32_t year;       // full year of a one-off event; 0 = every year
    char* text;         // owned by the record
    EventRecord* next;
    EventRecord* prev;
};

struct EventCollection;

// Slot order is an interface: AddFromText, Rewind, Next, Remove.
struct EventOperations {
    EventRecord* (DM_API* AddFromText)(EventCollection* list, const char* line);
    void (DM_API* Rewind)(EventCollection* list);
    EventRecord* (DM_API* Next)(EventCollection* list);
    void (DM_API* Remove)(EventCollection* list, EventRecord* record);
};

struct EventCollection {
    const EventOperations* operations;
};

struct EventList {
    EventCollection collection;  // first, so the list is its own collection
    EventRecord* head;
    EventRecord* cursor;         // the record the next Next returns
    EventRecord* tail;
    int32_t count;
};

// An event line: "MM/DD/YYYY text". Column 11 on is the text; the profile
// holds at most 254 characters of a value, so a text is at most 243.
constexpr int EVENT_TEXT_COLUMN = 11;
constexpr int EVENT_LINE_MAX = 254;
constexpr int EVENT_TEXT_MAX = EVENT_LINE_MAX - EVENT_TEXT_COLUMN;

extern EventList* Events;

// Counts every event added to or removed from any list through its
// operations, so that a caller can tell whether a call changed the events
// (the companion library edits them only through the operations).
extern uint32_t EventChangeCount;

// Reads the number in the width characters from a fixed column as atoi
// would, never past the line's end.
int32_t ReadNumberAt(const char* line, size_t column, size_t width);

// Fills month, day, year and a newly allocated text; false if out of memory.
bool ParseEventLine(EventRecord* record, const char* line);

// Whether a line holds an event: read as ParseEventLine reads it, a month
// 01-12, a day 01-31 and a year of at least four digits. Anything else in
// [Events] is text a hand or a tool left there, never an event.
bool IsEventLine(const char* line);

// A list with its operation table and no records; null when out of memory.
EventList* CreateEmptyEventList();
void DestroyEventList(EventList* list);

// Convenience wrappers that go through the table, as every caller must.
inline EventRecord* AddEvent(EventList* list, const char* line)
{
    return list->collection.operations->AddFromText(&list->collection, line);
}
inline void RewindEvents(EventList* list) { list->collection.operations->Rewind(&list->collection); }
inline EventRecord* NextEvent(EventList* list) { return list->collection.operations->Next(&list->collection); }
inline void RemoveEvent(EventList* list, EventRecord* record)
{
    list->collection.operations->Remove(&list->collection, record);
}

// True when a record's date lies strictly before Today.
bool IsBeforeToday(const EventRecord* record);

// Drops one-off events before Today; sets AppState.dirty when it drops any.
void PurgePastEvents(EventList* list);

// "%02d/%02d/%04d %s" into a buffer of the given size; false if it does not fit.
bool FormatEventLine(char* buffer, size_t size, const EventRecord* record);

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(EventRecord) == 24, "EventRecord layout");
static_assert(offsetof(EventRecord, month) == 0 && offsetof(EventRecord, day) == 4 &&
              offsetof(EventRecord, year) == 8 && offsetof(EventRecord, text) == 12 &&
              offsetof(EventRecord, next) == 16 && offsetof(EventRecord, prev) == 20,
              "EventRecord field offsets");
static_assert(sizeof(EventOperations) == 16, "four operation slots");
static_assert(offsetof(EventOperations, AddFromText) == 0 && offsetof(EventOperations, Rewind) == 4 &&
              offsetof(EventOperations, Next) == 8 && offsetof(EventOperations, Remove) == 12,
              "operation slot order");
static_assert(sizeof(EventList) == 20, "EventList layout");
static_assert(offsetof(EventList, head) == 4 && offsetof(EventList, cursor) == 8 &&
              offsetof(EventList, tail) == 12 && offsetof(EventList, count) == 16,
              "EventList field offsets");
#endif
