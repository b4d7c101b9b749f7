#include "calendar/event_index.h"
#include <cstdlib>
#include <cstring>

// FNV-1a over the text with the date mixed in, then murmur3's finaliser,
// so that the low bits that pick the slot depend on every input bit.
uint32_t HashEvent(int32_t month, int32_t day, int32_t year, const char* text)
{
    uint32_t hash = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        hash = (hash ^ *p) * 16777619u;
    uint32_t date = static_cast<uint32_t>(year) * 372u + static_cast<uint32_t>(month) * 31u +
                    static_cast<uint32_t>(day);
    hash ^= date * 0x9E3779B1u;
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    return hash;
}

namespace {

// The table is kept at most half full, so that a probe meets an empty slot
// soon. Beyond this many slots its size in bytes could wrap on a 32-bit
// machine; a list that large is walked instead.
constexpr uint32_t SMALLEST_CAPACITY = 64;
constexpr uint32_t MOST_SLOTS = 1u << 27;

// Linear probing: the first empty slot from the hash's own.
void Place(EventIndexSlot* slots, uint32_t capacity, uint32_t hash, const EventRecord* record)
{
    uint32_t mask = capacity - 1;
    uint32_t at = hash & mask;
    while (slots[at].record)
        at = (at + 1) & mask;
    slots[at].hash = hash;
    slots[at].record = record;
}

// Moves the entries into a new table of the given capacity; on failure
// the index is as it was.
bool MoveToCapacity(EventIndex* index, uint32_t capacity)
{
    EventIndexSlot* slots = static_cast<EventIndexSlot*>(std::calloc(capacity, sizeof(EventIndexSlot)));
    if (!slots)
        return false;
    for (uint32_t i = 0; i < index->capacity; ++i) {
        if (index->slots[i].record)
            Place(slots, capacity, index->slots[i].hash, index->slots[i].record);
    }
    std::free(index->slots);
    index->slots = slots;
    index->capacity = capacity;
    return true;
}

// The smallest capacity that holds count entries at most half full, or 0
// when that is beyond MOST_SLOTS.
uint32_t CapacityFor(uint32_t count)
{
    if (count > MOST_SLOTS / 2)
        return 0;
    uint32_t capacity = SMALLEST_CAPACITY;
    while (capacity / 2 < count)
        capacity *= 2;
    return capacity;
}

}  // namespace

bool BuildEventIndex(EventIndex* index, EventList* list, uint32_t more)
{
    *index = EventIndex{};
    uint32_t count = 0;
    RewindEvents(list);
    while (NextEvent(list)) {
        if (++count > MOST_SLOTS)
            return false;
    }
    uint32_t capacity = more <= MOST_SLOTS ? CapacityFor(count + more) : 0;
    if (capacity == 0 || !MoveToCapacity(index, capacity))
        return false;
    RewindEvents(list);
    while (const EventRecord* record = NextEvent(list)) {
        if (!EnterIndexedEvent(index, record))
            return false;
    }
    return true;
}

void FreeEventIndex(EventIndex* index)
{
    std::free(index->slots);
    *index = EventIndex{};
}

bool EnterIndexedEvent(EventIndex* index, const EventRecord* record)
{
    if (!index->slots)
        return false;
    // A record without a text matches no event, as in the list's own check.
    if (!record->text)
        return true;
    if (index->used >= index->capacity / 2) {
        uint32_t capacity = CapacityFor(index->used + 1);
        if (capacity == 0 || !MoveToCapacity(index, capacity)) {
            FreeEventIndex(index);
            return false;
        }
    }
    Place(index->slots, index->capacity, HashEvent(record->month, record->day, record->year, record->text),
          record);
    ++index->used;
    return true;
}

bool IndexHoldsEvent(const EventIndex* index, int32_t month, int32_t day, int32_t year, const char* text)
{
    if (!index->slots || !text)
        return false;
    uint32_t hash = HashEvent(month, day, year, text);
    uint32_t mask = index->capacity - 1;
    for (uint32_t at = hash & mask; index->slots[at].record; at = (at + 1) & mask) {
        const EventRecord* record = index->slots[at].record;
        if (index->slots[at].hash == hash && record->month == month && record->day == day &&
            record->year == year && std::strcmp(record->text, text) == 0)
            return true;
    }
    return false;
}
