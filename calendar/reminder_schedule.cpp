#include "calendar/reminder_schedule.h"
#include <cstdio>
#include "calendar/dates.h"
#include "calendar/timed_events.h"

ReminderBook Reminders;

namespace {

// Yesterday's late events can still be due within the late limit; with a
// lead of a whole day, the events of the day after tomorrow fall due
// tomorrow.
constexpr int FIRST_DAY_OFFSET = -1;
constexpr int LAST_DAY_OFFSET = 2;
constexpr int DAYS_LOOKED_AT = LAST_DAY_OFFSET - FIRST_DAY_OFFSET + 1;

struct CivilDate {
    int64_t day;  // DayNumber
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

// Rounded down, also before 1970.
int64_t DayOf(LocalMoment moment)
{
    int64_t day = moment / SECONDS_PER_DAY;
    return day * SECONDS_PER_DAY > moment ? day - 1 : day;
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

const ReminderMark* FindMark(const ReminderBook& book, const ReminderOccurrence& occurrence)
{
    for (int i = 0; i < book.count; ++i) {
        if (SameOccurrence(book.marks[i].occurrence, occurrence))
            return &book.marks[i];
    }
    return nullptr;
}

// When an occurrence falls due: its own moment until it is shown, the
// snooze's moment while snoozed, never once shown or done. Without a book
// every occurrence is as new.
LocalMoment DueMoment(const ReminderBook* book, const ReminderOccurrence& occurrence, LocalMoment ownMoment)
{
    const ReminderMark* mark = book ? FindMark(*book, occurrence) : nullptr;
    if (!mark)
        return ownMoment;
    return mark->state == MARK_SNOOZED ? mark->againAt : NO_MOMENT;
}

bool HappensOn(const EventRecord* record, const CivilDate& date)
{
    return record->month == date.month - 1 && record->day == date.dayOfMonth &&
           (record->year == 0 || record->year == date.year);
}

using VisitFunction = void (*)(const Candidate& candidate, void* context);

// Calls visit with every occurrence of a timed event on the days looked at.
void ForEachOccurrence(EventList* events, const ReminderBook* book, LocalMoment now, int32_t remindBefore,
                       VisitFunction visit, void* context)
{
    if (!events)
        return;
    CivilDate dates[DAYS_LOOKED_AT];
    int64_t today = DayOf(now);
    for (int i = 0; i < DAYS_LOOKED_AT; ++i) {
        dates[i].day = today + FIRST_DAY_OFFSET + i;
        CivilFromDays(dates[i].day, &dates[i].year, &dates[i].month, &dates[i].dayOfMonth);
    }
    LocalMoment lead = LocalMoment(ClampRemindBefore(remindBefore)) * 60;
    RewindEvents(events);
    while (EventRecord* record = NextEvent(events)) {
        EventTime time;
        if (!record->text || !ParseEventTime(record->text, &time))
            continue;
        uint32_t hash = HashText(record->text);
        for (const CivilDate& date : dates) {
            if (!HappensOn(record, date))
                continue;
            Candidate candidate;
            candidate.occurrence = {date.day, time.minuteOfDay, hash};
            candidate.eventAt = date.day * SECONDS_PER_DAY + LocalMoment(time.minuteOfDay) * 60;
            candidate.dueAt = DueMoment(book, candidate.occurrence, candidate.eventAt - lead);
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
    while (at > 0 && due[at - 1].eventAt > candidate.eventAt)
        --at;
    if (at >= capacity)
        return;
    int last = *count < capacity ? *count : capacity - 1;
    for (int i = last; i > at; --i)
        due[i] = due[i - 1];
    due[at] = {candidate.occurrence, candidate.eventAt, candidate.record};
    if (*count < capacity)
        ++*count;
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
    LocalMoment late = search->now - candidate.dueAt;
    if (candidate.dueAt != NO_MOMENT && late >= 0 && late <= LATE_LIMIT_SECONDS)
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
    DueReminder* next;
    bool found;
};

void VisitForNextEvent(const Candidate& candidate, void* context)
{
    EventSearch* search = static_cast<EventSearch*>(context);
    if (candidate.eventAt > search->now && (!search->found || candidate.eventAt < search->next->eventAt)) {
        *search->next = {candidate.occurrence, candidate.eventAt, candidate.record};
        search->found = true;
    }
}

// With the book full, the mark of the earliest occurrence gives way.
int FreeMarkSlot(ReminderBook* book)
{
    if (book->count < REMINDER_MARK_COUNT)
        return book->count++;
    int earliest = 0;
    for (int i = 1; i < book->count; ++i) {
        const ReminderOccurrence& a = book->marks[i].occurrence;
        const ReminderOccurrence& b = book->marks[earliest].occurrence;
        if (a.day < b.day || (a.day == b.day && a.minuteOfDay < b.minuteOfDay))
            earliest = i;
    }
    return earliest;
}

}  // namespace

LocalMoment MomentOfLocalTime(const std::tm& local)
{
    int64_t day = DayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return day * SECONDS_PER_DAY + LocalMoment(local.tm_hour) * 3600 + LocalMoment(local.tm_min) * 60 +
           local.tm_sec;
}

bool ReadLocalMoment(LocalMoment* now)
{
    std::tm local{};
    if (!ReadLocalClock(&local))
        return false;
    *now = MomentOfLocalTime(local);
    return true;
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
    EventSearch search = {now, next, false};
    ForEachOccurrence(events, nullptr, now, 0, VisitForNextEvent, &search);
    return search.found;
}

void FormatReminderLine(char* buffer, size_t size, const DueReminder& reminder, LocalMoment now)
{
    if (size == 0)
        return;
    int64_t days = reminder.occurrence.day - DayOf(now);
    const char* text = reminder.record && reminder.record->text ? reminder.record->text : "";
    char day[32] = "";
    if (days == 1)
        std::snprintf(day, sizeof day, "Tomorrow: ");
    else if (days == -1)
        std::snprintf(day, sizeof day, "Yesterday: ");
    else if (days != 0)
        std::snprintf(day, sizeof day, "%d days from today: ", static_cast<int>(days));
    std::snprintf(buffer, size, "%s%s", day, text);
}

void FormatTrayTip(char* buffer, size_t size, const DueReminder* next, LocalMoment now)
{
    if (size == 0)
        return;
    if (!next) {
        std::snprintf(buffer, size, "Daymark");
        return;
    }
    char line[EVENT_LINE_MAX + 16];
    FormatReminderLine(line, sizeof line, *next, now);
    std::snprintf(buffer, size, "Daymark - %s", line);
}

void MarkShown(ReminderBook* book, const ReminderOccurrence& occurrence)
{
    for (int i = 0; i < book->count; ++i) {
        if (SameOccurrence(book->marks[i].occurrence, occurrence)) {
            book->marks[i].state = MARK_SHOWN;
            return;
        }
    }
    ReminderMark& mark = book->marks[FreeMarkSlot(book)];
    mark.occurrence = occurrence;
    mark.state = MARK_SHOWN;
    mark.againAt = 0;
}

void FinishShownReminders(ReminderBook* book)
{
    for (int i = 0; i < book->count; ++i) {
        if (book->marks[i].state == MARK_SHOWN)
            book->marks[i].state = MARK_DONE;
    }
}

void SnoozeShownReminders(ReminderBook* book, LocalMoment now)
{
    for (int i = 0; i < book->count; ++i) {
        if (book->marks[i].state == MARK_SHOWN) {
            book->marks[i].state = MARK_SNOOZED;
            book->marks[i].againAt = now + SNOOZE_SECONDS;
        }
    }
}

void ForgetPastMarks(ReminderBook* book, LocalMoment now)
{
    int64_t firstDay = DayOf(now) + FIRST_DAY_OFFSET;
    int kept = 0;
    for (int i = 0; i < book->count; ++i) {
        if (book->marks[i].occurrence.day >= firstDay)
            book->marks[kept++] = book->marks[i];
    }
    book->count = kept;
}

void ClearReminderBook(ReminderBook* book)
{
    book->count = 0;
}
