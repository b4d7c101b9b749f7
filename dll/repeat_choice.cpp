/*
 * Translates repeat settings to a recurrence rule and back, and parses and prints the numbers and
 * dates typed for them. Going to a rule, the settings are checked first, then written into a
 * cleared rule, and the engine's own check has the last word. Coming back, the settings are a
 * guess from the rule's fields, which is turned into a rule again and accepted if both rules mean
 * the same. The opened day decides the monthly and yearly dates, while the start day fills what a
 * rule leaves out and bounds the end date. Nothing is kept between calls.
 */
#include "dll/repeat_choice.h"
#include "base/format_text.h"
#include "calendar/dates.h"

namespace {

constexpr int MONDAY = 1;

int WeekdayOfDay(int32_t day)
{
    int32_t shifted = (day + 4) % 7;  // 1 January 1970 was a Thursday
    // The remainder takes the sign of the dividend, so days before 1970 need the shift: day -5
    // gives -1, which becomes 6, a Saturday.
    return shifted < 0 ? shifted + 7 : shifted;
}

void CivilOf(int32_t day, int32_t* year, int32_t* month, int32_t* monthDay)
{
    CivilFromDays(day, year, month, monthDay);
}

bool InEngineYears(int32_t day) { return day >= RECURRENCE_FIRST_DAY && day <= RECURRENCE_LAST_DAY; }

// Ordinal 0 stands for the weekday in every week, 1 to 5 count from the start of the month and -1
// is the last one. A weekday that finds the array full is dropped without a sign to the caller.
void AddWeekday(RecurrenceRule* rule, int weekday, int ordinal)
{
    if (rule->weekdayCount >= RULE_WEEKDAY_MAX)
        return;
    rule->weekdays[rule->weekdayCount++] = RuleWeekday{static_cast<int8_t>(weekday), static_cast<int8_t>(ordinal)};
}

// The monthly rule's days, picked by the opened day's place.
void SetMonthlyDays(RecurrenceRule* rule, uint8_t way, const DayPlace& place)
{
    // Bit n of the masks stands for day n, so bit 0 stays unused: day 26 sets bit 26, and bit 1 of
    // monthDaysFromEnd is the last day. An unknown way adds nothing.
    switch (way) {
    case MONTHLY_ON_DAY: rule->monthDays = 1u << place.monthDay; break;
    case MONTHLY_ON_WEEKDAY: AddWeekday(rule, place.weekday, place.ordinal); break;
    case MONTHLY_ON_LAST_WEEKDAY: AddWeekday(rule, place.weekday, -1); break;
    case MONTHLY_ON_LAST_DAY: rule->monthDaysFromEnd = 1u << 1; break;
    }
}

// The way a monthly rule reads as, before the check that the opened day
// offers it.
uint8_t MonthlyWayOfRule(const RecurrenceRule& rule)
{
    // This looks at just enough of the rule to pick a way. Several weekdays or extra month days
    // fall through to some answer too, and ChoiceOfRule finds the difference when it compares the
    // rules.
    if (rule.weekdayCount == 1)
        return rule.weekdays[0].ordinal < 0 ? MONTHLY_ON_LAST_WEEKDAY : MONTHLY_ON_WEEKDAY;
    if (rule.monthDaysFromEnd)
        return MONTHLY_ON_LAST_DAY;
    return MONTHLY_ON_DAY;
}

bool Offers(int32_t day, uint8_t way)
{
    uint8_t ways[MONTHLY_WAY_COUNT];
    int count = MonthlyWaysOf(day, ways);
    for (int i = 0; i < count; ++i)
        if (ways[i] == way)
            return true;
    return false;
}

// The rule with what the start supplies when the rule leaves it out, as
// the engine and python-dateutil read it.
RecurrenceRule WithStartDefaults(const RecurrenceRule& rule, int32_t startDay)
{
    RecurrenceRule filled = rule;
    // Judged on the rule as given, before anything is filled in. A monthly or yearly rule with
    // even one of these fields set gets no defaults here.
    const bool picksNothing = !rule.months && !rule.monthDays && !rule.monthDaysFromEnd && !rule.weekdayCount;
    int32_t year, month, monthDay;
    CivilOf(startDay, &year, &month, &monthDay);
    // A bare weekly rule starting on a Thursday becomes weekly on Thursday, so it compares equal
    // to one that names the day.
    if (rule.frequency == RULE_WEEKLY && !rule.weekdayCount)
        AddWeekday(&filled, WeekdayOfDay(startDay), 0);
    if (rule.frequency == RULE_MONTHLY && picksNothing)
        filled.monthDays = 1u << monthDay;
    if (rule.frequency == RULE_YEARLY && picksNothing) {
        filled.months = static_cast<uint16_t>(1u << month);
        filled.monthDays = 1u << monthDay;
    }
    return filled;
}

bool HasWeekday(const RecurrenceRule& rule, RuleWeekday day)
{
    for (int i = 0; i < rule.weekdayCount; ++i)
        if (rule.weekdays[i].weekday == day.weekday && rule.weekdays[i].ordinal == day.ordinal)
            return true;
    return false;
}

// The order of the weekdays does not matter: the counts must agree, and then each weekday of a is
// looked up in b with its ordinal.
bool SameWeekdays(const RecurrenceRule& a, const RecurrenceRule& b)
{
    if (a.weekdayCount != b.weekdayCount)
        return false;
    for (int i = 0; i < a.weekdayCount; ++i)
        if (!HasWeekday(b, a.weekdays[i]))
            return false;
    return true;
}

bool SameEnd(const RecurrenceRule& a, const RecurrenceRule& b)
{
    if (a.count != b.count || a.hasUntil != b.hasUntil)
        return false;
    // The until fields are compared just when both rules have an end date, so values left in them
    // otherwise cannot make two rules differ.
    return !a.hasUntil ||
           (a.untilDay == b.untilDay && a.untilMinute == b.untilMinute && a.untilUtc == b.untilUtc);
}

const char* SkipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// One to maxDigits digits; text moves past them.
bool TakeDigits(const char** text, int maxDigits, int32_t* value)
{
    int32_t number = 0;
    int digits = 0;
    while (**text >= '0' && **text <= '9') {
        // One digit too many fails at once, leaving value unwritten. The callers pass at most 4,
        // so number stays below 10000 and cannot overflow.
        if (++digits > maxDigits)
            return false;
        number = number * 10 + (**text - '0');
        ++*text;
    }
    *value = number;
    return digits > 0;
}

}  // namespace

DayPlace PlaceOfDay(int32_t day)
{
    int32_t year, month, monthDay;
    CivilOf(day, &year, &month, &monthDay);
    const int length = GregorianDaysInMonth(year, month);
    DayPlace place;
    place.monthDay = monthDay;
    place.weekday = WeekdayOfDay(day);
    // Days 1-7 are the first of their weekday, 8-14 the second and so on: day 26 gives 25 / 7 + 1
    // = 4.
    place.ordinal = (monthDay - 1) / 7 + 1;
    // In a month of 31 days, day 24 is not the last of its weekday, since 24 + 7 is still 31, but
    // day 25 is.
    place.lastWeekday = monthDay + 7 > length;
    place.lastDay = monthDay == length;
    return place;
}

// The array has room for all four ways, which a day such as the 31st fills. Day 26 of a 31-day
// month gets three, without the last day.
int MonthlyWaysOf(int32_t day, uint8_t ways[MONTHLY_WAY_COUNT])
{
    const DayPlace place = PlaceOfDay(day);
    int count = 0;
    ways[count++] = MONTHLY_ON_DAY;
    ways[count++] = MONTHLY_ON_WEEKDAY;
    if (place.lastWeekday)
        ways[count++] = MONTHLY_ON_LAST_WEEKDAY;
    if (place.lastDay)
        ways[count++] = MONTHLY_ON_LAST_DAY;
    return count;
}

void DefaultRepeatChoice(int32_t day, RepeatChoice* choice)
{
    *choice = RepeatChoice{};
    choice->kind = REPEAT_NEVER;
    choice->interval = 1;
    // One bit is set for the day's own weekday, so switching to weekly starts from a choice that
    // passes the check.
    choice->weekdays = static_cast<uint8_t>(1u << WeekdayOfDay(day));
    choice->monthlyWay = MONTHLY_ON_DAY;
    choice->end = ENDS_NEVER;
    choice->endDay = day;
    choice->count = 10;
}

// The first problem found is the answer. Weekdays, count and end date are looked at only when the
// kind or end uses them, so stale values in unused settings do no harm. An end date equal to the
// start day passes.
ChoiceProblem CheckRepeatChoice(const RepeatChoice& choice, int32_t startDay)
{
    if (choice.interval < 1 || choice.interval > REPEAT_INTERVAL_MAX)
        return CHOICE_BAD_INTERVAL;
    if (choice.kind == REPEAT_WEEKLY && (choice.weekdays & 0x7F) == 0)
        return CHOICE_NO_WEEKDAY;
    if (choice.end == ENDS_AFTER && (choice.count < 1 || choice.count > REPEAT_COUNT_MAX))
        return CHOICE_BAD_COUNT;
    if (choice.end == ENDS_ON_DATE && choice.endDay < startDay)
        return CHOICE_END_BEFORE_START;
    return CHOICE_OK;
}

bool RuleOfChoice(const RepeatChoice& choice, int32_t startDay, int32_t openedDay, RecurrenceRule* rule)
{
    if (choice.kind == REPEAT_NEVER || choice.kind > REPEAT_YEARLY || CheckRepeatChoice(choice, startDay) != CHOICE_OK)
        return false;
    // CheckRepeatChoice bounds the end date from below by the start alone, so the range the engine
    // follows is tested here.
    if (choice.end == ENDS_ON_DATE && !InEngineYears(choice.endDay))
        return false;
    // From here on the caller's rule is overwritten, and a later false can leave it half filled.
    // Use it only after true.
    ClearRecurrenceRule(rule);
    // Relies on both enums listing daily, weekly, monthly and yearly in the same order.
    rule->frequency = static_cast<uint8_t>(choice.kind - REPEAT_DAILY + RULE_DAILY);
    rule->interval = static_cast<uint16_t>(choice.interval);
    const DayPlace place = PlaceOfDay(openedDay);
    if (choice.kind == REPEAT_WEEKLY) {
        // Monday first, as calendars write BYDAY.
        for (int i = 0; i < 7; ++i) {
            int weekday = (MONDAY + i) % 7;
            if (choice.weekdays & (1u << weekday))
                AddWeekday(rule, weekday, 0);
        }
    } else if (choice.kind == REPEAT_MONTHLY) {
        // A way the opened day does not have is refused, such as the last day when the editor
        // opened on the 26th of a longer month.
        if (!Offers(openedDay, choice.monthlyWay))
            return false;
        SetMonthlyDays(rule, choice.monthlyWay, place);
    } else if (choice.kind == REPEAT_YEARLY) {
        // Every year on the opened day's date; a series of another date
        // says which month and day.
        int32_t year, month, monthDay, startYear, startMonth, startMonthDay;
        CivilOf(openedDay, &year, &month, &monthDay);
        CivilOf(startDay, &startYear, &startMonth, &startMonthDay);
        // When both dates share month and day the rule stays bare, because the start supplies
        // them. A series starting 1 March but opened on 5 April gets month bit 4 and day bit 5.
        if (month != startMonth || monthDay != startMonthDay) {
            rule->months = static_cast<uint16_t>(1u << month);
            rule->monthDays = 1u << monthDay;
        }
    }
    if (choice.end == ENDS_AFTER)
        rule->count = choice.count;
    if (choice.end == ENDS_ON_DATE) {
        rule->hasUntil = true;
        rule->untilUtc = false;
        // Minute -1 marks an end date without a time. SameEnd compares it, so a rule whose UNTIL
        // has a time does not match one made here.
        rule->untilMinute = -1;
        rule->untilDay = choice.endDay;
    }
    return CheckRecurrenceRule(*rule, nullptr);
}

bool ChoiceOfRule(const RecurrenceRule& rule, int32_t startDay, int32_t openedDay, RepeatChoice* choice)
{
    // Tested before the conversion, so that values beyond what the settings allow never reach the
    // narrower fields and comparisons below.
    if (rule.frequency > RULE_YEARLY || rule.interval > REPEAT_INTERVAL_MAX || rule.count > REPEAT_COUNT_MAX)
        return false;
    RepeatChoice read;
    DefaultRepeatChoice(openedDay, &read);
    read.kind = static_cast<uint8_t>(REPEAT_DAILY + rule.frequency - RULE_DAILY);
    read.interval = rule.interval;
    if (rule.frequency == RULE_WEEKLY) {
        // The missing weekday comes from the start of the series, not from the opened day that the
        // defaults above used.
        const RecurrenceRule filled = WithStartDefaults(rule, startDay);
        read.weekdays = 0;
        // Ordinals are lost in the bit mask, so a weekly rule that carries one fails the
        // comparison below.
        for (int i = 0; i < filled.weekdayCount; ++i)
            read.weekdays = static_cast<uint8_t>(read.weekdays | (1u << filled.weekdays[i].weekday));
    }
    if (rule.frequency == RULE_MONTHLY)
        read.monthlyWay = MonthlyWayOfRule(rule);
    // Count goes first. A rule with both a count and an end date is refused below, as the rebuilt
    // rule has the count alone.
    if (rule.count > 0) {
        read.end = ENDS_AFTER;
        read.count = rule.count;
    } else if (rule.hasUntil) {
        read.end = ENDS_ON_DATE;
        read.endDay = rule.untilDay;
    }
    // Whatever the controls would leave out shows as a different rule.
    RecurrenceRule again;
    // A monthly rule for day 26 opened on the 27th is rebuilt for day 27, differs, and is refused.
    // The caller's choice is written after this test, so it stays untouched on false.
    if (!RuleOfChoice(read, startDay, openedDay, &again) || !SameRule(rule, again, startDay))
        return false;
    *choice = read;
    return true;
}

bool SameRule(const RecurrenceRule& a, const RecurrenceRule& b, int32_t startDay)
{
    const RecurrenceRule x = WithStartDefaults(a, startDay);
    const RecurrenceRule y = WithStartDefaults(b, startDay);
    return x.frequency == y.frequency && x.interval == y.interval && x.weekStart == y.weekStart &&
           x.months == y.months && x.monthDays == y.monthDays && x.monthDaysFromEnd == y.monthDaysFromEnd &&
           x.setPosition == y.setPosition && SameWeekdays(x, y) && SameEnd(x, y);
}

bool ReadChoiceNumber(const char* text, int32_t max, int32_t* value)
{
    const char* at = SkipBlanks(text);
    int32_t number;
    // The whole text must be used up, so "12a" fails, while "0005" reads as 5. Value is written
    // only on success.
    if (!TakeDigits(&at, 4, &number) || *SkipBlanks(at) != '\0' || number < 1 || number > max)
        return false;
    *value = number;
    return true;
}

bool ReadChoiceDate(const char* text, int32_t* day)
{
    const char* at = SkipBlanks(text);
    int32_t month, monthDay, year;
    // The tests run left to right and stop at the first failure, so the pointer never reads past
    // the end of the text.
    if (!TakeDigits(&at, 2, &month) || *at++ != '/' || !TakeDigits(&at, 2, &monthDay) || *at++ != '/')
        return false;
    const char* yearStart = at;
    // The year needs exactly four digits: "12/31/27" is refused rather than taken as the year 27.
    if (!TakeDigits(&at, 4, &year) || at - yearStart != 4 || *SkipBlanks(at) != '\0')
        return false;
    // Two digits can still make a month 13 or a 30 February, so the calendar has to confirm the
    // day before DayNumber gets it.
    if (year < RECURRENCE_FIRST_YEAR || year > RECURRENCE_LAST_YEAR || !GregorianDayExists(year, month, monthDay))
        return false;
    *day = static_cast<int32_t>(DayNumber(year, month, monthDay));
    return true;
}

void FormatChoiceDate(int32_t day, char* text, size_t size)
{
    int32_t year, month, monthDay;
    CivilOf(day, &year, &month, &monthDay);
    FormatBounded(text, size, "%02d/%02d/%04d", static_cast<int>(month), static_cast<int>(monthDay),
                  static_cast<int>(year));
}
