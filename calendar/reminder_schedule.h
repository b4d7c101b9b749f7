// When the reminders of timed events fall due: each occurrence of a timed
// event (a one-off event on its date, a yearly one every year, a repeating
// one of RepeatingEvents on each day it starts) is due at
// its time less the lead time, is announced once, and can be snoozed.
// The book of what was announced lives as long as the program, so a new
// main window announces nothing twice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include "calendar/event_store.h"

// Local time in seconds since 1 January 1970, from the clock's own local
// fields: days of 86400 seconds, no time zone. Unsigned 32 bits last until
// 2106 and keep the arithmetic small on the 32-bit processor.
using LocalMoment = uint32_t;
constexpr LocalMoment NO_MOMENT = UINT32_MAX;
constexpr LocalMoment SECONDS_PER_DAY = 86400;

// False for a time before 2 January 1970 or in 2106 and later, which the
// moments with the days around them do not hold.
bool MomentOfLocalTime(const std::tm& local, LocalMoment* moment);
// The clock through its seam (ReadLocalClock); false when it cannot be read.
bool ReadLocalMoment(LocalMoment* now);
// The longest the reminders' timer waits from a local moment: to the next
// quarter hour, where clocks are put forward or back for summer time, so
// that a wait counted in local time never spans such a change (a wait of
// an hour from 01:59 would end at 03:59 after a change at 02:00).
LocalMoment LongestReminderWait(LocalMoment now);

constexpr int32_t REMIND_BEFORE_MAX = 1440;       // minutes: one day
constexpr LocalMoment SNOOZE_SECONDS = 5 * 60;
// A reminder whose moment passed longer ago than this (the computer was
// asleep, or the program was not running) is not shown: the list of
// today's events says enough by then.
constexpr LocalMoment LATE_LIMIT_SECONDS = 60 * 60;

// One occurrence of a timed event.
struct ReminderOccurrence {
    int32_t day;          // DayNumber of its date
    int32_t minuteOfDay;  // its time
    uint32_t textHash;    // of its whole text, so that two events at one time stay apart
};

enum ReminderMarkState {
    MARK_SHOWN,    // in the reminder window now
    MARK_SNOOZED,  // due again at againAt
    MARK_DONE,     // acknowledged: never again
};

struct ReminderMark {
    ReminderOccurrence occurrence;
    int32_t state;         // ReminderMarkState
    LocalMoment againAt;   // for MARK_SNOOZED
};

constexpr int REMINDER_MARK_COUNT = 128;

// Occurrences are ordered by day, minute and text hash, the order in which
// the reminder window takes them. When the book is full, the earliest done
// mark gives way and answeredThrough moves up to it: every occurrence up to
// there without a mark of its own counts as answered. So any number of
// reminders due at once can be answered, 32 at a time, in a book of 128.
struct ReminderBook {
    ReminderMark marks[REMINDER_MARK_COUNT];
    int32_t count;
    ReminderOccurrence answeredThrough;  // day NO_ANSWERED_DAY: none
};
constexpr int32_t NO_ANSWERED_DAY = -1;  // before every day a moment holds

extern ReminderBook Reminders;

struct DueReminder {
    ReminderOccurrence occurrence;
    LocalMoment eventAt;        // the moment the event happens
    const EventRecord* record;  // valid until the list changes
};

// The lead time in minutes as used: within 0 and REMIND_BEFORE_MAX.
int32_t ClampRemindBefore(int32_t minutes);

// The reminders due at now, earliest event first: their moment has come
// within the late limit and they are neither shown nor done. Fills at most
// capacity and returns how many it filled.
int FindDueReminders(EventList* events, const ReminderBook& book, LocalMoment now, int32_t remindBefore,
                     DueReminder* due, int capacity);

// The first moment after now at which a reminder falls due, looking at the
// events of yesterday to the day after tomorrow; NO_MOMENT when none does.
// A caller that waits for it also looks again within a day.
LocalMoment NextReminderMoment(EventList* events, const ReminderBook& book, LocalMoment now,
                               int32_t remindBefore);

// The next timed event still to come after now, today or tomorrow,
// whatever its reminder; false when there is none.
bool FindNextTimedEvent(EventList* events, LocalMoment now, DueReminder* next);

// A reminder's line as the reminder window lists it: the event's text, with
// the day in front when it is yesterday or tomorrow ("Tomorrow: 0:05 Night
// train"); a reminder that is due is never further away.
void FormatReminderLine(char* buffer, size_t size, const DueReminder& reminder, LocalMoment now);
// The tray icon's tip: "Daymark", and the next timed event when there is one.
void FormatTrayTip(char* buffer, size_t size, const DueReminder* next, LocalMoment now);

// The bookkeeping of the reminder window. A mark is made only where the
// book has room for it: every other mark is shown or snoozed (then the
// reminder waits until they are answered). MarkShown returns false there.
bool HasRoomForMark(const ReminderBook& book, const ReminderOccurrence& occurrence);
bool MarkShown(ReminderBook* book, const ReminderOccurrence& occurrence);
// The answer to the reminder window: every shown reminder becomes done
// (OK) or snoozed until againAt ("Remind me again").
void AnswerShownReminders(ReminderBook* book, int32_t state, LocalMoment againAt);
inline void FinishShownReminders(ReminderBook* book)
{
    AnswerShownReminders(book, MARK_DONE, 0);
}
inline void SnoozeShownReminders(ReminderBook* book, LocalMoment now)
{
    AnswerShownReminders(book, MARK_SNOOZED, now + SNOOZE_SECONDS);
}
// Drops the marks of days that can no longer fall due.
void ForgetPastMarks(ReminderBook* book, LocalMoment now);
inline void ClearReminderBook(ReminderBook* book)
{
    book->count = 0;
    book->answeredThrough = {NO_ANSWERED_DAY, 0, 0};
}

// What the profile keeps of the book across starts: the answers (done, and
// a snooze's moment) and how far the answered occurrences reach. A shown
// reminder nobody answered is shown again at the next start.
// "12/26/2026 10:00 5f3a09c1 OK", "12/26/2026 10:00 5f3a09c1 Again 12/26/2026 10:05:30"
bool FormatReminderMark(char* buffer, size_t size, const ReminderMark& mark);
bool ReadReminderMark(const char* text, ReminderMark* mark);
// "12/26/2026 10:00 5f3a09c1"
bool FormatReminderOccurrence(char* buffer, size_t size, const ReminderOccurrence& occurrence);
bool ReadReminderOccurrence(const char* text, ReminderOccurrence* occurrence, const char** end);
// Whether a mark is one the profile keeps.
inline bool MarkIsAnswered(const ReminderMark& mark)
{
    return mark.state == MARK_DONE || mark.state == MARK_SNOOZED;
}
