#include "calendar/reminder_schedule.h"
#include <cstring>
#include "base/format_text.h"
#include "calendar/dates.h"
#include "calendar/event_days.h"
#include "calendar/repeating_events.h"
#include "calendar/timed_events.h"

ReminderBook Reminders = {{}, 0, {NO_ANSWERED_DAY, 0, 0}};

namespace {

// Yesterday's late events can still be due within the late limit; with a
// lead of a whole day, the events of the day after tomorrow fall due
// tomorrow.
constexpr int FIRST_DAY_OFFSET = -1;
constexpr int LAST_DAY_OFFSET = 2;
constexpr int DAYS_LOOKED_AT = LAST_DAY_OFFSET - FIRST_DAY_OFFSET + 1;
constexpr int64_t DAYS_BEFORE_2106 = 49673;  // 1 January 2106

struct CivilDate {
    int32_t day;  // DayNumber
    int32_t year;
    int32_t month;  // 1-12
    int32_t dayOfMonth;
};

struct Candidate {
    ReminderOccurrence occurrence;
    LocalMoment eventAt;
    LocalMoment dueAt;  // NO_MOMENT when shown or done
    const EventRecord* record;
};

int32_t DayOf(LocalMoment moment)
{
    return static_cast<int32_t>(moment / SECONDS_PER_DAY);
}

uint32_t HashText(const char* text)
{
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        hash ^= *p;
        hash *= 16777619u;
    }
    return hash;
}

bool SameOccurrence(const ReminderOccurrence& a, const ReminderOccurrence& b)
{
    return a.day == b.day && a.minuteOfDay == b.minuteOfDay && a.textHash == b.textHash;
}

// The order of the reminder window: by day, minute and text hash.
bool ComesBefore(const ReminderOccurrence& a, const ReminderOccurrence& b)
{
    if (a.day != b.day)
        return a.day < b.day;
    if (a.minuteOfDay != b.minuteOfDay)
        return a.minuteOfDay < b.minuteOfDay;
    return a.textHash < b.textHash;
}

// The place of an occurrence's mark in the book; -1 when it has none.
int FindMark(const ReminderBook& book, const ReminderOccurrence& occurrence)
{
    for (int i = 0; i < book.count; ++i) {
        if (SameOccurrence(book.marks[i].occurrence, occurrence))
            return i;
    }
    return -1;
}

// When an occurrence falls due: its own moment until it is shown, the
// snooze's moment while snoozed, never once shown or done. Without a book
// every occurrence is as new.
LocalMoment DueMoment(const ReminderBook* book, const ReminderOccurrence& occurrence, LocalMoment ownMoment)
{
    if (!book)
        return ownMoment;
    int at = FindMark(*book, occurrence);
    if (at < 0)
        return ComesBefore(book->answeredThrough, occurrence) ? ownMoment : NO_MOMENT;
    const ReminderMark& mark = book->marks[at];
    return mark.state == MARK_SNOOZED ? mark.againAt : NO_MOMENT;
}

bool HappensOn(const EventRecord* record, const CivilDate& date)
{
    return EventFallsOn(*record, date.year, date.month - 1, date.dayOfMonth);
}

using VisitFunction = void (*)(const Candidate& candidate, void* context);

// Calls visit with every occurrence of a timed event on the days looked at.
void ForEachOccurrence(EventList* events, const ReminderBook* book, LocalMoment now, int32_t remindBefore,
                       VisitFunction visit, void* context)
{
    if (!events)
        return;
    CivilDate dates[DAYS_LOOKED_AT];
    int32_t today = DayOf(now);
    for (int i = 0; i < DAYS_LOOKED_AT; ++i) {
        dates[i].day = today + FIRST_DAY_OFFSET + i;
        CivilFromDays(dates[i].day, &dates[i].year, &dates[i].month, &dates[i].dayOfMonth);
    }
    LocalMoment lead = LocalMoment(ClampRemindBefore(remindBefore)) * 60;
    auto visitOn = [&](const CivilDate& date, const EventTime& time, uint32_t hash, const EventRecord* record) {
        Candidate candidate;
        candidate.occurrence = {date.day, time.minuteOfDay, hash};
        candidate.eventAt = LocalMoment(date.day) * SECONDS_PER_DAY + LocalMoment(time.minuteOfDay) * 60;
        LocalMoment own = candidate.eventAt > lead ? candidate.eventAt - lead : 0;
        candidate.dueAt = DueMoment(book, candidate.occurrence, own);
        candidate.record = record;
        visit(candidate, context);
    };
    RewindEvents(events);
    while (EventRecord* record = NextEvent(events)) {
        EventTime time;
        if (!ParseEventTime(record->text, &time))
            continue;
        uint32_t hash = HashText(record->text);
        for (const CivilDate& date : dates) {
            if (HappensOn(record, date))
                visitOn(date, time, hash, record);
        }
    }
    // A repeating event is reminded on each day an occurrence starts: its
    // starts over the days looked at, asked for at once.
    for (RepeatingEvent* event = RepeatingEvents.head; event; event = event->next) {
        EventTime time;
        if (!event->understood || !ParseEventTime(event->text, &time))
            continue;
        int32_t starts[DAYS_LOOKED_AT + RECURRENCE_DURATION_MAX];
        int found = ListOccurrences(event->recurrence, dates[0].day, dates[DAYS_LOOKED_AT - 1].day, starts,
                                    sizeof starts / sizeof starts[0]);
        uint32_t hash = HashText(event->text);
        for (int i = 0; i < found; ++i) {
            // One that started before the first day and still lasts is no start.
            if (starts[i] < dates[0].day)
                continue;
            const CivilDate& date = dates[starts[i] - dates[0].day];
            visitOn(date, time, hash, RepeatingRecordOn(event, date.year, date.month - 1, date.dayOfMonth));
        }
    }
}

// Puts a reminder into the list kept sorted by the event's moment; when the
// list is full, the latest one drops out. An event entered twice is one
// occurrence and is listed once.
void InsertByEventMoment(DueReminder* due, int* count, int capacity, const Candidate& candidate)
{
    for (int i = 0; i < *count; ++i) {
        if (SameOccurrence(due[i].occurrence, candidate.occurrence))
            return;
    }
    int at = *count;
    if (at < capacity)
        ++*count;
    else if (!ComesBefore(candidate.occurrence, due[--at].occurrence))
        return;
    // Later events move up one place, into the free one at the end.
    for (; at > 0 && ComesBefore(candidate.occurrence, due[at - 1].occurrence); --at)
        due[at] = due[at - 1];
    due[at] = {candidate.occurrence, candidate.eventAt, candidate.record};
}

struct DueSearch {
    LocalMoment now;
    DueReminder* due;
    int count;
    int capacity;
};

void VisitForDue(const Candidate& candidate, void* context)
{
    DueSearch* search = static_cast<DueSearch*>(context);
    if (candidate.dueAt <= search->now && search->now - candidate.dueAt <= LATE_LIMIT_SECONDS)
        InsertByEventMoment(search->due, &search->count, search->capacity, candidate);
}

struct MomentSearch {
    LocalMoment now;
    LocalMoment next;
};

void VisitForNextDue(const Candidate& candidate, void* context)
{
    MomentSearch* search = static_cast<MomentSearch*>(context);
    if (candidate.dueAt > search->now && candidate.dueAt < search->next)
        search->next = candidate.dueAt;
}

struct EventSearch {
    LocalMoment now;
    int32_t lastDay;  // tomorrow
    DueReminder* next;
    bool found;
};

void VisitForNextEvent(const Candidate& candidate, void* context)
{
    EventSearch* search = static_cast<EventSearch*>(context);
    if (candidate.eventAt > search->now && candidate.occurrence.day <= search->lastDay &&
        (!search->found || candidate.eventAt < search->next->eventAt)) {
        *search->next = {candidate.occurrence, candidate.eventAt, candidate.record};
        search->found = true;
    }
}

// The earliest done mark, which gives way when the book is full; -1 when
// every mark is shown or snoozed.
int EarliestDoneMark(const ReminderBook& book)
{
    int earliest = -1;
    for (int i = 0; i < book.count; ++i) {
        if (book.marks[i].state == MARK_DONE &&
            (earliest < 0 || ComesBefore(book.marks[i].occurrence, book.marks[earliest].occurrence)))
            earliest = i;
    }
    return earliest;
}

// A free place for a new mark. With the book full, the earliest done mark
// gives way and the answered reach moves up to it: the window takes its
// reminders in that order, so whatever lies before it was answered too.
int FreeMarkSlot(ReminderBook* book)
{
    if (book->count < REMINDER_MARK_COUNT)
        return book->count++;
    int done = EarliestDoneMark(*book);
    if (done < 0)
        return -1;
    if (ComesBefore(book->answeredThrough, book->marks[done].occurrence))
        book->answeredThrough = book->marks[done].occurrence;
    return done;
}

const char* StateWord(int32_t state)
{
    return state == MARK_SNOOZED ? "Again" : "OK";
}

// "12/26/2026 10:05:30" for a moment.
bool FormatMoment(char* buffer, size_t size, LocalMoment moment)
{
    int32_t year, month, day;
    CivilFromDays(DayOf(moment), &year, &month, &day);
    LocalMoment second = moment % SECONDS_PER_DAY;
    return FormatBounded(buffer, size, "%02d/%02d/%04d %02u:%02u:%02u", static_cast<int>(month),
                         static_cast<int>(day), static_cast<int>(year), second / 3600, second / 60 % 60,
                         second % 60) >= 0;
}

bool ReadMark(const char** text, char mark)
{
    if (**text != mark)
        return false;
    ++*text;
    return true;
}

// The date and time of day in front of text, as written above; false
// unless both are whole and real.
bool ReadDateAndTime(const char* text, int32_t* dayNumber, int32_t* seconds, bool withSeconds, const char** end)
{
    int32_t month, day, year, hour, minute, second = 0;
    if (!TakeFixedDigits(&text, 2, &month) || !ReadMark(&text, '/') || !TakeFixedDigits(&text, 2, &day) ||
        !ReadMark(&text, '/') || !TakeFixedDigits(&text, 4, &year) || !ReadMark(&text, ' ') ||
        !TakeFixedDigits(&text, 2, &hour) || !ReadMark(&text, ':') || !TakeFixedDigits(&text, 2, &minute))
        return false;
    if (withSeconds && (!ReadMark(&text, ':') || !TakeFixedDigits(&text, 2, &second)))
        return false;
    if (year < 1970 || year > 2105 || !GregorianDayExists(year, month, day) || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    *dayNumber = static_cast<int32_t>(DayNumber(year, month, day));
    *seconds = hour * 3600 + minute * 60 + second;
    *end = text;
    return true;
}

// Eight hexadecimal digits.
bool ReadHash(const char** text, uint32_t* hash)
{
    uint32_t value = 0;
    for (int i = 0; i < 8; ++i) {
        char c = (*text)[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    *text += 8;
    *hash = value;
    return true;
}

}  // namespace

bool MomentOfLocalTime(const std::tm& local, LocalMoment* moment)
{
    // Room is left for the days before and after it that the reminders
    // look at: from 2 January 1970 to the end of 2105.
    static_assert((DAYS_BEFORE_2106 + LAST_DAY_OFFSET) * SECONDS_PER_DAY < NO_MOMENT, "moments of the last days");
    if (local.tm_year < 70 || local.tm_year > 205)
        return false;
    int32_t day = static_cast<int32_t>(DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    if (day < -FIRST_DAY_OFFSET)
        return false;
    // The clock's fields are within their bounds (a leap second reads as 60).
    *moment = LocalMoment(day) * SECONDS_PER_DAY + LocalMoment(local.tm_hour) * 3600 +
              LocalMoment(local.tm_min) * 60 + LocalMoment(local.tm_sec);
    return true;
}

bool ReadLocalMoment(LocalMoment* now)
{
    std::tm local{};
    return ReadLocalClock(&local) && MomentOfLocalTime(local, now);
}

LocalMoment LongestReminderWait(LocalMoment now)
{
    constexpr LocalMoment QUARTER_HOUR = 15 * 60;
    return QUARTER_HOUR - now % QUARTER_HOUR;
}

int32_t ClampRemindBefore(int32_t minutes)
{
    if (minutes < 0)
        return 0;
    return minutes > REMIND_BEFORE_MAX ? REMIND_BEFORE_MAX : minutes;
}

int FindDueReminders(EventList* events, const ReminderBook& book, LocalMoment now, int32_t remindBefore,
                     DueReminder* due, int capacity)
{
    if (capacity <= 0)
        return 0;
    DueSearch search = {now, due, 0, capacity};
    ForEachOccurrence(events, &book, now, remindBefore, VisitForDue, &search);
    return search.count;
}

LocalMoment NextReminderMoment(EventList* events, const ReminderBook& book, LocalMoment now,
                               int32_t remindBefore)
{
    MomentSearch search = {now, NO_MOMENT};
    ForEachOccurrence(events, &book, now, remindBefore, VisitForNextDue, &search);
    return search.next;
}

bool FindNextTimedEvent(EventList* events, LocalMoment now, DueReminder* next)
{
    // No book: the event counts whether announced or not.
    EventSearch search = {now, DayOf(now) + 1, next, false};
    ForEachOccurrence(events, nullptr, now, 0, VisitForNextEvent, &search);
    return search.found;
}

// The reminder's text with its day in front when that is not today; the
// format (our own) takes the two as "%s%s".
static void FormatWithDay(char* buffer, size_t size, const char* format, const DueReminder& reminder,
                          LocalMoment now)
{
    int32_t days = reminder.occurrence.day - DayOf(now);
    const char* day = days == 1 ? "Tomorrow: " : days == -1 ? "Yesterday: " : "";
    const char* text = reminder.record && reminder.record->text ? reminder.record->text : "";
    FormatBounded(buffer, size, format, day, text);
}

void FormatReminderLine(char* buffer, size_t size, const DueReminder& reminder, LocalMoment now)
{
    FormatWithDay(buffer, size, "%s%s", reminder, now);
}

void FormatTrayTip(char* buffer, size_t size, const DueReminder* next, LocalMoment now)
{
    if (next)
        FormatWithDay(buffer, size, "Daymark - %s%s", *next, now);
    else
        FormatBounded(buffer, size, "Daymark");
}

bool HasRoomForMark(const ReminderBook& book, const ReminderOccurrence& occurrence)
{
    return book.count < REMINDER_MARK_COUNT || FindMark(book, occurrence) >= 0 || EarliestDoneMark(book) >= 0;
}

bool MarkShown(ReminderBook* book, const ReminderOccurrence& occurrence)
{
    int at = FindMark(*book, occurrence);
    if (at < 0) {
        at = FreeMarkSlot(book);
        if (at < 0)
            return false;
        book->marks[at].occurrence = occurrence;
    }
    book->marks[at].state = MARK_SHOWN;
    book->marks[at].againAt = 0;
    return true;
}

void AnswerShownReminders(ReminderBook* book, int32_t state, LocalMoment againAt)
{
    for (int i = 0; i < book->count; ++i) {
        if (book->marks[i].state == MARK_SHOWN) {
            book->marks[i].state = state;
            book->marks[i].againAt = againAt;
        }
    }
}

void ForgetPastMarks(ReminderBook* book, LocalMoment now)
{
    int32_t firstDay = DayOf(now) + FIRST_DAY_OFFSET;
    int kept = 0;
    for (int i = 0; i < book->count; ++i) {
        if (book->marks[i].occurrence.day >= firstDay)
            book->marks[kept++] = book->marks[i];
    }
    book->count = kept;
    if (book->answeredThrough.day < firstDay)
        book->answeredThrough = {NO_ANSWERED_DAY, 0, 0};
}

bool FormatReminderOccurrence(char* buffer, size_t size, const ReminderOccurrence& occurrence)
{
    if (occurrence.day < 0 || occurrence.minuteOfDay < 0 || occurrence.minuteOfDay >= 24 * 60)
        return false;
    char moment[32];
    if (!FormatMoment(moment, sizeof moment,
                      LocalMoment(occurrence.day) * SECONDS_PER_DAY + LocalMoment(occurrence.minuteOfDay) * 60))
        return false;
    // The seconds are always zero: the minute is what counts.
    moment[16] = '\0';
    return FormatBounded(buffer, size, "%s %08x", moment, static_cast<unsigned>(occurrence.textHash)) >= 0;
}

bool ReadReminderOccurrence(const char* text, ReminderOccurrence* occurrence, const char** end)
{
    int32_t day, seconds;
    uint32_t hash;
    if (!ReadDateAndTime(text, &day, &seconds, false, &text) || !ReadMark(&text, ' ') || !ReadHash(&text, &hash))
        return false;
    *occurrence = {day, seconds / 60, hash};
    *end = text;
    return true;
}

bool FormatReminderMark(char* buffer, size_t size, const ReminderMark& mark)
{
    char occurrence[48];
    char again[32] = "";
    if (!MarkIsAnswered(mark) || !FormatReminderOccurrence(occurrence, sizeof occurrence, mark.occurrence))
        return false;
    if (mark.state == MARK_SNOOZED && !FormatMoment(again, sizeof again, mark.againAt))
        return false;
    return FormatBounded(buffer, size, "%s %s%s%s", occurrence, StateWord(mark.state), again[0] ? " " : "",
                         again) >= 0;
}

bool ReadReminderMark(const char* text, ReminderMark* mark)
{
    ReminderMark read = {};
    if (!ReadReminderOccurrence(text, &read.occurrence, &text))
        return false;
    while (*text == ' ')
        ++text;
    if (std::strcmp(text, "OK") == 0) {
        read.state = MARK_DONE;
    } else if (std::strncmp(text, "Again ", 6) == 0) {
        int32_t day, seconds;
        const char* end;
        if (!ReadDateAndTime(text + 6, &day, &seconds, true, &end) || *end != '\0')
            return false;
        read.state = MARK_SNOOZED;
        read.againAt = LocalMoment(day) * SECONDS_PER_DAY + LocalMoment(seconds);
    } else {
        return false;
    }
    *mark = read;
    return true;
}
