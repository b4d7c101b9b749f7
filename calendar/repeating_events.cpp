/*
 * Turns the text lines of repeating events into a linked list of heap records, writes them back as
 * lines, removes them, and works out which days they cover. A line is parsed into a Recurrence and
 * its remaining text. The line itself is kept beside the result, so that writing returns it
 * unchanged as long as storedLine is set. Lines that cannot be parsed can stay in the same list
 * with understood false, and the purge and the day mask pass over them. The list owns its events.
 * Both removal functions raise EventChangeCount once for each event freed, while adding and
 * clearing leave it alone.
 */
#include "calendar/repeating_events.h"
#include <cstdlib>
#include <cstring>
#include "base/app_state.h"
#include "base/format_text.h"
#include "calendar/dates.h"
#include "calendar/timed_events.h"

RepeatingList RepeatingEvents;

namespace {

// These are arrays, not pointers, because the parser steps over a tag by sizeof minus one for the
// terminator. The P belongs to the duration tag, so ReadDuration gets only "3D".
const char RULE_TAG[] = "RRULE:";
const char SKIPPED_TAG[] = "EXDATE:";
const char DURATION_TAG[] = "DURATION:P";

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The result needs length + 1 bytes for its own terminator, is null when memory runs out, and is
// released by FreeEvent.
char* CopyText(const char* text, size_t length)
{
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

// A day of the years the engine follows.
bool IsRealDate(int32_t year, int32_t month, int32_t day)
{
    return year >= RECURRENCE_FIRST_YEAR && year <= RECURRENCE_LAST_YEAR && GregorianDayExists(year, month, day);
}

// "MM/DD/YYYY", as an event line starts.
bool ReadStartDate(const char* line, int32_t* dayNumber)
{
    int32_t month, day, year;
    // The checks run from left to right and stop at the first mismatch, so a separator is looked
    // at only after the digits before it were read.
    if (!ReadFixedDigits(line, 2, &month) || line[2] != '/' || !ReadFixedDigits(line + 3, 2, &day) || line[5] != '/' ||
        !ReadFixedDigits(line + 6, 4, &year) || !IsRealDate(year, month, day))
        return false;
    *dayNumber = static_cast<int32_t>(DayNumber(year, month, day));
    return true;
}

// One word of the line: from text to the next blank or the end.
size_t WordLength(const char* text)
{
    const char* end = std::strchr(text, ' ');
    return end ? static_cast<size_t>(end - text) : std::strlen(text);
}

// "20270104,20270111"
bool ReadSkippedDays(const char* text, size_t length, Recurrence* recurrence)
{
    // Each round takes eight digits and then, unless the word ends there, a comma. The days are
    // added to those already in the recurrence, so a second EXDATE: word extends the first and
    // shares its limit. An empty word adds nothing and is accepted.
    for (size_t at = 0; at < length;) {
        int32_t year, month, day;
        if (length - at < 8 || !ReadFixedDigits(text + at, 4, &year) || !ReadFixedDigits(text + at + 4, 2, &month) ||
            !ReadFixedDigits(text + at + 6, 2, &day) || !IsRealDate(year, month, day))
            return false;
        if (recurrence->skippedCount == RECURRENCE_SKIPPED_MAX)
            return false;
        recurrence->skipped[recurrence->skippedCount++] = static_cast<int32_t>(DayNumber(year, month, day));
        at += 8;
        if (at < length && text[at++] != ',')
            return false;
    }
    return true;
}

// "3D" of DURATION:P3D
bool ReadDuration(const char* text, size_t length, int32_t* days)
{
    // Two to four characters means one to three digits and the D, which leaves length - 1 digits
    // to read.
    if (length < 2 || length > 4 || text[length - 1] != 'D')
        return false;
    int32_t value;
    if (!ReadFixedDigits(text, static_cast<int>(length - 1), &value) || value < 1 || value > RECURRENCE_DURATION_MAX)
        return false;
    *days = value;
    return true;
}

// Reads the date and the words before the text; text points at the text.
bool ReadRecurrencePart(const char* line, Recurrence* recurrence, const char** text, const char** refusal)
{
    static const char NOT_A_LINE[] = "The line does not begin with a date and a rule (RRULE:...).";
    std::memset(recurrence, 0, sizeof *recurrence);
    // A line without a DURATION: word lasts one day; FormatRepeatingLine leaves the word out for
    // the same value.
    recurrence->durationDays = 1;
    *refusal = NOT_A_LINE;
    if (!ReadStartDate(line, &recurrence->startDay) || line[10] != ' ' || !StartsWith(line + 11, RULE_TAG))
        return false;
    const char* at = line + 11 + sizeof RULE_TAG - 1;
    size_t length = WordLength(at);
    char rule[RECURRENCE_RULE_TEXT_MAX];
    // A rule of exactly the buffer's size is refused too, since the terminator needs the last
    // byte.
    if (length >= sizeof rule) {
        *refusal = "The rule is too long.";
        return false;
    }
    std::memcpy(rule, at, length);
    rule[length] = '\0';
    if (!ParseRecurrenceRule(rule, &recurrence->rule, refusal))
        return false;
    at += length;
    // EXDATE: and DURATION: may come in either order. Exactly one blank is stepped over before
    // each word, and the first word with neither tag begins the text, so further blanks stay part
    // of the text. A line that ends after its words gives an empty text.
    while (*at == ' ') {
        ++at;
        if (StartsWith(at, SKIPPED_TAG)) {
            at += sizeof SKIPPED_TAG - 1;
            length = WordLength(at);
            if (!ReadSkippedDays(at, length, recurrence)) {
                *refusal = "The skipped days (EXDATE:) are not dates as 20270104,20270111, or too many.";
                return false;
            }
        } else if (StartsWith(at, DURATION_TAG)) {
            at += sizeof DURATION_TAG - 1;
            length = WordLength(at);
            if (!ReadDuration(at, length, &recurrence->durationDays)) {
                *refusal = "The length (DURATION:) is not a number of days as P3D, up to a year.";
                return false;
            }
        } else {
            break;
        }
        at += length;
    }
    *text = at;
    EventTime time;
    // The time stays in the text as well; -1 marks an event whose text begins with no time.
    recurrence->startMinute = ParseEventTime(at, &time) ? static_cast<int16_t>(time.minuteOfDay) : -1;
    // This comes last because the start, rule, skipped days, duration and minute must all be
    // filled in by then.
    if (!SettleRecurrence(recurrence)) {
        *refusal = "The rule gives no day Daymark can show.";
        return false;
    }
    return true;
}

// Also takes a half-built event, as free ignores null. It does not unlink, so an event in a list
// must be taken out first.
void FreeEvent(RepeatingEvent* event)
{
    std::free(event->text);
    std::free(event->storedLine);
    std::free(event);
}

void Append(RepeatingList* list, RepeatingEvent* event)
{
    if (list->tail)
        list->tail->next = event;
    else
        list->head = event;
    list->tail = event;
    ++list->count;
}

}  // namespace

// Falls back to an event that holds only the line, so that an unreadable line is not lost when the
// list is written. calloc leaves understood false, and the text is empty rather than null. Null
// comes back only when memory runs out.
RepeatingEvent* KeepRepeatingLine(RepeatingList* list, const char* line)
{
    if (RepeatingEvent* event = AddRepeatingLine(list, line, nullptr))
        return event;
    RepeatingEvent* event = static_cast<RepeatingEvent*>(std::calloc(1, sizeof(RepeatingEvent)));
    if (!event)
        return nullptr;
    event->storedLine = CopyText(line, std::strlen(line));
    event->text = CopyText("", 0);
    if (!event->storedLine || !event->text) {
        FreeEvent(event);
        return nullptr;
    }
    Append(list, event);
    return event;
}

// The event joins the list only after parsing and both copies have succeeded, so a failure leaves
// the list as it was.
RepeatingEvent* AddRepeatingLine(RepeatingList* list, const char* line, const char** refusal)
{
    const char* ignored;
    if (!refusal)
        refusal = &ignored;
    RepeatingEvent* event = static_cast<RepeatingEvent*>(std::calloc(1, sizeof(RepeatingEvent)));
    if (!event) {
        *refusal = "There is not enough memory.";
        return nullptr;
    }
    const char* text;
    if (!ReadRecurrencePart(line, &event->recurrence, &text, refusal)) {
        // A plain free is enough here, because neither string has been allocated yet.
        std::free(event);
        return nullptr;
    }
    event->text = CopyText(text, std::strlen(text));
    event->storedLine = CopyText(line, std::strlen(line));
    if (!event->text || !event->storedLine) {
        FreeEvent(event);
        *refusal = "There is not enough memory.";
        return nullptr;
    }
    // The record borrows the event's text; FreeEvent releases it once, through event->text.
    event->asRecord.text = event->text;
    event->understood = true;
    Append(list, event);
    return event;
}

bool FormatRepeatingLine(char* buffer, size_t size, const RepeatingEvent& event)
{
    // The stored line wins over the fields. A change to the recurrence or text shows up here only
    // once storedLine has been freed and set to null.
    if (event.storedLine)
        return FormatBounded(buffer, size, "%s", event.storedLine) >= 0;
    const Recurrence& r = event.recurrence;
    char rule[RECURRENCE_RULE_TEXT_MAX];
    if (!FormatRecurrenceRule(r.rule, rule, sizeof rule))
        return false;
    // Each day takes nine characters with its comma. The first has the eight of " EXDATE:" in
    // place of a comma, and the 16 spare bytes cover that and the terminator.
    char skipped[RECURRENCE_SKIPPED_MAX * 9 + 16] = "";
    size_t used = 0;
    for (int32_t i = 0; i < r.skippedCount; ++i) {
        int32_t year, month, day;
        CivilFromDays(r.skipped[i], &year, &month, &day);
        used += static_cast<size_t>(FormatBounded(skipped + used, sizeof skipped - used, "%s%04d%02d%02d",
                                                  i == 0 ? " EXDATE:" : ",", static_cast<int>(year),
                                                  static_cast<int>(month), static_cast<int>(day)));
    }
    char duration[24] = "";
    if (r.durationDays > 1)
        FormatBounded(duration, sizeof duration, " DURATION:P%dD", static_cast<int>(r.durationDays));
    int32_t year, month, day;
    CivilFromDays(r.startDay, &year, &month, &day);
    return FormatBounded(buffer, size, "%02d/%02d/%04d RRULE:%s%s%s %s", static_cast<int>(month),
                         static_cast<int>(day), static_cast<int>(year), rule, skipped, duration, event.text) >= 0;
}

// Frees the event, so the caller's pointer is dead afterwards. An event that is not in the list
// changes nothing.
void RemoveRepeatingEvent(RepeatingList* list, RepeatingEvent* event)
{
    RepeatingEvent* before = nullptr;
    for (RepeatingEvent* at = list->head; at; before = at, at = at->next) {
        if (at != event)
            continue;
        (before ? before->next : list->head) = at->next;
        if (list->tail == at)
            list->tail = before;
        --list->count;
        FreeEvent(at);
        ++EventChangeCount;
        // Leaving at once matters, as the loop's own step would read the freed event.
        return;
    }
}

namespace {

// Compares pointers to event pointers, which is why the search passes &at as its key. The
// addresses are compared as integers because < on pointers to separate allocations has no
// guaranteed order.
int CompareEventAddresses(const void* a, const void* b)
{
    uintptr_t x = reinterpret_cast<uintptr_t>(*static_cast<RepeatingEvent* const*>(a));
    uintptr_t y = reinterpret_cast<uintptr_t>(*static_cast<RepeatingEvent* const*>(b));
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

// Removes many events in one walk of the list. The array must already be sorted by ascending
// address, in the order of CompareEventAddresses, or the binary search misses entries.
int32_t RemoveRepeatingEventsIn(RepeatingList* list, RepeatingEvent* const* events, int32_t count)
{
    int32_t removed = 0;
    RepeatingEvent* before = nullptr;
    RepeatingEvent* at = list->head;
    while (at && count > 0) {
        RepeatingEvent* next = at->next;
        if (!std::bsearch(&at, events, static_cast<size_t>(count), sizeof *events, CompareEventAddresses)) {
            before = at;
            at = next;
            continue;
        }
        (before ? before->next : list->head) = next;
        if (list->tail == at)
            list->tail = before;
        --list->count;
        FreeEvent(at);
        ++EventChangeCount;
        ++removed;
        at = next;
    }
    return removed;
}

void ClearRepeatingEvents(RepeatingList* list)
{
    while (RepeatingEvent* event = list->head) {
        list->head = event->next;
        FreeEvent(event);
    }
    // Append looks at tail to tell an empty list, so a stale tail would make it write into a freed
    // event.
    list->tail = nullptr;
    list->count = 0;
}

bool PurgeEndedSeries(RepeatingList* list, int32_t today)
{
    bool purged = false;
    RepeatingEvent* event = list->head;
    while (event) {
        // Taken before the removal, which frees the event.
        RepeatingEvent* next = event->next;
        if (!event->understood) {
            event = next;
            continue;
        }
        // With a last start on day 100 and a duration of 3, the series covers day 102 and goes
        // once today is 103. The two special results are tested before the sum, as they are not
        // day numbers.
        int32_t last = LastOccurrence(event->recurrence);
        // A lasting occurrence that began before today still shows today.
        if (last == RECURRENCE_EMPTY ||
            (last != RECURRENCE_ENDLESS && last + event->recurrence.durationDays - 1 < today)) {
            RemoveRepeatingEvent(list, event);
            purged = true;
        }
        event = next;
    }
    return purged;
}

// Bit 0 stands for firstDay, bit 1 for the day after, and so on.
uint32_t RepeatingDaysMask(const RepeatingEvent& event, int32_t firstDay, int32_t dayCount)
{
    if (!event.understood || dayCount <= 0)
        return 0;
    // The mask has 32 bits, so days past the 32nd are left out; a shift by 32 or more would be
    // undefined.
    if (dayCount > 32)
        dayCount = 32;
    int32_t lastDay = firstDay + dayCount - 1;
    int32_t starts[32];
    uint32_t mask = 0;
    int32_t from = firstDay;
    // A daily series can start more than 32 times within the days when it
    // lasts several days; the days are asked for again after the last one.
    for (;;) {
        int found = ListOccurrences(event.recurrence, from, lastDay, starts, 32);
        for (int i = 0; i < found; ++i) {
            // Both ends are cut to the days asked for. With firstDay 100, a start on day 98
            // lasting 4 days ends on 101 and sets bits 0 and 1.
            int32_t begin = starts[i] < firstDay ? firstDay : starts[i];
            int32_t end = starts[i] + event.recurrence.durationDays - 1;
            if (end > lastDay)
                end = lastDay;
            for (int32_t d = begin; d <= end; ++d)
                mask |= 1u << (d - firstDay);
        }
        // Fewer than 32 starts means the array had room to spare, and a start on lastDay leaves no
        // later one to find.
        if (found < 32 || starts[found - 1] >= lastDay)
            return mask;
        from = starts[found - 1] + 1;
    }
}

// Each event has a single record, which every call overwrites. The pointer therefore shows the
// latest date asked for and dies with the event; a caller that needs two days at once must copy
// it. The date is not checked against the rule.
const EventRecord* RepeatingRecordOn(RepeatingEvent* event, int32_t year, int32_t month, int32_t day)
{
    event->asRecord.year = year;
    event->asRecord.month = month;
    event->asRecord.day = day;
    event->asRecord.text = event->text;
    return &event->asRecord;
}
