// Repeating events: a rule in the manner of an iCalendar RRULE (RFC 5545,
// the part of it people use) and the days it gives. The one engine behind
// the month grid, the upcoming list, the reminders, the editor and the
// calendar files.
//
// Occurrences are whole days, as day numbers of DayNumber (calendar/dates.h).
// Rules are read as python-dateutil's rrule reads them, which is also how
// the tests check them. Where dateutil and the RFC part, dateutil is
// followed: the start is an occurrence only when the rule gives it (the RFC
// counts it always), and a weekly rule's first week begins at the start
// when BYSETPOS picks from it. A rule that the two read differently in
// another way is refused rather than guessed.
#pragma once
#include <cstddef>
#include <cstdint>

enum RuleFrequency : uint8_t { RULE_DAILY, RULE_WEEKLY, RULE_MONTHLY, RULE_YEARLY };

// A weekday of BYDAY: 0 = Sunday ... 6 = Saturday, and which of them in
// the month or year (1 the first, -1 the last), 0 for every one.
struct RuleWeekday {
    int8_t weekday;
    int8_t ordinal;
};

constexpr int RULE_WEEKDAY_MAX = 16;
// Room for the longest rule FormatRecurrenceRule writes, with its end.
constexpr size_t RECURRENCE_RULE_TEXT_MAX = 512;

struct RecurrenceRule {
    uint8_t frequency;         // RuleFrequency
    uint8_t weekStart;         // WKST, 0 = Sunday ... 6; Monday unless the rule says
    uint16_t interval;         // INTERVAL, 1 = every period
    uint16_t months;           // BYMONTH: bit m for month m (1-12)
    uint32_t monthDays;        // BYMONTHDAY: bit d for day d (1-31)
    uint32_t monthDaysFromEnd; // bit d for day -d, counted back from the month's end
    int16_t setPosition;       // BYSETPOS: which one of a period's days, -1 the last; 0 = none
    uint8_t weekdayCount;      // BYDAY
    RuleWeekday weekdays[RULE_WEEKDAY_MAX];
    int32_t count;             // COUNT, 0 = none
    bool hasUntil;             // UNTIL:
    bool untilUtc;             // given in UTC ('Z'); the caller turns it into local time
    int16_t untilMinute;       // its time as minutes of the day, or -1 for a date
    int32_t untilDay;          // its date
};

// Each occurrence starts on a day in these years; none later is given.
constexpr int32_t RECURRENCE_FIRST_YEAR = 1600;
constexpr int32_t RECURRENCE_LAST_YEAR = 2399;
constexpr int32_t RECURRENCE_FIRST_DAY = -135140;  // 1 January 1600
constexpr int32_t RECURRENCE_LAST_DAY = 157053;    // 31 December 2399
// An occurrence lasts at most a year.
constexpr int32_t RECURRENCE_DURATION_MAX = 366;
// Days taken out of a series (EXDATE). SkipOccurrence refuses one more, so
// that a caller can keep that day as an occurrence and say so.
constexpr int RECURRENCE_SKIPPED_MAX = 64;

// Days that are no day: NextOccurrence when none comes, LastOccurrence of a
// series without an end, LastOccurrence of a series with no occurrence.
constexpr int32_t RECURRENCE_NONE = INT32_MAX;
constexpr int32_t RECURRENCE_ENDLESS = INT32_MAX;
constexpr int32_t RECURRENCE_EMPTY = INT32_MIN;

// A repeating event's days: what its stored form holds besides the text.
struct Recurrence {
    int32_t startDay;          // DTSTART's date
    int16_t startMinute;       // its time as minutes of the day, or -1 all day
    int32_t durationDays;      // days each occurrence lasts, 1 or more
    RecurrenceRule rule;
    int32_t skippedCount;
    int32_t skipped[RECURRENCE_SKIPPED_MAX];  // EXDATE days; SettleRecurrence sorts them
    // Filled by SettleRecurrence, skipped days not taken out:
    int32_t firstDay;          // the rule's first day, or RECURRENCE_NONE when it gives none
    int32_t lastDay;           // its last (COUNT, UNTIL), RECURRENCE_ENDLESS, or RECURRENCE_EMPTY
};

// FREQ=DAILY with nothing else: every day, weeks from Monday, no end.
void ClearRecurrenceRule(RecurrenceRule* rule);

// Reads an RRULE value such as "FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20271231".
// False for anything Daymark does not follow, with an English sentence
// saying why in *refusal (a static text; refusal may be null).
bool ParseRecurrenceRule(const char* text, RecurrenceRule* rule, const char** refusal);
// The checks of the reading, for a rule filled in by code.
bool CheckRecurrenceRule(const RecurrenceRule& rule, const char** refusal);
// The rule as RRULE text that reads back as the same rule; false, with an
// empty buffer, when it does not fit whole.
bool FormatRecurrenceRule(const RecurrenceRule& rule, char* buffer, size_t size);

// Call after filling or changing a Recurrence: checks it, sorts the skipped
// days and works out the first and last day. False for a record the engine
// cannot follow (its start outside the years above, its rule refused, ...),
// which then gives no occurrence at all. COUNT counts the occurrences
// before skipped days are taken out, as RFC 5545 says.
bool SettleRecurrence(Recurrence* recurrence);
// Takes a day out of a settled series; false when the list is full.
bool SkipOccurrence(Recurrence* recurrence, int32_t day);

// An occurrence starts on the day (a skipped one does not).
bool StartsOn(const Recurrence& recurrence, int32_t day);
// An occurrence starts on the day or started before and still lasts.
bool CoversDay(const Recurrence& recurrence, int32_t day);
// The start days of the occurrences with a day in [firstDay, lastDay],
// ascending: at most capacity of them, and how many were written. Ask
// again from the day after the last one for more.
int ListOccurrences(const Recurrence& recurrence, int32_t firstDay, int32_t lastDay, int32_t* starts,
                    int capacity);
// The first start day on or after the day, or RECURRENCE_NONE.
int32_t NextOccurrence(const Recurrence& recurrence, int32_t fromDay);
// The last start day, RECURRENCE_ENDLESS, or RECURRENCE_EMPTY when the
// series has no occurrence left.
int32_t LastOccurrence(const Recurrence& recurrence);
