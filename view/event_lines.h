// The lines of the upcoming-events list: headings and event lines for the
// days of the look-ahead table, each event text wrapped to the room of the
// list. The caller measures text and stores the lines; nothing here draws.
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/dates.h"
#include "calendar/event_store.h"

struct RepeatingList;

// The first character of every line; it chooses colour and sound.
constexpr char LINE_TODAY_HEADING = '0';
constexpr char LINE_TOMORROW_HEADING = '1';
constexpr char LINE_LATER_HEADING = '2';
constexpr char LINE_EVENT = '3';

constexpr size_t LIST_LINE_MAX = 255;               // characters, code included
constexpr size_t LIST_LINE_SIZE = LIST_LINE_MAX + 1;

// Width of a text of the given length; context is the caller's own.
using TextWidthFunction = int (*)(const char* text, int length, void* context);
// Stores one finished line.
using AddLineFunction = void (*)(const char* line, void* context);
// How many leading characters of text fit in room: the largest n (0 to
// length) whose width is at most room, 0 when none does.
using TextFitFunction = int (*)(const char* text, int length, int room, void* context);

// Writes a heading's day and month ("12/29" or as the regional settings
// have it) into text, cut to size; month from 0, year in full.
using DayMonthFunction = void (*)(int64_t year, int month, int day, char* text, size_t size);

struct LineSink {
    TextWidthFunction width;
    AddLineFunction add;
    void* context;  // handed to every function
    int room;       // widest text that fits on a line
    // With it each line is measured once; without it width is asked a few
    // times per line. Widths must grow with the length either way.
    TextFitFunction fit = nullptr;
    // Without it the headings write month/day.
    DayMonthFunction dayMonth = nullptr;
};

// Adds a composed first line ("3- text"), wrapped at blanks onto
// continuation lines indented by five blanks.
void AddWrappedLine(const LineSink& sink, const char* firstLine);

// Adds the lines for the first lookAhead days of the table (at most the 31
// it holds): a heading at a day's first event, then its events in list
// order; the no-events line when none matched. Returns 1 when an event line
// was added, else 0. A null list has no events. The repeating events, where
// given, are among each day's events.
int ComposeEventLines(const LineSink& sink, EventList* events, const CalendarDate& today,
                      const int32_t table[LOOK_AHEAD_SIZE], int lookAhead, int bulletChar,
                      RepeatingList* repeating = nullptr);

// ColorTable slot for a line's code; unknown codes take the event colour.
int LineColorSlot(char code);
// SoundTable slot chosen by a first line's code; -1 for an unknown code.
int LineSoundSlot(char code);
