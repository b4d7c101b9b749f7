#include "calendar/event_days.h"
#include "calendar/dates.h"
#include "calendar/timed_events.h"

namespace {

constexpr int32_t FEBRUARY = 1;

bool YearHolds(int64_t year, int32_t month, int32_t day)
{
    // A year of any size keeps its leap years in its remainder by 400.
    return month >= 0 && month <= 11 && day >= 1 && day <= DaysInMonth(month, static_cast<int>(year % 400));
}

// A stable merge of two ordered runs of events into out.
void MergeRuns(const DayEvent* left, int32_t leftCount, const DayEvent* right, int32_t rightCount, DayEvent* out)
{
    int32_t i = 0, j = 0, k = 0;
    while (i < leftCount && j < rightCount)
        out[k++] = right[j].order < left[i].order ? right[j++] : left[i++];
    while (i < leftCount)
        out[k++] = left[i++];
    while (j < rightCount)
        out[k++] = right[j++];
}

}  // namespace

int32_t EventDayInMonth(const EventRecord& record, int64_t year, int32_t month)
{
    if (record.month != month || (record.year != 0 && record.year != year))
        return 0;
    if (YearHolds(year, month, record.day))
        return record.day;
    bool leapDay = record.year == 0 && record.month == FEBRUARY && record.day == 29;
    return leapDay ? 28 : 0;
}

int32_t DayOrderOf(const EventRecord& record)
{
    EventTime time;
    return record.text && ParseEventTime(record.text, &time) ? time.minuteOfDay : -1;
}

void OrderDayEvents(DayEvent* events, int32_t count, DayEvent* scratch)
{
    // Bottom-up merge sort: stable, and no recursion for a day of thousands.
    DayEvent* from = events;
    DayEvent* to = scratch;
    for (int32_t width = 1; width < count; width *= 2) {
        for (int32_t start = 0; start < count; start += 2 * width) {
            int32_t middle = start + width < count ? start + width : count;
            int32_t end = start + 2 * width < count ? start + 2 * width : count;
            MergeRuns(from + start, middle - start, from + middle, end - middle, to + start);
        }
        DayEvent* swap = from;
        from = to;
        to = swap;
    }
    if (from != events) {
        for (int32_t i = 0; i < count; ++i)
            events[i] = from[i];
    }
}
