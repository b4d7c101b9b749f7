#include "calendar/time_zones.h"
#include <cstring>
#include "calendar/dates.h"

namespace {

constexpr int64_t NO_ONSET = INT64_MIN;
constexpr int ONSET_BATCH = 32;

int64_t FloorDiv(int64_t value, int64_t by)
{
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

// The observance's last onset at or before the UTC minute, as a UTC minute.
int64_t LatestOnset(const ZoneObservance& o, int64_t utc, int32_t* work)
{
    int64_t latest = o.start - o.offsetFrom <= utc ? o.start - o.offsetFrom : NO_ONSET;
    if (!o.hasRule)
        return latest;
    const int32_t minuteOfDay = static_cast<int32_t>(o.start - FloorDiv(o.start, 1440) * 1440);
    int64_t lastDay = FloorDiv(utc + o.offsetFrom, 1440);
    if (lastDay > RECURRENCE_LAST_DAY)
        lastDay = RECURRENCE_LAST_DAY;
    // Zone rules change once or twice a year: two years back hold the last.
    int64_t from = lastDay - 800;
    int32_t starts[ONSET_BATCH];
    while (from <= lastDay) {
        ++*work;
        int found = ListOccurrences(o.onsets, static_cast<int32_t>(from), static_cast<int32_t>(lastDay), starts,
                                    ONSET_BATCH);
        for (int i = 0; i < found; ++i) {
            int64_t onset = MinuteNumber(starts[i], minuteOfDay) - o.offsetFrom;
            if (onset <= utc && onset > latest)
                latest = onset;
        }
        if (found < ONSET_BATCH)
            break;
        from = starts[found - 1] + 1;
    }
    return latest;
}

// The observance's first onset after the UTC minute, or INT64_MAX.
int64_t NextOnset(const ZoneObservance& o, int64_t utc, int32_t* work)
{
    int64_t next = o.start - o.offsetFrom > utc ? o.start - o.offsetFrom : INT64_MAX;
    if (!o.hasRule)
        return next;
    const int32_t minuteOfDay = static_cast<int32_t>(o.start - FloorDiv(o.start, 1440) * 1440);
    int64_t day = FloorDiv(utc + o.offsetFrom, 1440);
    if (day < RECURRENCE_FIRST_DAY)
        day = RECURRENCE_FIRST_DAY;
    // The onset on the minute's own day may lie before it: then the next one.
    for (int tries = 0; tries < 3 && day <= RECURRENCE_LAST_DAY; ++tries) {
        ++*work;
        int32_t found = NextOccurrence(o.onsets, static_cast<int32_t>(day));
        if (found == RECURRENCE_NONE)
            break;
        int64_t onset = MinuteNumber(found, minuteOfDay) - o.offsetFrom;
        if (onset > utc)
            return onset < next ? onset : next;
        day = static_cast<int64_t>(found) + 1;
    }
    return next;
}

// Before its first onset a zone keeps the offset its first change leaves.
int16_t OffsetBeforeEveryOnset(const FileTimeZone& zone);

// The offset in effect at the UTC minute: that of the observance with the
// latest onset, kept with the minutes it holds for until the next onset.
int16_t OffsetAt(FileTimeZone* zone, int64_t utc)
{
    if (zone->known && utc >= zone->knownFrom && utc < zone->knownUntil)
        return zone->knownOffset;
    int effective = -1;
    int64_t latest = NO_ONSET;
    int64_t next = INT64_MAX;
    for (int i = 0; i < zone->observanceCount; ++i) {
        int64_t onset = LatestOnset(zone->observances[i], utc, &zone->work);
        if (onset != NO_ONSET && onset > latest) {
            latest = onset;
            effective = i;
        }
        int64_t after = NextOnset(zone->observances[i], utc, &zone->work);
        if (after < next)
            next = after;
    }
    zone->known = true;
    zone->knownFrom = latest;
    zone->knownUntil = next;
    zone->knownOffset = effective >= 0 ? zone->observances[effective].offsetTo : OffsetBeforeEveryOnset(*zone);
    return zone->knownOffset;
}

// Before its first onset a zone keeps the offset its first change leaves.
int16_t OffsetBeforeEveryOnset(const FileTimeZone& zone)
{
    int first = 0;
    for (int i = 1; i < zone.observanceCount; ++i) {
        if (zone.observances[i].start < zone.observances[first].start)
            first = i;
    }
    return zone.observances[first].offsetFrom;
}


// The day of a change in a year: the day-th (5 = last) weekday of its month.
int64_t ChangeDay(const ZoneChangeDate& change, int32_t year)
{
    if (change.year != 0)
        return DayNumber(change.year, change.month, change.day);
    int64_t first = DayNumber(year, change.month, 1);
    int32_t firstWeekday = WeekdayOfDay(first);
    int64_t day = first + ((change.dayOfWeek - firstWeekday) % 7 + 7) % 7 + 7 * (change.day - 1);
    while (day >= first + GregorianDaysInMonth(year, change.month))
        day -= 7;
    return day;
}

// The UTC minute of a change given in the local time it happens in.
int64_t ChangeMinute(const ZoneChangeDate& change, int32_t year, int32_t westOfUtc)
{
    return MinuteNumber(ChangeDay(change, year), change.hour * 60 + change.minute) + westOfUtc;
}

}  // namespace

bool ParseUtcOffset(const char* text, int16_t* minutes)
{
    if ((text[0] != '+' && text[0] != '-'))
        return false;
    size_t length = std::strlen(text);
    int32_t hours, mins, seconds = 0;
    if ((length != 5 && length != 7) || !ReadFixedDigits(text + 1, 2, &hours) ||
        !ReadFixedDigits(text + 3, 2, &mins) || (length == 7 && !ReadFixedDigits(text + 5, 2, &seconds)))
        return false;
    if (hours > 23 || mins > 59 || seconds > 59)
        return false;
    int total = hours * 60 + mins;
    *minutes = static_cast<int16_t>(text[0] == '-' ? -total : total);
    return true;
}

bool MakeObservance(int64_t start, int16_t offsetFrom, int16_t offsetTo, const char* rule, ZoneObservance* out)
{
    std::memset(out, 0, sizeof *out);
    out->start = start;
    out->offsetFrom = offsetFrom;
    out->offsetTo = offsetTo;
    if (!rule)
        return true;
    Recurrence& r = out->onsets;
    r.startDay = static_cast<int32_t>(FloorDiv(start, 1440));
    r.startMinute = static_cast<int16_t>(start - FloorDiv(start, 1440) * 1440);
    r.durationDays = 1;
    if (!ParseRecurrenceRule(rule, &r.rule, nullptr))
        return false;
    // An UNTIL in UTC, as zones write it, becomes the wall clock before the change.
    if (r.rule.hasUntil && r.rule.untilUtc && r.rule.untilMinute >= 0) {
        int64_t wall = MinuteNumber(r.rule.untilDay, r.rule.untilMinute) + offsetFrom;
        r.rule.untilDay = static_cast<int32_t>(FloorDiv(wall, 1440));
        r.rule.untilMinute = static_cast<int16_t>(wall - FloorDiv(wall, 1440) * 1440);
    }
    r.rule.untilUtc = false;
    out->hasRule = SettleRecurrence(&r);
    return out->hasRule;
}

bool ZoneWallToUtc(FileTimeZone* zone, int64_t wall, int64_t* utc)
{
    if (zone->observanceCount <= 0 || zone->work > ZONE_WORK_LIMIT)
        return false;
    // An offset is the right one when the instant it gives has it; where
    // two do (the hour repeated), the earlier instant; where none does (the
    // hour skipped), the offset in effect before the change.
    bool found = false;
    int64_t earliest = 0;
    int64_t before = INT64_MAX;
    for (int i = 0; i < zone->observanceCount; ++i) {
        int64_t instant = wall - zone->observances[i].offsetTo;
        if (instant < before)
            before = instant;
        if (OffsetAt(zone, instant) == zone->observances[i].offsetTo && (!found || instant < earliest)) {
            earliest = instant;
            found = true;
        }
    }
    *utc = found ? earliest : wall - OffsetAt(zone, before);
    return true;
}

int64_t SystemUtcToLocal(const SystemTimeZone& zone, int64_t utc)
{
    int64_t standard = utc - zone.bias - zone.standardBias;
    if (zone.daylightDate.month < 1 || zone.daylightDate.month > 12 || zone.standardDate.month < 1 ||
        zone.standardDate.month > 12)
        return standard;
    int32_t year, month, day;
    CivilFromDays(FloorDiv(standard, 1440), &year, &month, &day);
    int64_t daylightBegins = ChangeMinute(zone.daylightDate, year, zone.bias + zone.standardBias);
    int64_t daylightEnds = ChangeMinute(zone.standardDate, year, zone.bias + zone.daylightBias);
    bool daylight = daylightBegins < daylightEnds ? utc >= daylightBegins && utc < daylightEnds
                                                  : utc >= daylightBegins || utc < daylightEnds;
    return daylight ? utc - zone.bias - zone.daylightBias : standard;
}
