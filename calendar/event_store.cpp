#include "calendar/event_store.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "calendar/dates.h"

EventList* Events = nullptr;
uint32_t EventChangeCount;

// Reads the number at a column as atoi would, within `width` characters,
// and tells where it ended.
static int32_t ScanNumberAt(const char* line, size_t column, size_t width, size_t* stop)
{
    size_t length = std::strlen(line);
    if (column >= length) {
        *stop = length;
        return 0;
    }
    const char* p = line + column;
    const char* end = width < length - column ? p + width : line + length;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = (*p++ == '-');
    // Saturate rather than overflow on an absurdly long digit run.
    int64_t value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (value < INT32_MAX)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (value > INT32_MAX)
        value = INT32_MAX;
    *stop = static_cast<size_t>(p - line);
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t ReadNumberAt(const char* line, size_t column, size_t width)
{
    size_t stop;
    return ScanNumberAt(line, column, width, &stop);
}

bool ParseEventLine(EventRecord* record, const char* line)
{
    record->next = nullptr;
    record->prev = nullptr;
    // The month and the day end with their columns: digits that run on into
    // the next field belong to that field, so that whatever is read here
    // formats back to a line that reads the same. The year is read whole.
    record->month = ReadNumberAt(line, 0, 2) - 1;
    record->day = ReadNumberAt(line, 3, 2);
    size_t yearEnd;
    record->year = ScanNumberAt(line, 6, EVENT_LINE_MAX, &yearEnd);

    // The text follows the blank after a four-digit year. A year written
    // longer by hand keeps its text after its own blank, so that saving the
    // line gives it back unchanged instead of moving digits into the text.
    size_t length = std::strlen(line);
    size_t textColumn = EVENT_TEXT_COLUMN;
    if (yearEnd > EVENT_TEXT_COLUMN - 1)
        textColumn = yearEnd + 1;
    // A line too short for a text column reads as an empty text.
    const char* text = length > textColumn ? line + textColumn : "";
    size_t size = std::strlen(text) + 1;
    record->text = static_cast<char*>(std::malloc(size));
    if (!record->text)
        return false;
    std::memcpy(record->text, text, size);
    return true;
}

bool IsEventLine(const char* line)
{
    int32_t month = ReadNumberAt(line, 0, 2);
    int32_t day = ReadNumberAt(line, 3, 2);
    size_t yearEnd;
    ScanNumberAt(line, 6, EVENT_LINE_MAX, &yearEnd);
    size_t digits = 0;  // of the year, which starts at column 6
    while (yearEnd > 6 + digits && line[yearEnd - 1 - digits] >= '0' && line[yearEnd - 1 - digits] <= '9')
        ++digits;
    // A day that its month lacks (31 April) still makes an event, as it
    // always did: the export tells the user that it leaves such a date out.
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && digits >= 4;
}

static EventList* AsList(EventCollection* collection)
{
    return reinterpret_cast<EventList*>(collection);
}

static EventRecord* DM_API ListAddFromText(EventCollection* collection, const char* line)
{
    // A line the profile could not hold whole is refused, so that nothing
    // is cut when it is saved and read back.
    if (!line || std::strlen(line) > EVENT_LINE_MAX)
        return nullptr;
    EventList* list = AsList(collection);
    EventRecord* record = static_cast<EventRecord*>(std::malloc(sizeof(EventRecord)));
    if (!record)
        return nullptr;
    if (!ParseEventLine(record, line)) {
        std::free(record);
        return nullptr;
    }
    record->prev = list->tail;
    if (list->tail)
        list->tail->next = record;
    list->tail = record;
    if (!list->head)
        list->head = record;
    ++list->count;
    ++EventChangeCount;
    return record;
}

static void DM_API ListRewind(EventCollection* collection)
{
    EventList* list = AsList(collection);
    list->cursor = list->head;
}

static EventRecord* DM_API ListNext(EventCollection* collection)
{
    EventList* list = AsList(collection);
    EventRecord* record = list->cursor;
    if (record)
        list->cursor = record->next;
    return record;
}

static void DM_API ListRemove(EventCollection* collection, EventRecord* record)
{
    EventList* list = AsList(collection);
    if (!record->prev) {
        list->head = record->next;
        if (record->next)
            record->next->prev = nullptr;
    }
    if (!record->next) {
        list->tail = record->prev;
        if (record->prev)
            record->prev->next = nullptr;
    }
    if (record->prev && record->next) {
        record->prev->next = record->next;
        record->next->prev = record->prev;
    }
    std::free(record->text);
    std::free(record);
    --list->count;
    ++EventChangeCount;
}

static const EventOperations EVENT_LIST_OPERATIONS = {
    ListAddFromText, ListRewind, ListNext, ListRemove,
};

EventList* CreateEmptyEventList()
{
    EventList* list = static_cast<EventList*>(std::malloc(sizeof(EventList)));
    if (!list)
        return nullptr;
    list->collection.operations = &EVENT_LIST_OPERATIONS;
    list->head = nullptr;
    list->cursor = nullptr;
    list->tail = nullptr;
    list->count = 0;
    return list;
}

void DestroyEventList(EventList* list)
{
    if (!list)
        return;
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list)) {
        std::free(record->text);
        std::free(record);
    }
    std::free(list);
}

bool IsBeforeToday(const EventRecord* record)
{
    int64_t recordNumber = (int64_t(record->year) - 1900) * 10000 + int64_t(record->month) * 100 + record->day;
    int64_t todayNumber = int64_t(Today.year) * 10000 + int64_t(Today.month) * 100 + Today.day;
    return recordNumber < todayNumber;
}

void PurgePastEvents(EventList* list)
{
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list)) {
        if (record->year != 0 && IsBeforeToday(record)) {
            AppState.dirty = 1;
            RemoveEvent(list, record);
        }
    }
}

bool FormatEventLine(char* buffer, size_t size, const EventRecord* record)
{
    int written = FormatBounded(buffer, size, "%02d/%02d/%04d %s", static_cast<int>(record->month + 1),
                                static_cast<int>(record->day), static_cast<int>(record->year),
                                record->text ? record->text : "");
    return written >= 0;
}
