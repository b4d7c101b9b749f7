// Shared by the calendar-file tests: a fixed today, a fixed time zone,
// and reading a text into a fresh event list.
#pragma once
#include <string>
#include <vector>
#include "calendar/event_store.h"
#include "calendar/ics_import.h"
#include "calendar/ics_reader.h"

// Tuesday, 10 March 2026.
inline CalendarDate IcsTestToday()
{
    // The struct counts years from 1900 and both months and weekdays from zero, so 126, 2, 2, 10
    // is 2026, March, Tuesday, the 10th.
    CalendarDate today = {126, 2, 2, 10};
    return today;
}

// Five hours behind UTC, all year.
inline bool FiveHoursBehind(const IcsDateTime& utc, IcsDateTime* local)
{
    static const int LENGTHS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    *local = utc;
    // Only the hour is shifted, and a day is borrowed when it drops below zero: 02:00 UTC on 1
    // March 2026 gives hour -3, so 21:00 on day 0, which becomes 28 February.
    local->hour = utc.hour - 5;
    if (local->hour >= 0)
        return true;
    local->hour += 24;
    if (--local->day >= 1)
        return true;
    if (--local->month < 1) {
        local->month = 12;
        --local->year;
    }
    // Tested after the month and year have been stepped back, because the day wanted is the last
    // one of that earlier month.
    bool leap = (local->year % 4 == 0 && local->year % 100 != 0) || local->year % 400 == 0;
    local->day = LENGTHS[local->month - 1] + ((local->month == 2 && leap) ? 1 : 0);
    return true;
}

// The list's events as "MM/DD/YYYY text" lines.
inline std::vector<std::string> EventLines(EventList* list)
{
    std::vector<std::string> lines;
    RewindEvents(list);
    // The list holds the reading position itself, so without the rewind this walk would go on from
    // wherever the last one stopped.
    while (EventRecord* record = NextEvent(list)) {
        char line[300];
        FormatEventLine(line, sizeof line, record);
        lines.push_back(line);
    }
    return lines;
}

// One calendar around content lines joined by '|', CRLF ends.
inline std::string IcsCalendarText(const std::string& body)
{
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n";
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('|', start);
        // The last piece has no bar after it and runs to the end of the body; an empty body adds
        // no line at all.
        if (end == std::string::npos)
            end = body.size();
        text += body.substr(start, end - start) + "\r\n";
        start = end + 1;
    }
    return text + "END:VCALENDAR\r\n";
}

inline IcsReadOptions IcsTestOptions(EventList* list)
{
    // Zeroed first, so an option not set below is zero. The list is only pointed to and has to
    // outlive the read.
    IcsReadOptions options = {};
    options.today = IcsTestToday();
    options.codePage = &LATIN1_CONVERSION;
    options.localFromUtc = FiveHoursBehind;
    options.sink = AddFoundEventToList;
    options.sinkContext = list;
    return options;
}

// The summary's non-zero counts, as "imported=2 past=1".
inline std::string Counts(const IcsReadSummary& s)
{
    std::string text;
    // Leaving out zeros makes an expected "imported=7" also say that the other counters added
    // below stayed at zero.
    auto add = [&text](const char* name, int32_t value) {
        if (value != 0)
            text += (text.empty() ? "" : " ") + std::string(name) + "=" + std::to_string(value);
    };
    add("imported", s.imported);
    add("duplicates", s.duplicates);
    add("past", s.past);
    add("later", s.later);
    add("extraDatesLater", s.extraDatesLater);
    add("unsupported", s.unsupported);
    add("cancelled", s.cancelled);
    add("noDate", s.noDate);
    add("noText", s.noText);
    add("overLimit", s.overLimit);
    add("overExpansionLimit", s.overExpansionLimit);
    add("series", s.series);
    add("expanded", s.expanded);
    add("daysSkipped", s.daysSkipped);
    add("timesAsWritten", s.timesAsWritten);
    add("notStored", s.notStored);
    if (!s.sawCalendar)
        text += (text.empty() ? "" : " ") + std::string("notCalendar");
    if (s.endedEarly)
        text += (text.empty() ? "" : " ") + std::string("endedEarly");
    return text;
}
