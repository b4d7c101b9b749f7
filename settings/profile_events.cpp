#include "settings/profile_events.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "settings/profile_keys.h"

// What one Item<number> line held: at the load the number of its event in
// the list's order, at the save the index of its kept line; or one of these.
constexpr int32_t HELD_EVENT = -1;    // an event, at the save (the list is written from memory)
constexpr int32_t HELD_NOTHING = -2;  // no value, or at the load a line that is no event

struct ItemLine {
    int32_t number;
    int32_t held;
};

namespace {

struct NumberedLine {
    int32_t number;
    uint32_t position;
};

int CompareNumbered(const void* a, const void* b)
{
    const NumberedLine* x = static_cast<const NumberedLine*>(a);
    const NumberedLine* y = static_cast<const NumberedLine*>(b);
    if (x->number != y->number)
        return x->number < y->number ? -1 : 1;
    return x->position < y->position ? -1 : (x->position > y->position ? 1 : 0);
}

int CompareKept(const void* a, const void* b)
{
    int32_t x = static_cast<const KeptItemLine*>(a)->number;
    int32_t y = static_cast<const KeptItemLine*>(b)->number;
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Room for one more item in an array that grows by doubling.
bool Grow(void** items, uint32_t count, uint32_t* capacity, size_t itemSize)
{
    if (count < *capacity)
        return true;
    if (*capacity > 0x3fffffffu || *capacity > SIZE_MAX / 2 / itemSize)
        return false;
    uint32_t grown = *capacity ? *capacity * 2 : 256;
    void* bigger = std::realloc(*items, grown * itemSize);
    if (!bigger)
        return false;
    *items = bigger;
    *capacity = grown;
    return true;
}

bool KeepLine(EventItems* items, const ProfileEntry* line, int32_t number)
{
    void* kept = items->kept;
    if (!Grow(&kept, items->keptCount, &items->keptCapacity, sizeof(KeptItemLine)))
        return false;
    items->kept = static_cast<KeptItemLine*>(kept);
    char* text = static_cast<char*>(std::malloc(line->length + 1));
    if (!text)
        return false;
    std::memcpy(text, line->text, line->length);
    text[line->length] = '\0';
    items->kept[items->keptCount++] = KeptItemLine{text, line->length, number};
    return true;
}

// The first line of each number, as the system's reader finds it: one flag
// a line, or null when out of memory.
uint8_t* FirstOfEachNumber(const EventItems* items)
{
    NumberedLine* order = static_cast<NumberedLine*>(std::malloc((items->count + 1) * sizeof(NumberedLine)));
    uint8_t* first = static_cast<uint8_t*>(std::calloc(items->count + 1, 1));
    if (!order || !first) {
        std::free(order);
        std::free(first);
        return nullptr;
    }
    for (uint32_t i = 0; i < items->count; ++i)
        order[i] = NumberedLine{items->lines[i].number, i};
    if (items->count > 1)
        std::qsort(order, items->count, sizeof *order, CompareNumbered);
    for (uint32_t i = 0; i < items->count; ++i)
        if (i == 0 || order[i].number != order[i - 1].number)
            first[order[i].position] = 1;
    std::free(order);
    return first;
}

// The load added the events in the file's order. Each that counts is added
// again in the order of the numbers, from the line it formats back to
// (which reads as the same event), and its first record removed; those
// that do not count are removed at once.
bool PutEventsInNumberOrder(EventItems* items, const uint8_t* first)
{
    EventList* list = items->list;
    EventRecord** records = static_cast<EventRecord**>(std::malloc((list->count + 1) * sizeof(EventRecord*)));
    NumberedLine* order = static_cast<NumberedLine*>(std::malloc((items->count + 1) * sizeof(NumberedLine)));
    bool ok = records && order;
    int32_t events = 0;
    if (ok) {
        RewindEvents(list);
        while (EventRecord* record = NextEvent(list))
            records[events++] = record;
    }
    uint32_t winners = 0;
    for (uint32_t i = 0; ok && i < items->count; ++i) {
        const ItemLine& line = items->lines[i];
        if (line.held < 0 || line.held >= events)
            continue;
        if (first[i])
            order[winners++] = NumberedLine{line.number, static_cast<uint32_t>(line.held)};
        else
            RemoveEvent(list, records[line.held]);
    }
    if (ok && winners > 1)
        std::qsort(order, winners, sizeof *order, CompareNumbered);
    char text[EVENT_LINE_MAX + 64];
    for (uint32_t i = 0; ok && i < winners; ++i) {
        EventRecord* record = records[order[i].position];
        ok = FormatEventLine(text, sizeof text, record) && AddEvent(list, text);
        if (ok)
            RemoveEvent(list, record);
    }
    std::free(records);
    std::free(order);
    return ok;
}

// The save kept every line that is no event; of those only the first of a
// number counts, and they go out in the order of their numbers.
void KeepFirstLinesInNumberOrder(EventItems* items, const uint8_t* first)
{
    for (uint32_t i = 0; i < items->count; ++i) {
        int32_t held = items->lines[i].held;
        if (held >= 0 && !first[i]) {
            std::free(items->kept[held].text);
            items->kept[held].text = nullptr;
        }
    }
    uint32_t left = 0;
    for (uint32_t k = 0; k < items->keptCount; ++k)
        if (items->kept[k].text)
            items->kept[left++] = items->kept[k];
    items->keptCount = left;
    if (left > 1)
        std::qsort(items->kept, left, sizeof *items->kept, CompareKept);
}

// "Item<n>=" by hand: a save of millions of events writes it millions of
// times, twice (once to write, once to check).
size_t FormatItemKey(char* key, int number)
{
    char digits[12];
    size_t count = 0;
    unsigned value = static_cast<unsigned>(number);
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    std::memcpy(key, "Item", 4);
    for (size_t i = 0; i < count; ++i)
        key[4 + i] = digits[count - 1 - i];
    key[4 + count] = '=';
    return 5 + count;
}

bool AppendKeptLine(ProfileText* out, const KeptItemLine& kept, const char* newline)
{
    return AppendText(out, kept.text, kept.length) && AppendString(out, newline);
}

bool WriteEventLines(void* context, const char* newline, ProfileText* out)
{
    EventLinesSource* source = static_cast<EventLinesSource*>(context);
    const KeptItemLine* kept = source->items ? source->items->kept : nullptr;
    uint32_t keptCount = source->items ? source->items->keptCount : 0;
    uint32_t k = 0;
    char key[32];
    char line[EVENT_LINE_MAX + 2];
    bool ok = true;
    int n = 0;
    RewindEvents(source->list);
    while (EventRecord* record = NextEvent(source->list)) {
        // A kept line holds its number; the events take the others.
        for (; ok && k < keptCount && kept[k].number == n; ++k, ++n)
            ok = AppendKeptLine(out, kept[k], newline);
        size_t keyLength = FormatItemKey(key, n++);
        // The store refuses texts that do not fit, so only dates far out of
        // range can be cut here; the cut line is still written so that the
        // numbering keeps no gap.
        if (!FormatEventLine(line, sizeof line, record))
            source->allWhole = false;
        ok = ok && AppendText(out, key, keyLength);
        ok = ok && AppendString(out, line);
        ok = ok && AppendString(out, newline);
        if (!ok)
            return false;
    }
    for (; ok && k < keptCount; ++k)
        ok = AppendKeptLine(out, kept[k], newline);
    return ok;
}

// A kept line split into its name and value.
ProfileEntry KeptEntry(const KeptItemLine& kept)
{
    ProfileEntry entry{};
    entry.text = kept.text;
    entry.length = kept.length;
    ReadEntryLine(&entry);
    return entry;
}

}  // namespace

void StartEventItems(EventItems* items, EventList* list)
{
    *items = EventItems{};
    items->list = list;
    items->lastNumber = -1;
    items->inOrder = true;
}

bool TakeItemLine(void* context, const ProfileEntry* line, int32_t number)
{
    EventItems* items = static_cast<EventItems*>(context);
    void* lines = items->lines;
    if (!Grow(&lines, items->count, &items->capacity, sizeof(ItemLine)))
        return false;
    items->lines = static_cast<ItemLine*>(lines);
    char value[VALUE_BUFFER_SIZE];
    int32_t held = HELD_NOTHING;
    if (line->hasValue && CopyEntryValue(line, value, VALUE_LIMIT) > 0) {
        if (IsEventLine(value)) {
            if (items->list) {
                if (!AddEvent(items->list, value))
                    return false;
                held = items->list->count - 1;
            } else {
                held = HELD_EVENT;
            }
        } else if (!items->list) {
            if (!KeepLine(items, line, number))
                return false;
            held = static_cast<int32_t>(items->keptCount - 1);
        }
    }
    items->lines[items->count++] = ItemLine{number, held};
    items->inOrder = items->inOrder && number > items->lastNumber;
    items->lastNumber = number;
    return true;
}

bool SettleEventItems(EventItems* items)
{
    // The program's own saves number the events in order: nothing to do.
    if (items->inOrder)
        return true;
    uint8_t* first = FirstOfEachNumber(items);
    if (!first)
        return false;
    bool ok = true;
    if (items->list)
        ok = PutEventsInNumberOrder(items, first);
    else
        KeepFirstLinesInNumberOrder(items, first);
    std::free(first);
    items->inOrder = true;
    return ok;
}

void FreeEventItems(EventItems* items)
{
    for (uint32_t k = 0; k < items->keptCount; ++k)
        std::free(items->kept[k].text);
    std::free(items->kept);
    std::free(items->lines);
    *items = EventItems{};
}

int32_t ItemKeyNumber(const char* name, size_t length)
{
    if (length < 5 || length > 14 || !SameName(name, 4, "Item", 4))
        return -1;
    if (name[4] == '0' && length > 5)
        return -1;  // "Item03" is not a key the numbering makes
    int64_t number = 0;
    for (size_t i = 4; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number <= INT32_MAX ? static_cast<int32_t>(number) : -1;
}

// A second [Events] section, which the system's reader never sees, takes
// the writes once the first is gone: the keys go into it one by one, as
// the system's writer puts them, so that the file reads the same.
static bool PutEventsKeyByKey(ProfileDocument* document, int oldSection, EventLinesSource* source)
{
    char name[VALUE_BUFFER_SIZE];
    bool ok = true;
    for (uint32_t i = 0; i < document->sections[oldSection].count; ++i) {
        const ProfileEntry entry = document->sections[oldSection].entries[i];
        if (entry.kind != ENTRY_KEY || ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength) >= 0)
            continue;
        FormatBounded(name, sizeof name, "%.*s", static_cast<int>(entry.nameLength), entry.text + entry.nameOffset);
        // Of keys with one name only the first was ever read.
        if (FindKey(document, oldSection, name) != static_cast<int>(i))
            continue;
        ProfileText value = {};
        ok &= AppendText(&value, entry.text + entry.valueOffset, entry.hasValue ? entry.valueLength : 0);
        ok &= ok && WriteProfileString(document, EVENTS_SECTION, name, value.data);
        FreeText(&value);
    }
    const KeptItemLine* kept = source->items ? source->items->kept : nullptr;
    uint32_t keptCount = source->items ? source->items->keptCount : 0;
    uint32_t k = 0;
    char line[EVENT_LINE_MAX + 2];
    int n = 0;
    RewindEvents(source->list);
    for (EventRecord* record = NextEvent(source->list); record || k < keptCount;) {
        if (k < keptCount && (!record || kept[k].number == n)) {
            ProfileEntry entry = KeptEntry(kept[k++]);
            FormatBounded(name, sizeof name, "%.*s", static_cast<int>(entry.nameLength),
                          entry.text + entry.nameOffset);
            ProfileText value = {};
            ok &= AppendText(&value, entry.text + entry.valueOffset, entry.valueLength);
            ok &= ok && WriteProfileString(document, EVENTS_SECTION, name, value.data);
            FreeText(&value);
            ++n;
            continue;
        }
        FormatBounded(name, sizeof name, "Item%d", n++);
        if (!FormatEventLine(line, sizeof line, record))
            source->allWhole = false;
        ok &= WriteProfileString(document, EVENTS_SECTION, name, line);
        record = NextEvent(source->list);
    }
    return ok;
}

bool PutEventsSection(ProfileDocument* document, EventLinesSource* source)
{
    source->allWhole = true;
    int old = FindSection(document, EVENTS_SECTION);
    int kept = 0;
    if (old != NO_SECTION) {
        const ProfileSection& events = document->sections[old];
        for (uint32_t i = 0; i < events.count; ++i) {
            const ProfileEntry& entry = events.entries[i];
            if (entry.kind == ENTRY_KEY && ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength) < 0)
                ++kept;
        }
        DeleteProfileSection(document, EVENTS_SECTION);
        if (FindSection(document, EVENTS_SECTION) != NO_SECTION)
            return PutEventsKeyByKey(document, old, source);
    }
    if (kept == 0 && source->list->count == 0 && (!source->items || source->items->keptCount == 0))
        return true;
    int section = AppendSection(document, EVENTS_SECTION);
    if (section == NO_SECTION)
        return false;
    if (kept > 0) {
        const ProfileSection& events = document->sections[old];
        for (uint32_t i = 0; i < events.count; ++i) {
            const ProfileEntry& entry = events.entries[i];
            if (entry.kind == ENTRY_KEY && ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength) < 0 &&
                !AppendEntryCopy(document, section, &entry))
                return false;
        }
    }
    document->sections[section].tailSource = WriteEventLines;
    document->sections[section].tailContext = source;
    return true;
}
