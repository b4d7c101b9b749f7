// Which events fall on a day, and in which order a day's events are shown:
// one rule for the grid's marks, the upcoming-events list and the
// reminders.
#pragma once
#include <cstdint>
#include "calendar/event_store.h"

// The day of a month (full year, month 0-11) on which an event shows, or 0
// when it shows on none: a one-off event on its date, a yearly one on its
// month and day every year. A yearly event of 29 February shows on 28
// February in a year without the leap day; its stored date stays as it is.
int32_t EventDayInMonth(const EventRecord& record, int64_t year, int32_t month);

// Whether an event shows on a date (full year, month 0-11, day 1-31).
inline bool EventFallsOn(const EventRecord& record, int64_t year, int32_t month, int32_t day)
{
    return day > 0 && EventDayInMonth(record, year, month) == day;
}

// One of a day's events with the key it is ordered by.
struct DayEvent {
    int32_t order;  // -1 for an all-day event, else its minute of the day
    const EventRecord* record;
};

// The key of an event: all-day events come first, timed ones by their time.
int32_t DayOrderOf(const EventRecord& record);

// Orders a day's events as they are shown: all-day events first in their
// stored order, then timed events by their time, in stored order among
// equal times. scratch has room for count entries.
void OrderDayEvents(DayEvent* events, int32_t count, DayEvent* scratch);
