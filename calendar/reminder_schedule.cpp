#include "calendar/reminder_schedule.h"
#include <cstring>
#include "base/format_text.h"
#include "calendar/dates.h"
#include "calendar/event_days.h"
#include "calendar/timed_events.h"

ReminderBook Reminders;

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
    int at = book ? FindMark(*book, occurrence) : -1;
    if (at < 0)
        return ownMoment;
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
    RewindEvents(events);
    while (EventRecord* record = NextEvent(events)) {
        EventTime time;
        if (!ParseEventTime(record->text, &time))
            continue;
        uint32_t hash = HashText(record->text);
        for (const CivilDate& date : dates) {
            if (!HappensOn(record, date))
                continue;
            Candidate candidate;
            candidate.occurrence = {date.day, time.minuteOfDay, hash};
            candidate.eventAt = LocalMoment(date.day) * SECONDS_PER_DAY + LocalMoment(time.minuteOfDay) * 60;
            LocalMoment own = candidate.eventAt > lead ? candidate.eventAt - lead : 0;
            candidate.dueAt = DueMoment(book, candidate.occurrence, own);
            candidate.record = record;
            visit(candidate, context);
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
    else if (due[--at].eventAt <= candidate.eventAt)
        return;
    // Later events move up one place, into the free one at the end.
    for (; at > 0 && due[at - 1].eventAt > candidate.eventAt; --at)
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

// With the book full, the mark shown longest ago gives way: marks are
// kept in the order they were made.
int FreeMarkSlot(ReminderBook* book)
{
    if (book->count == REMINDER_MARK_COUNT) {
        std::memmove(book->marks, book->marks + 1, sizeof book->marks - sizeof book->marks[0]);
        --book->count;
    }
    return book->count++;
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

void MarkShown(ReminderBook* book, const ReminderOccurrence& occurrence)
{
    int at = FindMark(*book, occurrence);
    if (at < 0) {
        at = FreeMarkSlot(book);
        book->marks[at].occurrence = occurrence;
    }
    book->marks[at].state = MARK_SHOWN;
    book->marks[at].againAt = 0;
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
}
