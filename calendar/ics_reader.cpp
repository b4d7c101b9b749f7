#include "calendar/ics_reader.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/recurrence.h"
#include "calendar/time_zones.h"

namespace {

constexpr size_t TEXT_SIZE = 1024;  // UTF-8 bytes kept of a summary: more than an event line takes
constexpr size_t RULE_SIZE = 512;
constexpr int WINDOW_BYTES = 48;    // one bit per day of the coming year
constexpr int WINDOW_DAYS_MAX = WINDOW_BYTES * 8;
// Rules one file may have expanded: far more than any calendar holds, and
// few enough that a file made of rules that never match stays quick.
constexpr int32_t FILE_RULE_LIMIT = 100000;
// Time zones one file may describe: far more than a real file holds.
constexpr int FILE_ZONE_LIMIT = 32;
constexpr size_t ZONE_RULE_SIZE = 256;

// A VTIMEZONE being read, and the STANDARD or DAYLIGHT part open in it.
struct ZoneState {
    int depth;            // of the VTIMEZONE, -1 when none is open
    int partDepth;        // of the part, -1 when none is open
    bool hasId;
    FileTimeZone zone;
    bool partStartBad;
    bool partHasStart;
    int64_t partStart;
    bool partHasFrom;
    bool partHasTo;
    int16_t partFrom;
    int16_t partTo;
    bool partHasRule;
    char partRule[ZONE_RULE_SIZE];
};

// Events of a file that stand in for a day of a series (RECURRENCE-ID).
constexpr int32_t FILE_OVERRIDE_LIMIT = ICS_IMPORT_LIMIT;

// A series taken, or a day to skip in one, by the hash of its UID.
struct UidDay {
    uint64_t uidHash;
    int32_t day;
    void* series;
};

// A growing array of them, bounded by the caller.
struct UidDays {
    UidDay* items;
    int32_t count;
    int32_t capacity;
};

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
    // Every skipped day (EXDATE), for a series kept as a rule.
    int32_t skippedCount;
    bool skippedOverflow;
    int32_t skipped[RECURRENCE_SKIPPED_MAX];
    // DTEND or DURATION: how many days each occurrence covers.
    bool hasEnd;
    bool endBad;
    bool endHasTime;
    IcsDateTime end;  // local
    int32_t durationDays;  // from DURATION, 0 when none
    bool hasUid;
    uint64_t uidHash;
    bool hasRecurrenceId;
    bool recurrenceIdBad;
    int32_t recurrenceDay;
    bool timeAsWritten;  // a TZID the file does not describe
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
    int32_t expandedDays;  // single days handed for expanded repeats
    UidDays keptSeries;    // series taken, for the events that stand in for one of their days
    UidDays overrides;
    FileTimeZone* zones;  // described so far, zoneCount of FILE_ZONE_LIMIT
    int zoneCount;
    ZoneState zoneState;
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

// A DATE or DATE-TIME value as a local date; a UTC time goes through the
// system's time zone, a floating time is taken as written.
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

static uint64_t HashUid(const char* text);

static FileTimeZone* FindZone(IcsReader* reader, const char* id)
{
    uint64_t hash = HashUid(id);
    for (int i = 0; i < reader->zoneCount; ++i) {
        if (reader->zones[i].idHash == hash)
            return &reader->zones[i];
    }
    return nullptr;
}

int64_t IcsMinuteOf(const IcsDateTime& t)
{
    return MinuteNumber(DayNumber(t.year, t.month, t.day), t.hour * 60 + t.minute);
}

IcsDateTime IcsDateTimeOfMinute(int64_t minute, int32_t second)
{
    int64_t day = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
    int32_t ofDay = static_cast<int32_t>(minute - day * 1440);
    IcsDateTime t = {};
    CivilFromDays(day, &t.year, &t.month, &t.day);
    t.hour = ofDay / 60;
    t.minute = ofDay % 60;
    t.second = second;
    return t;
}

// A value of a content line as local time: a time with the TZID of a zone
// the file described goes through that zone to UTC and on to local time;
// one whose zone the file does not describe is taken as written, and the
// event says so.
static bool ToLocalFrom(IcsReader* reader, const IcsContentLine& line, IcsDateTime* t, bool hasTime, bool utc)
{
    const char* id = hasTime && !utc ? FindParameter(line, "TZID") : nullptr;
    if (!id)
        return ToLocal(reader, t, utc);
    FileTimeZone* zone = FindZone(reader, id);
    int64_t utcMinute;
    if (!zone || !ZoneWallToUtc(zone, IcsMinuteOf(*t), &utcMinute)) {
        reader->event.timeAsWritten = true;
        return true;
    }
    IcsDateTime inUtc = IcsDateTimeOfMinute(utcMinute, t->second);
    if (!ToLocal(reader, &inUtc, true))
        return false;
    *t = inUtc;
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
// where the time zone is known. Positions (BYSETPOS) are taken only for a
// series kept as a rule: expanding them from a start the rule does not
// give is not done.
static bool ReadRule(IcsReader* reader, const char* text, RecurrenceRule* rule, bool positionsTaken)
{
    if (!ParseRecurrenceRule(text, rule, nullptr) || (rule->setPosition != 0 && !positionsTaken))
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

// An every-year event has no first year: a yearly rule that begins after
// its day's next coming is not one, or it would show before it begins.
// One that begins on that day is, as Daymark's own export writes an
// every-year event with its next day as the start.
static bool StartsLater(const IcsReader* reader)
{
    const IcsDateTime& start = reader->event.start;
    int32_t year, month, day;
    CivilFromDays(reader->windowStart, &year, &month, &day);
    if (start.month < month || (start.month == month && start.day < day))
        ++year;
    while (!GregorianDayExists(year, start.month, start.day))
        ++year;
    return DayNumber(start.year, start.month, start.day) > DayNumber(year, start.month, start.day);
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
// would not give it (RFC 5545; the engine, as dateutil, has the start only
// where the rule gives it). Whether the rule gives it is asked of its first
// day, before skipped days are taken out: a skipped start the rule gives
// is one of its own days.
static bool StartStandsApart(const Recurrence& recurrence)
{
    const RecurrenceRule& rule = recurrence.rule;
    return !(rule.hasUntil && recurrence.startDay > rule.untilDay) && recurrence.firstDay != recurrence.startDay;
}

// COUNT counts a start that stands apart; false when it was the only one.
static bool CountStartApart(Recurrence* recurrence)
{
    if (recurrence->rule.count == 1)
        return false;
    if (recurrence->rule.count > 1) {
        --recurrence->rule.count;
        SettleRecurrence(recurrence);
    }
    return true;
}

// The start as a day of the window, where it stands apart. False when the
// start was the only one.
static bool TakeStartAsFirst(IcsReader* reader, Recurrence* recurrence, uint8_t* days)
{
    if (!StartStandsApart(*recurrence))
        return true;
    MarkWindowDay(reader, days, recurrence->startDay);
    return CountStartApart(recurrence);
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

// False, with the event counted once, when the file has added all it may.
static bool WithinLimit(IcsReader* reader, bool expandedDay)
{
    IcsReadSummary& summary = reader->summary;
    bool over = HandedCount(summary) >= ICS_IMPORT_LIMIT;
    bool overExpansion = !over && expandedDay && reader->expandedDays >= ICS_EXPANSION_LIMIT;
    if (!over && !overExpansion)
        return true;
    if (!reader->event.limitReached)
        ++(over ? summary.overLimit : summary.overExpansionLimit);
    reader->event.limitReached = true;
    return false;
}

static int32_t FoundRecurrenceDay(const EventState& event)
{
    return event.hasRecurrenceId && !event.recurrenceIdBad ? event.recurrenceDay : ICS_NO_RECURRENCE_ID;
}

static void HandDay(IcsReader* reader, int32_t month, int32_t day, int32_t year, const char* text, bool expandedDay)
{
    IcsReadSummary& summary = reader->summary;
    if (!WithinLimit(reader, expandedDay))
        return;
    if (expandedDay)
        ++reader->expandedDays;
    const EventState& event = reader->event;
    IcsFoundEvent found = {month - 1, day, year, text, event.hasUid, event.hasUid ? event.uidHash : 0,
                           FoundRecurrenceDay(event)};
    switch (reader->options.sink(reader->options.sinkContext, found)) {
    case ICS_TAKEN: ++summary.imported; break;
    case ICS_ALREADY_THERE: ++summary.duplicates; break;
    case ICS_NOT_STORED: ++summary.notStored; break;
    }
}

static void Hand(IcsReader* reader, int32_t month, int32_t day, int32_t year, const char* text)
{
    HandDay(reader, month, day, year, text, false);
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
        HandDay(reader, month, day, year, text, true);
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
    // Once the days of expanded repeats are used up, the rule is not even read.
    if (reader->expandedDays >= ICS_EXPANSION_LIMIT) {
        ++summary.overExpansionLimit;
        return;
    }
    RecurrenceRule rule;
    bool hasRule = event.ruleCount == 1;
    if (event.ruleCount > 1 || event.ruleOverlong || event.badDates ||
        (hasRule && !ReadRule(reader, event.rule, &rule, false))) {
        ++summary.unsupported;
        return;
    }
    // Extra dates in the past change nothing of what the event shows from now on.
    if (hasRule && !event.extraDateAhead && !event.exclusionAhead && IsPlainYearly(rule, event.start) &&
        !StartsLater(reader)) {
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
    if (reader->options.seriesSink)
        ++summary.expanded;
    // Single events stop at the end of the coming year, and so extra dates
    // after it are lost; the user is told.
    if (event.extraDateLater)
        ++summary.extraDatesLater;
}

// ---- Series kept as rules ----

static bool KeepsSeries(const IcsReader* reader)
{
    return reader->options.seriesSink != nullptr;
}

// False when the array cannot grow, or is at its bound.
static bool AddUidDay(UidDays* days, const UidDay& item, int32_t bound)
{
    if (days->count >= bound)
        return false;
    if (days->count == days->capacity) {
        int32_t grown = days->capacity ? days->capacity * 2 : 64;
        void* bigger = std::realloc(days->items, static_cast<size_t>(grown) * sizeof(UidDay));
        if (!bigger)
            return false;
        days->items = static_cast<UidDay*>(bigger);
        days->capacity = grown;
    }
    days->items[days->count++] = item;
    return true;
}

static uint64_t HashUid(const char* text)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        hash ^= *p;
        hash *= 1099511628211ULL;
    }
    return hash;
}

static bool IsSkippedInFile(const EventState& event, int32_t day)
{
    for (int32_t i = 0; i < event.skippedCount; ++i) {
        if (event.skipped[i] == day)
            return true;
    }
    return false;
}

// The days an occurrence covers: DTEND is the day after the last of an
// all-day event; a timed event covers the day its end falls in, unless it
// ends at midnight.
static int32_t EventDays(const EventState& event)
{
    int32_t days = 1;
    if (event.hasEnd && !event.endBad) {
        int64_t startDay = DayNumber(event.start.year, event.start.month, event.start.day);
        int64_t endDay = DayNumber(event.end.year, event.end.month, event.end.day);
        bool untilMidnight = !event.endHasTime || (event.end.hour == 0 && event.end.minute == 0);
        int64_t covered = endDay - startDay + (untilMidnight ? 0 : 1);
        days = covered > RECURRENCE_DURATION_MAX ? RECURRENCE_DURATION_MAX : static_cast<int32_t>(covered);
    } else if (event.durationDays > 0) {
        days = event.durationDays;
    }
    return days < 1 ? 1 : days;
}

// The event's start, rule, skipped days and length as the engine's record;
// false for what the engine does not follow. An event without a rule is a
// series of one, as an event of several days is kept.
static bool SeriesOfEvent(IcsReader* reader, Recurrence* recurrence)
{
    const EventState& event = reader->event;
    RecurrenceRule rule;
    if (event.ruleCount == 1) {
        if (!ReadRule(reader, event.rule, &rule, true))
            return false;
    } else {
        ClearRecurrenceRule(&rule);
        rule.count = 1;
    }
    if (!SettleEventRule(reader, rule, recurrence))
        return false;
    recurrence->durationDays = EventDays(event);
    recurrence->skippedCount = event.skippedCount;
    std::memcpy(recurrence->skipped, event.skipped, sizeof recurrence->skipped);
    return SettleRecurrence(recurrence);
}

static void TakeFoundSeries(IcsReader* reader, const Recurrence& recurrence, const char* text)
{
    IcsReadSummary& summary = reader->summary;
    if (!WithinLimit(reader, false))
        return;
    void* series = nullptr;
    const EventState& event = reader->event;
    IcsFoundSeries found = {&recurrence, text, event.hasUid, event.hasUid ? event.uidHash : 0,
                            FoundRecurrenceDay(event)};
    switch (reader->options.seriesSink(reader->options.sinkContext, found, &series)) {
    case ICS_TAKEN: ++summary.imported; ++summary.series; break;
    case ICS_ALREADY_THERE: ++summary.duplicates; break;
    case ICS_NOT_STORED: ++summary.notStored; break;
    }
    // Without room to remember it, a stand-in for one of its days is
    // simply an event beside it.
    if (series && reader->event.hasUid)
        AddUidDay(&reader->keptSeries, UidDay{reader->event.uidHash, 0, series}, ICS_IMPORT_LIMIT);
}

// A start that stands apart becomes an event of its own, unless the file
// skips it. False when the start was the only one.
static bool TakeStartApart(IcsReader* reader, Recurrence* recurrence, const char* text)
{
    int32_t start = recurrence->startDay;
    if (!StartStandsApart(*recurrence))
        return true;
    if (!IsSkippedInFile(reader->event, start) && start + recurrence->durationDays - 1 >= reader->windowStart) {
        Recurrence single = *recurrence;
        ClearRecurrenceRule(&single.rule);
        single.rule.count = 1;
        single.skippedCount = 0;
        if (single.durationDays > 1 && SettleRecurrence(&single)) {
            TakeFoundSeries(reader, single, text);
        } else {
            const IcsDateTime& s = reader->event.start;
            Hand(reader, s.month, s.day, s.year, text);
        }
    }
    return CountStartApart(recurrence);
}

// Keeps the event as a rule; false when it must be expanded (or refused)
// instead: extra dates (RDATE), several rules, more skipped days than a
// series holds, a rule the engine does not follow, and a plain yearly
// event, which stays the every-year event it always was.
static bool KeepSeries(IcsReader* reader, const char* text)
{
    const EventState& event = reader->event;
    if (event.ruleCount > 1 || event.ruleOverlong || event.badDates || event.hasExtraDates || event.skippedOverflow)
        return false;
    if (event.ruleCount == 0 && EventDays(event) == 1)
        return false;  // a plain one-off event
    Recurrence recurrence;
    if (!SeriesOfEvent(reader, &recurrence))
        return false;
    if (event.ruleCount == 1 && recurrence.durationDays == 1 && !event.exclusionAhead &&
        IsPlainYearly(recurrence.rule, event.start) && !StartsLater(reader))
        return false;
    if (!TakeStartApart(reader, &recurrence, text))
        return true;
    int32_t last = LastOccurrence(recurrence);
    bool past = last == RECURRENCE_EMPTY ||
                (last != RECURRENCE_ENDLESS && last + recurrence.durationDays - 1 < reader->windowStart);
    if (past) {
        if (recurrence.startDay + recurrence.durationDays - 1 < reader->windowStart)
            ++reader->summary.past;
        return true;
    }
    TakeFoundSeries(reader, recurrence, text);
    return true;
}

// An event standing in for one day of a series: the series skips that
// day, a cancelled one too.
static void NoteStandIn(IcsReader* reader)
{
    const EventState& event = reader->event;
    if (!event.hasUid || event.recurrenceIdBad)
        return;
    AddUidDay(&reader->overrides, UidDay{event.uidHash, event.recurrenceDay, nullptr}, FILE_OVERRIDE_LIMIT);
}

static int CompareUid(const void* a, const void* b)
{
    uint64_t x = static_cast<const UidDay*>(a)->uidHash;
    uint64_t y = static_cast<const UidDay*>(b)->uidHash;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Once the whole file is read, each stand-in's day is skipped in its series,
// wherever in the file the two came.
static void SkipStandInDays(IcsReader* reader)
{
    UidDays& kept = reader->keptSeries;
    if (!reader->options.skipSink || kept.count == 0)
        return;
    std::qsort(kept.items, static_cast<size_t>(kept.count), sizeof(UidDay), CompareUid);
    for (int32_t i = 0; i < reader->overrides.count; ++i) {
        const UidDay& standIn = reader->overrides.items[i];
        const void* found = std::bsearch(&standIn, kept.items, static_cast<size_t>(kept.count), sizeof(UidDay),
                                         CompareUid);
        if (!found)
            continue;
        if (reader->options.skipSink(reader->options.sinkContext, static_cast<const UidDay*>(found)->series,
                                     standIn.day))
            ++reader->summary.daysSkipped;
    }
}

static void FinishEvent(IcsReader* reader)
{
    EventState& event = reader->event;
    IcsReadSummary& summary = reader->summary;
    if (event.timeAsWritten)
        ++summary.timesAsWritten;
    bool standIn = KeepsSeries(reader) && event.hasRecurrenceId;
    if (standIn)
        NoteStandIn(reader);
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
    if (KeepsSeries(reader) && !standIn && KeepSeries(reader, text))
        return;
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

// DTSTART, DTEND: the first of each counts, as local time.
static void TakeMoment(IcsReader* reader, const IcsContentLine& line, bool* has, bool* bad, IcsDateTime* at,
                       bool* hasTime)
{
    if (*has)
        return;
    *has = true;
    bool utc;
    if (!ParseIcsDateTime(line.value, at, hasTime, &utc, nullptr) || !ToLocalFrom(reader, line, at, *hasTime, utc))
        *bad = true;
}

static void TakeStart(IcsReader* reader, const IcsContentLine& line)
{
    EventState& event = reader->event;
    TakeMoment(reader, line, &event.hasStart, &event.startBad, &event.start, &event.startHasTime);
}

// RDATE or EXDATE: a list of dates, date-times or periods (whose start counts).
static void TakeDateList(IcsReader* reader, const IcsContentLine& line, bool exclusion)
{
    EventState& event = reader->event;
    if (!exclusion)
        event.hasExtraDates = true;
    bool skippedBefore = event.skippedOverflow;
    char copy[ICS_LINE_SIZE + 1];
    FormatBounded(copy, sizeof copy, "%s", line.value);
    bool readable = ForEachItem(copy, [&](char* item) {
        IcsDateTime t;
        bool hasTime, utc;
        const char* end;
        if (!ParseIcsDateTime(item, &t, &hasTime, &utc, &end) || (*end != '\0' && *end != '/'))
            return false;
        if (!ToLocalFrom(reader, line, &t, hasTime, utc))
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
        if (exclusion && !skippedBefore) {
            if (event.skippedCount == RECURRENCE_SKIPPED_MAX)
                event.skippedOverflow = true;
            else
                event.skipped[event.skippedCount++] = static_cast<int32_t>(d);
        }
        return true;
    });
    if (!readable)
        event.badDates = true;
}

static void TakeEnd(IcsReader* reader, const IcsContentLine& line)
{
    EventState& event = reader->event;
    TakeMoment(reader, line, &event.hasEnd, &event.endBad, &event.end, &event.endHasTime);
}

// "P3D", "P2W" or "P1DT12H": the whole days; a duration of hours alone
// keeps the event on its day.
static void TakeDuration(EventState& event, const char* value)
{
    const char* p = value;
    if (*p == '+')
        ++p;
    if (*p++ != 'P')
        return;
    int32_t number = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9' && digits < 6) {
        number = number * 10 + (*p++ - '0');
        ++digits;
    }
    if (digits == 0 || (*p != 'D' && *p != 'W'))
        return;
    int32_t days = *p == 'W' ? number * 7 : number;
    event.durationDays = days > RECURRENCE_DURATION_MAX ? RECURRENCE_DURATION_MAX : days;
}

static void TakeRecurrenceId(IcsReader* reader, const IcsContentLine& line)
{
    EventState& event = reader->event;
    if (event.hasRecurrenceId)
        return;
    event.hasRecurrenceId = true;
    IcsDateTime t;
    bool hasTime, utc;
    if (!ParseIcsDateTime(line.value, &t, &hasTime, &utc, nullptr) || !ToLocalFrom(reader, line, &t, hasTime, utc))
        event.recurrenceIdBad = true;
    else
        event.recurrenceDay = static_cast<int32_t>(DayNumber(t.year, t.month, t.day));
}

static void TakeEventProperty(IcsReader* reader, const IcsContentLine& line, bool overlong)
{
    EventState& event = reader->event;
    if (SameName(line.name, "DTSTART")) {
        TakeStart(reader, line);
    } else if (SameName(line.name, "DTEND")) {
        TakeEnd(reader, line);
    } else if (SameName(line.name, "DURATION")) {
        TakeDuration(event, line.value);
    } else if (SameName(line.name, "UID")) {
        event.hasUid = !overlong;
        event.uidHash = HashUid(line.value);
    } else if (SameName(line.name, "RECURRENCE-ID")) {
        TakeRecurrenceId(reader, line);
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

// ---- Time zones (VTIMEZONE) ----

static bool IsZonePart(const char* name)
{
    return SameName(name, "STANDARD") || SameName(name, "DAYLIGHT");
}

static void BeginZone(IcsReader* reader)
{
    ZoneState& zone = reader->zoneState;
    std::memset(&zone, 0, sizeof zone);
    zone.depth = reader->depth;
    zone.partDepth = -1;
}

static void BeginZonePart(IcsReader* reader)
{
    ZoneState& zone = reader->zoneState;
    zone.partDepth = reader->depth;
    zone.partHasStart = zone.partStartBad = zone.partHasFrom = zone.partHasTo = zone.partHasRule = false;
}

// A part without its start or offsets, or with a rule Daymark cannot
// follow, is left out; a zone left without parts is not described.
static void FinishZonePart(IcsReader* reader)
{
    ZoneState& zone = reader->zoneState;
    zone.partDepth = -1;
    if (!zone.partHasStart || zone.partStartBad || !zone.partHasFrom || !zone.partHasTo ||
        zone.zone.observanceCount == ZONE_OBSERVANCE_MAX)
        return;
    ZoneObservance* observance = &zone.zone.observances[zone.zone.observanceCount];
    if (MakeObservance(zone.partStart, zone.partFrom, zone.partTo, zone.partHasRule ? zone.partRule : nullptr,
                       observance))
        ++zone.zone.observanceCount;
}

static void FinishZone(IcsReader* reader)
{
    ZoneState& zone = reader->zoneState;
    zone.depth = -1;
    if (!zone.hasId || zone.zone.observanceCount == 0 || reader->zoneCount == FILE_ZONE_LIMIT)
        return;
    for (int i = 0; i < reader->zoneCount; ++i) {
        if (reader->zones[i].idHash == zone.zone.idHash)
            return;  // the first description of a zone holds
    }
    if (!reader->zones) {
        reader->zones = static_cast<FileTimeZone*>(std::malloc(sizeof(FileTimeZone) * FILE_ZONE_LIMIT));
        if (!reader->zones)
            return;
    }
    reader->zones[reader->zoneCount++] = zone.zone;
}

static void TakeZoneProperty(IcsReader* reader, const IcsContentLine& line, bool overlong)
{
    ZoneState& zone = reader->zoneState;
    if (zone.partDepth < 0) {
        if (SameName(line.name, "TZID") && !zone.hasId && !overlong) {
            zone.hasId = true;
            zone.zone.idHash = HashUid(line.value);
        }
        return;
    }
    if (reader->depth != zone.partDepth)
        return;
    if (SameName(line.name, "DTSTART") && !zone.partHasStart) {
        zone.partHasStart = true;
        IcsDateTime t;
        bool hasTime, utc;
        zone.partStartBad = !ParseIcsDateTime(line.value, &t, &hasTime, &utc, nullptr) || utc;
        if (!zone.partStartBad)
            zone.partStart = IcsMinuteOf(t);
    } else if (SameName(line.name, "TZOFFSETFROM") && !zone.partHasFrom) {
        zone.partHasFrom = ParseUtcOffset(line.value, &zone.partFrom);
    } else if (SameName(line.name, "TZOFFSETTO") && !zone.partHasTo) {
        zone.partHasTo = ParseUtcOffset(line.value, &zone.partTo);
    } else if (SameName(line.name, "RRULE") && !zone.partHasRule && !overlong &&
               std::strlen(line.value) < sizeof zone.partRule) {
        zone.partHasRule = true;
        FormatBounded(zone.partRule, sizeof zone.partRule, "%s", line.value);
    }
}

// BEGIN and END of a zone or of its parts; true when the line was one.
static bool TakeZoneBoundary(IcsReader* reader, const IcsContentLine& line, bool begins)
{
    ZoneState& zone = reader->zoneState;
    if (begins) {
        if (SameName(line.value, "VTIMEZONE") && reader->eventDepth < 0 && zone.depth < 0) {
            BeginZone(reader);
            return true;
        }
        if (zone.depth >= 0 && zone.partDepth < 0 && reader->depth == zone.depth + 1 && IsZonePart(line.value)) {
            BeginZonePart(reader);
            return true;
        }
        return false;
    }
    if (zone.depth >= 0 && zone.partDepth >= 0 && reader->depth == zone.partDepth && IsZonePart(line.value)) {
        FinishZonePart(reader);
        return true;
    }
    if (zone.depth >= 0 && SameName(line.value, "VTIMEZONE")) {
        if (zone.partDepth >= 0)
            FinishZonePart(reader);
        FinishZone(reader);
        reader->depth = zone.depth;
        return true;
    }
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
        if (TakeZoneBoundary(reader, content, true))
            return;
        if (SameName(content.value, "VCALENDAR"))
            reader->summary.sawCalendar = true;
        if (SameName(content.value, "VEVENT") && reader->eventDepth < 0) {
            reader->eventDepth = reader->depth;
            std::memset(&reader->event, 0, sizeof reader->event);
        }
        return;
    }
    if (SameName(content.name, "END")) {
        TakeZoneBoundary(reader, content, false);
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
    else if (reader->zoneState.depth >= 0)
        TakeZoneProperty(reader, content, overlong);
}

IcsReader* CreateIcsReader(const IcsReadOptions& options)
{
    IcsReader* reader = static_cast<IcsReader*>(std::malloc(sizeof(IcsReader)));
    if (!reader)
        return nullptr;
    std::memset(reader, 0, sizeof *reader);
    reader->options = options;
    reader->eventDepth = -1;
    reader->zoneState.depth = -1;
    reader->zoneState.partDepth = -1;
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
    SkipStandInDays(reader);
    *summary = reader->summary;
}

void DestroyIcsReader(IcsReader* reader)
{
    if (!reader)
        return;
    std::free(reader->keptSeries.items);
    std::free(reader->overrides.items);
    std::free(reader->zones);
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
