// The event editor's Repeat controls as a record, and their translation to
// and from a repeat rule (calendar/recurrence.h). Days are day numbers of
// DayNumber. The monthly ways are worded from the day the editor opened on
// ("On day 26", "On the fourth Saturday", "On the last day"), so a choice
// is read and written against that day. Nothing here knows a window.
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/recurrence.h"

enum RepeatKind : uint8_t { REPEAT_NEVER, REPEAT_DAILY, REPEAT_WEEKLY, REPEAT_MONTHLY, REPEAT_YEARLY };
enum MonthlyWay : uint8_t { MONTHLY_ON_DAY, MONTHLY_ON_WEEKDAY, MONTHLY_ON_LAST_WEEKDAY, MONTHLY_ON_LAST_DAY };
enum RepeatEnd : uint8_t { ENDS_NEVER, ENDS_ON_DATE, ENDS_AFTER };

constexpr int32_t REPEAT_INTERVAL_MAX = 99;
constexpr int32_t REPEAT_COUNT_MAX = 999;
constexpr int MONTHLY_WAY_COUNT = 4;
constexpr size_t CHOICE_DATE_SIZE = 16;  // "12/31/2027" and its end

struct RepeatChoice {
    uint8_t kind;        // RepeatKind
    int32_t interval;    // every N days, weeks, months or years
    uint8_t weekdays;    // weekly: bit w for weekday w, 0 = Sunday
    uint8_t monthlyWay;  // MonthlyWay, of the opened day
    uint8_t end;         // RepeatEnd
    int32_t endDay;      // ENDS_ON_DATE: no occurrence starts after it
    int32_t count;       // ENDS_AFTER: the number of occurrences
};

// Where a day lies in its month, for the monthly ways.
struct DayPlace {
    int32_t monthDay;  // 1-31
    int weekday;       // 0 = Sunday
    int ordinal;       // the day is its month's ordinal-th such weekday, 1-5
    bool lastWeekday;  // no such weekday follows in the month
    bool lastDay;      // the month's last day
};
DayPlace PlaceOfDay(int32_t day);

// The monthly ways a day offers, in the order the list shows them: its day
// of the month and its n-th weekday always, the last weekday and the last
// day where the day is one. Answers how many went into ways.
int MonthlyWaysOf(int32_t day, uint8_t ways[MONTHLY_WAY_COUNT]);

// Never repeating, with the other controls ready for a series from the
// day: weekly on its weekday, on its day of the month, every 1, no end.
void DefaultRepeatChoice(int32_t day, RepeatChoice* choice);

// What keeps a choice from being a rule, in the order the dialog checks.
enum ChoiceProblem {
    CHOICE_OK,
    CHOICE_BAD_INTERVAL,       // not 1-99
    CHOICE_NO_WEEKDAY,         // weekly without a weekday
    CHOICE_BAD_COUNT,          // not 1-999
    CHOICE_END_BEFORE_START,   // an end date before the series' first day
};
ChoiceProblem CheckRepeatChoice(const RepeatChoice& choice, int32_t startDay);

// The rule of a choice for a series that starts on startDay, the controls
// read against openedDay; false for Never or a choice that fails its check.
bool RuleOfChoice(const RepeatChoice& choice, int32_t startDay, int32_t openedDay, RecurrenceRule* rule);
// The choice whose rule is this one, as the controls of openedDay show it;
// false when they cannot show the rule (BYSETPOS, BYMONTH, a time in
// UNTIL, ...), and the rule is then kept as it is.
bool ChoiceOfRule(const RecurrenceRule& rule, int32_t startDay, int32_t openedDay, RepeatChoice* choice);
// Two rules that give the same days for a series starting on startDay, the
// start's defaults filled in (FREQ=WEEKLY alone is BYDAY of the start's
// weekday, and so on).
bool SameRule(const RecurrenceRule& a, const RecurrenceRule& b, int32_t startDay);

// A whole number of 1 to max digits typed in a field, blanks around it
// allowed; false for anything else or a number outside 1-max.
bool ReadChoiceNumber(const char* text, int32_t max, int32_t* value);
// An end date as the event lines write dates, "12/31/2027" (one digit of
// month or day allowed); false for anything else or a day the engine does
// not follow.
bool ReadChoiceDate(const char* text, int32_t* day);
void FormatChoiceDate(int32_t day, char* text, size_t size);
