// Reading iCalendar (.ics) files into Daymark's events: each VEVENT
// becomes a one-off, a yearly or, where the caller takes them, a repeating
// event; repeats that Daymark cannot keep as a rule are expanded into
// one-off events over the coming year.
// The bytes may arrive in pieces of any size; time and memory stay
// bounded whatever they hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/dates.h"
#include "calendar/ics_text.h"
#include "calendar/recurrence.h"

// A date and time as written in the file: full year, month 1-12.
struct IcsDateTime {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
};

// A date and time as a minute number (calendar/time_zones.h), its seconds
// left out, and a minute number as a date and time with the given seconds.
int64_t IcsMinuteOf(const IcsDateTime& t);
IcsDateTime IcsDateTimeOfMinute(int64_t minute, int32_t second);

// Turns a UTC time into local time; false when it cannot.
using LocalFromUtcFunction = bool (*)(const IcsDateTime& utc, IcsDateTime* local);

// One event found: month 0-11, full year or 0 for every year, the text in
// the ANSI code page (at most EVENT_TEXT_MAX bytes).
// The UID (hashed) and RECURRENCE-ID day (a day number) of the VEVENT it
// came from, for re-reading a source: the hash is 0 without a UID, the day
// ICS_NO_RECURRENCE_ID without a RECURRENCE-ID.
struct IcsFoundEvent {
    int32_t month;
    int32_t day;
    int32_t year;
    const char* text;
    bool hasUid = false;
    uint64_t uidHash = 0;
    int32_t recurrenceDay = INT32_MIN;
};
constexpr int32_t ICS_NO_RECURRENCE_ID = INT32_MIN;

enum IcsTakeResult { ICS_TAKEN, ICS_ALREADY_THERE, ICS_NOT_STORED };
using IcsEventSink = IcsTakeResult (*)(void* context, const IcsFoundEvent& event);

// A repeating event found, or one that lasts several days: its days as the
// engine's settled record (the file's skipped days in it) and its text.
struct IcsFoundSeries {
    const Recurrence* recurrence;
    const char* text;
    bool hasUid = false;
    uint64_t uidHash = 0;
    int32_t recurrenceDay = INT32_MIN;
};
// Takes a series; *series is set to what the skip sink names it by, or
// null, also when the sink held it already.
using IcsSeriesSink = IcsTakeResult (*)(void* context, const IcsFoundSeries& found, void** series);
// Another event of the file stands in for one day of a series it took
// (RECURRENCE-ID): that day is skipped. Called when the read ends; true
// when the series changed.
using IcsSkipSink = bool (*)(void* context, void* series, int32_t day);

// Repeats that are not kept as rules are expanded over this many months
// from today. One file adds at most ICS_IMPORT_LIMIT events (a series is
// one), of which at most ICS_EXPANSION_LIMIT are days of expanded repeats:
// bounds against hostile files far above real calendars.
constexpr int ICS_EXPANSION_MONTHS = 12;
constexpr int32_t ICS_IMPORT_LIMIT = 50000;
constexpr int32_t ICS_EXPANSION_LIMIT = 2000;
// A file larger than this is no calendar: the largest real ones are a few
// megabytes, and the limit above takes far less.
constexpr uint32_t ICS_FILE_SIZE_LIMIT = 64u * 1024 * 1024;
// Where a start is required its line must have ended within this many
// bytes (one more tells that it does not go on folded): blank lines before
// it are allowed, a file of nothing else is no calendar.
constexpr uint32_t ICS_START_SEARCH = 65536;

struct IcsReadOptions {
    CalendarDate today;
    const CodePageConversion* codePage;
    LocalFromUtcFunction localFromUtc;
    IcsEventSink sink;
    void* sinkContext;
    // The first line that is not blank must be BEGIN:VCALENDAR, as in every
    // calendar file; otherwise the read stops there and takes nothing.
    bool calendarStartRequired;
    // Without a series sink every repeat is expanded, and events standing
    // in for a day of a series are taken as events of their own.
    IcsSeriesSink seriesSink;
    IcsSkipSink skipSink;
};

// What a read did. Events are counted as the sink took them; the reasons
// for skipping count the file's VEVENTs.
struct IcsReadSummary {
    int32_t imported;      // taken by the sinks
    int32_t series;        // of them, kept as repeating events
    int32_t expanded;      // repeating events given as single days, their repeat not kept as a rule
    int32_t daysSkipped;   // days of series skipped for an event standing in for them
    int32_t timesAsWritten;  // events with a time in a zone (TZID) the file does not describe
    int32_t duplicates;    // the sink had them already
    int32_t past;          // every date lies before today
    int32_t later;         // repeats, but not within the coming months
    int32_t extraDatesLater;  // taken, but with extra dates (RDATE) after the coming months left out
    int32_t unsupported;   // a repeat rule Daymark cannot show
    int32_t cancelled;
    int32_t noDate;        // no readable start date
    int32_t noText;        // neither a summary nor a description
    int32_t overLimit;     // events not added once the limit was reached
    int32_t overExpansionLimit;  // expanded events cut short by the limit of their days
    int32_t notStored;     // the sink could not store them
    bool sawCalendar;      // a VCALENDAR began: the file is iCalendar
    bool endedEarly;       // the file ends inside a calendar or an event
};

struct IcsReader;

// Null when out of memory.
IcsReader* CreateIcsReader(const IcsReadOptions& options);
void FeedIcsReader(IcsReader* reader, const char* data, size_t size);
// A required start was missing: what comes next is not read, so the
// caller can stop feeding.
bool IcsReaderStopped(const IcsReader* reader);
// Ends the read and fills the summary.
void FinishIcsReader(IcsReader* reader, IcsReadSummary* summary);
void DestroyIcsReader(IcsReader* reader);

// A whole text at once; false when out of memory.
bool ReadIcsText(const char* data, size_t size, const IcsReadOptions& options, IcsReadSummary* summary);

// Exposed for the tests: "YYYYMMDD" or "YYYYMMDDTHHMMSS" with an optional
// 'Z'; false for anything else or an impossible date.
bool ParseIcsDateTime(const char* text, IcsDateTime* out, bool* hasTime, bool* utc, const char** end);
