#include "calendar/ics_writer.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstring>
#include "calendar/dates.h"
#include "calendar/timed_events.h"

// A record's month counts from 0.
static bool DayExists(int32_t year, int32_t month, int32_t day)
{
    return GregorianDayExists(year, month + 1, day);
}

// The year of a yearly event's next occurrence from today on; a 29
// February waits for a leap year.
static int32_t NextOccurrenceYear(const EventRecord* record, const CalendarDate& today)
{
    int32_t year = today.year + 1900;
    if (record->month < today.month || (record->month == today.month && record->day < today.day))
        ++year;
    while (!DayExists(year, record->month, record->day))
        ++year;
    return year;
}

static bool WritableDate(const EventRecord* record)
{
    if (record->year == 0)
        return DayExists(2000, record->month, record->day);  // a leap year: 29 February is a yearly date
    return record->year >= 1 && record->year <= 9999 && DayExists(record->year, record->month, record->day);
}

void MakeEventUid(const EventRecord* record, char* out, size_t size)
{
    // FNV-1a over the date and the text, so that the same event always
    // gets the same UID.
    uint64_t hash = 14695981039346656037ULL;
    auto mix = [&hash](const char* text) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
            hash ^= *p;
            hash *= 1099511628211ULL;
        }
    };
    char date[32];
    FormatBounded(date, sizeof date, "%04d%02d%02d ", static_cast<int>(record->year),
                  static_cast<int>(record->month + 1), static_cast<int>(record->day));
    mix(date);
    mix(record->text ? record->text : "");
    FormatBounded(out, size, "%.8s-%08x%08x@daymark", date, static_cast<unsigned>(hash >> 32),
                  static_cast<unsigned>(hash & 0xFFFFFFFFu));
}

static bool WriteLine(const char* line, IcsOutput output, void* context)
{
    return WriteFoldedLine(line, output, context);
}

// A text that begins with a time: the minute of the day (else -1) and the
// text after the time, which is what the summary holds.
static int32_t SplitTime(const char* text, const char** rest)
{
    EventTime time;
    *rest = text;
    if (!ParseEventTime(text, &time))
        return -1;
    const char* after = text + time.length;
    while (*after == ' ')
        ++after;
    // A time alone keeps its text, so that the summary is not empty.
    if (*after != '\0')
        *rest = after;
    return time.minuteOfDay;
}

// "DTSTART;VALUE=DATE:20260401" or, with a time, "DTSTART:20260401T100000"
// in local time without a zone, as Daymark's times are.
static void FormatMoment(char* line, size_t size, const char* name, int32_t year, int32_t month, int32_t day,
                         int32_t minute)
{
    if (minute < 0)
        FormatBounded(line, size, "%s;VALUE=DATE:%04d%02d%02d", name, static_cast<int>(year),
                      static_cast<int>(month), static_cast<int>(day));
    else
        FormatBounded(line, size, "%s:%04d%02d%02dT%02d%02d00", name, static_cast<int>(year),
                      static_cast<int>(month), static_cast<int>(day), static_cast<int>(minute / 60),
                      static_cast<int>(minute % 60));
}

static bool WriteSummary(const char* text, const CodePageConversion& codePage, IcsOutput output, void* context)
{
    char line[EVENT_TEXT_MAX * 6 + 64];
    std::memcpy(line, "SUMMARY:", 8);
    // Every byte of the text becomes at most 4 bytes of UTF-8 or 2 of an escape.
    AnsiToEscapedUtf8(text, line + 8, sizeof line - 8, codePage);
    return WriteLine(line, output, context);
}

static bool WriteEvent(const EventRecord* record, const CalendarDate& today, const char* stamp,
                       const CodePageConversion& codePage, IcsOutput output, void* context)
{
    char line[EVENT_TEXT_MAX * 6 + 64];
    char uid[64];
    MakeEventUid(record, uid, sizeof uid);
    int32_t year = record->year != 0 ? record->year : NextOccurrenceYear(record, today);
    if (!WriteLine("BEGIN:VEVENT", output, context))
        return false;
    FormatBounded(line, sizeof line, "UID:%s", uid);
    if (!WriteLine(line, output, context) || !WriteLine(stamp, output, context))
        return false;
    const char* summary;
    int32_t minute = SplitTime(record->text ? record->text : "", &summary);
    FormatMoment(line, sizeof line, "DTSTART", year, record->month + 1, record->day, minute);
    if (!WriteLine(line, output, context))
        return false;
    if (record->year == 0 && !WriteLine("RRULE:FREQ=YEARLY", output, context))
        return false;
    return WriteSummary(summary, codePage, output, context) && WriteLine("END:VEVENT", output, context);
}

// The days of a list as "20270104,20270111", or with the event's time as
// "20270104T100000,20270111T100000".
static void FormatDayList(const int32_t* days, int32_t count, int32_t minute, char* out, size_t size)
{
    size_t used = 0;
    out[0] = '\0';
    char time[16] = "";
    if (minute >= 0)
        FormatBounded(time, sizeof time, "T%02d%02d00", static_cast<int>(minute / 60), static_cast<int>(minute % 60));
    for (int32_t i = 0; i < count && used < size; ++i) {
        int32_t year, month, day;
        CivilFromDays(days[i], &year, &month, &day);
        int n = FormatBounded(out + used, size - used, "%s%04d%02d%02d%s", i == 0 ? "" : ",", static_cast<int>(year),
                              static_cast<int>(month), static_cast<int>(day), time);
        if (n < 0)
            return;
        used += static_cast<size_t>(n);
    }
}

static void FormatDayLine(char* line, size_t size, const char* name, int32_t dayNumber, int32_t minute)
{
    int32_t year, month, day;
    CivilFromDays(dayNumber, &year, &month, &day);
    FormatMoment(line, size, name, year, month, day, minute);
}

// DTSTART is the series' first occurrence: a calendar file counts the
// start as one even where the rule would not give it. UNTIL is of the
// start's kind, as the RFC wants: a date for an all-day series, the end
// of the day for a timed one. An all-day series ends (DTEND) after its
// days; a timed one that lasts several days at its time on the last.
static bool WriteSeries(const RepeatingEvent& event, const char* stamp, const CodePageConversion& codePage,
                        IcsOutput output, void* context)
{
    const Recurrence& r = event.recurrence;
    const char* summary;
    const int32_t minute = SplitTime(event.text, &summary);
    RecurrenceRule rule = r.rule;
    // A time of UNTIL before the event's time ends the series the day before.
    if (rule.hasUntil && rule.untilMinute >= 0 && minute > rule.untilMinute)
        --rule.untilDay;
    rule.untilMinute = static_cast<int16_t>(minute >= 0 ? 1439 : -1);
    char ruleText[RECURRENCE_RULE_TEXT_MAX];
    char line[EVENT_TEXT_MAX * 6 + RECURRENCE_SKIPPED_MAX * 16 + 64];
    if (!FormatRecurrenceRule(rule, ruleText, sizeof ruleText))
        return true;
    EventRecord asRecord = {};
    CivilFromDays(r.firstDay, &asRecord.year, &asRecord.month, &asRecord.day);
    --asRecord.month;
    asRecord.text = event.text;
    char uid[64];
    MakeEventUid(&asRecord, uid, sizeof uid);
    if (!WriteLine("BEGIN:VEVENT", output, context))
        return false;
    FormatBounded(line, sizeof line, "UID:%s", uid);
    if (!WriteLine(line, output, context) || !WriteLine(stamp, output, context))
        return false;
    FormatDayLine(line, sizeof line, "DTSTART", r.firstDay, minute);
    if (!WriteLine(line, output, context))
        return false;
    if (minute < 0 || r.durationDays > 1) {
        FormatDayLine(line, sizeof line, "DTEND", r.firstDay + r.durationDays - (minute >= 0 ? 1 : 0), minute);
        if (!WriteLine(line, output, context))
            return false;
    }
    FormatBounded(line, sizeof line, "RRULE:%s", ruleText);
    if (!WriteLine(line, output, context))
        return false;
    if (r.skippedCount > 0) {
        const char* name = minute >= 0 ? "EXDATE:" : "EXDATE;VALUE=DATE:";
        size_t length = std::strlen(name);
        std::memcpy(line, name, length);
        FormatDayList(r.skipped, r.skippedCount, minute, line + length, sizeof line - length);
        if (!WriteLine(line, output, context))
            return false;
    }
    return WriteSummary(summary, codePage, output, context) && WriteLine("END:VEVENT", output, context);
}

static bool IsWritableSeries(const RepeatingEvent& event)
{
    const Recurrence& r = event.recurrence;
    return event.understood && r.firstDay != RECURRENCE_NONE && r.lastDay != RECURRENCE_EMPTY;
}

bool WriteIcs(EventList* list, RepeatingList* repeating, const CalendarDate& today, const IcsDateTime& stamp, const CodePageConversion& codePage,
              IcsOutput output, void* context, IcsWriteSummary* summary)
{
    summary->written = 0;
    summary->skipped = 0;
    char stampLine[64];
    FormatBounded(stampLine, sizeof stampLine, "DTSTAMP:%04d%02d%02dT%02d%02d%02dZ", static_cast<int>(stamp.year),
                  static_cast<int>(stamp.month), static_cast<int>(stamp.day), static_cast<int>(stamp.hour),
                  static_cast<int>(stamp.minute), static_cast<int>(stamp.second));
    char product[96];
    FormatBounded(product, sizeof product, "PRODID:%s", ICS_PRODUCT_ID);
    if (!WriteLine("BEGIN:VCALENDAR", output, context) || !WriteLine("VERSION:2.0", output, context) ||
        !WriteLine(product, output, context) || !WriteLine("CALSCALE:GREGORIAN", output, context))
        return false;
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list)) {
        if (!WritableDate(record)) {
            ++summary->skipped;
            continue;
        }
        if (!WriteEvent(record, today, stampLine, codePage, output, context))
            return false;
        ++summary->written;
    }
    for (RepeatingEvent* event = repeating ? repeating->head : nullptr; event; event = event->next) {
        if (!IsWritableSeries(*event)) {
            ++summary->skipped;
            continue;
        }
        if (!WriteSeries(*event, stampLine, codePage, output, context))
            return false;
        ++summary->written;
    }
    return WriteLine("END:VCALENDAR", output, context);
}
