#include "calendar/event_search.h"
#include "base/format_text.h"
#include <cstdlib>
#include <cstring>
#include "calendar/date_names.h"
#include "calendar/event_days.h"
#include "calendar/event_store.h"
#include "calendar/recurrence.h"
#include "calendar/repeating_events.h"
#include "calendar/stable_sort.h"
#include "calendar/timed_events.h"

namespace {

// The years an entry may have: those an event line writes in four digits.
constexpr int32_t SEARCH_FIRST_YEAR = 1;
constexpr int32_t SEARCH_LAST_YEAR = 9999;

int64_t DateKey(int64_t year, int32_t month, int32_t day)
{
    return (year * 12 + month) * 32 + day;
}

int32_t OrderOfText(const char* text)
{
    EventTime time;
    return text && ParseEventTime(text, &time) ? time.minuteOfDay : -1;
}

// The date a one-off or yearly event is found on; false for none.
bool RecordDate(const EventRecord& record, const CalendarDate& today, bool includePast, int32_t* year,
                int32_t* day)
{
    const int64_t todayYear = int64_t(today.year) + 1900;
    const int64_t todayKey = DateKey(todayYear, today.month, today.day);
    int64_t found = record.year;
    if (record.year == 0) {
        found = todayYear;
        int32_t thisYear = EventDayInMonth(record, found, record.month);
        if (thisYear == 0 || DateKey(found, record.month, thisYear) < todayKey)
            ++found;
    }
    if (found < SEARCH_FIRST_YEAR || found > SEARCH_LAST_YEAR)
        return false;
    *day = EventDayInMonth(record, found, record.month);
    if (*day == 0)
        return false;
    if (!includePast && DateKey(found, record.month, *day) < todayKey)
        return false;
    *year = static_cast<int32_t>(found);
    return true;
}

// The day a repeating event is found on: its next occurrence, or with
// includePast the last of a series that has ended; false for none.
bool RepeatingDate(const RepeatingEvent& event, const CalendarDate& today, bool includePast, int32_t* dayNumber)
{
    if (!event.understood)
        return false;
    const int32_t todayNumber =
        static_cast<int32_t>(DayNumber(today.year + 1900, today.month + 1, today.day));
    int32_t next = NextOccurrence(event.recurrence, todayNumber);
    if (next == RECURRENCE_NONE && includePast) {
        int32_t last = LastOccurrence(event.recurrence);
        if (last != RECURRENCE_ENDLESS && last != RECURRENCE_EMPTY)
            next = last;
    }
    if (next == RECURRENCE_NONE)
        return false;
    *dayNumber = next;
    return true;
}

bool EntryBefore(const SearchEntry& a, const SearchEntry& b)
{
    int64_t keyA = DateKey(a.year, a.month, a.day);
    int64_t keyB = DateKey(b.year, b.month, b.day);
    return keyA != keyB ? keyA < keyB : a.order < b.order;
}

// Stable, so a day's events keep their stored order among equal times, as
// the grid and the list show them.
bool SortEntries(SearchEntry* entries, int32_t count)
{
    if (count < 2)
        return true;
    SearchEntry* scratch = static_cast<SearchEntry*>(std::malloc(sizeof(SearchEntry) * size_t(count)));
    if (!scratch)
        return false;
    StableSort(entries, count, scratch, EntryBefore);
    std::free(scratch);
    return true;
}

size_t TextRoom(EventList* events, const RepeatingList* repeating)
{
    size_t room = 0;
    if (events) {
        RewindEvents(events);
        while (EventRecord* record = NextEvent(events))
            room += std::strlen(record->text ? record->text : "") + 1;
    }
    for (const RepeatingEvent* event = repeating ? repeating->head : nullptr; event; event = event->next)
        room += std::strlen(event->text ? event->text : "") + 1;
    return room;
}

void AddEntry(EventSearch* search, int32_t year, int32_t month, int32_t day, const char* text)
{
    SearchEntry& entry = search->entries[search->entryCount++];
    entry.year = year;
    entry.month = month;
    entry.day = day;
    entry.weekday = WeekdayOfDay(DayNumber(year, month + 1, day));
    entry.text = text ? text : "";
    entry.order = OrderOfText(entry.text);
    entry.folded = 0;
}

// The folded texts in the entries' order, so that a search reads them from
// the first byte to the last; the room was counted before.
void FoldTexts(EventSearch* search)
{
    size_t used = 0;
    for (int32_t i = 0; i < search->entryCount; ++i) {
        SearchEntry& entry = search->entries[i];
        entry.folded = static_cast<uint32_t>(used);
        char* to = search->foldedTexts + used;
        size_t length = std::strlen(entry.text);
        for (size_t k = 0; k < length; ++k)
            to[k] = FoldCase(entry.text[k]);
        to[length] = '\0';
        used += length + 1;
    }
}

void ClearSearch(EventSearch* search)
{
    search->entries = nullptr;
    search->entryCount = 0;
    search->foldedTexts = nullptr;
    search->shownCount = 0;
    search->matchCount = 0;
}

// Whether a word (not empty) occurs in the text. Written out rather than
// strstr, which some system libraries do slowly: this runs over every
// event's text at each keystroke.
bool HoldsWord(const char* text, const char* word)
{
    const char first = word[0];
    for (const char* at = text; *at; ++at) {
        if (*at != first)
            continue;
        // The text's end (0) differs from every character of the word.
        size_t i = 1;
        while (word[i] && at[i] == word[i])
            ++i;
        if (!word[i])
            return true;
    }
    return false;
}

// Every word of the folded query (words one after another, each ended by a
// 0, the last by two) in the text.
bool HoldsEveryWord(const char* text, const char* words)
{
    for (const char* word = words; *word; word += std::strlen(word) + 1) {
        if (!HoldsWord(text, word))
            return false;
    }
    return true;
}

}  // namespace

char FoldCase(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    // Code page 1252: A-Z, the accented capitals from 0xC0 (the
    // multiplication sign 0xD7 is none) and four capitals among 0x80-0x9F.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return static_cast<char>(u + 0x20);
    switch (u) {
    case 0x8A: return static_cast<char>(0x9A);  // S caron
    case 0x8C: return static_cast<char>(0x9C);  // OE
    case 0x8E: return static_cast<char>(0x9E);  // Z caron
    case 0x9F: return static_cast<char>(0xFF);  // Y diaeresis
    }
    return c;
}

bool BuildEventSearch(EventSearch* search, EventList* events, const RepeatingList* repeating,
                      const CalendarDate& today, bool includePast)
{
    ClearSearch(search);
    int32_t capacity = (events ? events->count : 0) + (repeating ? repeating->count : 0);
    if (capacity == 0)
        return true;
    size_t room = TextRoom(events, repeating);
    search->entries = static_cast<SearchEntry*>(std::malloc(sizeof(SearchEntry) * size_t(capacity)));
    search->foldedTexts = static_cast<char*>(std::malloc(room));
    if (!search->entries || !search->foldedTexts) {
        FreeEventSearch(search);
        return false;
    }
    if (events) {
        RewindEvents(events);
        for (EventRecord* record; search->entryCount < capacity && (record = NextEvent(events));) {
            int32_t year, day;
            if (RecordDate(*record, today, includePast, &year, &day))
                AddEntry(search, year, record->month, day, record->text);
        }
    }
    for (const RepeatingEvent* event = repeating ? repeating->head : nullptr;
         event && search->entryCount < capacity; event = event->next) {
        int32_t dayNumber, year, month, day;
        if (!RepeatingDate(*event, today, includePast, &dayNumber))
            continue;
        CivilFromDays(dayNumber, &year, &month, &day);
        AddEntry(search, year, month - 1, day, event->text);
    }
    if (!SortEntries(search->entries, search->entryCount)) {
        FreeEventSearch(search);
        return false;
    }
    FoldTexts(search);
    return true;
}

void FreeEventSearch(EventSearch* search)
{
    std::free(search->entries);
    std::free(search->foldedTexts);
    ClearSearch(search);
}

void RunEventSearch(EventSearch* search, const char* query)
{
    // The query folded, its blanks made word ends; a longer query than a
    // field holds is cut, which only finds more.
    char words[EVENT_LINE_MAX + 2];
    size_t length = 0;
    for (const char* c = query ? query : ""; *c && length < sizeof words - 2; ++c) {
        bool blank = *c == ' ' || *c == '\t';
        if (blank && (length == 0 || words[length - 1] == '\0'))
            continue;
        words[length++] = blank ? '\0' : FoldCase(*c);
    }
    words[length] = '\0';
    words[length + 1] = '\0';

    search->shownCount = 0;
    search->matchCount = 0;
    for (int32_t i = 0; i < search->entryCount; ++i) {
        if (!HoldsEveryWord(search->foldedTexts + search->entries[i].folded, words))
            continue;
        if (search->shownCount < SEARCH_SHOWN_MAX)
            search->hits[search->shownCount++] = i;
        ++search->matchCount;
    }
}

bool FormatSearchLine(char* buffer, size_t size, const SearchEntry& entry)
{
    const char* weekday = entry.weekday >= 0 && entry.weekday < 7 ? WEEKDAY_NAMES[entry.weekday] : "";
    int written = FormatBounded(buffer, size, "%.3s %02d/%02d/%04d  %s", weekday, static_cast<int>(entry.month + 1),
                                static_cast<int>(entry.day), static_cast<int>(entry.year),
                                entry.text ? entry.text : "");
    return written >= 0;
}

void FormatCount(char* buffer, size_t size, int32_t count)
{
    if (size == 0)
        return;
    // Digits from the right, a comma after every third.
    char reversed[32];
    size_t length = 0;
    int64_t value = count < 0 ? -int64_t(count) : count;
    do {
        if (length % 4 == 3)
            reversed[length++] = ',';
        reversed[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    if (count < 0)
        reversed[length++] = '-';
    size_t out = 0;
    while (length > 0 && out + 1 < size)
        buffer[out++] = reversed[--length];
    buffer[out] = '\0';
}
