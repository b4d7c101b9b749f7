// When the reminders of timed events fall due: each occurrence of a timed
// event (a one-off event on its date, a yearly one every year) is due at
// its time less the lead time, is announced once, and can be snoozed.
// The book of what was announced lives as long as the program, so a new
// main window announces nothing twice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include "calendar/event_store.h"

// Local time in seconds since 1 January 1970, from the clock's own local
// fields: days of 86400 seconds, no time zone.
using LocalMoment = int64_t;
constexpr LocalMoment NO_MOMENT = INT64_MAX;
constexpr LocalMoment SECONDS_PER_DAY = 86400;

LocalMoment MomentOfLocalTime(const std::tm& local);
// The clock through its seam (ReadLocalClock); false when it cannot be read.
bool ReadLocalMoment(LocalMoment* now);

constexpr int32_t REMIND_BEFORE_MAX = 1440;       // minutes: one day
constexpr LocalMoment SNOOZE_SECONDS = 5 * 60;
// A reminder whose moment passed longer ago than this (the computer was
// asleep, or the program was not running) is not shown: the list of
// today's events says enough by then.
constexpr LocalMoment LATE_LIMIT_SECONDS = 60 * 60;

// One occurrence of a timed event.
struct ReminderOccurrence {
    int64_t day;          // DayNumber of its date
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

struct ReminderBook {
    ReminderMark marks[REMINDER_MARK_COUNT];
    int32_t count;
};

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

// The next timed event still to come after now, from today to the day
// after tomorrow, whatever its reminder; false when there is none.
bool FindNextTimedEvent(EventList* events, LocalMoment now, DueReminder* next);

// A reminder's line as the reminder window lists it: the event's text, with
// the day in front when it is not today ("Tomorrow: 0:05 Night train").
void FormatReminderLine(char* buffer, size_t size, const DueReminder& reminder, LocalMoment now);
// The tray icon's tip: "Daymark", and the next timed event when there is one.
void FormatTrayTip(char* buffer, size_t size, const DueReminder* next, LocalMoment now);

// The bookkeeping of the reminder window.
void MarkShown(ReminderBook* book, const ReminderOccurrence& occurrence);
// OK: every shown reminder is done.
void FinishShownReminders(ReminderBook* book);
// "Remind me again": every shown reminder falls due again SNOOZE_SECONDS after now.
void SnoozeShownReminders(ReminderBook* book, LocalMoment now);
// Drops the marks of days that can no longer fall due.
void ForgetPastMarks(ReminderBook* book, LocalMoment now);
void ClearReminderBook(ReminderBook* book);
