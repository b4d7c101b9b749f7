// The days a repeat rule gives. A rule's periods (its years, months or
// weeks, and a daily rule's months) are reached by arithmetic, never by
// walking from the start, and a period's days are bit sets of its months,
// one bit a day, so that a month of the grid costs a few operations.
#include "calendar/recurrence.h"
#include "calendar/dates.h"

namespace {

constexpr uint8_t ALL_WEEKDAYS = 0x7F;
constexpr uint16_t ALL_MONTHS = 0x1FFE;
constexpr int32_t NO_UNIT = INT32_MIN;

// What a settled rule means, with the start's defaults filled in: the
// parts of a rule that limit or pick days, as masks.
struct Pattern {
    uint8_t frequency;
    int32_t interval;
    int32_t start;              // the first and last day an occurrence may have
    int32_t end;
    int32_t startUnit;          // the period of the start
    int32_t weekAnchor;         // a day on which the rule's weeks begin
    uint16_t months;            // bit m: month m may hold days
    uint32_t monthDays;         // bit d: day d; none here or below means any day
    uint32_t monthDaysFromEnd;  // bit d: day -d
    uint8_t weekdays;           // bit w: weekday w
    const RuleWeekday* numbered;  // numbered weekdays (2MO, -1FR), when BYDAY has them
    int numberedCount;
    bool numberedInYear;        // counted through the year rather than the month
    int setPosition;
};

// A run of a period's days, at most 31 (a month, or a week): bit d is the
// day firstDay + d - 1.
struct MonthDays {
    int32_t firstDay;
    uint32_t days;
};

// A period's days, month by month, ascending.
struct PeriodDays {
    MonthDays months[12];
    int count;
};

int32_t FloorDiv(int32_t a, int32_t b)
{
    int32_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int32_t FloorMod(int32_t a, int32_t b)
{
    return a - FloorDiv(a, b) * b;
}

int32_t Clamp(int64_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : static_cast<int32_t>(value);
}



int32_t FirstDayOfMonth(int32_t year, int month)
{
    return static_cast<int32_t>(DayNumber(year, month, 1));
}

int LowestBit(uint32_t bits)
{
    return __builtin_ctz(bits);
}

int HighestBit(uint32_t bits)
{
    return 31 - __builtin_clz(bits);
}

// ---- A month's days ----

uint32_t AllDays(int length)
{
    return static_cast<uint32_t>(((uint64_t(1) << length) - 1) << 1);
}

// The bits of the days from lo to hi in the month that begins on firstDay.
uint32_t DaysBetween(int32_t firstDay, int32_t lo, int32_t hi)
{
    int64_t from = int64_t(lo) - firstDay + 1;
    int64_t to = int64_t(hi) - firstDay + 1;
    if (from < 1)
        from = 1;
    if (to > 31)
        to = 31;
    if (from > to)
        return 0;
    return static_cast<uint32_t>(((uint64_t(2) << to) - 1) & ~((uint64_t(1) << from) - 1));
}

uint32_t DaysFromEnd(uint32_t fromEnd, int length)
{
    uint32_t days = 0;
    for (uint32_t bits = fromEnd; bits; bits &= bits - 1) {
        int back = LowestBit(bits);
        if (back <= length)
            days |= 1u << (length + 1 - back);
    }
    return days;
}

// The days of a month that fall on the weekdays: the week's pattern,
// turned to start on the month's first weekday, repeated five times.
uint32_t WeekdayDays(uint8_t weekdays, int firstWeekday)
{
    uint64_t week = ((weekdays >> firstWeekday) | (weekdays << (7 - firstWeekday))) & ALL_WEEKDAYS;
    uint64_t month = week | (week << 7) | (week << 14) | (week << 21) | (week << 28);
    return static_cast<uint32_t>(month << 1);
}

uint32_t NumberedInMonth(const Pattern& p, int firstWeekday, int length)
{
    int lastWeekday = (firstWeekday + length - 1) % 7;
    uint32_t days = 0;
    for (int i = 0; i < p.numberedCount; ++i) {
        int weekday = p.numbered[i].weekday, n = p.numbered[i].ordinal;
        int day = n > 0 ? 1 + (weekday - firstWeekday + 7) % 7 + (n - 1) * 7
                        : length - (lastWeekday - weekday + 7) % 7 + (n + 1) * 7;
        if (day >= 1 && day <= length)
            days |= 1u << day;
    }
    return days;
}

uint32_t NumberedInYear(const Pattern& p, int32_t year, int32_t monthFirst, int length)
{
    int32_t yearFirst = FirstDayOfMonth(year, 1);
    int yearLength = IsGregorianLeapYear(year) ? 366 : 365;
    int firstWeekday = WeekdayOfDay(yearFirst);
    int lastWeekday = (firstWeekday + yearLength - 1) % 7;
    uint32_t days = 0;
    for (int i = 0; i < p.numberedCount; ++i) {
        int weekday = p.numbered[i].weekday, n = p.numbered[i].ordinal;
        int index = n > 0 ? (weekday - firstWeekday + 7) % 7 + (n - 1) * 7
                          : yearLength - 1 - (lastWeekday - weekday + 7) % 7 + (n + 1) * 7;
        int32_t day = yearFirst + index;
        if (index >= 0 && index < yearLength && day >= monthFirst && day < monthFirst + length)
            days |= 1u << (day - monthFirst + 1);
    }
    return days;
}

// The days of a month that the rule's BYMONTH, BYMONTHDAY and BYDAY let through.
uint32_t RuleDaysOfMonth(const Pattern& p, int32_t year, int month, int32_t firstDay)
{
    if (!((p.months >> month) & 1u))
        return 0;
    int length = GregorianDaysInMonth(year, month);
    uint32_t days = AllDays(length);
    if (p.monthDays || p.monthDaysFromEnd)
        days &= p.monthDays | DaysFromEnd(p.monthDaysFromEnd, length);
    int firstWeekday = WeekdayOfDay(firstDay);
    if (p.weekdays != ALL_WEEKDAYS)
        days &= WeekdayDays(p.weekdays, firstWeekday);
    if (p.numberedCount)
        days &= p.numberedInYear ? NumberedInYear(p, year, firstDay, length) : NumberedInMonth(p, firstWeekday, length);
    return days;
}

// A daily rule's days of a month: every interval-th day from the start.
uint32_t DailyDays(const Pattern& p, int32_t firstDay, int length)
{
    if (p.interval == 1)
        return AllDays(length);
    uint32_t days = 0;
    for (int day = 1 + FloorMod(p.start - firstDay, p.interval); day <= length; day += p.interval)
        days |= 1u << day;
    return days;
}

// ---- Periods ----
// A period ("unit") is a year, a month or a week by its number: the year,
// year * 12 + month - 1, or weeks from the week anchor. A daily rule goes
// by months, its interval being in its days.

int32_t UnitOfDay(const Pattern& p, int32_t day)
{
    if (p.frequency == RULE_WEEKLY)
        return FloorDiv(day - p.weekAnchor, 7);
    int32_t year, month, monthDay;
    CivilFromDays(day, &year, &month, &monthDay);
    return p.frequency == RULE_YEARLY ? year : year * 12 + month - 1;
}

int32_t UnitFirstDay(const Pattern& p, int32_t unit)
{
    if (p.frequency == RULE_YEARLY)
        return FirstDayOfMonth(unit, 1);
    if (p.frequency == RULE_WEEKLY)
        return p.weekAnchor + unit * 7;
    return FirstDayOfMonth(unit / 12, unit % 12 + 1);
}

int32_t UnitLastDay(const Pattern& p, int32_t unit)
{
    if (p.frequency == RULE_YEARLY)
        return FirstDayOfMonth(unit + 1, 1) - 1;
    if (p.frequency == RULE_WEEKLY)
        return p.weekAnchor + unit * 7 + 6;
    return UnitFirstDay(p, unit) + GregorianDaysInMonth(unit / 12, unit % 12 + 1) - 1;
}

// A daily rule's first day on or after a day not before the start, and
// its last on or before one.
int32_t DailyOnOrAfter(const Pattern& p, int32_t day)
{
    return day + FloorMod(p.start - day, p.interval);
}

int32_t DailyOnOrBefore(const Pattern& p, int32_t day)
{
    return day - FloorMod(day - p.start, p.interval);
}

// A daily rule whose interval is longer than a month skips months.
bool SkipsMonths(const Pattern& p)
{
    return p.frequency == RULE_DAILY && p.interval > 28;
}

bool MonthAllowed(const Pattern& p, int32_t unit)
{
    return (p.months >> (unit % 12 + 1)) & 1u;
}

// A daily rule goes by the months BYMONTH allows that hold one of its
// days; none after the last year.
int32_t NextDailyUnit(const Pattern& p, int32_t unit)
{
    constexpr int32_t LAST_MONTH = RECURRENCE_LAST_YEAR * 12 + 11;
    do {
        unit = SkipsMonths(p) ? UnitOfDay(p, DailyOnOrAfter(p, UnitLastDay(p, unit) + 1)) : unit + 1;
    } while (!MonthAllowed(p, unit) && unit <= LAST_MONTH);
    return unit;
}

int32_t PreviousDailyUnit(const Pattern& p, int32_t unit)
{
    do {
        if (unit <= p.startUnit)
            return NO_UNIT;
        int32_t before = UnitFirstDay(p, unit) - 1;
        if (before < p.start)
            return NO_UNIT;
        unit = SkipsMonths(p) ? UnitOfDay(p, DailyOnOrBefore(p, before)) : unit - 1;
    } while (!MonthAllowed(p, unit));
    return unit;
}

// The first of the rule's periods that ends on or after the day (the day
// not before the start).
int32_t FirstUnitFrom(const Pattern& p, int32_t day)
{
    if (p.frequency == RULE_DAILY) {
        int32_t unit = UnitOfDay(p, DailyOnOrAfter(p, day));
        return MonthAllowed(p, unit) ? unit : NextDailyUnit(p, unit);
    }
    int32_t after = UnitOfDay(p, day) - p.startUnit;
    return p.startUnit + (after + p.interval - 1) / p.interval * p.interval;
}

// The last of the rule's periods that begins on or before the day.
int32_t LastUnitUpTo(const Pattern& p, int32_t day)
{
    if (p.frequency == RULE_DAILY) {
        int32_t unit = UnitOfDay(p, DailyOnOrBefore(p, day));
        return MonthAllowed(p, unit) ? unit : PreviousDailyUnit(p, unit);
    }
    return p.startUnit + (UnitOfDay(p, day) - p.startUnit) / p.interval * p.interval;
}

int32_t NextUnit(const Pattern& p, int32_t unit)
{
    return p.frequency == RULE_DAILY ? NextDailyUnit(p, unit) : unit + p.interval;
}

int32_t PreviousUnit(const Pattern& p, int32_t unit)
{
    if (p.frequency == RULE_DAILY)
        return PreviousDailyUnit(p, unit);
    return unit <= p.startUnit ? NO_UNIT : unit - p.interval;
}

void AddMonth(PeriodDays* period, int32_t firstDay, uint32_t days)
{
    if (days)
        period->months[period->count++] = {firstDay, days};
}

// Without BYSETPOS only the months that meet [lo, hi] are needed.
void YearDays(const Pattern& p, int32_t year, int32_t lo, int32_t hi, PeriodDays* period)
{
    for (int month = 1; month <= 12; ++month) {
        if (!((p.months >> month) & 1u))
            continue;
        int32_t first = FirstDayOfMonth(year, month);
        if (p.setPosition == 0 && (first > hi || first + GregorianDaysInMonth(year, month) - 1 < lo))
            continue;
        AddMonth(period, first, RuleDaysOfMonth(p, year, month, first));
    }
}

// As dateutil has it, the first week begins at the start, which matters
// to BYSETPOS.
void WeekDays(const Pattern& p, int32_t week, PeriodDays* period)
{
    int32_t first = p.weekAnchor + week * 7;
    int32_t last = first + 6;
    if (week == p.startUnit && first < p.start)
        first = p.start;
    // Without BYMONTH the week needs no months: its days are one run.
    if (p.months == ALL_MONTHS) {
        int32_t weekFirst = last - 6;
        uint32_t days = WeekdayDays(p.weekdays, WeekdayOfDay(weekFirst)) & DaysBetween(weekFirst, first, last);
        AddMonth(period, weekFirst, days);
        return;
    }
    int32_t year, month, day;
    CivilFromDays(first, &year, &month, &day);
    int32_t monthFirst = first - day + 1;
    while (monthFirst <= last) {
        int32_t next = monthFirst + GregorianDaysInMonth(year, month);
        uint32_t days = RuleDaysOfMonth(p, year, month, monthFirst) & DaysBetween(monthFirst, first, last);
        AddMonth(period, monthFirst, days);
        monthFirst = next;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

int CountDays(const PeriodDays& period)
{
    int total = 0;
    for (int i = 0; i < period.count; ++i)
        total += __builtin_popcount(period.months[i].days);
    return total;
}

// BYSETPOS: only the position-th day of the period stays, counted from
// the end when negative.
void KeepPosition(PeriodDays* period, int position)
{
    int total = CountDays(*period);
    int index = position > 0 ? position - 1 : total + position;
    if (index < 0 || index >= total) {
        period->count = 0;
        return;
    }
    for (int i = 0; i < period->count; ++i) {
        uint32_t days = period->months[i].days;
        int inMonth = __builtin_popcount(days);
        if (index >= inMonth) {
            index -= inMonth;
            continue;
        }
        while (index-- > 0)
            days &= days - 1;
        period->months[0] = {period->months[i].firstDay, days & (~days + 1)};
        period->count = 1;
        return;
    }
}

void DaysOfUnit(const Pattern& p, int32_t unit, int32_t lo, int32_t hi, PeriodDays* period)
{
    period->count = 0;
    int32_t year = unit / 12;
    int month = unit % 12 + 1;
    switch (p.frequency) {
    case RULE_YEARLY:
        YearDays(p, unit, lo, hi, period);
        break;
    case RULE_MONTHLY: {
        int32_t first = FirstDayOfMonth(year, month);
        AddMonth(period, first, RuleDaysOfMonth(p, year, month, first));
        break;
    }
    case RULE_WEEKLY:
        WeekDays(p, unit, period);
        break;
    default: {
        int32_t first = FirstDayOfMonth(year, month);
        AddMonth(period, first,
                 RuleDaysOfMonth(p, year, month, first) & DailyDays(p, first, GregorianDaysInMonth(year, month)));
        return;  // a day is a daily rule's whole period: BYSETPOS has been settled
    }
    }
    if (p.setPosition)
        KeepPosition(period, p.setPosition);
}

// Called for each day of a walk; false ends the walk.
using DayVisitor = bool (*)(void* context, int32_t day);

// Visits the rule's days in [lo, hi], ascending.
void ForEachRuleDay(const Pattern& p, int32_t lo, int32_t hi, DayVisitor visit, void* context)
{
    if (lo < p.start)
        lo = p.start;
    if (hi > p.end)
        hi = p.end;
    if (lo > hi)
        return;
    for (int32_t unit = FirstUnitFrom(p, lo); UnitFirstDay(p, unit) <= hi; unit = NextUnit(p, unit)) {
        PeriodDays period;
        DaysOfUnit(p, unit, lo, hi, &period);
        for (int i = 0; i < period.count; ++i) {
            const MonthDays& month = period.months[i];
            for (uint32_t days = month.days & DaysBetween(month.firstDay, lo, hi); days; days &= days - 1) {
                if (!visit(context, month.firstDay + LowestBit(days) - 1))
                    return;
            }
        }
    }
}

bool TakeFirst(void* context, int32_t day)
{
    *static_cast<int32_t*>(context) = day;
    return false;
}

int32_t FirstRuleDayIn(const Pattern& p, int32_t lo, int32_t hi)
{
    int32_t found = RECURRENCE_NONE;
    ForEachRuleDay(p, lo, hi, TakeFirst, &found);
    return found;
}

int32_t LastRuleDayIn(const Pattern& p, int32_t lo, int32_t hi)
{
    if (lo < p.start)
        lo = p.start;
    if (hi > p.end)
        hi = p.end;
    if (lo > hi)
        return RECURRENCE_NONE;
    for (int32_t unit = LastUnitUpTo(p, hi); unit != NO_UNIT && UnitLastDay(p, unit) >= lo;
         unit = PreviousUnit(p, unit)) {
        PeriodDays period;
        DaysOfUnit(p, unit, lo, hi, &period);
        for (int i = period.count - 1; i >= 0; --i) {
            uint32_t days = period.months[i].days & DaysBetween(period.months[i].firstDay, lo, hi);
            if (days)
                return period.months[i].firstDay + HighestBit(days) - 1;
        }
    }
    return RECURRENCE_NONE;
}

// ---- The rule of a recurrence ----

// With no day of its own a rule takes the start's: its day of the month
// (and month, yearly) or its weekday.
void TakeStartDefaults(const RecurrenceRule& rule, int32_t start, Pattern* p)
{
    if (rule.weekdayCount || rule.monthDays || rule.monthDaysFromEnd)
        return;
    int32_t year, month, day;
    CivilFromDays(start, &year, &month, &day);
    if (rule.frequency == RULE_YEARLY) {
        if (!rule.months)
            p->months = static_cast<uint16_t>(1u << month);
        p->monthDays = 1u << day;
    } else if (rule.frequency == RULE_MONTHLY) {
        p->monthDays = 1u << day;
    } else if (rule.frequency == RULE_WEEKLY) {
        p->weekdays = static_cast<uint8_t>(1u << WeekdayOfDay(start));
    }
}

Pattern PatternOf(const Recurrence& r, int32_t end)
{
    const RecurrenceRule& rule = r.rule;
    Pattern p = {};
    p.frequency = rule.frequency;
    p.interval = rule.interval > 0 ? rule.interval : 1;
    p.start = r.startDay;
    p.end = end;
    p.weekAnchor = 3 + rule.weekStart % 7;  // day 3, 4 January 1970, was a Sunday
    p.months = rule.months ? rule.months : ALL_MONTHS;
    p.monthDays = rule.monthDays;
    p.monthDaysFromEnd = rule.monthDaysFromEnd;
    p.weekdays = ALL_WEEKDAYS;
    p.numbered = rule.weekdays;
    int count = rule.weekdayCount < RULE_WEEKDAY_MAX ? rule.weekdayCount : RULE_WEEKDAY_MAX;
    // A rule's BYDAY is all numbered or all plain (CheckRecurrenceRule).
    if (count > 0 && rule.weekdays[0].ordinal != 0) {
        p.numberedCount = count;
    } else if (count > 0) {
        p.weekdays = 0;
        for (int i = 0; i < count; ++i)
            p.weekdays = static_cast<uint8_t>(p.weekdays | (1u << (rule.weekdays[i].weekday % 7)));
    }
    p.numberedInYear = rule.frequency == RULE_YEARLY && rule.months == 0;
    p.setPosition = rule.setPosition;
    TakeStartDefaults(rule, r.startDay, &p);
    p.startUnit = UnitOfDay(p, p.start);
    return p;
}

// The last day an occurrence may start on by UNTIL: its day, or the day
// before when the event starts later in the day than UNTIL's time.
int32_t UntilBound(const Recurrence& r)
{
    if (!r.rule.hasUntil)
        return INT32_MAX;
    bool startsLater = r.rule.untilMinute >= 0 && r.startMinute >= 0 && r.startMinute > r.rule.untilMinute;
    return r.rule.untilDay - (startsLater ? 1 : 0);
}

int32_t BoundedEnd(int32_t day)
{
    return day < RECURRENCE_LAST_DAY ? day : RECURRENCE_LAST_DAY;
}

// A settled recurrence's rule, up to its last day.
Pattern SettledPattern(const Recurrence& r)
{
    return PatternOf(r, BoundedEnd(r.lastDay));
}

// The months of the year a monthly rule comes to: every gcd(interval,
// 12)-th from the start's.
uint16_t MonthsVisited(const Pattern& p)
{
    int step = 12;
    for (int a = p.interval % 12; a != 0;) {
        int rest = step % a;
        step = a;
        a = rest;
    }
    uint16_t months = 0;
    for (int month = p.startUnit % 12; month < p.startUnit % 12 + 12; month += step)
        months = static_cast<uint16_t>(months | (1u << (month % 12 + 1)));
    return months;
}

// The most days one period can give (a daily rule's: one month), found
// over the 28 years from 2000, which hold every kind of year there is (by
// its first weekday and its length); 0 when no period can give one.
int MostDaysInPeriod(const Pattern& p)
{
    // A daily rule every seven days stays on the start's weekday, and a
    // monthly one comes only to some months of the year.
    if (p.frequency == RULE_DAILY && p.interval % 7 == 0 && !((p.weekdays >> WeekdayOfDay(p.start)) & 1u))
        return 0;
    if (p.frequency == RULE_MONTHLY && !(p.months & MonthsVisited(p)))
        return 0;
    int inMonth = 0, inYear = 0;
    for (int32_t year = 2000; year < 2028; ++year) {
        int days = 0;
        for (int month = 1; month <= 12; ++month) {
            int count = __builtin_popcount(RuleDaysOfMonth(p, year, month, FirstDayOfMonth(year, month)));
            days += count;
            inMonth = count > inMonth ? count : inMonth;
        }
        inYear = days > inYear ? days : inYear;
    }
    int most;
    switch (p.frequency) {
    case RULE_YEARLY:
        most = inYear;
        break;
    case RULE_MONTHLY:
        most = inMonth;
        break;
    case RULE_WEEKLY:
        most = inMonth ? __builtin_popcount(p.weekdays) : 0;
        break;
    default: {
        int everyInterval = (30 + p.interval) / p.interval;  // the most a month of 31 days holds
        most = inMonth < everyInterval ? inMonth : everyInterval;
    }
    }
    if (p.setPosition == 0 || p.frequency == RULE_DAILY)
        return most;
    int position = p.setPosition < 0 ? -p.setPosition : p.setPosition;
    return position <= most ? 1 : 0;
}

// The periods of the rule from the one of first to the one of last.
int64_t PeriodsBetween(const Pattern& p, int32_t first, int32_t last)
{
    int64_t step = p.frequency == RULE_DAILY ? 1 : p.interval;
    return (int64_t(UnitOfDay(p, last)) - UnitOfDay(p, first)) / step + 1;
}

// The rule's first day. A rule that gives none in the first years is
// checked before the search goes on through the centuries.
int32_t FirstRuleDay(const Pattern& p)
{
    constexpr int32_t FIRST_YEARS = 28 * 366;
    int32_t early = p.end - p.start > FIRST_YEARS ? p.start + FIRST_YEARS : p.end;
    int32_t first = FirstRuleDayIn(p, p.start, early);
    if (first != RECURRENCE_NONE || early == p.end || MostDaysInPeriod(p) == 0)
        return first;
    return FirstRuleDayIn(p, early + 1, p.end);
}

struct Counting {
    int32_t left;
    int32_t found;
};

bool CountDown(void* context, int32_t day)
{
    Counting* counting = static_cast<Counting*>(context);
    if (--counting->left > 0)
        return true;
    counting->found = day;
    return false;
}

// The count-th day from the first, or RECURRENCE_NONE when the rule's days
// end before it.
int32_t CountedDay(const Pattern& p, int32_t first, int32_t count)
{
    // No day holds two occurrences, and a large count is checked against
    // the most the periods up to the end can hold.
    constexpr int32_t LARGE_COUNT = 1000;
    if (count > int64_t(p.end) - first + 1 ||
        (count > LARGE_COUNT && count > MostDaysInPeriod(p) * PeriodsBetween(p, first, p.end)))
        return RECURRENCE_NONE;
    Counting counting = {count, RECURRENCE_NONE};
    ForEachRuleDay(p, first, p.end, CountDown, &counting);
    return counting.found;
}

int32_t RuleLastDay(const Recurrence& r, const Pattern& p)
{
    if (r.rule.count > 0) {
        int32_t counted = CountedDay(p, r.firstDay, r.rule.count);
        if (counted != RECURRENCE_NONE)
            return counted;
    }
    if (!r.rule.hasUntil || UntilBound(r) > RECURRENCE_LAST_DAY)
        return RECURRENCE_ENDLESS;
    return LastRuleDayIn(p, r.firstDay, p.end);
}

bool IsWellFormed(const Recurrence& r)
{
    return r.startDay >= RECURRENCE_FIRST_DAY && r.startDay <= RECURRENCE_LAST_DAY && r.startMinute >= -1 &&
           r.startMinute < 24 * 60 && r.durationDays >= 1 && r.durationDays <= RECURRENCE_DURATION_MAX &&
           r.skippedCount >= 0 && r.skippedCount <= RECURRENCE_SKIPPED_MAX && CheckRecurrenceRule(r.rule, nullptr);
}

// Sorted, each day once.
void SortSkipped(Recurrence* r)
{
    int kept = 0;
    for (int i = 0; i < r->skippedCount; ++i) {
        int32_t day = r->skipped[i];
        int at = kept;
        while (at > 0 && r->skipped[at - 1] > day)
            --at;
        if (at > 0 && r->skipped[at - 1] == day)
            continue;
        for (int j = kept; j > at; --j)
            r->skipped[j] = r->skipped[j - 1];
        r->skipped[at] = day;
        ++kept;
    }
    r->skippedCount = kept;
}

// The index of the first skipped day on or after the day.
int FirstSkippedFrom(const Recurrence& r, int32_t day)
{
    int low = 0, high = r.skippedCount;
    while (low < high) {
        int middle = (low + high) / 2;
        if (r.skipped[middle] < day)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool IsSkipped(const Recurrence& r, int32_t day)
{
    int at = FirstSkippedFrom(r, day);
    return at < r.skippedCount && r.skipped[at] == day;
}

// A walk that passes over the skipped days.
struct ShownWalk {
    const Recurrence* recurrence;
    int skipped;  // the first skipped day not yet passed
    DayVisitor visit;
    void* context;
};

bool VisitShown(void* context, int32_t day)
{
    ShownWalk* walk = static_cast<ShownWalk*>(context);
    const Recurrence& r = *walk->recurrence;
    while (walk->skipped < r.skippedCount && r.skipped[walk->skipped] < day)
        ++walk->skipped;
    if (walk->skipped < r.skippedCount && r.skipped[walk->skipped] == day)
        return true;
    return walk->visit(walk->context, day);
}

// Visits the start days in [lo, hi] that are not skipped.
void ForEachShownDay(const Recurrence& r, int32_t lo, int32_t hi, DayVisitor visit, void* context)
{
    ShownWalk walk = {&r, FirstSkippedFrom(r, lo), visit, context};
    ForEachRuleDay(SettledPattern(r), lo, hi, VisitShown, &walk);
}

int32_t LastShownIn(const Recurrence& r, const Pattern& p, int32_t lo, int32_t hi)
{
    for (;;) {
        int32_t day = LastRuleDayIn(p, lo, hi);
        if (day == RECURRENCE_NONE || !IsSkipped(r, day))
            return day;
        hi = day - 1;
    }
}

struct Listing {
    int32_t* starts;
    int capacity;
    int written;
};

bool TakeListed(void* context, int32_t day)
{
    Listing* listing = static_cast<Listing*>(context);
    listing->starts[listing->written++] = day;
    return listing->written < listing->capacity;
}

bool HasDays(const Recurrence& r)
{
    return r.firstDay != RECURRENCE_NONE && r.lastDay != RECURRENCE_EMPTY;
}

}  // namespace

bool SettleRecurrence(Recurrence* r)
{
    r->firstDay = RECURRENCE_NONE;
    r->lastDay = RECURRENCE_EMPTY;
    if (!IsWellFormed(*r))
        return false;
    SortSkipped(r);
    Pattern p = PatternOf(*r, BoundedEnd(UntilBound(*r)));
    // A daily rule's period is its one day, the only one BYSETPOS can pick.
    if (p.frequency == RULE_DAILY && p.setPosition != 0 && p.setPosition != 1 && p.setPosition != -1)
        return true;
    r->firstDay = FirstRuleDay(p);
    if (r->firstDay != RECURRENCE_NONE)
        r->lastDay = RuleLastDay(*r, p);
    return true;
}

bool SkipOccurrence(Recurrence* r, int32_t day)
{
    if (r->skippedCount < 0 || r->skippedCount > RECURRENCE_SKIPPED_MAX)
        return false;
    int at = FirstSkippedFrom(*r, day);
    if (at < r->skippedCount && r->skipped[at] == day)
        return true;
    if (r->skippedCount == RECURRENCE_SKIPPED_MAX)
        return false;
    for (int i = r->skippedCount; i > at; --i)
        r->skipped[i] = r->skipped[i - 1];
    r->skipped[at] = day;
    ++r->skippedCount;
    return true;
}

bool StartsOn(const Recurrence& r, int32_t day)
{
    if (!HasDays(r) || day < r.firstDay || day > BoundedEnd(r.lastDay) || IsSkipped(r, day))
        return false;
    return FirstRuleDayIn(SettledPattern(r), day, day) == day;
}

bool CoversDay(const Recurrence& r, int32_t day)
{
    if (!HasDays(r) || day < r.firstDay)
        return false;
    int32_t duration = Clamp(r.durationDays, 1, RECURRENCE_DURATION_MAX);
    int32_t lo = Clamp(int64_t(day) - (duration - 1), r.firstDay, RECURRENCE_LAST_DAY);
    return LastShownIn(r, SettledPattern(r), lo, day) != RECURRENCE_NONE;
}

int ListOccurrences(const Recurrence& r, int32_t firstDay, int32_t lastDay, int32_t* starts, int capacity)
{
    if (!starts || capacity <= 0 || !HasDays(r) || lastDay < r.firstDay)
        return 0;
    // An occurrence that started before the first day may still last into it.
    int32_t duration = Clamp(r.durationDays, 1, RECURRENCE_DURATION_MAX);
    int32_t lo = Clamp(int64_t(firstDay) - (duration - 1), r.firstDay, RECURRENCE_LAST_DAY);
    Listing listing = {starts, capacity, 0};
    ForEachShownDay(r, lo, lastDay, TakeListed, &listing);
    return listing.written;
}

int32_t NextOccurrence(const Recurrence& r, int32_t fromDay)
{
    int32_t found = RECURRENCE_NONE;
    if (HasDays(r))
        ForEachShownDay(r, fromDay > r.firstDay ? fromDay : r.firstDay, RECURRENCE_LAST_DAY, TakeFirst, &found);
    return found;
}

int32_t LastOccurrence(const Recurrence& r)
{
    if (!HasDays(r))
        return RECURRENCE_EMPTY;
    if (r.lastDay == RECURRENCE_ENDLESS)
        return RECURRENCE_ENDLESS;
    int32_t day = LastShownIn(r, SettledPattern(r), r.firstDay, r.lastDay);
    return day == RECURRENCE_NONE ? RECURRENCE_EMPTY : day;
}
