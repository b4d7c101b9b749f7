/*
 * Finds the day of a given month on which a stored event shows, and sorts one day's events by keys
 * the caller has already filled in.
 */
#include "calendar/event_days.h"
#include "calendar/dates.h"
#include "calendar/stable_sort.h"
#include "calendar/timed_events.h"

namespace {

constexpr int32_t FEBRUARY = 1;

bool YearHolds(int64_t year, int32_t month, int32_t day)
{
    // A year of any size keeps its leap years in its remainder by 400.
    return month >= 0 && month <= 11 && day >= 1 && day <= DaysInMonth(month, static_cast<int>(year % 400));
}

}  // namespace

int32_t EventDayInMonth(const EventRecord& record, int64_t year, int32_t month)
{
    if (record.month != month || (record.year != 0 && record.year != year))
        return 0;
    if (YearHolds(year, month, record.day))
        return record.day;
    // In 2027, with 28 days in February, a yearly 29 February shows on 28; a one-off one gives 0.
    bool leapDay = record.year == 0 && record.month == FEBRUARY && record.day == 29;
    return leapDay ? 28 : 0;
}

int32_t DayOrderOf(const EventRecord& record)
{
    EventTime time;
    // A null text also gets -1, ahead of minute 0.
    return record.text && ParseEventTime(record.text, &time) ? time.minuteOfDay : -1;
}

void OrderDayEvents(DayEvent* events, int32_t count, DayEvent* scratch)
{
    // Equal keys stay tied, so stored order rests on the sort being stable.
    StableSort(events, count, scratch, [](const DayEvent& a, const DayEvent& b) { return a.order < b.order; });
}
