#include "view/event_lines.h"
#include <cstdlib>
#include "calendar/event_days.h"
#include "calendar/repeating_events.h"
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

// Copies as much of source as fits, always terminated. A rebuild composes
// every line of thousands of events, so this is plain copying, not printf.
void CopyBounded(char* target, size_t size, const char* source)
{
    size_t length = 0;
    while (length + 1 < size && source[length] != '\0')
        ++length;
    std::memcpy(target, source, length);
    target[length] = '\0';
}

void CopyLine(char (&target)[LIST_LINE_SIZE], const char* source)
{
    CopyBounded(target, sizeof target, source);
}

// A line's code and lead-in, then as much of text as fits.
void ComposeLine(char (&line)[LIST_LINE_SIZE], const char* lead, size_t leadLength, const char* text)
{
    std::memcpy(line, lead, leadLength);
    CopyBounded(line + leadLength, sizeof line - leadLength, text);
}

int ShownWidth(const LineSink& sink, const char* line, size_t length)
{
    if (length <= 1)
        return sink.width(line, 0, sink.context);
    return sink.width(line + 1, static_cast<int>(length - 1), sink.context);
}

bool ShownFits(const LineSink& sink, const char* line, size_t length)
{
    return ShownWidth(sink, line, length) <= sink.room;
}

// The lengths the line may be cut to, longest first: one at each blank from
// firstBreak on, the blank itself dropped.
size_t ListBreaks(const char* line, size_t length, size_t firstBreak, size_t (&breaks)[LIST_LINE_MAX])
{
    size_t count = 0;
    for (size_t i = length; i > firstBreak; --i)
        if (line[i - 1] == ' ')
            breaks[count++] = i - 1;
    return count;
}

// Both cuts below give the longest break that fits, or the shortest one
// when none does (the line stays too wide and is clipped when drawn), and 0
// when the whole line fits or has no break. Since widths grow with the
// length, the breaks that fit are a tail of the list.

// One call tells how many characters of the shown text fit.
size_t CutByFit(const LineSink& sink, const char* line, size_t length, const size_t* breaks, size_t count)
{
    int shown = length > 1 ? static_cast<int>(length - 1) : 0;
    int fits = sink.fit(length > 1 ? line + 1 : line, shown, sink.room, sink.context);
    if (fits >= shown || count == 0)
        return 0;
    // A break at p shows p - 1 characters, the code not being shown.
    size_t i = 0;
    while (i + 1 < count && static_cast<int>(breaks[i]) - 1 > fits)
        ++i;
    return breaks[i];
}

// A binary search over the breaks: a few widths instead of one per word.
size_t CutByWidth(const LineSink& sink, const char* line, size_t length, const size_t* breaks, size_t count)
{
    if (ShownFits(sink, line, length) || count == 0)
        return 0;
    size_t low = 0;
    size_t high = count - 1;  // the shortest break, taken when none fits
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (ShownFits(sink, line, breaks[middle]))
            high = middle;
        else
            low = middle + 1;
    }
    return breaks[low];
}

// Cuts line at a break so that it fits the room; returns where it was
// cut, or 0 when it was not.
size_t CutToRoom(const LineSink& sink, char (&line)[LIST_LINE_SIZE], size_t firstBreak)
{
    size_t length = std::strlen(line);
    size_t breaks[LIST_LINE_MAX];
    size_t count = ListBreaks(line, length, firstBreak, breaks);
    size_t cut = sink.fit ? CutByFit(sink, line, length, breaks, count)
                          : CutByWidth(sink, line, length, breaks, count);
    if (cut != 0)
        line[cut] = '\0';
    return cut;
}

// The events of one day, gathered before they are ordered for showing.
struct DayGather {
    DayEvent* events;
    DayEvent* scratch;
    int32_t capacity;  // 0 without memory: the events come in list order
};

DayGather StartGather(const EventList* events, int32_t more)
{
    DayGather gather = {nullptr, nullptr, 0};
    int32_t capacity = events->count + more > 0 ? events->count + more : 1;
    gather.events = static_cast<DayEvent*>(std::malloc(sizeof(DayEvent) * static_cast<size_t>(capacity)));
    gather.scratch = static_cast<DayEvent*>(std::malloc(sizeof(DayEvent) * static_cast<size_t>(capacity)));
    if (gather.events && gather.scratch)
        gather.capacity = capacity;
    return gather;
}

void EndGather(DayGather* gather)
{
    std::free(gather->events);
    std::free(gather->scratch);
}

void AddEventLine(const LineSink& sink, const EventRecord& record, char bullet)
{
    char line[LIST_LINE_SIZE];
    const char lead[] = {LINE_EVENT, bullet, ' '};
    ComposeLine(line, lead, sizeof lead, record.text ? record.text : "");
    AddWrappedLine(sink, line);
}

// The heading names the day shown, which for a yearly event of 29 February
// in a common year is not the event's own date.
void AddHeading(const LineSink& sink, int dayIndex, int64_t year, int32_t month, int32_t day)
{
    char line[LIST_LINE_SIZE];
    if (dayIndex == 0) {
        CopyLine(line, "0Today -");
    } else if (dayIndex == 1) {
        CopyLine(line, "1Tomorrow -");
    } else {
        char date[LIST_LINE_SIZE / 4] = "";
        if (sink.dayMonth)
            sink.dayMonth(year, static_cast<int>(month), static_cast<int>(day), date, sizeof date);
        else
            FormatBounded(date, sizeof date, "%d/%d", static_cast<int>(month + 1), static_cast<int>(day));
        FormatBounded(line, sizeof line, "2%d days from today (%s) -", dayIndex, date);
    }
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
        const char lead[] = {source[0], ' ', ' ', ' ', ' ', ' '};
        ComposeLine(line, lead, sizeof lead, source + cut + 1);
        firstBreak = CONTINUATION_BREAK;
    }
}

namespace {

// A month the look-ahead days touch (31 days touch at most three), and
// which look-ahead day each of its days is, -1 for none.
struct LookAheadMonth {
    int64_t year;
    int32_t month;
    int8_t dayIndex[32];
};

struct LookAheadMonths {
    LookAheadMonth months[3];
    int count;
};

LookAheadMonths MonthsOf(const CalendarDate& today, const int32_t table[LOOK_AHEAD_SIZE], int days)
{
    LookAheadMonths result = {};
    for (int i = 0; i < days; ++i) {
        int32_t entry = table[i] & ~NEXT_YEAR_FLAG;
        int64_t year = static_cast<int64_t>(today.year) + 1900 + ((table[i] & NEXT_YEAR_FLAG) ? 1 : 0);
        int32_t month = entry / 100;
        int32_t day = entry % 100;
        LookAheadMonth* at = result.count > 0 ? &result.months[result.count - 1] : nullptr;
        if (!at || at->year != year || at->month != month) {
            if (result.count == 3 || day < 1 || day > 31)
                break;
            at = &result.months[result.count++];
            at->year = year;
            at->month = month;
            std::memset(at->dayIndex, -1, sizeof at->dayIndex);
        }
        if (day >= 1 && day <= 31)
            at->dayIndex[day] = static_cast<int8_t>(i);
    }
    return result;
}

// An event with the look-ahead days it falls on, one bit a day from today.
struct DayHit {
    const EventRecord* record;
    uint32_t days;
};

uint32_t LookAheadDaysOf(const EventRecord& record, const LookAheadMonths& months)
{
    uint32_t days = 0;
    for (int m = 0; m < months.count; ++m) {
        const LookAheadMonth& month = months.months[m];
        if (record.month != month.month)
            continue;
        int32_t day = EventDayInMonth(record, month.year, month.month);
        if (day >= 1 && day <= 31 && month.dayIndex[day] >= 0)
            days |= 1u << month.dayIndex[day];
    }
    return days;
}

// The events that fall on a look-ahead day, in list order, found by one
// walk of the list rather than one a day; null when there are none or no
// memory (each day then walks the list).
DayHit* FindDayHits(EventList* events, const LookAheadMonths& months, int32_t* count)
{
    *count = 0;
    DayHit* hits = static_cast<DayHit*>(std::malloc(sizeof(DayHit) * static_cast<size_t>(events->count + 1)));
    if (!hits)
        return nullptr;
    RewindEvents(events);
    while (EventRecord* record = NextEvent(events)) {
        uint32_t days = LookAheadDaysOf(*record, months);
        if (days && *count < events->count)
            hits[(*count)++] = DayHit{record, days};
    }
    return hits;
}

}  // namespace

// Which of the look-ahead days each repeating event shows on, one bit a
// day from today; null when there are none or no memory (then they are
// not listed).
static uint32_t* RepeatingDays(RepeatingList* repeating, const CalendarDate& today, int days)
{
    if (!repeating || repeating->count == 0 || days <= 0)
        return nullptr;
    uint32_t* masks = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * static_cast<size_t>(repeating->count)));
    if (!masks)
        return nullptr;
    const int32_t first = static_cast<int32_t>(DayNumber(today.year + 1900, today.month + 1, today.day));
    int32_t n = 0;
    for (const RepeatingEvent* event = repeating->head; event && n < repeating->count; event = event->next)
        masks[n++] = RepeatingDaysMask(*event, first, days);
    return masks;
}

int ComposeEventLines(const LineSink& sink, EventList* events, const CalendarDate& today,
                      const int32_t table[LOOK_AHEAD_SIZE], int lookAhead, int bulletChar,
                      RepeatingList* repeating)
{
    int added = 0;
    int days = events ? LookAheadDays(lookAhead) : 0;
    // The bullet is a byte; one that is 0 as a byte (0, 256, ...) would end
    // the line before its text, so it is drawn as a blank.
    char bullet = static_cast<char>(bulletChar);
    if (bullet == '\0')
        bullet = ' ';
    uint32_t* repeatingDays = RepeatingDays(repeating, today, days);
    int32_t repeatingCount = repeatingDays ? repeating->count : 0;
    DayGather gather = days > 0 ? StartGather(events, repeatingCount) : DayGather{nullptr, nullptr, 0};
    int32_t hitCount = 0;
    DayHit* hits = days > 0 ? FindDayHits(events, MonthsOf(today, table, days), &hitCount) : nullptr;
    for (int i = 0; i < days; ++i) {
        int32_t entry = table[i] & ~NEXT_YEAR_FLAG;
        int64_t year = static_cast<int64_t>(today.year) + 1900 + ((table[i] & NEXT_YEAR_FLAG) ? 1 : 0);
        int32_t month = entry / 100;
        int32_t day = entry % 100;
        int32_t count = 0;
        // The day's heading comes with its first event; events beyond what
        // the gathering holds go straight in, unordered.
        auto take = [&](const EventRecord* record) {
            if (count == 0)
                AddHeading(sink, i, year, month, day);
            if (count < gather.capacity)
                gather.events[count] = DayEvent{DayOrderOf(*record), record};
            else
                AddEventLine(sink, *record, bullet);
            ++count;
        };
        if (hits) {
            for (int32_t h = 0; h < hitCount; ++h) {
                if (hits[h].days & (1u << i))
                    take(hits[h].record);
            }
        } else {
            RewindEvents(events);
            while (EventRecord* record = NextEvent(events)) {
                if (EventFallsOn(*record, year, month, day))
                    take(record);
            }
        }
        RepeatingEvent* event = repeatingDays ? repeating->head : nullptr;
        for (int32_t n = 0; event && n < repeatingCount; ++n, event = event->next) {
            if (repeatingDays[n] & (1u << i))
                take(RepeatingRecordOn(event, static_cast<int32_t>(year), month, day));
        }
        int32_t gathered = count < gather.capacity ? count : gather.capacity;
        OrderDayEvents(gather.events, gathered, gather.scratch);
        for (int32_t k = 0; k < gathered; ++k)
            AddEventLine(sink, *gather.events[k].record, bullet);
        if (count > 0)
            added = 1;
    }
    EndGather(&gather);
    std::free(hits);
    std::free(repeatingDays);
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
