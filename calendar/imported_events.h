// Which events came from which calendar source, so that reading a source
// again replaces what it brought before instead of adding beside it.
// Source 0 is the plain import of files, 1 and up are the subscriptions.
// An entry names its event by the UID (and RECURRENCE-ID) the file gave it
// and by a hash of the event's stored line: an event the user changed has
// another line, is no longer found, and so stays as the user's own.
//
// The profile keeps the table in [Imported Events], one entry a line:
//   Item0=1 8c2f0e4a9b1d3f57 - 5e1a09c3 E
// source, UID hash, RECURRENCE-ID day number or '-', line hash, E for a
// one-off or yearly event and S for a series.
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/event_store.h"
#include "calendar/repeating_events.h"

// As many as one file may bring; when the table is full, further events
// are added as the user's own (a later read adds their changes beside them).
constexpr int32_t IMPORTED_EVENTS_LIMIT = 50000;
constexpr int32_t NO_RECURRENCE_ID = INT32_MIN;
constexpr int32_t PLAIN_IMPORT_SOURCE = 0;
constexpr int32_t IMPORTED_SOURCE_MAX = 999;

enum ImportedKind : uint8_t { IMPORTED_ONE_OFF, IMPORTED_SERIES };

struct ImportedEvent {
    uint64_t uidHash;
    int32_t recurrenceDay;  // day number, or NO_RECURRENCE_ID
    uint32_t lineHash;
    uint16_t source;
    uint8_t kind;
    uint8_t state;  // used while a source is read; 0 otherwise
};

struct ImportedEventTable {
    ImportedEvent* entries;
    int32_t count;
    int32_t capacity;
};

extern ImportedEventTable ImportedEvents;

// False when the table is full or out of memory.
bool AddImportedEvent(ImportedEventTable* table, const ImportedEvent& entry);
void ClearImportedEvents(ImportedEventTable* table);
// The entries of a source that is no more (a subscription removed by
// hand from the profile): its events stay, as the user's own.
void ForgetImportedSource(ImportedEventTable* table, int32_t source);
// How many entries a source has.
int32_t CountImportedEvents(const ImportedEventTable& table, int32_t source);

// The hash an event's stored line is named by, and the lines of the two
// kinds of event; false when the line does not fit.
uint32_t HashEventLine(const char* line);
bool ImportedLineHash(const EventRecord& record, uint32_t* hash);
bool ImportedSeriesHash(const RepeatingEvent& event, uint32_t* hash);

// The profile's form of an entry; parsing is strict, anything else is false.
bool FormatImportedEvent(char* out, size_t size, const ImportedEvent& entry);
bool ParseImportedEvent(const char* text, ImportedEvent* entry);

// ---- One read of a source ----
// The source's entries are looked up by key (UID and RECURRENCE-ID) and by
// line; the first event of a key in the read claims the key's entries, and
// those not kept by an event of the same line go at the end with their
// events. Nothing is removed during the read, so the lists' records stay
// valid for the import's own index.

enum SourceEntryState : uint8_t {
    ENTRY_UNTOUCHED,  // no event of its key read yet
    ENTRY_CLAIMED,    // its key was read again: the event goes unless kept
    ENTRY_KEPT,       // read again with the same line
    ENTRY_MOVED,      // its event was read under another key, which names it now
    ENTRY_LOST,       // its event is no longer in the lists
};

struct SourceRead {
    ImportedEventTable* table;  // null: no read under way
    EventList* list;
    RepeatingList* repeating;
    int32_t source;
    int32_t first;   // the source's entries in the table, sorted by key
    int32_t count;
    void** held;     // their events, null where not found
    int32_t* byLine;  // their positions sorted by line hash
    ImportedEvent* fresh;  // entries of events this read added or moved
    void** freshHeld;
    int32_t freshCount;
    int32_t freshCapacity;
};

// False when out of memory: the read then goes on as a plain one, adding
// beside what is there, and the table is left as it was.
bool BeginSourceRead(SourceRead* read, ImportedEventTable* table, int32_t source, EventList* list,
                     RepeatingList* repeating);
inline bool SourceReadActive(const SourceRead& read) { return read.table != nullptr; }
// The first event of a key in this read claims the key's earlier entries.
void ClaimSourceKey(SourceRead* read, uint64_t uidHash, int32_t recurrenceDay);
// An event the source brought before with that line (and, when event is
// not null, that very event) is kept, under this key from now on; false
// when the source brought none such.
bool KeepSourceEvent(SourceRead* read, uint64_t uidHash, int32_t recurrenceDay, uint8_t kind, uint32_t lineHash,
                     const void* event);
// An event this read added (a record of the list or a series).
void NoteSourceEvent(SourceRead* read, uint64_t uidHash, int32_t recurrenceDay, uint8_t kind, void* event);
// Removes the events whose key was read again without them, and, when the
// read was whole and the source is a subscription, those of keys the source
// no longer has; settles the table. The number of events removed.
int32_t FinishSourceRead(SourceRead* read, bool whole);
// Frees a read's memory without touching the lists or the table.
void AbandonSourceRead(SourceRead* read);

// The key of an event without a UID in a subscription: its line, so that
// an unchanged one is kept and a changed one replaced.
uint64_t HashLineKey(const char* line);
