#include "view/event_lines.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstring>
#include "settings/settings.h"

namespace {

constexpr char NO_EVENTS_LINE[] = "3No upcoming events.";
// A continuation starts with the code and five blanks; only blanks after
// them may be cut, so that every continuation keeps some text.
constexpr size_t CONTINUATION_BREAK = 6;
constexpr size_t FIRST_LINE_BREAK = 1;

void CopyLine(char (&target)[LIST_LINE_SIZE], const char* source)
{
    FormatBounded(target, sizeof target, "%s", source);
}

int ShownWidth(const LineSink& sink, const char* line, size_t length)
{
    if (length <= 1)
        return sink.width(line, 0, sink.context);
    return sink.width(line + 1, static_cast<int>(length - 1), sink.context);
}

// Cuts line at its last break point while it is too wide; returns where the
// last cut was made, or 0 when nothing was cut.
size_t CutToRoom(const LineSink& sink, char (&line)[LIST_LINE_SIZE], size_t firstBreak)
{
    size_t length = std::strlen(line);
    size_t cut = 0;
    while (ShownWidth(sink, line, length) > sink.room) {
        size_t blank = length;
        while (blank > firstBreak && line[blank - 1] != ' ')
            --blank;
        if (blank <= firstBreak)
            break;  // no break point left: the line is clipped when drawn
        length = blank - 1;
        line[length] = '\0';
        cut = length;
    }
    return cut;
}

bool Matches(const EventRecord& record, int64_t key, int64_t year)
{
    // Wide arithmetic: a record handed in from outside may hold any number.
    int64_t date = static_cast<int64_t>(record.month) * 100 + record.day;
    return date == key && (record.year == 0 || record.year == year);
}

void AddHeading(const LineSink& sink, int dayIndex, const EventRecord& record)
{
    char line[LIST_LINE_SIZE];
    if (dayIndex == 0)
        CopyLine(line, "0Today -");
    else if (dayIndex == 1)
        CopyLine(line, "1Tomorrow -");
    else
        FormatBounded(line, sizeof line, "2%d days from today (%d/%d) -", dayIndex,
                      static_cast<int>(record.month + 1), static_cast<int>(record.day));
    sink.add(line, sink.context);
}

}  // namespace

void AddWrappedLine(const LineSink& sink, const char* firstLine)
{
    char line[LIST_LINE_SIZE];
    char source[LIST_LINE_SIZE];
    CopyLine(line, firstLine);
    size_t firstBreak = FIRST_LINE_BREAK;
    // Each continuation is shorter than the line it continues, so this ends.
    for (;;) {
        std::memcpy(source, line, sizeof source);
        size_t cut = CutToRoom(sink, line, firstBreak);
        sink.add(line, sink.context);
        if (cut == 0)
            return;
        FormatBounded(line, sizeof line, "%c     %s", source[0], source + cut + 1);
        firstBreak = CONTINUATION_BREAK;
    }
}

int ComposeEventLines(const LineSink& sink, EventList* events, const CalendarDate& today,
                      const int32_t table[LOOK_AHEAD_SIZE], int lookAhead, int bulletChar)
{
    int added = 0;
    int days = events ? LookAheadDays(lookAhead) : 0;
    // The bullet is a byte; one that is 0 as a byte (0, 256, ...) would end
    // the line before its text, so it is drawn as a blank.
    char bullet = static_cast<char>(bulletChar);
    if (bullet == '\0')
        bullet = ' ';
    for (int i = 0; i < days; ++i) {
        int32_t entry = table[i];
        int64_t key = entry & ~NEXT_YEAR_FLAG;
        int64_t year = static_cast<int64_t>(today.year) + 1900 + ((entry & NEXT_YEAR_FLAG) ? 1 : 0);
        bool headingAdded = false;
        RewindEvents(events);
        while (EventRecord* record = NextEvent(events)) {
            if (!Matches(*record, key, year))
                continue;
            if (!headingAdded) {
                AddHeading(sink, i, *record);
                headingAdded = true;
            }
            char line[LIST_LINE_SIZE];
            FormatBounded(line, sizeof line, "%c%c %s", LINE_EVENT, bullet,
                          record->text ? record->text : "");
            added = 1;
            AddWrappedLine(sink, line);
        }
    }
    if (!added)
        sink.add(NO_EVENTS_LINE, sink.context);
    return added;
}

int LineColorSlot(char code)
{
    switch (code) {
    case LINE_TODAY_HEADING: return CT_TODAY_HEADER;
    case LINE_TOMORROW_HEADING: return CT_TOMORROW_HEADER;
    case LINE_LATER_HEADING: return CT_OTHER_HEADER;
    default: return CT_EVENT_LINE;
    }
}

int LineSoundSlot(char code)
{
    switch (code) {
    case LINE_TODAY_HEADING: return SOUND_TODAY_EVENT;
    case LINE_TOMORROW_HEADING: return SOUND_TOMORROW_EVENT;
    case LINE_LATER_HEADING: return SOUND_OTHER_EVENT;
    case LINE_EVENT: return SOUND_NO_EVENT;
    default: return -1;
    }
}
