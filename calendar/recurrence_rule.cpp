// The text form of a repeat rule: reading an RRULE value, checking a rule
// and writing it back. The days a rule gives are in recurrence.cpp.
#include <cstring>
#include "calendar/dates.h"
#include "calendar/recurrence.h"

namespace {

// A stretch of the rule's text; not zero-terminated.
struct Span {
    // Points into the caller's text without a copy, so reads must stay within length and the text
    // must outlive the span.
    const char* text;
    size_t length;
};

// The place in the table is the weekday number (0 = Sunday), used both to read and to write;
// reordering it would change what stored rules mean.
const char* const WEEKDAY_CODES[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
// In the order of RuleFrequency: TakeFrequency stores the index found here and
// FormatRecurrenceRule looks the name up by it.
const char* const FREQUENCY_NAMES[4] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};

// PART_KINDS counts the parts and sizes PART_NAMES and the seen flags, so it stays last. A new
// part needs its name at the same place in PART_NAMES and a case in TakeValue.
enum RulePart { PART_FREQ, PART_INTERVAL, PART_COUNT, PART_UNTIL, PART_BYDAY, PART_BYMONTHDAY, PART_BYMONTH,
                PART_BYSETPOS, PART_WKST, PART_KINDS };
const char* const PART_NAMES[PART_KINDS] = {"FREQ",  "INTERVAL",   "COUNT",   "UNTIL",   "BYDAY",
                                            "BYMONTHDAY", "BYMONTH", "BYSETPOS", "WKST"};

const char NO_FREQUENCY[] = "The rule has no FREQ part.";
const char TOO_OFTEN[] = "The rule repeats more often than daily, which Daymark cannot show.";
const char UNKNOWN_FREQUENCY[] = "The rule's FREQ is none of DAILY, WEEKLY, MONTHLY and YEARLY.";
const char TIMES_OF_DAY[] = "The rule picks hours, minutes or seconds (BYHOUR, BYMINUTE, BYSECOND), which Daymark "
                            "cannot show.";
const char WEEK_NUMBERS[] = "The rule picks weeks of the year (BYWEEKNO), which Daymark does not follow.";
const char YEAR_DAYS[] = "The rule picks days of the year (BYYEARDAY), which Daymark does not follow.";
const char UNKNOWN_PART[] = "The rule has a part that Daymark does not know.";
const char PART_TWICE[] = "The rule names one of its parts twice.";
const char NO_VALUE[] = "A part of the rule has no value.";
const char BAD_INTERVAL[] = "INTERVAL must be a whole number from 1 to 65535.";
const char BAD_COUNT[] = "COUNT must be a whole number from 1 to 2147483647.";
const char BAD_UNTIL[] = "UNTIL is neither a date (YYYYMMDD) nor a date and time (YYYYMMDDTHHMMSS).";
const char COUNT_AND_UNTIL[] = "The rule has both COUNT and UNTIL.";
const char BAD_WEEKDAY[] = "BYDAY holds something that is not a weekday (SU, MO, TU, WE, TH, FR, SA), with or "
                           "without a number before it.";
const char NUMBERED_NOT_MONTHLY[] = "A numbered weekday (such as 2MO) goes only with a monthly or yearly rule.";
const char NUMBER_PAST_MONTH[] = "A month has at most five of each weekday.";
const char NUMBER_PAST_YEAR[] = "A year has at most 53 of each weekday.";
const char MIXED_WEEKDAYS[] = "BYDAY mixes every week's days with numbered days (such as MO,1FR), which calendar "
                              "programs read differently.";
const char TOO_MANY_WEEKDAYS[] = "BYDAY lists more days than Daymark keeps.";
const char BAD_MONTH_DAY[] = "BYMONTHDAY must list days from 1 to 31 or from -31 to -1.";
const char WEEKLY_MONTH_DAYS[] = "A weekly rule cannot pick days of the month (BYMONTHDAY).";
const char BAD_MONTH[] = "BYMONTH must list months from 1 to 12.";
const char BAD_SET_POSITION[] = "BYSETPOS must be a number from 1 to 366 or from -366 to -1.";
const char SEVERAL_POSITIONS[] = "The rule picks several positions (BYSETPOS), which Daymark does not follow.";
const char NOTHING_TO_PICK_FROM[] = "BYSETPOS needs BYDAY, BYMONTHDAY or BYMONTH to pick from.";
const char BAD_WEEK_START[] = "WKST is not a weekday (SU, MO, TU, WE, TH, FR, SA).";
// Comes up for rules filled in by code; the reading functions refuse such values earlier with a
// reason of their own.
const char BAD_RULE[] = "The rule holds a value out of its range.";

// Returns false so that a check can end with "return Refuse(...)". It writes through refusal
// without a test, which is why the public functions put a local pointer in place of a null one.
bool Refuse(const char** refusal, const char* why)
{
    *refusal = why;
    return false;
}

// Plain ASCII, so that the outcome does not depend on the locale.
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Upper case is applied to the span alone, so word must be given in capitals. The whole length has
// to match: "MON" is not "MO".
bool SameWord(Span span, const char* word)
{
    size_t length = std::strlen(word);
    if (span.length != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (Upper(span.text[i]) != word[i])
            return false;
    }
    return true;
}

// Digits only, at most max; false for anything else.
bool ReadWholeNumber(Span span, int64_t max, int64_t* value)
{
    // A lone sign arrives here as an empty span, once ReadSignedNumber has taken the sign off.
    if (span.length == 0)
        return false;
    int64_t v = 0;
    for (size_t i = 0; i < span.length; ++i) {
        char c = span.text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Testing after each digit keeps v at most max before the next multiplication, so a long
        // run of digits fails early instead of overflowing. With max 31, "32" gives 3, then 32,
        // and is refused.
        if (v > max)
            return false;
    }
    *value = v;
    return true;
}

// An optional sign before the digits; the magnitude at most max.
bool ReadSignedNumber(Span span, int64_t max, int64_t* value)
{
    bool negative = false;
    // One sign at most: of "+-3" the rest is "-3", which ReadWholeNumber refuses for its '-'.
    if (span.length > 0 && (span.text[0] == '+' || span.text[0] == '-')) {
        negative = span.text[0] == '-';
        span = {span.text + 1, span.length - 1};
    }
    if (!ReadWholeNumber(span, max, value))
        return false;
    if (negative)
        *value = -*value;
    return true;
}

// The weekday's number, 0 for SU to 6 for SA, in either case of letters; -1 when the span is no
// weekday code.
int WeekdayOfCode(Span span)
{
    for (int i = 0; i < 7; ++i) {
        if (SameWord(span, WEEKDAY_CODES[i]))
            return i;
    }
    return -1;
}

// The next comma-separated item of a list; false when the list is used up.
bool NextItem(Span* rest, Span* item)
{
    // A null text marks the end, not a zero length. After "MO," an empty item is still to come,
    // and TakeList has to see it to refuse the list.
    if (!rest->text)
        return false;
    const char* comma = static_cast<const char*>(std::memchr(rest->text, ',', rest->length));
    if (!comma) {
        *item = *rest;
        // Done after the copy into item, which needs the pointer.
        rest->text = nullptr;
        return true;
    }
    *item = {rest->text, static_cast<size_t>(comma - rest->text)};
    *rest = {comma + 1, rest->length - item->length - 1};
    return true;
}

bool TakeFrequency(Span value, RecurrenceRule* rule, const char** refusal)
{
    for (int i = 0; i < 4; ++i) {
        if (SameWord(value, FREQUENCY_NAMES[i])) {
            rule->frequency = static_cast<uint8_t>(i);
            return true;
        }
    }
    // Real frequencies of the RFC that are finer than whole days, told apart from a misspelt word.
    if (SameWord(value, "HOURLY") || SameWord(value, "MINUTELY") || SameWord(value, "SECONDLY"))
        return Refuse(refusal, TOO_OFTEN);
    return Refuse(refusal, UNKNOWN_FREQUENCY);
}

// YYYYMMDD, or YYYYMMDDTHHMMSS with an optional Z. Seconds are dropped:
// an occurrence starts on a whole minute.
bool TakeUntil(Span value, RecurrenceRule* rule, const char** refusal)
{
    const char* t = value.text;
    int32_t year, month, day, hour = 0, minute = 0, second = 0;
    // 8 characters are a date, 15 add THHMMSS and 16 add the Z as well.
    bool timed = value.length == 15 || value.length == 16;
    // The length is tested first: the span has no terminator of its own, and the fixed offsets
    // below are inside it only for these lengths.
    if ((value.length != 8 && !timed) || !ReadFixedDigits(t, 4, &year) || !ReadFixedDigits(t + 4, 2, &month) ||
        !ReadFixedDigits(t + 6, 2, &day) || !GregorianDayExists(year, month, day))
        return Refuse(refusal, BAD_UNTIL);
    // T stands at 8, hours at 9, minutes at 11, seconds at 13 and Z at 15. Second 60 is let
    // through as a leap second.
    if (timed && (Upper(t[8]) != 'T' || !ReadFixedDigits(t + 9, 2, &hour) || !ReadFixedDigits(t + 11, 2, &minute) ||
                  !ReadFixedDigits(t + 13, 2, &second) || hour > 23 || minute > 59 || second > 60 ||
                  (value.length == 16 && Upper(t[15]) != 'Z')))
        return Refuse(refusal, BAD_UNTIL);
    rule->hasUntil = true;
    rule->untilDay = static_cast<int32_t>(DayNumber(year, month, day));
    // "T093000" becomes 9 * 60 + 30 = 570; a bare date gets -1, since 0 would mean midnight.
    rule->untilMinute = static_cast<int16_t>(timed ? hour * 60 + minute : -1);
    // Length 16 has passed the test for 'Z' above. The time is kept as written, not converted.
    rule->untilUtc = value.length == 16;
    return true;
}

// Both fields must agree: MO (ordinal 0), 1MO and 2MO are three different entries.
bool HasWeekday(const RecurrenceRule& rule, RuleWeekday day)
{
    for (int i = 0; i < rule.weekdayCount; ++i) {
        if (rule.weekdays[i].weekday == day.weekday && rule.weekdays[i].ordinal == day.ordinal)
            return true;
    }
    return false;
}

// "MO", "2WE", "-1FR", "+3TH"; a weekday named twice is kept once.
bool TakeWeekday(Span item, RecurrenceRule* rule, const char** refusal)
{
    if (item.length < 2)
        return Refuse(refusal, BAD_WEEKDAY);
    // The code is the last two characters and whatever precedes it is the number: "-1FR" splits
    // into "FR" and "-1".
    int weekday = WeekdayOfCode({item.text + item.length - 2, 2});
    Span number = {item.text, item.length - 2};
    int64_t ordinal = 0;
    // Without a number the ordinal stays 0, which stands for every such weekday. A written "0MO"
    // is refused, or it would turn into plain MO. The limit of 99 lets 54 to 99 reach the clearer
    // message below; larger numbers count as malformed.
    if (weekday < 0 || (number.length > 0 && !ReadSignedNumber(number, 99, &ordinal)) ||
        (number.length > 0 && ordinal == 0))
        return Refuse(refusal, BAD_WEEKDAY);
    if (ordinal > 53 || ordinal < -53)
        return Refuse(refusal, NUMBER_PAST_YEAR);
    RuleWeekday day = {static_cast<int8_t>(weekday), static_cast<int8_t>(ordinal)};
    // Looked up before the room is checked, so a repeated day is accepted even when the list is
    // full.
    if (HasWeekday(*rule, day))
        return true;
    if (rule->weekdayCount >= RULE_WEEKDAY_MAX)
        return Refuse(refusal, TOO_MANY_WEEKDAYS);
    rule->weekdays[rule->weekdayCount++] = day;
    return true;
}

bool TakeMonthDay(Span item, RecurrenceRule* rule, const char** refusal)
{
    int64_t day;
    if (!ReadSignedNumber(item, 31, &day) || day == 0)
        return Refuse(refusal, BAD_MONTH_DAY);
    // Day 15 sets bit 15 of monthDays, and -1 sets bit 1 of monthDaysFromEnd. A repeated day sets
    // the same bit again. The shifted 1 is unsigned because day 31 uses the top bit.
    if (day > 0)
        rule->monthDays |= 1u << day;
    else
        rule->monthDaysFromEnd |= 1u << -day;
    return true;
}

bool TakeMonth(Span item, RecurrenceRule* rule, const char** refusal)
{
    int64_t month;
    if (!ReadWholeNumber(item, 12, &month) || month == 0)
        return Refuse(refusal, BAD_MONTH);
    rule->months = static_cast<uint16_t>(rule->months | (1u << month));
    return true;
}

// Runs take on the items in turn and stops at the first refusal. Items taken before it stay in the
// rule, which does no harm because ParseRecurrenceRule fills a local copy. An empty item, as in
// "MO,,WE", is refused with the malformed text.
template <class Take>
bool TakeList(Span value, RecurrenceRule* rule, const char** refusal, const char* malformed, Take take)
{
    Span rest = value, item;
    while (NextItem(&rest, &item)) {
        if (item.length == 0)
            return Refuse(refusal, malformed);
        if (!take(item, rule, refusal))
            return false;
    }
    return true;
}

bool TakeSetPosition(Span value, RecurrenceRule* rule, const char** refusal)
{
    // Tested before the number is read; otherwise "1,-1" would be reported as a bad number, though
    // it is a valid list that is not supported.
    if (std::memchr(value.text, ',', value.length))
        return Refuse(refusal, SEVERAL_POSITIONS);
    int64_t position;
    if (!ReadSignedNumber(value, 366, &position) || position == 0)
        return Refuse(refusal, BAD_SET_POSITION);
    rule->setPosition = static_cast<int16_t>(position);
    return true;
}

// Checks a value by itself. What depends on other parts waits for CheckRecurrenceRule, because
// parts may come in any order: in "BYDAY=2MO;FREQ=MONTHLY" the frequency is not yet known when
// BYDAY is read.
bool TakeValue(RulePart part, Span value, RecurrenceRule* rule, const char** refusal)
{
    int64_t number;
    switch (part) {
    case PART_FREQ:
        return TakeFrequency(value, rule, refusal);
    case PART_INTERVAL:
        if (!ReadWholeNumber(value, 65535, &number) || number == 0)
            return Refuse(refusal, BAD_INTERVAL);
        rule->interval = static_cast<uint16_t>(number);
        return true;
    case PART_COUNT:
        if (!ReadWholeNumber(value, INT32_MAX, &number) || number == 0)
            return Refuse(refusal, BAD_COUNT);
        rule->count = static_cast<int32_t>(number);
        return true;
    case PART_UNTIL:
        return TakeUntil(value, rule, refusal);
    case PART_BYDAY:
        return TakeList(value, rule, refusal, BAD_WEEKDAY, TakeWeekday);
    case PART_BYMONTHDAY:
        return TakeList(value, rule, refusal, BAD_MONTH_DAY, TakeMonthDay);
    case PART_BYMONTH:
        return TakeList(value, rule, refusal, BAD_MONTH, TakeMonth);
    case PART_BYSETPOS:
        return TakeSetPosition(value, rule, refusal);
    case PART_WKST: {
        int weekday = WeekdayOfCode(value);
        if (weekday < 0)
            return Refuse(refusal, BAD_WEEK_START);
        rule->weekStart = static_cast<uint8_t>(weekday);
        return true;
    }
    // Not a part but the count; listed so that the switch names every enumerator.
    case PART_KINDS:
        break;
    }
    return Refuse(refusal, UNKNOWN_PART);
}

// Parts of RFC 5545 that Daymark leaves out get their own reason.
const char* RefusalOfPart(Span name)
{
    if (SameWord(name, "BYHOUR") || SameWord(name, "BYMINUTE") || SameWord(name, "BYSECOND"))
        return TIMES_OF_DAY;
    if (SameWord(name, "BYWEEKNO"))
        return WEEK_NUMBERS;
    if (SameWord(name, "BYYEARDAY"))
        return YEAR_DAYS;
    return UNKNOWN_PART;
}

// One NAME=VALUE part.
bool TakePart(Span part, RecurrenceRule* rule, bool* seen, const char** refusal)
{
    // Split at the first '='. "FREQ=DAILY" has length 10 and a name of 4, which leaves 10 - 4 - 1
    // = 5 for the value.
    const char* equals = static_cast<const char*>(std::memchr(part.text, '=', part.length));
    if (!equals)
        return Refuse(refusal, NO_VALUE);
    Span name = {part.text, static_cast<size_t>(equals - part.text)};
    Span value = {equals + 1, part.length - name.length - 1};
    int which = -1;
    for (int i = 0; i < PART_KINDS; ++i) {
        if (SameWord(name, PART_NAMES[i]))
            which = i;
    }
    if (which < 0)
        return Refuse(refusal, RefusalOfPart(name));
    // A second BYDAY would otherwise add to the first one's list, and a second INTERVAL would
    // silently replace the first.
    if (seen[which])
        return Refuse(refusal, PART_TWICE);
    seen[which] = true;
    if (value.length == 0)
        return Refuse(refusal, NO_VALUE);
    return TakeValue(static_cast<RulePart>(which), value, rule, refusal);
}

bool CheckWeekdays(const RecurrenceRule& rule, const char** refusal)
{
    // Must come before the loop, which would run past the end of the array with a larger count.
    if (rule.weekdayCount > RULE_WEEKDAY_MAX)
        return Refuse(refusal, TOO_MANY_WEEKDAYS);
    bool plain = false, numbered = false;
    for (int i = 0; i < rule.weekdayCount; ++i) {
        const RuleWeekday& day = rule.weekdays[i];
        if (day.weekday < 0 || day.weekday > 6)
            return Refuse(refusal, BAD_WEEKDAY);
        if (day.ordinal > 53 || day.ordinal < -53)
            return Refuse(refusal, NUMBER_PAST_YEAR);
        if (day.ordinal == 0) {
            plain = true;
            continue;
        }
        numbered = true;
        if (rule.frequency != RULE_MONTHLY && rule.frequency != RULE_YEARLY)
            return Refuse(refusal, NUMBERED_NOT_MONTHLY);
        // With BYMONTH, a yearly rule's numbered weekdays are held to a month's limit too. 10MO
        // passes in a plain yearly rule but is refused once BYMONTH=3 is added.
        bool withinMonth = rule.frequency == RULE_MONTHLY || rule.months != 0;
        if (withinMonth && (day.ordinal > 5 || day.ordinal < -5))
            return Refuse(refusal, NUMBER_PAST_MONTH);
    }
    // RFC 5545 takes MO,1FR as every Monday and the first Friday; dateutil
    // as the Mondays that are first Fridays, which is none.
    if (plain && numbered)
        return Refuse(refusal, MIXED_WEEKDAYS);
    return true;
}

// UNTIL is a date of years 0000-9999 and a time of the day.
bool UntilInRange(const RecurrenceRule& rule)
{
    // Minutes run from -1 (a date alone) to 1439 (23:59). The years are bounded because PutUntil
    // writes exactly four digits.
    return rule.untilMinute >= -1 && rule.untilMinute < 24 * 60 && rule.untilDay >= DayNumber(0, 1, 1) &&
           rule.untilDay <= DayNumber(9999, 12, 31);
}

}  // namespace

void ClearRecurrenceRule(RecurrenceRule* rule)
{
    // Zero means "not given" for the lists, COUNT, UNTIL and BYSETPOS. The fields set below are
    // those with a default to state: week start 0 would be Sunday, interval 0 is refused by the
    // check, and untilMinute 0 would be midnight.
    std::memset(rule, 0, sizeof *rule);
    rule->frequency = RULE_DAILY;
    rule->weekStart = 1;
    rule->interval = 1;
    rule->untilMinute = -1;
}

// Shared by reading and writing, so that text and code are held to the same limits. On success
// *refusal is left as it was.
bool CheckRecurrenceRule(const RecurrenceRule& rule, const char** refusal)
{
    const char* ignored;
    if (!refusal)
        refusal = &ignored;
    // Bit 0 of either day set stands for no day, and 0x1FFE is bits 1 to 12, the real months.
    // Neither set can hold a day past 31, being 32 bits wide.
    if (rule.frequency > RULE_YEARLY || rule.interval == 0 || rule.weekStart > 6 || rule.count < 0 ||
        (rule.monthDays & 1u) || (rule.monthDaysFromEnd & 1u) || (rule.months & ~0x1FFEu) ||
        (rule.hasUntil && !UntilInRange(rule)))
        return Refuse(refusal, BAD_RULE);
    if (!CheckWeekdays(rule, refusal))
        return false;
    // Numbered weekdays in a weekly rule have already been refused by CheckWeekdays.
    if (rule.frequency == RULE_WEEKLY && (rule.monthDays || rule.monthDaysFromEnd))
        return Refuse(refusal, WEEKLY_MONTH_DAYS);
    if (rule.setPosition > 366 || rule.setPosition < -366)
        return Refuse(refusal, BAD_SET_POSITION);
    if (rule.setPosition != 0 && !rule.weekdayCount && !rule.monthDays && !rule.monthDaysFromEnd && !rule.months)
        return Refuse(refusal, NOTHING_TO_PICK_FROM);
    if (rule.count > 0 && rule.hasUntil)
        return Refuse(refusal, COUNT_AND_UNTIL);
    return true;
}

// Works on a local rule and copies it out at the very end, so the caller's rule is untouched after
// a refusal. A null text reads as an empty one and is refused for want of FREQ.
bool ParseRecurrenceRule(const char* text, RecurrenceRule* rule, const char** refusal)
{
    const char* ignored;
    if (!refusal)
        refusal = &ignored;
    *refusal = nullptr;
    RecurrenceRule parsed;
    ClearRecurrenceRule(&parsed);
    bool seen[PART_KINDS] = {};
    const char* at = text ? text : "";
    // Parts are separated by ';'; an empty one (a ';' at the end) says nothing.
    while (*at) {
        const char* end = std::strchr(at, ';');
        size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
        if (length > 0 && !TakePart({at, length}, &parsed, seen, refusal))
            return false;
        // Steps over the ';' only if there was one; otherwise it lands on the terminator and the
        // loop ends.
        at += length + (end ? 1 : 0);
    }
    // Needed because the cleared rule is already daily: without this test "COUNT=3" would pass as
    // a daily rule.
    if (!seen[PART_FREQ])
        return Refuse(refusal, NO_FREQUENCY);
    if (!CheckRecurrenceRule(parsed, refusal))
        return false;
    *rule = parsed;
    return true;
}

// ---- Writing ----

namespace {

struct TextOut {
    char* buffer;
    size_t size;
    // Characters written so far, without the terminator.
    size_t length;
    // Set once a piece did not fit, and not reset.
    bool cut;
};

void Put(TextOut* out, const char* text)
{
    size_t length = std::strlen(text);
    // The >= keeps a byte for the terminator: "FREQ=" fits a buffer of 6 but not one of 5. After
    // the first miss later pieces are dropped too, even short ones that would fit, since they
    // would leave a text with a hole in it.
    if (out->cut || out->length + length >= out->size) {
        out->cut = true;
        return;
    }
    // One more than the length, so the terminator goes along and the buffer is a whole string
    // after each piece.
    std::memcpy(out->buffer + out->length, text, length + 1);
    out->length += length;
}

// Digits are made from the last to the first, backwards from the end of the array, which has ample
// room for the longest value, "-2147483648".
void PutNumber(TextOut* out, int32_t value)
{
    char text[16];
    char* at = text + sizeof text - 1;
    *at = '\0';
    // Negated as unsigned, because the smallest int32_t has no positive counterpart.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        *--at = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--at = '-';
    Put(out, at);
}

// Writes the last two digits of a value that is not negative. PutUntil relies on this for the
// year: 2027 / 100 gives "20", and 2027 itself gives "27".
void PutTwoDigits(TextOut* out, int32_t value)
{
    char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), '\0'};
    Put(out, text);
}

void PutUntil(TextOut* out, const RecurrenceRule& rule)
{
    int32_t year, month, day;
    CivilFromDays(rule.untilDay, &year, &month, &day);
    Put(out, ";UNTIL=");
    PutTwoDigits(out, year / 100);
    PutTwoDigits(out, year);
    PutTwoDigits(out, month);
    PutTwoDigits(out, day);
    // A date alone ends here and reads back with untilMinute -1.
    if (rule.untilMinute >= 0) {
        Put(out, "T");
        PutTwoDigits(out, rule.untilMinute / 60);
        PutTwoDigits(out, rule.untilMinute % 60);
        // The seconds were dropped in reading, but the form with a time requires them.
        Put(out, "00");
        if (rule.untilUtc)
            Put(out, "Z");
    }
}

// The days of a bit set, from first to last bit, as a list; negated when
// they count from the end.
void PutBits(TextOut* out, uint32_t bits, int first, int last, bool negated, bool* listed)
{
    for (int i = first; i <= last; ++i) {
        if (!((bits >> i) & 1u))
            continue;
        // The flag belongs to the caller so that two calls can make one list: days 1 and 15 and
        // then -1 come out as "1,15,-1".
        Put(out, *listed ? "," : "");
        PutNumber(out, negated ? -i : i);
        *listed = true;
    }
}

void PutWeekdays(TextOut* out, const RecurrenceRule& rule)
{
    Put(out, ";BYDAY=");
    for (int i = 0; i < rule.weekdayCount; ++i) {
        const RuleWeekday& day = rule.weekdays[i];
        Put(out, i > 0 ? "," : "");
        // Ordinal 0 is written as the bare code, since TakeWeekday refuses "0MO".
        if (day.ordinal != 0)
            PutNumber(out, day.ordinal);
        Put(out, WEEKDAY_CODES[day.weekday]);
    }
}

}  // namespace

bool FormatRecurrenceRule(const RecurrenceRule& rule, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    // Also guards the lookups below: frequency, weekdays and weekStart index the name tables.
    if (!CheckRecurrenceRule(rule, nullptr))
        return false;
    TextOut out = {buffer, size, 0, false};
    Put(&out, "FREQ=");
    Put(&out, FREQUENCY_NAMES[rule.frequency]);
    // Values equal to the defaults of ClearRecurrenceRule are left out, here and for WKST; reading
    // fills them in again. The two places must change together.
    if (rule.interval != 1) {
        Put(&out, ";INTERVAL=");
        PutNumber(&out, rule.interval);
    }
    bool listed = false;
    if (rule.months) {
        Put(&out, ";BYMONTH=");
        PutBits(&out, rule.months, 1, 12, false, &listed);
    }
    if (rule.monthDays || rule.monthDaysFromEnd) {
        Put(&out, ";BYMONTHDAY=");
        // The months may have set the flag, and the day list would then begin with a comma.
        listed = false;
        PutBits(&out, rule.monthDays, 1, 31, false, &listed);
        PutBits(&out, rule.monthDaysFromEnd, 1, 31, true, &listed);
    }
    if (rule.weekdayCount)
        PutWeekdays(&out, rule);
    if (rule.setPosition) {
        Put(&out, ";BYSETPOS=");
        PutNumber(&out, rule.setPosition);
    }
    if (rule.weekStart != 1) {
        Put(&out, ";WKST=");
        Put(&out, WEEKDAY_CODES[rule.weekStart]);
    }
    if (rule.count) {
        Put(&out, ";COUNT=");
        PutNumber(&out, rule.count);
    }
    if (rule.hasUntil)
        PutUntil(&out, rule);
    // A shortened rule could still read as a valid but different one, for example without its
    // COUNT, so nothing of it is kept.
    if (out.cut) {
        buffer[0] = '\0';
        return false;
    }
    return true;
}
