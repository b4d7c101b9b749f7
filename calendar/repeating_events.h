// Repeating events: a start date, a rule, the days taken out of it and a
// text, kept in a list of their own beside the event list. The companion
// library's editor of one-off and yearly events never sees them, and the
// profile keeps them in a section of their own, one line each:
//
//   12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20270104,20270111 10:00 Team meeting
//   08/03/2027 RRULE:FREQ=YEARLY;COUNT=3 DURATION:P3D Summer camp
//
// The date is the first occurrence's (month/day/year, as in [Events]), the
// rule is an iCalendar RRULE value, EXDATE lists skipped days and DURATION
// how many days each occurrence lasts; the rest is the text, which may
// begin with a time as a timed event's does.
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/event_store.h"
#include "calendar/recurrence.h"

// Longest line read or written; an older copy never reads the section, so
// it is not held to the 254 characters of [Events].
constexpr size_t REPEATING_LINE_MAX = 1024;

struct RepeatingEvent {
    // False for a line Daymark cannot follow (written by hand or by a later
    // version): it gives no day and is written back as it was.
    bool understood;
    Recurrence recurrence;
    char* text;           // owned
    char* storedLine;     // the line as read, written back while unchanged; owned, or null
    // The event as a one-off record of the day last asked for, for the code
    // that lists and orders records (its text is the event's).
    EventRecord asRecord;
    RepeatingEvent* next;
};

struct RepeatingList {
    RepeatingEvent* head;
    RepeatingEvent* tail;
    int32_t count;
};

extern RepeatingList RepeatingEvents;

// Reads a line into a new event; null with the reason in *refusal (a
// static English sentence) when it is no repeating event Daymark follows.
RepeatingEvent* AddRepeatingLine(RepeatingList* list, const char* line, const char** refusal);
// The same, but a line that is refused is kept as it is, understood false;
// null only when out of memory.
RepeatingEvent* KeepRepeatingLine(RepeatingList* list, const char* line);
// The line of an event: its stored line while unchanged; false when it
// does not fit.
bool FormatRepeatingLine(char* buffer, size_t size, const RepeatingEvent& event);
void RemoveRepeatingEvent(RepeatingList* list, RepeatingEvent* event);
// Removes the events of the list that are among `events`, sorted by
// address, by one walk of the list; how many went.
int32_t RemoveRepeatingEventsIn(RepeatingList* list, RepeatingEvent* const* events, int32_t count);
void ClearRepeatingEvents(RepeatingList* list);

// Drops the series whose last occurrence lies before today; true when it
// dropped any.
bool PurgeEndedSeries(RepeatingList* list, int32_t today);

// The days in [firstDay, firstDay + 31) on which an occurrence of the event
// shows (a lasting one on each of its days), as bits from bit 0.
uint32_t RepeatingDaysMask(const RepeatingEvent& event, int32_t firstDay, int32_t dayCount);

// The event's record made the one-off record of a date (full year, month
// 0-11, day), for the list and the day's order.
const EventRecord* RepeatingRecordOn(RepeatingEvent* event, int32_t year, int32_t month, int32_t day);
