// Writing the event list as one iCalendar (.ics) file: one VEVENT per
// event, a timed one with its time as a local DTSTART (not in the text),
// yearly events with a yearly rule, repeating events with their rule,
// skipped days and end, UTF-8, folded lines with CRLF ends.
#pragma once
#include <cstdint>
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/ics_reader.h"
#include "base/version.h"
#include "calendar/ics_text.h"
#include "calendar/repeating_events.h"

constexpr char ICS_PRODUCT_ID[] = "-//Daymark//Daymark " DAYMARK_VERSION_TEXT "//EN";

struct IcsWriteSummary {
    int32_t written;  // events written
    int32_t skipped;  // events whose date does not exist on any calendar, and lines Daymark cannot follow
};

// Writes the calendar through output: the list's events, then those of
// repeating (which may be null). `stamp` is the UTC time of the export
// (DTSTAMP); today gives the year of a yearly event's next occurrence.
// False as soon as output fails.
bool WriteIcs(EventList* list, RepeatingList* repeating, const CalendarDate& today, const IcsDateTime& stamp, const CodePageConversion& codePage,
              IcsOutput output, void* context, IcsWriteSummary* summary);

// The stable UID of an event, made from its date and text.
void MakeEventUid(const EventRecord* record, char* out, size_t size);
