/*
 * Keeps a table tying each event in the calendar's lists to the source that brought it, and runs
 * one read of a source against that table. BeginSourceRead sorts the table, finds the source's
 * block of entries and looks up the event behind each one by the hash of its stored line. During
 * the read, claims, keeps and notes only change entry states and collect fresh entries, so no
 * event is removed until FinishSourceRead. That last step removes events, compacts the block,
 * appends the fresh entries and ends the read through AbandonSourceRead, which also serves to give
 * a read up. Positions held by a read count from the start of its block, so the table must not be
 * re-sorted or thinned out while one is under way.
 */
#include "calendar/imported_events.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "base/format_text.h"
#include "calendar/dates.h"

ImportedEventTable ImportedEvents;

namespace {

// Grows one array, or two parallel ones that share a capacity when held is given. Capacity starts
// at 256 and doubles, so needing entry 257 gives 512. The new capacity is stored only after both
// arrays have grown: if the second realloc fails, items is already larger than capacity says,
// which is harmless, and the old contents of both remain.
bool Reserve(ImportedEvent** items, void*** held, int32_t* capacity, int32_t needed)
{
    if (needed <= *capacity)
        return true;
    int32_t grown = *capacity ? *capacity * 2 : 256;
    while (grown < needed)
        grown *= 2;
    void* bigger = std::realloc(*items, static_cast<size_t>(grown) * sizeof(ImportedEvent));
    if (!bigger)
        return false;
    *items = static_cast<ImportedEvent*>(bigger);
    if (held) {
        void* biggerHeld = std::realloc(*held, static_cast<size_t>(grown) * sizeof(void*));
        if (!biggerHeld)
            return false;
        *held = static_cast<void**>(biggerHeld);
    }
    *capacity = grown;
    return true;
}

// Mixes in each byte by xor and then multiply, up to the terminator. The start value comes from
// the caller, so the same text gives unrelated hashes for different uses. Bytes are read as
// unsigned so that UTF-8 text hashes the same whether or not char is signed.
uint64_t Fnv64(const char* text, uint64_t hash)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        hash ^= *p;
        hash *= 1099511628211ULL;
    }
    return hash;
}

}  // namespace

bool AddImportedEvent(ImportedEventTable* table, const ImportedEvent& entry)
{
    if (table->count >= IMPORTED_EVENTS_LIMIT ||
        !Reserve(&table->entries, nullptr, &table->capacity, table->count + 1))
        return false;
    table->entries[table->count] = entry;
    // State has a meaning only inside a read, so whatever the caller's copy carried is dropped
    // here.
    table->entries[table->count].state = 0;
    ++table->count;
    return true;
}

void ClearImportedEvents(ImportedEventTable* table)
{
    std::free(table->entries);
    *table = ImportedEventTable{};
}

// Compacts in place and keeps the order of the rest. kept never runs ahead of i, so an entry is
// not overwritten before it has been looked at. The array keeps its capacity.
void ForgetImportedSource(ImportedEventTable* table, int32_t source)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < table->count; ++i) {
        ImportedEvent entry = table->entries[i];
        if (entry.source == source)
            continue;
        table->entries[kept++] = entry;
    }
    table->count = kept;
}

int32_t CountImportedEvents(const ImportedEventTable& table, int32_t source)
{
    int32_t count = 0;
    for (int32_t i = 0; i < table.count; ++i)
        count += table.entries[i].source == source;
    return count;
}

uint32_t HashEventLine(const char* line)
{
    uint64_t hash = Fnv64(line, 14695981039346656037ULL);
    // Folds the upper half into the lower, so that all 64 bits influence the 32 that are stored.
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

uint64_t HashLineKey(const char* line)
{
    // Another start than the UIDs' hash, so that a line is not taken for a UID.
    return Fnv64(line, 0x6c62272e07bb0142ULL);
}

// Formats the record as its stored line and hashes that, so any change that shows in the line
// makes the entry stop matching. On false, hash is left as it was.
bool ImportedLineHash(const EventRecord& record, uint32_t* hash)
{
    char line[EVENT_LINE_MAX + 2];
    if (!record.text || !FormatEventLine(line, sizeof line, &record))
        return false;
    *hash = HashEventLine(line);
    return true;
}

bool ImportedSeriesHash(const RepeatingEvent& event, uint32_t* hash)
{
    char* line = static_cast<char*>(std::malloc(REPEATING_LINE_MAX + 1));
    bool made = line && FormatRepeatingLine(line, REPEATING_LINE_MAX + 1, event);
    if (made)
        *hash = HashEventLine(line);
    // Reached on success and failure alike; free accepts the null of a failed malloc.
    std::free(line);
    return made;
}

// The UID hash is written as two halves of eight digits because unsigned long may hold only 32
// bits. The zero padding matters: ParseImportedEvent demands exactly 16 and 8 hex digits. A line
// that would fill or exceed size counts as failure, as there must be room for the terminator.
bool FormatImportedEvent(char* out, size_t size, const ImportedEvent& entry)
{
    char day[16] = "-";
    if (entry.recurrenceDay != NO_RECURRENCE_ID)
        FormatBounded(day, sizeof day, "%ld", static_cast<long>(entry.recurrenceDay));
    int length = FormatBounded(out, size, "%u %08lx%08lx %s %08lx %c", static_cast<unsigned>(entry.source),
                               static_cast<unsigned long>(entry.uidHash >> 32),
                               static_cast<unsigned long>(entry.uidHash & 0xFFFFFFFFu), day,
                               static_cast<unsigned long>(entry.lineHash),
                               entry.kind == IMPORTED_SERIES ? 'S' : 'E');
    return length > 0 && static_cast<size_t>(length) < size;
}

namespace {

// Exactly `digits` hex digits; false for anything else.
bool TakeHex(const char** text, int digits, uint64_t* value)
{
    uint64_t v = 0;
    for (int i = 0; i < digits; ++i) {
        int d = HexDigit((*text)[i]);
        if (d < 0)
            return false;
        // Sixteen digits fill the 64 bits exactly, so the callers' 16 and 8 cannot overflow.
        v = v * 16 + static_cast<uint64_t>(d);
    }
    *text += digits;
    *value = v;
    return true;
}

// A decimal of at most `digits` digits, with a '-' first where allowed.
bool TakeDecimal(const char** text, int digits, bool sign, int64_t* value)
{
    const char* p = *text;
    bool negative = sign && *p == '-';
    if (negative)
        ++p;
    int64_t v = 0;
    int count = 0;
    while (*p >= '0' && *p <= '9' && count < digits) {
        v = v * 10 + (*p++ - '0');
        ++count;
    }
    // A further digit after the limit fails the whole number instead of being left for the next
    // field: with three digits allowed, "1000" is refused, not read as 100. As with the other
    // readers here, the text pointer moves only on success.
    if (count == 0 || (*p >= '0' && *p <= '9'))
        return false;
    *text = p;
    *value = negative ? -v : v;
    return true;
}

bool TakeBlank(const char** text)
{
    if (**text != ' ')
        return false;
    ++*text;
    return true;
}

}  // namespace

// Reads the fields in order through a cursor and writes entry only when the whole line has passed.
// For "1 8c2f0e4a9b1d3f57 - 5e1a09c3 E" the source is 1, the lone '-' leaves day at
// NO_RECURRENCE_ID, the line hash is 0x5e1a09c3 and 'E' gives IMPORTED_ONE_OFF.
bool ParseImportedEvent(const char* text, ImportedEvent* entry)
{
    const char* p = text;
    int64_t source = 0, day = NO_RECURRENCE_ID;
    uint64_t uid = 0, line = 0;
    if (!TakeDecimal(&p, 3, false, &source) || source > IMPORTED_SOURCE_MAX || !TakeBlank(&p) ||
        !TakeHex(&p, 16, &uid) || !TakeBlank(&p))
        return false;
    // A '-' followed by a blank means no recurrence day, while "-5 " is day minus five; only the
    // next character tells them apart. Nine digits at most keep the number within int32_t and away
    // from the value of NO_RECURRENCE_ID.
    if (*p == '-' && p[1] == ' ')
        ++p;
    else if (!TakeDecimal(&p, 9, true, &day))
        return false;
    // The kind must be the last character, so trailing blanks or further fields make the line
    // invalid.
    if (!TakeBlank(&p) || !TakeHex(&p, 8, &line) || !TakeBlank(&p) || (*p != 'E' && *p != 'S') || p[1] != '\0')
        return false;
    *entry = ImportedEvent{uid, static_cast<int32_t>(day), static_cast<uint32_t>(line),
                           static_cast<uint16_t>(source), static_cast<uint8_t>(*p == 'S' ? IMPORTED_SERIES : IMPORTED_ONE_OFF), 0};
    return true;
}

// ---- One read of a source ----

namespace {

// Source comes first so that sorting puts each source's entries in one block, with equal keys side
// by side inside it. Kind and line hash are not compared: several entries may share a key.
// Comparing instead of subtracting avoids overflow, since recurrenceDay can be INT32_MIN.
int CompareKeys(const ImportedEvent& a, const ImportedEvent& b)
{
    if (a.source != b.source)
        return a.source < b.source ? -1 : 1;
    if (a.uidHash != b.uidHash)
        return a.uidHash < b.uidHash ? -1 : 1;
    if (a.recurrenceDay != b.recurrenceDay)
        return a.recurrenceDay < b.recurrenceDay ? -1 : 1;
    return 0;
}

int CompareEntries(const void* a, const void* b)
{
    return CompareKeys(*static_cast<const ImportedEvent*>(a), *static_cast<const ImportedEvent*>(b));
}

// An event of the lists by the hash of its line, for finding the events
// the entries name.
struct HeldLine {
    uint32_t hash;
    // An EventRecord or a RepeatingEvent, depending on which part of the array it lies in.
    void* event;
};

int CompareHeldLines(const void* a, const void* b)
{
    uint32_t x = static_cast<const HeldLine*>(a)->hash;
    uint32_t y = static_cast<const HeldLine*>(b)->hash;
    return x < y ? -1 : x > y ? 1 : 0;
}

// The lists' lines, sorted: one-off events first, then series (count of
// the first kind in *oneOffs). Null when out of memory.
HeldLine* ListLines(EventList* list, RepeatingList* repeating, int32_t* oneOffs, int32_t* total)
{
    int32_t size = (list ? list->count : 0) + (repeating ? repeating->count : 0);
    // At least one slot is asked for, because malloc(0) may return null and would look like
    // running out of memory.
    HeldLine* lines = static_cast<HeldLine*>(std::malloc(static_cast<size_t>(size > 0 ? size : 1) * sizeof(HeldLine)));
    if (!lines)
        return nullptr;
    int32_t n = 0;
    for (EventRecord* record = list ? list->head : nullptr; record && n < size; record = record->next) {
        // A line that cannot be made does not advance n, so its slot is used by the next event. An
        // entry naming such an event will not find it.
        if (ImportedLineHash(*record, &lines[n].hash))
            lines[n++].event = record;
    }
    *oneOffs = n;
    for (RepeatingEvent* event = repeating ? repeating->head : nullptr; event && n < size; event = event->next) {
        if (event->understood && ImportedSeriesHash(*event, &lines[n].hash))
            lines[n++].event = event;
    }
    // The two kinds are sorted apart so that a lookup searches one kind only; a hash shared by a
    // one-off and a series could otherwise return a pointer of the wrong type.
    std::qsort(lines, static_cast<size_t>(*oneOffs), sizeof(HeldLine), CompareHeldLines);
    std::qsort(lines + *oneOffs, static_cast<size_t>(n - *oneOffs), sizeof(HeldLine), CompareHeldLines);
    *total = n;
    return lines;
}

// When several events share a hash, bsearch may return any one of them, so two entries with equal
// lines can end up naming the same event. RemoveEvents allows for that.
void* FindHeld(const HeldLine* lines, int32_t count, uint32_t hash)
{
    HeldLine key = {hash, nullptr};
    const void* found = std::bsearch(&key, lines, static_cast<size_t>(count), sizeof(HeldLine), CompareHeldLines);
    return found ? static_cast<const HeldLine*>(found)->event : nullptr;
}

// The sort of byLine needs the table; qsort gives no context, so the
// positions are sorted as (hash, position) pairs.
struct LinePosition {
    uint32_t hash;
    int32_t at;
};

// The position breaks ties because qsort does not keep the order of equal elements. Entries with
// one hash are thus tried in table order by KeepSourceEvent.
int CompareLinePositions(const void* a, const void* b)
{
    const LinePosition& x = *static_cast<const LinePosition*>(a);
    const LinePosition& y = *static_cast<const LinePosition*>(b);
    if (x.hash != y.hash)
        return x.hash < y.hash ? -1 : 1;
    return x.at < y.at ? -1 : x.at > y.at ? 1 : 0;
}

// Finds every entry's event; false when out of memory.
bool ResolveEntries(SourceRead* read)
{
    if (read->count == 0)
        return true;
    int32_t oneOffs = 0, total = 0;
    HeldLine* lines = ListLines(read->list, read->repeating, &oneOffs, &total);
    LinePosition* positions = static_cast<LinePosition*>(std::malloc(static_cast<size_t>(read->count) * sizeof(LinePosition)));
    // Either allocation may have failed alone, so both are freed; the read's own arrays are left
    // for the caller to release.
    if (!lines || !positions) {
        std::free(lines);
        std::free(positions);
        return false;
    }
    for (int32_t i = 0; i < read->count; ++i) {
        ImportedEvent& entry = read->table->entries[read->first + i];
        bool series = entry.kind == IMPORTED_SERIES;
        read->held[i] = series ? FindHeld(lines + oneOffs, total - oneOffs, entry.lineHash)
                               : FindHeld(lines, oneOffs, entry.lineHash);
        // Sets the starting state of each entry. An untouched entry therefore has an event behind
        // it, which FinishSourceRead relies on when it lists what is kept.
        entry.state = read->held[i] ? ENTRY_UNTOUCHED : ENTRY_LOST;
        positions[i] = LinePosition{entry.lineHash, i};
    }
    std::qsort(positions, static_cast<size_t>(read->count), sizeof(LinePosition), CompareLinePositions);
    for (int32_t i = 0; i < read->count; ++i)
        read->byLine[i] = positions[i].at;
    std::free(positions);
    std::free(lines);
    return true;
}

ImportedEvent* EntryAt(SourceRead* read, int32_t i)
{
    return &read->table->entries[read->first + i];
}

// The first of the source's entries with that key, or count.
int32_t FirstOfKey(SourceRead* read, const ImportedEvent& key)
{
    int32_t low = 0, high = read->count;
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        if (CompareKeys(*EntryAt(read, middle), key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Builds an entry of this read's source. Callers that only search by key pass 0 for kind and line
// hash, which the key comparison ignores.
ImportedEvent KeyOf(const SourceRead& read, uint64_t uidHash, int32_t recurrenceDay, uint8_t kind, uint32_t lineHash)
{
    return ImportedEvent{uidHash, recurrenceDay, lineHash, static_cast<uint16_t>(read.source), kind, 0};
}

// The entry and its event go to the same index of two parallel arrays. They stay out of the table
// until FinishSourceRead, so the block being read keeps its bounds.
bool AddFresh(SourceRead* read, const ImportedEvent& entry, void* event)
{
    if (!Reserve(&read->fresh, &read->freshHeld, &read->freshCapacity, read->freshCount + 1))
        return false;
    read->fresh[read->freshCount] = entry;
    read->freshHeld[read->freshCount] = event;
    ++read->freshCount;
    return true;
}

// Leaves out the source, since both entries belong to the one being read.
bool SameKey(const ImportedEvent& a, const ImportedEvent& b)
{
    return a.uidHash == b.uidHash && a.recurrenceDay == b.recurrenceDay;
}

}  // namespace

bool BeginSourceRead(SourceRead* read, ImportedEventTable* table, int32_t source, EventList* list,
                     RepeatingList* repeating)
{
    *read = SourceRead{};
    read->list = list;
    read->repeating = repeating;
    read->source = source;
    // Sorting is needed on every read: finishing one appends its fresh entries at the end of the
    // table, outside their source's block.
    if (table->count > 0)
        std::qsort(table->entries, static_cast<size_t>(table->count), sizeof(ImportedEvent), CompareEntries);
    int32_t first = 0;
    while (first < table->count && table->entries[first].source < source)
        ++first;
    int32_t end = first;
    while (end < table->count && table->entries[end].source == source)
        ++end;
    read->first = first;
    read->count = end - first;
    size_t slots = static_cast<size_t>(read->count > 0 ? read->count : 1);
    read->held = static_cast<void**>(std::malloc(slots * sizeof(void*)));
    read->byLine = static_cast<int32_t*>(std::malloc(slots * sizeof(int32_t)));
    // Set before ResolveEntries, which reaches the entries through it. From here on the read
    // counts as active, and the failure path below clears it again.
    read->table = table;
    if (!read->held || !read->byLine || !ResolveEntries(read)) {
        AbandonSourceRead(read);
        return false;
    }
    return true;
}

// Walks the run of entries with this key and marks those not yet touched. Kept, moved and lost
// ones retain their state, so an event already matched under another key is not put up for removal
// by a later claim.
void ClaimSourceKey(SourceRead* read, uint64_t uidHash, int32_t recurrenceDay)
{
    ImportedEvent key = KeyOf(*read, uidHash, recurrenceDay, 0, 0);
    for (int32_t i = FirstOfKey(read, key); i < read->count && SameKey(*EntryAt(read, i), key); ++i) {
        if (EntryAt(read, i)->state == ENTRY_UNTOUCHED)
            EntryAt(read, i)->state = ENTRY_CLAIMED;
    }
}

// Looks for an entry by line hash first and by key second, so an unchanged event is recognised
// even when its UID has changed. The first usable entry is taken and used up: two identical events
// in a file need two entries to be both kept. Entries the read has already claimed can still be
// rescued here.
bool KeepSourceEvent(SourceRead* read, uint64_t uidHash, int32_t recurrenceDay, uint8_t kind, uint32_t lineHash,
                     const void* event)
{
    // The first position with that hash, then every one of it.
    int32_t low = 0, high = read->count;
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        if (EntryAt(read, read->byLine[middle])->lineHash < lineHash)
            low = middle + 1;
        else
            high = middle;
    }
    ImportedEvent key = KeyOf(*read, uidHash, recurrenceDay, kind, lineHash);
    for (int32_t n = low; n < read->count; ++n) {
        int32_t i = read->byLine[n];
        ImportedEvent* entry = EntryAt(read, i);
        if (entry->lineHash != lineHash)
            break;
        bool usable = entry->state == ENTRY_UNTOUCHED || entry->state == ENTRY_CLAIMED;
        // A kept or moved entry is spent, and a lost one has no event. The kind is checked too,
        // because byLine mixes one-offs and series whose hashes may coincide.
        if (!usable || entry->kind != kind || !read->held[i] || (event && read->held[i] != event))
            continue;
        if (SameKey(*entry, key)) {
            entry->state = ENTRY_KEPT;
        } else {
            // The file names the event by another UID now: it goes on under that one.
            entry->state = ENTRY_MOVED;
            AddFresh(read, key, read->held[i]);
        }
        return true;
    }
    return false;
}

// The line hash is passed as 0 for now; FinishSourceRead computes it from the event as it stands
// when the read ends.
void NoteSourceEvent(SourceRead* read, uint64_t uidHash, int32_t recurrenceDay, uint8_t kind, void* event)
{
    // Without room the event stays, as one of the user's own.
    AddFresh(read, KeyOf(*read, uidHash, recurrenceDay, kind, 0), event);
}

namespace {

int ComparePointers(const void* a, const void* b)
{
    uintptr_t x = reinterpret_cast<uintptr_t>(*static_cast<void* const*>(a));
    uintptr_t y = reinterpret_cast<uintptr_t>(*static_cast<void* const*>(b));
    return x < y ? -1 : x > y ? 1 : 0;
}

// The pointers must already be sorted with ComparePointers. The address of event is passed because
// the comparison expects pointers to array elements.
bool Holds(void* const* sorted, int32_t count, void* event)
{
    return std::bsearch(&event, sorted, static_cast<size_t>(count), sizeof(void*), ComparePointers) != nullptr;
}

// The line of a kept or new event as it is now: a series may have had
// days skipped by events standing in for them since it was taken.
bool RehashEntry(ImportedEvent* entry, void* event)
{
    if (entry->kind == IMPORTED_SERIES)
        return ImportedSeriesHash(*static_cast<RepeatingEvent*>(event), &entry->lineHash);
    return ImportedLineHash(*static_cast<EventRecord*>(event), &entry->lineHash);
}

// Keeps the kind beside the pointer through the sort, since the kind decides which list the event
// is removed from.
struct GoingEvent {
    void* event;
    uint8_t kind;
};

int CompareGoing(const void* a, const void* b)
{
    uintptr_t x = reinterpret_cast<uintptr_t>(static_cast<const GoingEvent*>(a)->event);
    uintptr_t y = reinterpret_cast<uintptr_t>(static_cast<const GoingEvent*>(b)->event);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Removes the listed events, each once, unless another entry keeps it. In
// address order, so that an event named by two entries is seen twice in a
// row, and the series go by one walk of their list: a source that drops
// thousands of events costs no more than one walk of each list.
int32_t RemoveEvents(SourceRead* read, void** going, int32_t goingCount, uint8_t* goingKind, void** kept,
                     int32_t keptCount)
{
    // Sorts the caller's array in place, which Holds needs for its search.
    std::qsort(kept, static_cast<size_t>(keptCount), sizeof(void*), ComparePointers);
    size_t slots = static_cast<size_t>(goingCount > 0 ? goingCount : 1);
    GoingEvent* order = static_cast<GoingEvent*>(std::malloc(slots * sizeof(GoingEvent)));
    RepeatingEvent** series = static_cast<RepeatingEvent**>(std::malloc(slots * sizeof(RepeatingEvent*)));
    if (!order || !series) {
        // Nothing is removed then: the old versions stay beside the new.
        std::free(order);
        std::free(series);
        return 0;
    }
    for (int32_t i = 0; i < goingCount; ++i)
        order[i] = GoingEvent{going[i], goingKind[i]};
    std::qsort(order, static_cast<size_t>(goingCount), sizeof(GoingEvent), CompareGoing);
    int32_t removed = 0;
    int32_t seriesCount = 0;
    for (int32_t i = 0; i < goingCount; ++i) {
        void* event = order[i].event;
        // Comparing with the previous element works even if that one was itself skipped. For A, A,
        // B with B also in kept, the first A is removed, the second is a repeat and B is held
        // back, so the result is 1.
        if (!event || (i > 0 && order[i - 1].event == event) || Holds(kept, keptCount, event))
            continue;
        if (order[i].kind == IMPORTED_SERIES) {
            // Series are only gathered here, in address order, and removed together after the
            // loop.
            series[seriesCount++] = static_cast<RepeatingEvent*>(event);
        } else {
            RemoveEvent(read->list, static_cast<EventRecord*>(event));
            ++removed;
        }
    }
    removed += RemoveRepeatingEventsIn(read->repeating, series, seriesCount);
    std::free(order);
    std::free(series);
    return removed;
}

// A claimed entry was not rescued by a matching line, so its event has been replaced or changed at
// the source. An untouched one goes only if its absence from the read proves something, which the
// caller decides.
bool Goes(const ImportedEvent& entry, bool dropUnseen)
{
    return entry.state == ENTRY_CLAIMED || (dropUnseen && entry.state == ENTRY_UNTOUCHED);
}

}  // namespace

int32_t FinishSourceRead(SourceRead* read, bool whole)
{
    if (!SourceReadActive(*read))
        return 0;
    // A read that broke off says nothing about the events it did not reach, and a plain import
    // says nothing about files imported before, so in both cases unseen entries stay.
    bool dropUnseen = whole && read->source > 0;
    // An entry goes into going or kept but not both, and fresh events go into kept only, so this
    // size is enough for each array.
    int32_t size = read->count + read->freshCount;
    void** going = static_cast<void**>(std::malloc(static_cast<size_t>(size > 0 ? size : 1) * sizeof(void*)));
    uint8_t* goingKind = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size > 0 ? size : 1)));
    void** kept = static_cast<void**>(std::malloc(static_cast<size_t>(size > 0 ? size : 1) * sizeof(void*)));
    if (!going || !goingKind || !kept) {
        // Nothing is removed then: the old versions stay beside the new.
        std::free(going);
        std::free(goingKind);
        std::free(kept);
        going = nullptr;
    }
    int32_t goingCount = 0, keptCount = 0;
    for (int32_t i = 0; going && i < read->count; ++i) {
        const ImportedEvent& entry = *EntryAt(read, i);
        if (Goes(entry, dropUnseen) && read->held[i]) {
            goingKind[goingCount] = entry.kind;
            going[goingCount++] = read->held[i];
        } else if (entry.state == ENTRY_KEPT || entry.state == ENTRY_UNTOUCHED) {
            kept[keptCount++] = read->held[i];
        }
    }
    // Fresh events are protected as well: a moved event may also be held by a claimed entry with
    // the same line, and would otherwise be removed.
    for (int32_t i = 0; going && i < read->freshCount; ++i)
        kept[keptCount++] = read->freshHeld[i];
    int32_t removed = going ? RemoveEvents(read, going, goingCount, goingKind, kept, keptCount) : 0;
    std::free(going);
    std::free(goingKind);
    std::free(kept);

    // The table: the source's entries that stay, then the new ones.
    ImportedEventTable* table = read->table;
    // Staying entries are written back over the block from its start. at never passes the entry
    // being read, and each is copied out first.
    int32_t at = read->first;
    for (int32_t i = 0; i < read->count; ++i) {
        ImportedEvent entry = *EntryAt(read, i);
        bool stays = entry.state == ENTRY_KEPT || (entry.state == ENTRY_UNTOUCHED && !dropUnseen);
        // Without the working arrays no event was removed, so claimed entries stay in the table
        // and can still be matched by a later read.
        if (!going && entry.state == ENTRY_CLAIMED)
            stays = true;
        // Hashes are renewed after the removals, and only for events that were held back from
        // them. An entry whose line can no longer be made is dropped from the table, but its event
        // stays in the list.
        if (stays && RehashEntry(&entry, read->held[i])) {
            entry.state = 0;
            table->entries[at++] = entry;
        }
    }
    // Closes the gap before the entries of later sources. With first 10, count 5 and three
    // staying, at is 13 and end 15; in a table of 20 the last five move down by two and count
    // becomes 18. memmove is needed because the ranges may overlap.
    int32_t end = read->first + read->count;
    if (table->count > end)
        std::memmove(table->entries + at, table->entries + end,
                     static_cast<size_t>(table->count - end) * sizeof(ImportedEvent));
    table->count -= end - at;
    // Appended only after the gap is closed, so the room freed by dropped entries counts towards
    // the table's limit.
    for (int32_t i = 0; i < read->freshCount; ++i) {
        ImportedEvent entry = read->fresh[i];
        if (RehashEntry(&entry, read->freshHeld[i]))
            AddImportedEvent(table, entry);
    }
    AbandonSourceRead(read);
    return removed;
}

// Resets the states over the whole table, so that none outlives the read, and clears the read
// itself. A second call finds null pointers and does nothing, and SourceReadActive is false
// afterwards.
void AbandonSourceRead(SourceRead* read)
{
    if (read->table) {
        for (int32_t i = 0; i < read->table->count; ++i)
            read->table->entries[i].state = 0;
    }
    std::free(read->held);
    std::free(read->byLine);
    std::free(read->fresh);
    std::free(read->freshHeld);
    *read = SourceRead{};
}
