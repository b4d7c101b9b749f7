// The repeat engine: the rule's text read and written back, what it
// refuses and why, the examples of RFC 5545 with their dates, and the
// queries at month ends, leap days, long occurrences, skipped days, COUNT
// and UNTIL. The differential test checks the same against dateutil at
// large; these are the cases worth naming.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "calendar/dates.h"
#include "calendar/recurrence.h"

namespace {

// "YYYYMMDD" as a day number.
int32_t Day(const char* text)
{
    // The width limits stop the reading after eight digits, so a text with a time, such as
    // 19970902T090000, gives its date alone. The zeros keep the three numbers defined when the
    // text is too short to fill them.
    int year = 0, month = 0, day = 0;
    std::sscanf(text, "%4d%2d%2d", &year, &month, &day);
    return static_cast<int32_t>(DayNumber(year, month, day));
}

// The way back from Day, so that a failed comparison shows dates and not day numbers. It knows two
// of the engine's special answers by name; RECURRENCE_NONE is not one of them, so a caller that
// can get it must test for it first.
std::string DayText(int32_t day)
{
    // The special values stand for no date, so they are sorted out before CivilFromDays is asked
    // to split the number.
    if (day == RECURRENCE_ENDLESS)
        return "endless";
    if (day == RECURRENCE_EMPTY)
        return "empty";
    int32_t year, month, date;
    CivilFromDays(day, &year, &month, &date);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(date));
    return text;
}

// Reads dates parted by blanks, in the order given and with repeats kept. An empty list gives an
// empty vector, which serves both as "nothing expected" and as "nothing skipped".
std::vector<int32_t> Days(const std::string& list)
{
    std::vector<int32_t> days;
    std::istringstream words(list);
    std::string word;
    while (words >> word)
        days.push_back(Day(word.c_str()));
    return days;
}

// A settled series; the start "YYYYMMDD" or "YYYYMMDDTHHMMSS".
Recurrence Series(const char* start, const char* rule, const std::string& skipped = "", int duration = 1)
{
    // The zeros matter: skippedCount must start at 0, because the loop below uses it as the place
    // to write and raises it with each day.
    Recurrence r = {};
    r.startDay = Day(start);
    // A start of -1 means an all-day event. Only a text of 15 characters carries a time: in
    // 20260310T093000 the digits 0, 9, 3, 0 give (0 * 10 + 9) * 60 + 3 * 10 + 0 = 570. The seconds
    // are not kept.
    r.startMinute = static_cast<int16_t>(-1);
    if (std::strlen(start) == 15)
        r.startMinute = static_cast<int16_t>(((start[9] - '0') * 10 + (start[10] - '0')) * 60 +
                                             (start[11] - '0') * 10 + (start[12] - '0'));
    r.durationDays = duration;
    const char* refusal = nullptr;
    // EXPECT and not ASSERT, since the fatal form needs a function that returns nothing. After a
    // failure the function goes on and the caller still gets a record.
    EXPECT_TRUE(ParseRecurrenceRule(rule, &r.rule, &refusal)) << rule << ": " << (refusal ? refusal : "");
    for (int32_t day : Days(skipped))
        r.skipped[r.skippedCount++] = day;
    // Settling comes last, once the start, length, rule and skipped days are all in place, because
    // it checks them together and puts the skipped days in order. The queries in these tests are
    // asked of a record that has been through it.
    EXPECT_TRUE(SettleRecurrence(&r)) << rule;
    return r;
}

// Lists the days on which occurrences that meet the window from first to last begin, both ends
// included. The vector is made large and then cut to the count returned. A series with more than
// 4000 starts in the window would be cut short, so the windows here stay well below that.
std::vector<int32_t> Listed(const Recurrence& r, int32_t first, int32_t last)
{
    std::vector<int32_t> starts(4000);
    int count = ListOccurrences(r, first, last, starts.data(), static_cast<int>(starts.size()));
    starts.resize(count);
    return starts;
}

// Writes into a buffer of exactly the size the engine names for rule texts, so each call also
// checks that the rule fits it with its terminator.
std::string Formatted(const RecurrenceRule& rule)
{
    char text[RECURRENCE_RULE_TEXT_MAX];
    EXPECT_TRUE(FormatRecurrenceRule(rule, text, sizeof text));
    return text;
}

// Checks that a rule has one written form, whatever the order, case or repeats it was read with.
// FREQ comes first, then INTERVAL, BYMONTH, BYMONTHDAY, BYDAY and BYSETPOS where they are present.
TEST(RecurrenceRule, ReadsWhatItFollowsAndWritesItBack)
{
    // Each case pairs a text with its written form. BYMONTHDAY=-1,1,15,-1,+3 becomes 1,3,15,-1:
    // repeats merge, the plus sign goes, and days counted from the start come before those from
    // the end. WKST=MO is the default and is left out. UNTIL is kept to the minute, so T103015
    // comes back as T103000.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20271231", "FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20271231"},
        {"freq=monthly;byday=-1fr", "FREQ=MONTHLY;BYDAY=-1FR"},
        {"BYSETPOS=-1;BYDAY=MO,TU,WE,TH,FR;FREQ=MONTHLY", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
        {"FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8",
         "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYMONTHDAY=2,3,4,5,6,7,8;BYDAY=TU"},
        {"FREQ=MONTHLY;BYMONTHDAY=-1,1,15,-1,+3", "FREQ=MONTHLY;BYMONTHDAY=1,3,15,-1"},
        {"FREQ=WEEKLY;WKST=SU;INTERVAL=2;BYDAY=TU,TH,TU", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;WKST=SU"},
        {"FREQ=WEEKLY;WKST=MO", "FREQ=WEEKLY"},
        {"FREQ=DAILY;COUNT=10;", "FREQ=DAILY;COUNT=10"},
        {"FREQ=DAILY;UNTIL=19971224T000000Z", "FREQ=DAILY;UNTIL=19971224T000000Z"},
        {"FREQ=DAILY;UNTIL=20260401t103015", "FREQ=DAILY;UNTIL=20260401T103000"},
        {"FREQ=YEARLY;BYDAY=+20MO,-53SU", "FREQ=YEARLY;BYDAY=20MO,-53SU"},
        {"FREQ=YEARLY;BYMONTH=12,3,3", "FREQ=YEARLY;BYMONTH=3,12"},
        {"FREQ=DAILY;INTERVAL=65535;COUNT=2147483647", "FREQ=DAILY;INTERVAL=65535;COUNT=2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecurrenceRule rule;
        // Starts as something other than null, so the check below proves that a successful read
        // clears the reason and does not just leave it alone.
        const char* refusal = "unset";
        ASSERT_TRUE(ParseRecurrenceRule(c.text, &rule, &refusal));
        EXPECT_EQ(refusal, nullptr);
        EXPECT_EQ(Formatted(rule), c.written);
        RecurrenceRule again;
        // The written form must read back and come out unchanged, or a rule would drift each time
        // it is loaded and saved. This read also passes null for the reason, which the parser has
        // to accept.
        ASSERT_TRUE(ParseRecurrenceRule(c.written, &again, nullptr));
        EXPECT_EQ(Formatted(again), c.written);
    }
}

// Each refusal must come with its own sentence, compared word for word, so a change to the wording
// in the engine has to be made here as well.
TEST(RecurrenceRule, RefusesWhatItDoesNotFollowAndSaysWhy)
{
    // Many cases sit one step past a limit that the reading test accepts: INTERVAL 65536 against
    // 65535, COUNT 2147483648 against 2147483647. The 23-digit COUNT checks that a long number is
    // refused and does not wrap round to a small one. BYDAY=-6MO stands before BYMONTH and FREQ,
    // so its limit can only be judged once the whole rule is read: five with a month, 53 without.
    // The long BYDAY list has 5 + 5 + 5 + 2 = 17 entries.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "The rule has no FREQ part."},
        {"COUNT=3", "The rule has no FREQ part."},
        {"FREQ=HOURLY;COUNT=3", "The rule repeats more often than daily, which Daymark cannot show."},
        {"FREQ=SECONDLY", "The rule repeats more often than daily, which Daymark cannot show."},
        {"FREQ=FORTNIGHTLY", "The rule's FREQ is none of DAILY, WEEKLY, MONTHLY and YEARLY."},
        {"FREQ=DAILY;BYHOUR=9,10",
         "The rule picks hours, minutes or seconds (BYHOUR, BYMINUTE, BYSECOND), which Daymark cannot show."},
        {"FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO",
         "The rule picks weeks of the year (BYWEEKNO), which Daymark does not follow."},
        {"FREQ=YEARLY;BYYEARDAY=1,100", "The rule picks days of the year (BYYEARDAY), which Daymark does not follow."},
        {"FREQ=DAILY;X-DAYMARK=1", "The rule has a part that Daymark does not know."},
        {"FREQ = DAILY", "The rule has a part that Daymark does not know."},
        {"FREQ=DAILY;FREQ=WEEKLY", "The rule names one of its parts twice."},
        {"FREQ=DAILY;COUNT=2;count=3", "The rule names one of its parts twice."},
        {"FREQ=DAILY;COUNT", "A part of the rule has no value."},
        {"FREQ=DAILY;COUNT=", "A part of the rule has no value."},
        {"FREQ=DAILY;INTERVAL=0", "INTERVAL must be a whole number from 1 to 65535."},
        {"FREQ=DAILY;INTERVAL=65536", "INTERVAL must be a whole number from 1 to 65535."},
        {"FREQ=DAILY;INTERVAL=-2", "INTERVAL must be a whole number from 1 to 65535."},
        {"FREQ=DAILY;INTERVAL=2x", "INTERVAL must be a whole number from 1 to 65535."},
        {"FREQ=DAILY;COUNT=0", "COUNT must be a whole number from 1 to 2147483647."},
        {"FREQ=DAILY;COUNT=2147483648", "COUNT must be a whole number from 1 to 2147483647."},
        {"FREQ=DAILY;COUNT=99999999999999999999999", "COUNT must be a whole number from 1 to 2147483647."},
        {"FREQ=DAILY;UNTIL=2026-04-01",
         "UNTIL is neither a date (YYYYMMDD) nor a date and time (YYYYMMDDTHHMMSS)."},
        {"FREQ=DAILY;UNTIL=20260230",
         "UNTIL is neither a date (YYYYMMDD) nor a date and time (YYYYMMDDTHHMMSS)."},
        {"FREQ=DAILY;UNTIL=20260401T240000",
         "UNTIL is neither a date (YYYYMMDD) nor a date and time (YYYYMMDDTHHMMSS)."},
        {"FREQ=DAILY;UNTIL=20260401Z",
         "UNTIL is neither a date (YYYYMMDD) nor a date and time (YYYYMMDDTHHMMSS)."},
        {"FREQ=DAILY;COUNT=3;UNTIL=20260401", "The rule has both COUNT and UNTIL."},
        {"FREQ=WEEKLY;BYDAY=XX", "BYDAY holds something that is not a weekday (SU, MO, TU, WE, TH, FR, SA), with or "
                                 "without a number before it."},
        {"FREQ=MONTHLY;BYDAY=0MO", "BYDAY holds something that is not a weekday (SU, MO, TU, WE, TH, FR, SA), with "
                                   "or without a number before it."},
        {"FREQ=WEEKLY;BYDAY=MO,", "BYDAY holds something that is not a weekday (SU, MO, TU, WE, TH, FR, SA), with or "
                                  "without a number before it."},
        {"FREQ=WEEKLY;BYDAY=1MO", "A numbered weekday (such as 2MO) goes only with a monthly or yearly rule."},
        {"FREQ=DAILY;BYDAY=-1FR", "A numbered weekday (such as 2MO) goes only with a monthly or yearly rule."},
        {"FREQ=MONTHLY;BYDAY=6MO", "A month has at most five of each weekday."},
        {"BYDAY=-6MO;BYMONTH=3;FREQ=YEARLY", "A month has at most five of each weekday."},
        {"FREQ=YEARLY;BYDAY=54MO", "A year has at most 53 of each weekday."},
        {"FREQ=MONTHLY;BYDAY=MO,1FR", "BYDAY mixes every week's days with numbered days (such as MO,1FR), which "
                                      "calendar programs read differently."},
        {"FREQ=MONTHLY;BYDAY=1MO,2MO,3MO,4MO,5MO,1TU,2TU,3TU,4TU,5TU,1WE,2WE,3WE,4WE,5WE,1TH,2TH",
         "BYDAY lists more days than Daymark keeps."},
        {"FREQ=MONTHLY;BYMONTHDAY=32", "BYMONTHDAY must list days from 1 to 31 or from -31 to -1."},
        {"FREQ=MONTHLY;BYMONTHDAY=0", "BYMONTHDAY must list days from 1 to 31 or from -31 to -1."},
        {"FREQ=MONTHLY;BYMONTHDAY=1,,2", "BYMONTHDAY must list days from 1 to 31 or from -31 to -1."},
        {"FREQ=WEEKLY;BYMONTHDAY=1", "A weekly rule cannot pick days of the month (BYMONTHDAY)."},
        {"FREQ=YEARLY;BYMONTH=13", "BYMONTH must list months from 1 to 12."},
        {"FREQ=YEARLY;BYMONTH=-1", "BYMONTH must list months from 1 to 12."},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1,-1",
         "The rule picks several positions (BYSETPOS), which Daymark does not follow."},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=367", "BYSETPOS must be a number from 1 to 366 or from -366 to -1."},
        {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=0", "BYSETPOS must be a number from 1 to 366 or from -366 to -1."},
        {"FREQ=MONTHLY;BYSETPOS=1", "BYSETPOS needs BYDAY, BYMONTHDAY or BYMONTH to pick from."},
        {"FREQ=DAILY;WKST=MONDAY", "WKST is not a weekday (SU, MO, TU, WE, TH, FR, SA)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecurrenceRule rule;
        // Null at first, so a refusal that gives no reason fails the text comparison below.
        const char* refusal = nullptr;
        EXPECT_FALSE(ParseRecurrenceRule(c.text, &rule, &refusal));
        EXPECT_STREQ(refusal, c.why);
        // The same text once more without a place for the reason: the refusal must not depend on
        // the caller wanting to know why.
        EXPECT_FALSE(ParseRecurrenceRule(c.text, &rule, nullptr));
    }
}

// A rule filled in by code is checked as a read one is, and the longest
// rule there is fits the text size.
TEST(RecurrenceRule, TheLongestRuleFitsAndATightBufferGetsNothing)
{
    RecurrenceRule rule;
    // The assignments below do not set every field, so the rule is cleared first. The months stay
    // unset on purpose: with BYMONTH a numbered weekday could go no further than 5, and the -53
    // used below would be refused.
    ClearRecurrenceRule(&rule);
    rule.frequency = RULE_YEARLY;
    rule.interval = 65535;
    // Bits 1 to 31 are set and bit 0 is clear, one bit for each day number from 1 to 31. The
    // second mask does the same for the days counted from the month's end, so BYMONTHDAY lists 62
    // entries.
    rule.monthDays = 0xFFFFFFFEu;
    rule.monthDaysFromEnd = 0xFFFFFFFEu;
    // Each pair of weekday and number is different, so none can merge with another and shorten the
    // text: i = 0 to 6 give weekdays 0 to 6 with -53, and i = 7 gives weekday 0 with -52. Negative
    // numbers of two digits are the longest to write.
    for (int i = 0; i < RULE_WEEKDAY_MAX; ++i)
        rule.weekdays[i] = {static_cast<int8_t>(i % 7), static_cast<int8_t>(-53 + i / 7)};
    rule.weekdayCount = RULE_WEEKDAY_MAX;
    rule.setPosition = -366;
    // A week that starts on Monday is not written, so the longest text needs another first day.
    rule.weekStart = 0;
    // COUNT and UNTIL exclude each other, and UNTIL is the longer one: with a time and Z it takes
    // 22 characters, while COUNT=2147483647 takes 16.
    rule.hasUntil = true;
    rule.untilDay = Day("99991231");
    rule.untilMinute = 23 * 60 + 59;
    rule.untilUtc = true;
    ASSERT_TRUE(CheckRecurrenceRule(rule, nullptr));
    std::string text = Formatted(rule);
    // Strictly less, because the size named by the engine also has to hold the terminator.
    EXPECT_LT(text.size(), RECURRENCE_RULE_TEXT_MAX);
    RecurrenceRule again;
    ASSERT_TRUE(ParseRecurrenceRule(text.c_str(), &again, nullptr));
    EXPECT_EQ(Formatted(again), text);

    // Room for each character but not for the terminator. The formatter must then fail and leave
    // an empty string, never a shortened rule that could be read as a different one. The x shows
    // that the first byte was really overwritten.
    std::vector<char> tight(text.size(), 'x');
    EXPECT_FALSE(FormatRecurrenceRule(rule, tight.data(), tight.size()));
    EXPECT_EQ(tight[0], '\0');
    // One byte more is enough. With the case above this pins down that the size passed in counts
    // the terminator and that nothing beyond it is asked for.
    std::vector<char> exact(text.size() + 1);
    EXPECT_TRUE(FormatRecurrenceRule(rule, exact.data(), exact.size()));

    rule.weekdays[0].ordinal = 0;  // mixed with numbered days
    const char* refusal = nullptr;
    EXPECT_FALSE(CheckRecurrenceRule(rule, &refusal));
    EXPECT_NE(refusal, nullptr);
    // The room is ample here, so the failure below comes from the rule itself: the formatter
    // checks what it is given before writing. The x again shows that the buffer was emptied.
    char buffer[RECURRENCE_RULE_TEXT_MAX] = "x";
    EXPECT_FALSE(FormatRecurrenceRule(rule, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

// RFC 5545 section 3.8.5.3, the examples Daymark follows: DTSTART, RRULE,
// the window and the dates it holds, and the last occurrence. Their UTC
// times of UNTIL are taken as local times.
TEST(Recurrence, GivesTheDatesOfTheRfcExamples)
{
    // In the two cases on the start of the week, only WKST differs. The start is Tuesday 5 August
    // 1997, every other week, on TU and SU. Weeks from Monday put the 5th and 10th in one week,
    // skip the next and give the 19th and 24th. Weeks from Sunday put the 10th in the skipped
    // week, so the 5th is followed by the 17th, 19th and 31st.
    const struct {
        const char* name;
        const char* start;
        const char* rule;
        // The window from here to the day below, both included. It may cut a series off at either
        // end, and COUNT is still counted from the start and not from the window.
        const char* from;
        const char* through;
        const char* days;
        // The last date of the whole series, even when it lies outside the window, or "endless".
        // The case of 18 months shows how COUNT ends it: six days in September 1997 and four in
        // March 1999 make 10, so the last is 13 March and the 14th and 15th are left out.
        const char* last;
    } cases[] = {
        {"daily for 10 occurrences", "19970902T090000", "FREQ=DAILY;COUNT=10", "19970101", "19971231",
         "19970902 19970903 19970904 19970905 19970906 19970907 19970908 19970909 19970910 19970911", "19970911"},
        {"daily until 24 December", "19970902T090000", "FREQ=DAILY;UNTIL=19971224T000000Z", "19971220", "19971231",
         "19971220 19971221 19971222 19971223", "19971223"},
        {"every other day", "19970902T090000", "FREQ=DAILY;INTERVAL=2", "19970901", "19970912",
         "19970902 19970904 19970906 19970908 19970910 19970912", "endless"},
        {"every 10 days, 5 occurrences", "19970902T090000", "FREQ=DAILY;INTERVAL=10;COUNT=5", "19970101", "19981231",
         "19970902 19970912 19970922 19971002 19971012", "19971012"},
        {"every day in January for 3 years, yearly", "19980101T090000",
         "FREQ=YEARLY;UNTIL=20000131T140000Z;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA", "19980130", "19990102",
         "19980130 19980131 19990101 19990102", "20000131"},
        {"every day in January for 3 years, daily", "19980101T090000", "FREQ=DAILY;UNTIL=20000131T140000Z;BYMONTH=1",
         "19990130", "20000102", "19990130 19990131 20000101 20000102", "20000131"},
        {"weekly for 10 occurrences", "19970902T090000", "FREQ=WEEKLY;COUNT=10", "19970101", "19981231",
         "19970902 19970909 19970916 19970923 19970930 19971007 19971014 19971021 19971028 19971104", "19971104"},
        {"every other week", "19970902T090000", "FREQ=WEEKLY;INTERVAL=2;WKST=SU", "19970901", "19980131",
         "19970902 19970916 19970930 19971014 19971028 19971111 19971125 19971209 19971223 19980106 19980120",
         "endless"},
        {"Tuesday and Thursday for five weeks", "19970902T090000",
         "FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH",
         "19970101", "19981231",
         "19970902 19970904 19970909 19970911 19970916 19970918 19970923 19970925 19970930 19971002", "19971002"},
        {"every other week on Monday, Wednesday and Friday", "19970901T090000",
         "FREQ=WEEKLY;INTERVAL=2;UNTIL=19971224T000000Z;WKST=SU;BYDAY=MO,WE,FR", "19970101", "19981231",
         "19970901 19970903 19970905 19970915 19970917 19970919 19970929 19971001 19971003 19971013 19971015 "
         "19971017 19971027 19971029 19971031 19971110 19971112 19971114 19971124 19971126 19971128 19971208 "
         "19971210 19971212 19971222",
         "19971222"},
        {"every other week on Tuesday and Thursday, 8 times", "19970902T090000",
         "FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH", "19970101", "19981231",
         "19970902 19970904 19970916 19970918 19970930 19971002 19971014 19971016", "19971016"},
        {"the first Friday, 10 times", "19970905T090000", "FREQ=MONTHLY;COUNT=10;BYDAY=1FR", "19970101", "19981231",
         "19970905 19971003 19971107 19971205 19980102 19980206 19980306 19980403 19980501 19980605", "19980605"},
        {"first and last Sunday every other month", "19970907T090000",
         "FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU",
         "19970101", "19981231",
         "19970907 19970928 19971102 19971130 19980104 19980125 19980301 19980329 19980503 19980531", "19980531"},
        {"the second-to-last Monday, 6 times", "19970922T090000", "FREQ=MONTHLY;COUNT=6;BYDAY=-2MO", "19970101",
         "19981231", "19970922 19971020 19971117 19971222 19980119 19980216", "19980216"},
        {"the third-to-last day", "19970928T090000", "FREQ=MONTHLY;BYMONTHDAY=-3", "19970101", "19980228",
         "19970928 19971029 19971128 19971229 19980129 19980226", "endless"},
        {"the first and last day, 10 times", "19970930T090000", "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1", "19970101",
         "19981231", "19970930 19971001 19971031 19971101 19971130 19971201 19971231 19980101 19980131 19980201",
         "19980201"},
        {"every 18 months on the 10th to the 15th", "19970910T090000",
         "FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15", "19970101", "19991231",
         "19970910 19970911 19970912 19970913 19970914 19970915 19990310 19990311 19990312 19990313", "19990313"},
        {"every Tuesday every other month", "19970902T090000", "FREQ=MONTHLY;INTERVAL=2;BYDAY=TU", "19970101",
         "19971130", "19970902 19970909 19970916 19970923 19970930 19971104 19971111 19971118 19971125", "endless"},
        {"every other year in January to March", "19970310T090000", "FREQ=YEARLY;INTERVAL=2;COUNT=10;BYMONTH=1,2,3",
         "19970101", "20041231",
         "19970310 19990110 19990210 19990310 20010110 20010210 20010310 20030110 20030210 20030310", "20030310"},
        {"the 20th Monday of the year", "19970519T090000", "FREQ=YEARLY;BYDAY=20MO", "19970101", "19991231",
         "19970519 19980518 19990517", "endless"},
        {"every Thursday in March", "19970313T090000", "FREQ=YEARLY;BYMONTH=3;BYDAY=TH", "19970101", "19990331",
         "19970313 19970320 19970327 19980305 19980312 19980319 19980326 19990304 19990311 19990318 19990325",
         "endless"},
        {"every Friday the 13th", "19970902T090000", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", "19970101", "20001231",
         "19980213 19980313 19981113 19990813 20001013", "endless"},
        {"the first Saturday after the first Sunday", "19970913T090000",
         "FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13", "19970101", "19980630",
         "19970913 19971011 19971108 19971213 19980110 19980207 19980307 19980411 19980509 19980613", "endless"},
        {"election day every four years", "19961105T090000",
         "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8", "19960101", "20041231",
         "19961105 20001107 20041102", "endless"},
        {"the third of Tuesday to Thursday, 3 times", "19970904T090000",
         "FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3",
         "19970101", "19981231", "19970904 19971007 19971106", "19971106"},
        {"the second-to-last weekday", "19970929T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2", "19970101",
         "19980331", "19970929 19971030 19971127 19971230 19980129 19980226 19980330", "endless"},
        {"weeks from Monday", "19970805T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO", "19970101",
         "19981231", "19970805 19970810 19970819 19970824", "19970824"},
        {"weeks from Sunday", "19970805T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU", "19970101",
         "19981231", "19970805 19970817 19970819 19970831", "19970831"},
        {"a day that does not exist is skipped", "20070115T090000", "FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5",
         "20070101", "20081231", "20070115 20070130 20070215 20070315 20070330", "20070330"},
    };
    // The day listing and the last occurrence are separate questions to the engine, so both are
    // checked for each example. UNTIL at midnight on 24 December leaves out that day's 09:00
    // start, which makes the 23rd the last; UNTIL at 14:00 on 31 January keeps it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recurrence r = Series(c.start, c.rule);
        EXPECT_EQ(Listed(r, Day(c.from), Day(c.through)), Days(c.days));
        EXPECT_EQ(DayText(LastOccurrence(r)), c.last);
    }
}

// What a series gives over a window, its next occurrence from the window's
// first day and its last; every day of the window is asked StartsOn too.
TEST(Recurrence, AnswersAtTheEdges)
{
    // COUNT=3 from 10 March means the 10th, 11th and 12th; skipping the last two leaves the 10th
    // alone and does not add the 13th. UNTIL is compared with the start's time of day, so 09:30 on
    // the 13th leaves out a 10:00 start and keeps a 09:30 one. An all-day start compares dates
    // only, so even T000000 keeps the 13th.
    const struct {
        const char* name;
        const char* start;
        const char* rule;
        const char* skipped;
        const char* from;
        const char* through;
        const char* days;
        // The word "none" or a date.
        const char* next;
        // "endless" tells of the rule and not of the years the engine covers: the yearly rule from
        // 2399 gives nothing in 2400 and is still endless. "empty" means that no occurrence is
        // left, whether the rule never matches or each one is skipped. Steps of seven days from
        // Monday 9 March 2026, for instance, never meet a Tuesday.
        const char* last;
    } cases[] = {
        {"a monthly 31st skips the shorter months", "20260131", "FREQ=MONTHLY", "", "20260201", "20260630",
         "20260331 20260531", "20260331", "endless"},
        {"the last day of each month", "20260131", "FREQ=MONTHLY;BYMONTHDAY=-1", "", "20280101", "20280430",
         "20280131 20280229 20280331 20280430", "20280131", "endless"},
        {"a yearly 29 February only in leap years", "20240229", "FREQ=YEARLY", "", "20240301", "20281231",
         "20280229", "20280229", "endless"},
        {"2100 has no 29 February", "20960229", "FREQ=YEARLY", "", "20960301", "21041231", "21040229", "21040229",
         "endless"},
        {"the start counts only when the rule gives it", "20260310", "FREQ=DAILY;BYDAY=SA,SU;UNTIL=20260316", "",
         "20260301", "20260331", "20260314 20260315", "20260314", "20260315"},
        {"a skipped day is no occurrence", "20260310", "FREQ=DAILY;COUNT=5", "20260311", "20260301", "20260331",
         "20260310 20260312 20260313 20260314", "20260310", "20260314"},
        {"COUNT counts the skipped days", "20260310", "FREQ=DAILY;COUNT=3", "20260312 20260311", "20260301",
         "20260331", "20260310", "20260310", "20260310"},
        {"the last one skipped", "20260310", "FREQ=WEEKLY;COUNT=3", "20260324", "20260301", "20260331",
         "20260310 20260317", "20260310", "20260317"},
        {"every one skipped", "20260310", "FREQ=DAILY;COUNT=2", "20260310 20260311", "20260301", "20260331", "",
         "none", "empty"},
        {"UNTIL before the start's time leaves its day out", "20260310T100000", "FREQ=DAILY;UNTIL=20260313T093000", "",
         "20260301", "20260331", "20260310 20260311 20260312", "20260310", "20260312"},
        {"UNTIL at the start's time keeps its day", "20260310T093000", "FREQ=DAILY;UNTIL=20260313T093000", "",
         "20260301", "20260331", "20260310 20260311 20260312 20260313", "20260310", "20260313"},
        {"UNTIL with a time and an all-day start", "20260310", "FREQ=DAILY;UNTIL=20260313T000000", "", "20260301",
         "20260331", "20260310 20260311 20260312 20260313", "20260310", "20260313"},
        {"UNTIL before the start", "20260310", "FREQ=DAILY;UNTIL=20260309", "", "20260301", "20260331", "", "none",
         "empty"},
        {"a rule that never matches", "20260310", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "", "20260101", "20301231", "",
         "none", "empty"},
        {"every seven days never on another weekday", "20260309", "FREQ=DAILY;INTERVAL=7;BYDAY=TU", "", "20260101",
         "20301231", "", "none", "empty"},
        {"the fifth Friday where a month has one", "20260101", "FREQ=MONTHLY;BYDAY=5FR", "", "20260101", "20261231",
         "20260130 20260529 20260731 20261030", "20260130", "endless"},
        {"a week's position counts from the start", "20260311", "FREQ=WEEKLY;BYDAY=MO,WE,FR;BYSETPOS=1", "",
         "20260301", "20260331", "20260311 20260316 20260323 20260330", "20260311", "endless"},
        {"a window after the end", "20200101", "FREQ=YEARLY;COUNT=3", "", "20260101", "20261231", "", "none",
         "20220101"},
        {"nothing after the last year", "23990101", "FREQ=YEARLY", "", "23980101", "24011231", "23990101",
         "23990101", "endless"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For a weekly rule with BYSETPOS=1, days before the start take no position. From
        // Wednesday 11 March the first of MO, WE, FR is that Wednesday, and in the following weeks
        // it is Monday.
        Recurrence r = Series(c.start, c.rule, c.skipped);
        std::vector<int32_t> days = Listed(r, Day(c.from), Day(c.through));
        EXPECT_EQ(days, Days(c.days));
        int32_t next = NextOccurrence(r, Day(c.from));
        // RECURRENCE_NONE is tested here because DayText would take it for a day number.
        EXPECT_EQ(next == RECURRENCE_NONE ? std::string("none") : DayText(next), c.next);
        EXPECT_EQ(DayText(LastOccurrence(r)), c.last);
        // Asking day by day must agree with the listing, for the days it leaves out as well. These
        // events last one day, so the day an occurrence starts on is also the one day it covers,
        // and both questions have the same answer.
        for (int32_t day = Day(c.from); day <= Day(c.through); ++day) {
            bool listed = std::find(days.begin(), days.end(), day) != days.end();
            EXPECT_EQ(StartsOn(r, day), listed) << DayText(day);
            EXPECT_EQ(CoversDay(r, day), listed) << DayText(day);
        }
    }
}

// A three-day event every Friday: the occurrence that began before a
// window still shows in it, and covers its own days only.
TEST(Recurrence, ALongOccurrenceCoversItsDaysAndMeetsTheWindow)
{
    // The rule gives 6, 13 and 20 March, and the 13th is skipped. With three days each, the event
    // covers the 6th to the 8th and the 20th to the 22nd. The skipped one still uses up one of the
    // three.
    Recurrence r = Series("20260306", "FREQ=WEEKLY;COUNT=3", "20260313", 3);
    // The window opens on the last day of the first occurrence and closes on the first day of the
    // last. Both are listed, and by the day they start, so a listed day can lie before the window.
    EXPECT_EQ(Listed(r, Day("20260308"), Day("20260320")), Days("20260306 20260320"));
    // One day less at each end and nothing is left: the first occurrence ended on the 8th, the
    // next begins on the 20th, and the skipped one between them must not show.
    EXPECT_EQ(Listed(r, Day("20260309"), Day("20260319")), Days(""));
    // The days on both sides of each edge: the 8th is covered and the 9th is not, the 22nd is and
    // the 23rd is not. The 13th and 15th would be covered if a skipped start took only its first
    // day away.
    const struct {
        const char* day;
        bool starts;
        bool covers;
    } days[] = {
        {"20260305", false, false}, {"20260306", true, true},   {"20260308", false, true},
        {"20260309", false, false}, {"20260313", false, false}, {"20260315", false, false},
        {"20260320", true, true},   {"20260322", false, true},  {"20260323", false, false},
    };
    for (const auto& d : days) {
        EXPECT_EQ(StartsOn(r, Day(d.day)), d.starts) << d.day;
        EXPECT_EQ(CoversDay(r, Day(d.day)), d.covers) << d.day;
    }
}

TEST(Recurrence, ListsInPiecesWhenTheRoomIsSmall)
{
    // 1 January 2026 is a Thursday, so the starts run 1, 5, 8, 12, 15, 19 and so on, more than the
    // three places below can hold.
    Recurrence r = Series("20260101", "FREQ=WEEKLY;BYDAY=MO,TH");
    int32_t starts[3];
    // A return value equal to the room means that there may be more to come. It is fatal when
    // wrong, since the next line reads all three places.
    ASSERT_EQ(ListOccurrences(r, Day("20260101"), Day("20260131"), starts, 3), 3);
    EXPECT_EQ(std::vector<int32_t>(starts, starts + 3), Days("20260101 20260105 20260108"));
    // Going on from the day after the last start repeats and loses nothing, because these events
    // last one day. A longer event would still cover that day and be listed a second time.
    ASSERT_EQ(ListOccurrences(r, starts[2] + 1, Day("20260131"), starts, 3), 3);
    EXPECT_EQ(std::vector<int32_t>(starts, starts + 3), Days("20260112 20260115 20260119"));
    // No room and no list both give 0, so a caller may pass either without a check of its own.
    EXPECT_EQ(ListOccurrences(r, Day("20260101"), Day("20260131"), starts, 0), 0);
    EXPECT_EQ(ListOccurrences(r, Day("20260101"), Day("20260131"), nullptr, 3), 0);
    // The widest window there is: limiting it to the days the engine covers must not overflow at
    // either end, and the first start must still come out.
    EXPECT_EQ(ListOccurrences(r, INT32_MIN, INT32_MAX, starts, 1), 1);
    EXPECT_EQ(starts[0], Day("20260101"));
}

TEST(Recurrence, RefusesARecordItCannotFollowAndThenGivesNothing)
{
    const struct {
        const char* name;
        // Breaks one thing in a good record. The lambdas capture nothing, which is what lets them
        // be kept as plain function pointers.
        void (*spoil)(Recurrence*);
    } cases[] = {
        {"a start before the first year", [](Recurrence* r) { r->startDay = RECURRENCE_FIRST_DAY - 1; }},
        {"a start after the last year", [](Recurrence* r) { r->startDay = RECURRENCE_LAST_DAY + 1; }},
        {"no length", [](Recurrence* r) { r->durationDays = 0; }},
        {"longer than a year", [](Recurrence* r) { r->durationDays = RECURRENCE_DURATION_MAX + 1; }},
        {"a minute past the day", [](Recurrence* r) { r->startMinute = 24 * 60; }},
        {"too many skipped days", [](Recurrence* r) { r->skippedCount = RECURRENCE_SKIPPED_MAX + 1; }},
        {"no interval", [](Recurrence* r) { r->rule.interval = 0; }},
        {"a frequency that is none", [](Recurrence* r) { r->rule.frequency = 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Good and already settled, so a refusal can only come from the one change made next. It
        // also means that the results of the first settling are still in the record, and the
        // queries must not go on using them.
        Recurrence r = Series("20260310", "FREQ=DAILY");
        c.spoil(&r);
        // Once settling has failed, each query has to answer as for a series without occurrences.
        // That lets a caller ask without remembering whether the record was accepted.
        EXPECT_FALSE(SettleRecurrence(&r));
        int32_t starts[4];
        EXPECT_EQ(ListOccurrences(r, Day("20260101"), Day("20261231"), starts, 4), 0);
        EXPECT_EQ(NextOccurrence(r, Day("20260101")), RECURRENCE_NONE);
        EXPECT_EQ(LastOccurrence(r), RECURRENCE_EMPTY);
        // This was the start day of the series before it was spoiled, so it is the likeliest day
        // to slip through.
        EXPECT_FALSE(StartsOn(r, Day("20260310")));
    }
    // The first and last day are constants of their own beside the years. These two lines tie them
    // together, so changing one without the other fails here.
    EXPECT_EQ(DayNumber(RECURRENCE_FIRST_YEAR, 1, 1), RECURRENCE_FIRST_DAY);
    EXPECT_EQ(DayNumber(RECURRENCE_LAST_YEAR, 12, 31), RECURRENCE_LAST_DAY);
}

TEST(Recurrence, SkippedDaysAreSortedAndBounded)
{
    // Given out of order and with the 5th twice: settling keeps two days, the 3rd and the 5th.
    Recurrence r = Series("20260101", "FREQ=DAILY", "20260105 20260103 20260105");
    EXPECT_EQ(r.skippedCount, 2);
    EXPECT_EQ(Listed(r, Day("20260101"), Day("20260106")), Days("20260101 20260102 20260104 20260106"));
    EXPECT_TRUE(SkipOccurrence(&r, Day("20260102")));
    // Skipping a day a second time succeeds and takes no further place, so the count goes from 2
    // to 3 over both calls.
    EXPECT_TRUE(SkipOccurrence(&r, Day("20260102")));
    EXPECT_EQ(r.skippedCount, 3);
    EXPECT_EQ(Listed(r, Day("20260101"), Day("20260106")), Days("20260101 20260104 20260106"));
    // Each success raises the count, so the next round asks for a day not yet in the list: with
    // three skipped days the first one added is 4 January 2027. The ASSERT also ends the loop if a
    // call fails, as the count would then never reach the limit.
    while (r.skippedCount < RECURRENCE_SKIPPED_MAX)
        ASSERT_TRUE(SkipOccurrence(&r, Day("20270101") + r.skippedCount));
    // With the list full, a new day is refused and the record stays as it was, so the day goes on
    // being an occurrence.
    EXPECT_FALSE(SkipOccurrence(&r, Day("20260106")));
    EXPECT_TRUE(StartsOn(r, Day("20260106")));
}

}  // namespace
