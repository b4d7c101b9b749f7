// Reading iCalendar (.ics) files into Daymark's events: each VEVENT
// becomes a one-off or a yearly event, and repeat rules that Daymark
// cannot keep are expanded into one-off events over the coming year.
// The bytes may arrive in pieces of any size; time and memory stay
// bounded whatever they hold.
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/dates.h"
#include "calendar/ics_text.h"

// A date and time as written in the file: full year, month 1-12.
struct IcsDateTime {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t hour;
    int32_t minute;
    int32_t second;
};

// Turns a UTC time into local time; false when it cannot.
using LocalFromUtcFunction = bool (*)(const IcsDateTime& utc, IcsDateTime* local);
// The C runtime's local time zone (localtime), rules of that date included.
bool LocalFromUtcByClock(const IcsDateTime& utc, IcsDateTime* local);

// One event found: month 0-11, full year or 0 for every year, the text in
// the ANSI code page (at most EVENT_TEXT_MAX bytes).
struct IcsFoundEvent {
    int32_t month;
    int32_t day;
    int32_t year;
    const char* text;
};

enum IcsTakeResult { ICS_TAKEN, ICS_ALREADY_THERE, ICS_NOT_STORED };
using IcsEventSink = IcsTakeResult (*)(void* context, const IcsFoundEvent& event);

// Repeats are expanded over this many months from today, and one file
// adds at most this many events.
constexpr int ICS_EXPANSION_MONTHS = 12;
constexpr int32_t ICS_IMPORT_LIMIT = 2000;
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
};

// What a read did. Events are counted as the sink took them; the reasons
// for skipping count the file's VEVENTs.
struct IcsReadSummary {
    int32_t imported;      // taken by the sink
    int32_t duplicates;    // the sink had them already
    int32_t past;          // every date lies before today
    int32_t later;         // repeats, but not within the coming months
    int32_t extraDatesLater;  // taken, but with extra dates (RDATE) after the coming months left out
    int32_t unsupported;   // a repeat rule Daymark cannot show
    int32_t cancelled;
    int32_t noDate;        // no readable start date
    int32_t noText;        // neither a summary nor a description
    int32_t overLimit;     // events not added once the limit was reached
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
