// The Repeat controls as a record: a choice makes the rule text that a
// calendar writes, and that text reads back as the same choice; the rules
// the controls cannot show are told apart, and what the fields hold is
// checked before it becomes a rule.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "calendar/dates.h"
#include "dll/repeat_choice.h"

namespace {

int32_t Day(int32_t year, int32_t month, int32_t day) { return static_cast<int32_t>(DayNumber(year, month, day)); }

// One bit per weekday with Sunday lowest, so MO | WE is 0x0A.
constexpr uint8_t SU = 1 << 0, MO = 1 << 1, WE = 1 << 3, SA = 1 << 6;

// Saturday 26 December 2026: its month's fourth and last Saturday.
const int32_t DEC_26 = Day(2026, 12, 26);
// Thursday 31 December 2026: the month's last day.
const int32_t DEC_31 = Day(2026, 12, 31);

// Builds a choice in one expression for the tables below. Arguments that do not matter for the
// kind or end are passed as 0, and members without a parameter are zero too.
RepeatChoice Choice(uint8_t kind, int32_t interval, uint8_t weekdays, uint8_t way, uint8_t end, int32_t endDay,
                    int32_t count)
{
    RepeatChoice choice = {};
    choice.kind = kind;
    choice.interval = interval;
    choice.weekdays = weekdays;
    choice.monthlyWay = way;
    choice.end = end;
    choice.endDay = endDay;
    choice.count = count;
    return choice;
}

std::string RuleText(const RecurrenceRule& rule)
{
    char text[RECURRENCE_RULE_TEXT_MAX];
    // The fallback text equals no expected rule, so a failure to format shows up as a mismatch in
    // the comparison.
    return FormatRecurrenceRule(rule, text, sizeof text) ? text : "(does not format)";
}

// The fields the controls show for the choice's kind and end.
void ExpectSameChoice(const RepeatChoice& got, const RepeatChoice& want, const std::string& name)
{
    EXPECT_EQ(got.kind, want.kind) << name;
    EXPECT_EQ(got.interval, want.interval) << name;
    EXPECT_EQ(got.end, want.end) << name;
    // The fields from here on are compared only where the wanted kind or end uses them, so
    // ChoiceOfRule may leave other values in them elsewhere.
    if (want.kind == REPEAT_WEEKLY) {
        EXPECT_EQ(got.weekdays, want.weekdays) << name;
    }
    if (want.kind == REPEAT_MONTHLY) {
        EXPECT_EQ(got.monthlyWay, want.monthlyWay) << name;
    }
    if (want.end == ENDS_ON_DATE) {
        EXPECT_EQ(got.endDay, want.endDay) << name;
    }
    if (want.end == ENDS_AFTER) {
        EXPECT_EQ(got.count, want.count) << name;
    }
}

TEST(RepeatChoice, MakesTheRuleTextAndReadsItBack)
{
    // Rule texts leave out an interval of 1 and list weekdays from Monday, so SA | SU gives SA,SU
    // although Sunday is the lowest bit. In the last case the start is 5 December but the opened
    // day is the 26th: a bare FREQ=YEARLY would follow the start, so the rule has to name month
    // and day.
    const struct {
        const char* name;
        RepeatChoice choice;
        int32_t start;
        int32_t opened;
        const char* rule;
    } cases[] = {
        {"every day", Choice(REPEAT_DAILY, 1, 0, 0, ENDS_NEVER, 0, 0), DEC_26, DEC_26, "FREQ=DAILY"},
        {"every third day, five times", Choice(REPEAT_DAILY, 3, 0, 0, ENDS_AFTER, 0, 5), DEC_26, DEC_26,
         "FREQ=DAILY;INTERVAL=3;COUNT=5"},
        {"Mondays and Wednesdays", Choice(REPEAT_WEEKLY, 1, MO | WE, 0, ENDS_NEVER, 0, 0), DEC_26, DEC_26,
         "FREQ=WEEKLY;BYDAY=MO,WE"},
        {"every other weekend until March", Choice(REPEAT_WEEKLY, 2, SA | SU, 0, ENDS_ON_DATE, Day(2027, 3, 1), 0),
         DEC_26, DEC_26, "FREQ=WEEKLY;INTERVAL=2;BYDAY=SA,SU;UNTIL=20270301"},
        {"monthly on day 26", Choice(REPEAT_MONTHLY, 1, 0, MONTHLY_ON_DAY, ENDS_NEVER, 0, 0), DEC_26, DEC_26,
         "FREQ=MONTHLY;BYMONTHDAY=26"},
        {"on the fourth Saturday", Choice(REPEAT_MONTHLY, 1, 0, MONTHLY_ON_WEEKDAY, ENDS_NEVER, 0, 0), DEC_26,
         DEC_26, "FREQ=MONTHLY;BYDAY=4SA"},
        {"on the last Saturday, 12 times", Choice(REPEAT_MONTHLY, 1, 0, MONTHLY_ON_LAST_WEEKDAY, ENDS_AFTER, 0, 12),
         DEC_26, DEC_26, "FREQ=MONTHLY;BYDAY=-1SA;COUNT=12"},
        {"on the last day, every 3 months", Choice(REPEAT_MONTHLY, 3, 0, MONTHLY_ON_LAST_DAY, ENDS_NEVER, 0, 0),
         DEC_31, DEC_31, "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-1"},
        {"on the fifth Thursday", Choice(REPEAT_MONTHLY, 1, 0, MONTHLY_ON_WEEKDAY, ENDS_NEVER, 0, 0), DEC_31, DEC_31,
         "FREQ=MONTHLY;BYDAY=5TH"},
        {"every year", Choice(REPEAT_YEARLY, 1, 0, 0, ENDS_NEVER, 0, 0), DEC_26, DEC_26, "FREQ=YEARLY"},
        {"every other year, opened on another date than the start",
         Choice(REPEAT_YEARLY, 2, 0, 0, ENDS_AFTER, 0, 4), Day(2026, 12, 5), DEC_26,
         "FREQ=YEARLY;INTERVAL=2;BYMONTH=12;BYMONTHDAY=26;COUNT=4"},
    };
    for (const auto& c : cases) {
        RecurrenceRule rule;
        // The fourth Saturday, the last Saturday and day 26 all come from the opened day; the
        // choice itself only says which way was picked.
        ASSERT_TRUE(RuleOfChoice(c.choice, c.start, c.opened, &rule)) << c.name;
        EXPECT_EQ(RuleText(rule), c.rule) << c.name;
        RecurrenceRule read;
        // Parses the expected text, not the one just formatted, so reading is checked on its own.
        ASSERT_TRUE(ParseRecurrenceRule(c.rule, &read, nullptr)) << c.name;
        RepeatChoice back;
        // Takes the same start and opened day as above, because a rule such as BYDAY=4SA matches a
        // choice only in relation to the opened day.
        ASSERT_TRUE(ChoiceOfRule(read, c.start, c.opened, &back)) << c.name;
        ExpectSameChoice(back, c.choice, c.name);
    }
}

// Rules another calendar wrote: shown where they mean what a choice means,
// else kept as they are.
TEST(RepeatChoice, ShowsOnlyTheRulesItsControlsCanMakeAgain)
{
    // The refused rules hold something the choice has no field for, such as a list of months, a
    // week start or a time in UNTIL, or go one past a limit: INTERVAL=100 and COUNT=1000. Start
    // and opened day are both 26 December, so 2SA is refused as that day is the fourth Saturday.
    // The BYSETPOS form is refused too, although it names the same last Saturday as BYDAY=-1SA.
    const struct {
        const char* rule;
        bool shown;
        uint8_t kind;
    } cases[] = {
        {"FREQ=WEEKLY", true, REPEAT_WEEKLY},           // on the start's weekday
        {"FREQ=MONTHLY", true, REPEAT_MONTHLY},         // on the start's day
        {"FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=26", true, REPEAT_YEARLY},
        {"FREQ=WEEKLY;BYDAY=SA,MO;COUNT=999", true, REPEAT_WEEKLY},
        {"FREQ=MONTHLY;BYDAY=SA;BYSETPOS=-1", false, 0},
        {"FREQ=MONTHLY;BYDAY=MO,TU", false, 0},
        {"FREQ=MONTHLY;BYMONTHDAY=1,26", false, 0},
        {"FREQ=MONTHLY;BYDAY=2SA", false, 0},          // another Saturday than the opened day's
        {"FREQ=YEARLY;BYMONTH=3", false, 0},
        {"FREQ=DAILY;BYMONTH=1,2", false, 0},
        {"FREQ=WEEKLY;INTERVAL=2;BYDAY=SA;WKST=SU", false, 0},
        {"FREQ=DAILY;INTERVAL=100", false, 0},
        {"FREQ=DAILY;COUNT=1000", false, 0},
        {"FREQ=DAILY;UNTIL=20270301T100000Z", false, 0},
    };
    for (const auto& c : cases) {
        RecurrenceRule rule;
        ASSERT_TRUE(ParseRecurrenceRule(c.rule, &rule, nullptr)) << c.rule;
        RepeatChoice choice;
        EXPECT_EQ(ChoiceOfRule(rule, DEC_26, DEC_26, &choice), c.shown) << c.rule;
        // The choice has no set values before the call, so its kind is looked at only when the
        // rule was accepted.
        if (c.shown) {
            EXPECT_EQ(choice.kind, c.kind) << c.rule;
        }
    }
}

TEST(RepeatChoice, MonthlyWaysAreTheOpenedDaysOwn)
{
    // The ordinal counts sevens from the month's start: day 5 is in the first, 26 in the fourth,
    // 31 in the fifth. The last-weekday way appears when a week later falls in the next month, as
    // 26 + 7 does in December, and the last-day way only on the month's final day. On 28 February
    // 2027 the fourth Sunday is also the last one, so all four ways are offered.
    const struct {
        int32_t day;
        std::vector<uint8_t> ways;
        int ordinal;
    } cases[] = {
        {Day(2026, 12, 5), {MONTHLY_ON_DAY, MONTHLY_ON_WEEKDAY}, 1},
        {DEC_26, {MONTHLY_ON_DAY, MONTHLY_ON_WEEKDAY, MONTHLY_ON_LAST_WEEKDAY}, 4},
        {DEC_31, {MONTHLY_ON_DAY, MONTHLY_ON_WEEKDAY, MONTHLY_ON_LAST_WEEKDAY, MONTHLY_ON_LAST_DAY}, 5},
        {Day(2027, 2, 28), {MONTHLY_ON_DAY, MONTHLY_ON_WEEKDAY, MONTHLY_ON_LAST_WEEKDAY, MONTHLY_ON_LAST_DAY}, 4},
    };
    for (const auto& c : cases) {
        uint8_t ways[MONTHLY_WAY_COUNT];
        int count = MonthlyWaysOf(c.day, ways);
        // Only the first count entries were filled in. Their order is compared as well as their
        // values.
        EXPECT_EQ(std::vector<uint8_t>(ways, ways + count), c.ways) << c.day;
        EXPECT_EQ(PlaceOfDay(c.day).ordinal, c.ordinal) << c.day;
    }
    // A way the opened day does not offer makes no rule.
    RecurrenceRule rule;
    // 26 December is not the month's last day, so the rule must be refused and not moved to the
    // 31st.
    EXPECT_FALSE(RuleOfChoice(Choice(REPEAT_MONTHLY, 1, 0, MONTHLY_ON_LAST_DAY, ENDS_NEVER, 0, 0), DEC_26, DEC_26,
                              &rule));
}

TEST(RepeatChoice, ChecksWhatTheFieldsHold)
{
    // Tests each limit from both sides: the interval runs to 99 and the count to 999, and neither
    // may be 0. An end date equal to the first day is allowed, the day before is not.
    const struct {
        const char* name;
        RepeatChoice choice;
        ChoiceProblem problem;
    } cases[] = {
        {"every 0", Choice(REPEAT_DAILY, 0, 0, 0, ENDS_NEVER, 0, 0), CHOICE_BAD_INTERVAL},
        {"every 100", Choice(REPEAT_DAILY, 100, 0, 0, ENDS_NEVER, 0, 0), CHOICE_BAD_INTERVAL},
        {"every 99", Choice(REPEAT_DAILY, 99, 0, 0, ENDS_NEVER, 0, 0), CHOICE_OK},
        {"weekly on no day", Choice(REPEAT_WEEKLY, 1, 0, 0, ENDS_NEVER, 0, 0), CHOICE_NO_WEEKDAY},
        {"after 0 times", Choice(REPEAT_DAILY, 1, 0, 0, ENDS_AFTER, 0, 0), CHOICE_BAD_COUNT},
        {"after 1000 times", Choice(REPEAT_DAILY, 1, 0, 0, ENDS_AFTER, 0, 1000), CHOICE_BAD_COUNT},
        {"after 999 times", Choice(REPEAT_DAILY, 1, 0, 0, ENDS_AFTER, 0, 999), CHOICE_OK},
        {"ends the day before", Choice(REPEAT_DAILY, 1, 0, 0, ENDS_ON_DATE, DEC_26 - 1, 0), CHOICE_END_BEFORE_START},
        {"ends on its first day", Choice(REPEAT_DAILY, 1, 0, 0, ENDS_ON_DATE, DEC_26, 0), CHOICE_OK},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRepeatChoice(c.choice, DEC_26), c.problem) << c.name;
        RecurrenceRule rule;
        // RuleOfChoice must refuse the same choices that CheckRepeatChoice reports, so a caller
        // that skips the check still gets no rule.
        EXPECT_EQ(RuleOfChoice(c.choice, DEC_26, DEC_26, &rule), c.problem == CHOICE_OK) << c.name;
    }
}

TEST(RepeatChoice, ReadsNumbersAndDatesAsTyped)
{
    // The upper bound passed below is 99, and 0 is refused as well. Blanks around a number are
    // accepted, but not between digits.
    const struct { const char* text; bool read; int32_t value; } numbers[] = {
        {"7", true, 7}, {" 12 ", true, 12}, {"99", true, 99}, {"0", false, 0}, {"100", false, 0},
        {"1a", false, 0}, {"", false, 0}, {"-3", false, 0}, {"99999", false, 0}, {"4 4", false, 0},
    };
    for (const auto& c : numbers) {
        int32_t value = -1;
        EXPECT_EQ(ReadChoiceNumber(c.text, 99, &value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // The month comes first and may have one digit, as may the day, while the year needs exactly
    // four. 2399 is the last year accepted. 29 February 2027 is refused because 2027 is not a leap
    // year.
    const struct { const char* text; bool read; int32_t day; } dates[] = {
        {"03/01/2027", true, Day(2027, 3, 1)}, {"3/1/2027", true, Day(2027, 3, 1)},
        {" 12/31/2399 ", true, Day(2399, 12, 31)}, {"02/29/2027", false, 0}, {"13/01/2027", false, 0},
        {"03/01/27", false, 0}, {"03-01-2027", false, 0}, {"", false, 0}, {"03/01/2400", false, 0},
        {"03/01/20271", false, 0},
    };
    for (const auto& c : dates) {
        int32_t day = 0;
        EXPECT_EQ(ReadChoiceDate(c.text, &day), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(day, c.day) << c.text;
            // Writes the day back and reads it again, so the written form must fit
            // CHOICE_DATE_SIZE and be one that ReadChoiceDate accepts.
            char written[CHOICE_DATE_SIZE];
            FormatChoiceDate(day, written, sizeof written);
            int32_t again = 0;
            EXPECT_TRUE(ReadChoiceDate(written, &again) && again == day) << written;
        }
    }
}

}  // namespace
