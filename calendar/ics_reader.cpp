#include "calendar/ics_reader.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/recurrence.h"

namespace {

constexpr size_t TEXT_SIZE = 1024;  // UTF-8 bytes kept of a summary: more than an event line takes
constexpr size_t RULE_SIZE = 512;
constexpr int WINDOW_BYTES = 48;    // one bit per day of the coming year
constexpr int WINDOW_DAYS_MAX = WINDOW_BYTES * 8;
// Rules one file may have expanded: far more than any calendar holds, and
// few enough that a file made of rules that never match stays quick.
constexpr int32_t FILE_RULE_LIMIT = 100000;

struct EventState {
    bool hasStart;
    bool startBad;
    bool startHasTime;
    IcsDateTime start;  // local
    bool hasSummary;
    char summary[TEXT_SIZE];
    bool hasDescription;
    char description[TEXT_SIZE];
    bool cancelled;
    int ruleCount;
    bool ruleOverlong;
    char rule[RULE_SIZE];
    bool hasExtraDates;  // RDATE
    bool extraDateAhead;  // an RDATE on or after today
    bool badDates;       // an RDATE or EXDATE that could not be read
    bool extraDateLater;
    bool exclusionAhead;  // an EXDATE on or after today
    uint8_t extraDates[WINDOW_BYTES];
    uint8_t exclusions[WINDOW_BYTES];
    bool limitReached;
};

}  // namespace

struct IcsReader {
    IcsReadOptions options;
    IcsLineReader lines;
    IcsReadSummary summary;
    int64_t windowStart;  // day numbers; the end is excluded
    int64_t windowEnd;
    int depth;       // components open
    int eventDepth;  // depth of the open VEVENT, -1 when none
    int32_t rulesExpanded;
    bool lineTaken;  // the first line has come: a byte-order mark can start only that one
    bool startSeen;  // the first line that is not blank has come
    bool stopped;    // it was no calendar's start, and a start was required
    uint32_t startBytes;  // bytes read while the required start was awaited
    EventState event;
};

bool ParseIcsDateTime(const char* text, IcsDateTime* out, bool* hasTime, bool* utc, const char** end)
{
    const char* p = text;
    IcsDateTime t = {};
    *hasTime = false;
    *utc = false;
    if (!TakeFixedDigits(&p, 4, &t.year) || !TakeFixedDigits(&p, 2, &t.month) || !TakeFixedDigits(&p, 2, &t.day))
        return false;
    if (!GregorianDayExists(t.year, t.month, t.day))
        return false;
    if (*p == 'T') {
        ++p;
        if (!TakeFixedDigits(&p, 2, &t.hour) || !TakeFixedDigits(&p, 2, &t.minute) ||
            !TakeFixedDigits(&p, 2, &t.second))
            return false;
        if (t.hour > 23 || t.minute > 59 || t.second > 60)
            return false;
        *hasTime = true;
        if (*p == 'Z') {
            *utc = true;
            ++p;
        }
    }
    if (end)
        *end = p;
    else if (*p != '\0')
        return false;
    *out = t;
    return true;
}

bool LocalFromUtcByClock(const IcsDateTime& utc, IcsDateTime* local)
{
    int64_t seconds = DayNumber(utc.year, utc.month, utc.day) * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second;
    std::time_t moment = static_cast<std::time_t>(seconds);
    if (static_cast<int64_t>(moment) != seconds)
        return false;
    std::tm* converted = std::localtime(&moment);
    if (!converted)
        return false;
    local->year = converted->tm_year + 1900;
    local->month = converted->tm_mon + 1;
    local->day = converted->tm_mday;
    local->hour = converted->tm_hour;
    local->minute = converted->tm_min;
    local->second = converted->tm_sec;
    return true;
}

// A DATE or DATE-TIME value as a local date; a UTC time goes through the
// time zone, a floating or TZID time is taken as written.
static bool ToLocal(IcsReader* reader, IcsDateTime* t, bool utc)
{
    if (!utc)
        return true;
    IcsDateTime local;
    if (!reader->options.localFromUtc || !reader->options.localFromUtc(*t, &local))
        return false;
    *t = local;
    return true;
}

static void SetBit(uint8_t* bits, int64_t index)
{
    bits[index / 8] = static_cast<uint8_t>(bits[index / 8] | (1u << (index % 8)));
}

static bool TestBit(const uint8_t* bits, int64_t index)
{
    return (bits[index / 8] >> (index % 8)) & 1u;
}

// ---- Repeat rules ----

// Calls take for each comma-separated item of a list held in a copy.
template <class Take>
static bool ForEachItem(char* list, Take take)
{
    char* item = list;
    for (;;) {
        char* comma = std::strchr(item, ',');
        if (comma)
            *comma = '\0';
        if (!take(item))
            return false;
        if (!comma)
            return true;
        item = comma + 1;
    }
}

// The engine reads the rule; a UTC UNTIL is turned into local time here,
// where the time zone is known. Positions (BYSETPOS) are not taken yet.
static bool ReadRule(IcsReader* reader, const char* text, RecurrenceRule* rule)
{
    if (!ParseRecurrenceRule(text, rule, nullptr) || rule->setPosition != 0)
        return false;
    if (!rule->untilUtc)
        return true;
    IcsDateTime until = {};
    CivilFromDays(rule->untilDay, &until.year, &until.month, &until.day);
    until.hour = rule->untilMinute / 60;
    until.minute = rule->untilMinute % 60;
    if (!ToLocal(reader, &until, true))
        return false;
    rule->untilDay = static_cast<int32_t>(DayNumber(until.year, until.month, until.day));
    rule->untilMinute = static_cast<int16_t>(until.hour * 60 + until.minute);
    rule->untilUtc = false;
    return true;
}

// Every year on the start's month and day, for ever: what a yearly event is.
static bool IsPlainYearly(const RecurrenceRule& rule, const IcsDateTime& start)
{
    if (rule.frequency != RULE_YEARLY || rule.interval != 1 || rule.count || rule.hasUntil || rule.weekdayCount ||
        rule.setPosition)
        return false;
    if (rule.months && rule.months != (1u << start.month))
        return false;
    if (rule.monthDaysFromEnd || (rule.monthDays && rule.monthDays != (1u << start.day)))
        return false;
    return true;
}

static void MarkWindowDay(IcsReader* reader, uint8_t* days, int64_t day)
{
    if (day >= reader->windowStart && day < reader->windowEnd)
        SetBit(days, day - reader->windowStart);
}

// The event's start and rule as the engine's record.
static bool SettleEventRule(const IcsReader* reader, const RecurrenceRule& rule, Recurrence* recurrence)
{
    const IcsDateTime& start = reader->event.start;
    std::memset(recurrence, 0, sizeof *recurrence);
    recurrence->startDay = static_cast<int32_t>(DayNumber(start.year, start.month, start.day));
    recurrence->startMinute = static_cast<int16_t>(reader->event.startHasTime ? start.hour * 60 + start.minute : -1);
    recurrence->durationDays = 1;
    recurrence->rule = rule;
    return SettleRecurrence(recurrence);
}

// A calendar file's start is its first occurrence even where the rule
// would not give it, and COUNT counts it (RFC 5545; the engine, as
// dateutil, has the start only where the rule gives it). False when the
// start was the only one.
static bool TakeStartAsFirst(IcsReader* reader, Recurrence* recurrence, uint8_t* days)
{
    const RecurrenceRule& rule = recurrence->rule;
    if ((rule.hasUntil && recurrence->startDay > rule.untilDay) || StartsOn(*recurrence, recurrence->startDay))
        return true;
    MarkWindowDay(reader, days, recurrence->startDay);
    if (rule.count == 1)
        return false;
    if (rule.count > 1) {
        --recurrence->rule.count;
        SettleRecurrence(recurrence);
    }
    return true;
}

enum ExpandResult { RULE_ENDED, RULE_GOES_ON, RULE_NOT_FOLLOWED };

// Marks the rule's days within the window; whether the rule goes on after it.
static ExpandResult ExpandRule(IcsReader* reader, const RecurrenceRule& rule, uint8_t* days)
{
    Recurrence recurrence;
    if (++reader->rulesExpanded > FILE_RULE_LIMIT || !SettleEventRule(reader, rule, &recurrence))
        return RULE_NOT_FOLLOWED;
    if (!TakeStartAsFirst(reader, &recurrence, days))
        return RULE_ENDED;
    int32_t starts[WINDOW_DAYS_MAX];
    int count = ListOccurrences(recurrence, static_cast<int32_t>(reader->windowStart),
                                static_cast<int32_t>(reader->windowEnd - 1), starts, WINDOW_DAYS_MAX);
    for (int i = 0; i < count; ++i)
        MarkWindowDay(reader, days, starts[i]);
    // A rule without an end goes on even where it gives no day.
    int32_t last = LastOccurrence(recurrence);
    bool endless = !rule.count && !rule.hasUntil;
    return endless || (last != RECURRENCE_EMPTY && last >= reader->windowEnd) ? RULE_GOES_ON : RULE_ENDED;
}

// ---- Events ----

// Every event handed over counts, those the sink had already too: the
// sink's search for them is what the limit keeps bounded.
static int32_t HandedCount(const IcsReadSummary& summary)
{
    return summary.imported + summary.duplicates + summary.notStored;
}

static void Hand(IcsReader* reader, int32_t month, int32_t day, int32_t year, const char* text)
{
    IcsReadSummary& summary = reader->summary;
    if (HandedCount(summary) >= ICS_IMPORT_LIMIT) {
        if (!reader->event.limitReached)
            ++summary.overLimit;
        reader->event.limitReached = true;
        return;
    }
    IcsFoundEvent found = {month - 1, day, year, text};
    switch (reader->options.sink(reader->options.sinkContext, found)) {
    case ICS_TAKEN: ++summary.imported; break;
    case ICS_ALREADY_THERE: ++summary.duplicates; break;
    case ICS_NOT_STORED: ++summary.notStored; break;
    }
}

static bool IsBlankText(const char* text)
{
    while (*text == ' ')
        ++text;
    return *text == '\0';
}

// The event's line text: the time of a timed start, then the summary (or
// the description's first line), in the code page, cut to fit.
static bool EventText(IcsReader* reader, char* text, size_t size)
{
    const EventState& event = reader->event;
    const char* source = nullptr;
    if (event.hasSummary && !IsBlankText(event.summary))
        source = event.summary;
    else if (event.hasDescription && !IsBlankText(event.description))
        source = event.description;
    if (!source)
        return false;
    while (*source == ' ')
        ++source;
    size_t n = 0;
    if (event.startHasTime && FormatBounded(text, size, "%02d:%02d ", static_cast<int>(event.start.hour),
                                            static_cast<int>(event.start.minute)) >= 0)
        n = std::strlen(text);
    Utf8ToAnsi(source, text + n, size - n, *reader->options.codePage);
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ')
        text[--length] = '\0';
    return true;
}

static void HandWindowDays(IcsReader* reader, const uint8_t* days, const char* text)
{
    for (int64_t i = 0; i < reader->windowEnd - reader->windowStart; ++i) {
        if (!TestBit(days, i))
            continue;
        int32_t year, month, day;
        CivilFromDays(reader->windowStart + i, &year, &month, &day);
        Hand(reader, month, day, year, text);
    }
}

static bool AnyBit(const uint8_t* bits)
{
    for (int i = 0; i < WINDOW_BYTES; ++i) {
        if (bits[i])
            return true;
    }
    return false;
}

static void FinishRepeatingEvent(IcsReader* reader, const char* text)
{
    EventState& event = reader->event;
    IcsReadSummary& summary = reader->summary;
    RecurrenceRule rule;
    bool hasRule = event.ruleCount == 1;
    if (event.ruleCount > 1 || event.ruleOverlong || event.badDates ||
        (hasRule && !ReadRule(reader, event.rule, &rule))) {
        ++summary.unsupported;
        return;
    }
    // Extra dates in the past change nothing of what the event shows from now on.
    if (hasRule && !event.extraDateAhead && !event.exclusionAhead && IsPlainYearly(rule, event.start)) {
        Hand(reader, event.start.month, event.start.day, 0, text);
        return;
    }
    uint8_t days[WINDOW_BYTES] = {};
    int64_t startDays = DayNumber(event.start.year, event.start.month, event.start.day);
    bool goesOn = event.extraDateLater || startDays >= reader->windowEnd;
    if (hasRule) {
        ExpandResult expanded = ExpandRule(reader, rule, days);
        if (expanded == RULE_NOT_FOLLOWED) {
            ++summary.unsupported;
            return;
        }
        goesOn = goesOn || expanded == RULE_GOES_ON;
    } else if (startDays >= reader->windowStart && startDays < reader->windowEnd) {
        SetBit(days, startDays - reader->windowStart);
    }
    for (int i = 0; i < WINDOW_BYTES; ++i)
        days[i] = static_cast<uint8_t>((days[i] | event.extraDates[i]) & ~event.exclusions[i]);
    if (!AnyBit(days)) {
        if (goesOn)
            ++summary.later;
        else
            ++summary.past;
        return;
    }
    HandWindowDays(reader, days, text);
    // Single events stop at the end of the coming year, and so extra dates
    // after it are lost; the user is told.
    if (event.extraDateLater)
        ++summary.extraDatesLater;
}

static void FinishEvent(IcsReader* reader)
{
    EventState& event = reader->event;
    IcsReadSummary& summary = reader->summary;
    if (event.cancelled) {
        ++summary.cancelled;
        return;
    }
    if (HandedCount(summary) >= ICS_IMPORT_LIMIT) {
        ++summary.overLimit;
        return;
    }
    if (!event.hasStart || event.startBad) {
        ++summary.noDate;
        return;
    }
    char text[EVENT_TEXT_MAX + 1];
    if (!EventText(reader, text, sizeof text)) {
        ++summary.noText;
        return;
    }
    if (event.ruleCount > 0 || event.hasExtraDates) {
        FinishRepeatingEvent(reader, text);
        return;
    }
    if (DayNumber(event.start.year, event.start.month, event.start.day) < reader->windowStart) {
        ++summary.past;
        return;
    }
    Hand(reader, event.start.month, event.start.day, event.start.year, text);
}

static void TakeStart(IcsReader* reader, const IcsContentLine& line)
{
    EventState& event = reader->event;
    if (event.hasStart)
        return;
    event.hasStart = true;
    bool utc;
    if (!ParseIcsDateTime(line.value, &event.start, &event.startHasTime, &utc, nullptr) ||
        !ToLocal(reader, &event.start, utc))
        event.startBad = true;
}

// RDATE or EXDATE: a list of dates, date-times or periods (whose start counts).
static void TakeDateList(IcsReader* reader, const IcsContentLine& line, bool exclusion)
{
    EventState& event = reader->event;
    if (!exclusion)
        event.hasExtraDates = true;
    char copy[ICS_LINE_SIZE + 1];
    FormatBounded(copy, sizeof copy, "%s", line.value);
    bool readable = ForEachItem(copy, [&](char* item) {
        IcsDateTime t;
        bool hasTime, utc;
        const char* end;
        if (!ParseIcsDateTime(item, &t, &hasTime, &utc, &end) || (*end != '\0' && *end != '/'))
            return false;
        if (!ToLocal(reader, &t, utc))
            return false;
        int64_t d = DayNumber(t.year, t.month, t.day);
        if (!exclusion && d >= reader->windowStart)
            event.extraDateAhead = true;
        if (d >= reader->windowEnd) {
            if (!exclusion)
                event.extraDateLater = true;
        } else if (d >= reader->windowStart) {
            SetBit(exclusion ? event.exclusions : event.extraDates, d - reader->windowStart);
        }
        if (exclusion && d >= reader->windowStart)
            event.exclusionAhead = true;
        return true;
    });
    if (!readable)
        event.badDates = true;
}

static void TakeEventProperty(IcsReader* reader, const IcsContentLine& line, bool overlong)
{
    EventState& event = reader->event;
    if (SameName(line.name, "DTSTART")) {
        TakeStart(reader, line);
    } else if (SameName(line.name, "SUMMARY")) {
        event.hasSummary = true;
        UnescapeText(line.value, event.summary, sizeof event.summary, false);
    } else if (SameName(line.name, "DESCRIPTION")) {
        event.hasDescription = true;
        UnescapeText(line.value, event.description, sizeof event.description, true);
    } else if (SameName(line.name, "STATUS")) {
        if (SameName(line.value, "CANCELLED"))
            event.cancelled = true;
    } else if (SameName(line.name, "RRULE")) {
        ++event.ruleCount;
        if (overlong || std::strlen(line.value) >= sizeof event.rule)
            event.ruleOverlong = true;
        else
            FormatBounded(event.rule, sizeof event.rule, "%s", line.value);
    } else if (SameName(line.name, "RDATE") || SameName(line.name, "EXDATE")) {
        if (overlong)
            event.badDates = true;
        else
            TakeDateList(reader, line, SameName(line.name, "EXDATE"));
    }
}

static bool IsBlankLine(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text == '\0';
}

// The UTF-8 byte-order mark that some programs write first is no part of
// the first line.
static const char* AfterByteOrderMark(IcsReader* reader, const char* text)
{
    if (reader->lineTaken)
        return text;
    reader->lineTaken = true;
    return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? text + 3 : text;
}

// Where a start is required, the first line that is not blank must begin
// the calendar; false when the read is to stop.
static bool PassesStart(IcsReader* reader, const char* text, bool split, const IcsContentLine& content)
{
    if (!reader->options.calendarStartRequired || reader->startSeen || IsBlankLine(text))
        return true;
    if (split && SameName(content.name, "BEGIN") && SameName(content.value, "VCALENDAR")) {
        reader->startSeen = true;
        return true;
    }
    reader->stopped = true;
    return false;
}

static void TakeLine(void* context, const char* text, bool overlong)
{
    IcsReader* reader = static_cast<IcsReader*>(context);
    if (reader->stopped)
        return;
    text = AfterByteOrderMark(reader, text);
    char line[ICS_LINE_SIZE + 1];
    FormatBounded(line, sizeof line, "%s", text);
    IcsContentLine content;
    bool split = SplitContentLine(line, &content);
    if (!PassesStart(reader, text, split, content) || !split)
        return;
    if (SameName(content.name, "BEGIN")) {
        if (reader->depth < 1000000)
            ++reader->depth;
        if (SameName(content.value, "VCALENDAR"))
            reader->summary.sawCalendar = true;
        if (SameName(content.value, "VEVENT") && reader->eventDepth < 0) {
            reader->eventDepth = reader->depth;
            std::memset(&reader->event, 0, sizeof reader->event);
        }
        return;
    }
    if (SameName(content.name, "END")) {
        if (SameName(content.value, "VEVENT") && reader->eventDepth >= 0) {
            FinishEvent(reader);
            reader->depth = reader->eventDepth;
            reader->eventDepth = -1;
        }
        if (reader->depth > 0)
            --reader->depth;
        return;
    }
    // Properties of an alarm or another part inside the event are not the event's.
    if (reader->eventDepth >= 0 && reader->depth == reader->eventDepth)
        TakeEventProperty(reader, content, overlong);
}

IcsReader* CreateIcsReader(const IcsReadOptions& options)
{
    IcsReader* reader = static_cast<IcsReader*>(std::malloc(sizeof(IcsReader)));
    if (!reader)
        return nullptr;
    std::memset(reader, 0, sizeof *reader);
    reader->options = options;
    reader->eventDepth = -1;
    const CalendarDate& today = options.today;
    int32_t year = today.year + 1900;
    reader->windowStart = DayNumber(year, today.month + 1, today.day);
    reader->windowEnd = DayNumber(year + ICS_EXPANSION_MONTHS / 12, today.month + 1, today.day);
    StartLineReader(&reader->lines, TakeLine, reader);
    return reader;
}

static bool AwaitsStart(const IcsReader* reader)
{
    return reader->options.calendarStartRequired && !reader->startSeen && !reader->stopped;
}

void FeedIcsReader(IcsReader* reader, const char* data, size_t size)
{
    // Until a required start has come the bytes go in one by one, so that
    // what is no calendar is refused at its first line, however long that
    // line would be. A zero byte is in no start or blank line.
    size_t at = 0;
    for (; at < size && AwaitsStart(reader); ++at) {
        if (data[at] == '\0' || reader->startBytes > ICS_START_SEARCH) {
            reader->stopped = true;
            return;
        }
        ++reader->startBytes;
        FeedLineReader(&reader->lines, data + at, 1);
    }
    if (!reader->stopped && at < size)
        FeedLineReader(&reader->lines, data + at, size - at);
}

bool IcsReaderStopped(const IcsReader* reader)
{
    return reader->stopped;
}

void FinishIcsReader(IcsReader* reader, IcsReadSummary* summary)
{
    FinishLineReader(&reader->lines);
    // An event the file breaks off is left out: its rule or exceptions
    // may be what is missing.
    reader->summary.endedEarly = reader->depth > 0 || reader->eventDepth >= 0;
    *summary = reader->summary;
}

void DestroyIcsReader(IcsReader* reader)
{
    std::free(reader);
}

bool ReadIcsText(const char* data, size_t size, const IcsReadOptions& options, IcsReadSummary* summary)
{
    IcsReader* reader = CreateIcsReader(options);
    if (!reader)
        return false;
    FeedIcsReader(reader, data, size);
    FinishIcsReader(reader, summary);
    DestroyIcsReader(reader);
    return true;
}
