// Finding events by their words: every one-off, yearly and repeating event
// with the date it comes next, in date order, filtered by the words typed.
// The texts are folded to lower case once, when the search is made, so that
// each keystroke only scans them and allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/dates.h"

struct EventList;
struct RepeatingList;

// At most this many hits are kept of a query, so that the list showing
// them stays quick to fill; how many there were in all is counted.
constexpr int32_t SEARCH_SHOWN_MAX = 500;

// An event with the date it is found on.
struct SearchEntry {
    int32_t year;      // full year
    int32_t month;     // 0 = January ... 11 = December
    int32_t day;       // 1-31
    int32_t weekday;   // 0 = Sunday ... 6
    int32_t order;     // the day's order: -1 all day, else the minute of its time
    const char* text;  // the event's own text
    uint32_t folded;   // where its lower-case copy starts in EventSearch.foldedTexts
};

struct EventSearch {
    SearchEntry* entries;  // every event with a date, by date, then as its day orders them
    int32_t entryCount;
    char* foldedTexts;     // the entries' texts in lower case, each ended by a 0
    // The last query's hits, as indexes into entries, in date order.
    int32_t hits[SEARCH_SHOWN_MAX];
    int32_t shownCount;
    int32_t matchCount;    // every entry that matched, shown or not
};

// Gathers the events of both lists as of today (as Today holds it, its
// year counted from 1900). A one-off event is found on its date, and only
// when that is today or later unless includePast; a yearly one on its next
// date from today; a repeating one on its next occurrence from today (with
// includePast, an ended series on its last).
// Dates no month holds (31 April) are left out. False when out of memory;
// the search is then empty but may be run and freed all the same.
bool BuildEventSearch(EventSearch* search, EventList* events, const RepeatingList* repeating,
                      const CalendarDate& today, bool includePast);
void FreeEventSearch(EventSearch* search);

// Finds the entries whose text holds every word of the query (words are
// parted by blanks; case is ignored as Windows' ANSI code page folds it).
// An empty query finds every entry.
void RunEventSearch(EventSearch* search, const char* query);

// Lower case as the Windows ANSI code page (1252) has it, no locale asked.
char FoldCase(char c);

// "Tue 12/28/2027  10:00 Team meeting"; false when cut to fit.
bool FormatSearchLine(char* buffer, size_t size, const SearchEntry& entry);
// 12345 as "12,345".
void FormatCount(char* buffer, size_t size, int32_t count);
