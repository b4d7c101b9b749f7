// Time zones: a calendar file's zones turning its times into UTC, around
// both changes of the year, and the system's zone turning UTC into local
// time, in the north and in the south. Today is Tuesday 10 March 2026 and
// the local zone of the reader's cases is five hours behind UTC.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "calendar/dates.h"
#include "calendar/time_zones.h"
#include "tests/calendar/ics_test_support.h"

namespace {

// Test data is one string with a bar where an iCalendar file has a line break, which keeps a whole
// zone readable on a few lines. Bodies passed in therefore end without a bar.
std::string Calendar(const std::string& body)
{
    return IcsCalendarText(body);
}

// As Windows programs write it.
const char BERLIN[] =
    "BEGIN:VTIMEZONE|TZID:W. Europe Standard Time|"
    "BEGIN:STANDARD|DTSTART:16010101T030000|TZOFFSETFROM:+0200|TZOFFSETTO:+0100|"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10|END:STANDARD|"
    "BEGIN:DAYLIGHT|DTSTART:16010101T020000|TZOFFSETFROM:+0100|TZOFFSETTO:+0200|"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3|END:DAYLIGHT|END:VTIMEZONE";

// The rules before 2007 and after, as the zone's history has them.
const char NEW_YORK[] =
    "BEGIN:VTIMEZONE|TZID:America/New_York|"
    "BEGIN:DAYLIGHT|DTSTART:19870405T020000|TZOFFSETFROM:-0500|TZOFFSETTO:-0400|"
    "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z|END:DAYLIGHT|"
    "BEGIN:STANDARD|DTSTART:19671029T020000|TZOFFSETFROM:-0400|TZOFFSETTO:-0500|"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z|END:STANDARD|"
    "BEGIN:DAYLIGHT|DTSTART:20070311T020000|TZOFFSETFROM:-0500|TZOFFSETTO:-0400|"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU|END:DAYLIGHT|"
    "BEGIN:STANDARD|DTSTART:20071104T020000|TZOFFSETFROM:-0400|TZOFFSETTO:-0500|"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU|END:STANDARD|END:VTIMEZONE";

// Runs one import from text to printed lines. The zones go in ahead of the events that name them,
// the event list lives just for this call, and the import's totals come back through counts as
// text, so a test can compare both results as plain strings.
std::vector<std::string> ReadTimes(const std::string& zones, const std::string& events, std::string* counts)
{
    EventList* list = CreateEmptyEventList();
    IcsReadSummary summary = {};
    std::string text = Calendar(zones + "|" + events);
    // A failed read is reported without leaving the function: the fatal ASSERT form needs a
    // function returning void, and the list still has to be destroyed below.
    EXPECT_TRUE(ReadIcsText(text.data(), text.size(), IcsTestOptions(list), &summary));
    // Taken before the list is destroyed; the strings are the caller's own and outlive it.
    std::vector<std::string> lines = EventLines(list);
    *counts = Counts(summary);
    DestroyEventList(list);
    return lines;
}

// The semicolon after DTSTART is already written, so start has to begin with a parameter and carry
// its own colon and value, as in TZID=America/New_York:20270314T120000.
std::string Event(const std::string& start)
{
    return "BEGIN:VEVENT|UID:x|DTSTART;" + start + "|SUMMARY:Meeting|END:VEVENT";
}

// Two steps are checked at once: the file's zone to UTC, then UTC to five hours less. Berlin 09:30
// in July is 07:30 UTC and prints 02:30. On 29 March the skipped 02:30 keeps the offset +1 and is
// 01:30 UTC, printed as 20:30 the evening before, while 03:00 has +2, is 01:00 UTC and prints as
// 20:00. On 25 October the repeated 02:30 is read with +2, giving 00:30 UTC and 19:30.
TEST(FileTimeZones, TimesOfADescribedZoneGoThroughUtcToLocalTime)
{
    const struct {
        const char* name;
        std::string zones;
        std::string start;
        const char* line;  // local time: five hours behind UTC
    } cases[] = {
        {"winter in Berlin", BERLIN, "TZID=W. Europe Standard Time:20261215T093000", "12/15/2026 03:30 Meeting"},
        {"summer in Berlin", BERLIN, "TZID=W. Europe Standard Time:20260715T093000", "07/15/2026 02:30 Meeting"},
        {"the last minute of winter time", BERLIN, "TZID=W. Europe Standard Time:20260329T015900",
         "03/28/2026 19:59 Meeting"},
        {"an hour the change skips has the offset before it", BERLIN,
         "TZID=W. Europe Standard Time:20260329T023000", "03/28/2026 20:30 Meeting"},
        {"the first minute of summer time", BERLIN, "TZID=W. Europe Standard Time:20260329T030000",
         "03/28/2026 20:00 Meeting"},
        {"an hour the change back repeats is the first of the two", BERLIN,
         "TZID=W. Europe Standard Time:20261025T023000", "10/24/2026 19:30 Meeting"},
        {"after the change back", BERLIN, "TZID=W. Europe Standard Time:20261025T030000",
         "10/24/2026 21:00 Meeting"},
        {"New York after the March change", NEW_YORK, "TZID=America/New_York:20270314T120000",
         "03/14/2027 11:00 Meeting"},
        {"New York before the March change", NEW_YORK, "TZID=America/New_York:20270313T120000",
         "03/13/2027 12:00 Meeting"},
        {"New York in November", NEW_YORK, "TZID=America/New_York:20261101T000000", "10/31/2026 23:00 Meeting"},
        {"a quoted TZID", BERLIN, "TZID=\"W. Europe Standard Time\":20260715T093000", "07/15/2026 02:30 Meeting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string counts;
        EXPECT_EQ(ReadTimes(c.zones, Event(c.start), &counts), std::vector<std::string>{c.line});
        // The counts would also hold timesAsWritten=1 had the zone not been found, so this shows
        // that the time really went through the zone's rules.
        EXPECT_EQ(counts, "imported=1");
    }
}

// The rules in force in the year of the time: New York's of 2006 had the
// change in April.
TEST(FileTimeZones, ARuleThatEndedGivesWayToTheNext)
{
    // The dates lie around the changes: 20 March 2006 is before that year's change on 2 April,
    // while 20 March 2007 is already after the new rule's change on 11 March.
    const int32_t march2006 = static_cast<int32_t>(DayNumber(2006, 3, 20));
    const int32_t april2006 = static_cast<int32_t>(DayNumber(2006, 4, 10));
    const int32_t march2007 = static_cast<int32_t>(DayNumber(2007, 3, 20));
    FileTimeZone york = {};
    // The arguments are the first onset in wall time (120 minutes is 02:00), the offsets before
    // and after it in minutes east of UTC, and the rule. UNTIL is the very moment of the 2006
    // change, 02:00 at -5 hours being 07:00 UTC, so that last onset has to count for 10 April 2006
    // to come out at -240.
    ASSERT_TRUE(MakeObservance(MinuteNumber(DayNumber(1987, 4, 5), 120), -300, -240,
                               "FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z", &york.observances[0]));
    ASSERT_TRUE(MakeObservance(MinuteNumber(DayNumber(1967, 10, 29), 120), -240, -300,
                               "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z", &york.observances[1]));
    ASSERT_TRUE(MakeObservance(MinuteNumber(DayNumber(2007, 3, 11), 120), -300, -240, "FREQ=YEARLY;BYMONTH=3;BYDAY=2SU",
                               &york.observances[2]));
    ASSERT_TRUE(MakeObservance(MinuteNumber(DayNumber(2007, 11, 4), 120), -240, -300, "FREQ=YEARLY;BYMONTH=11;BYDAY=1SU",
                               &york.observances[3]));
    // The count is set by hand because the observances were filled in directly and not by the
    // calendar reader.
    york.observanceCount = 4;
    const struct {
        int32_t day;
        int offset;  // minutes east of UTC at noon
    } cases[] = {{march2006, -300}, {april2006, -240}, {march2007, -240}};
    for (const auto& c : cases) {
        int64_t utc = 0;
        ASSERT_TRUE(ZoneWallToUtc(&york, MinuteNumber(c.day, 720), &utc));
        // Wall time less UTC is the offset: noon on 20 March 2006 is minute 720 of the day and
        // 1020 in UTC, a difference of -300.
        EXPECT_EQ(MinuteNumber(c.day, 720) - utc, c.offset) << c.day;
    }
}

// Falling back keeps the event instead of dropping it: 09:30 stays 09:30 with no shift to local
// time, and the summary counts it so the user can be told.
TEST(FileTimeZones, ATimeInAZoneNotDescribedIsTakenAsWrittenAndCounted)
{
    std::string counts;
    EXPECT_EQ(ReadTimes(BERLIN, Event("TZID=Europe/Paris:20260715T093000"), &counts),
              std::vector<std::string>{"07/15/2026 09:30 Meeting"});
    EXPECT_EQ(counts, "imported=1 timesAsWritten=1");
    // A zone without a usable part describes nothing.
    EXPECT_EQ(ReadTimes("BEGIN:VTIMEZONE|TZID:Broken|BEGIN:STANDARD|TZOFFSETTO:+0100|END:STANDARD|END:VTIMEZONE",
                        Event("TZID=Broken:20260715T093000"), &counts),
              std::vector<std::string>{"07/15/2026 09:30 Meeting"});
    EXPECT_EQ(counts, "imported=1 timesAsWritten=1");
}

// A zone whose offset changes every day costs work for each time; once it
// has done its share it converts nothing more, so a hostile file stays quick.
TEST(FileTimeZones, AZoneOfHostileRulesStopsConverting)
{
    FileTimeZone zone = {};
    for (int i = 0; i < ZONE_OBSERVANCE_MAX; ++i) {
        // Each part starts an hour after the one before, has its own pair of offsets and recurs
        // daily from 1700 with no end, so all of them are still in force in 2026.
        ASSERT_TRUE(MakeObservance(MinuteNumber(DayNumber(1700, 1, 1), i * 60), static_cast<int16_t>(i * 10),
                                   static_cast<int16_t>(i * 10 + 10), "FREQ=DAILY", &zone.observances[i]));
    }
    zone.observanceCount = ZONE_OBSERVANCE_MAX;
    int converted = 0;
    // The same zone serves all the calls, since the work done is added up in it; a fresh zone for
    // each time would never reach the limit.
    for (int day = 0; day < 100000; ++day) {
        int64_t utc;
        if (!ZoneWallToUtc(&zone, MinuteNumber(DayNumber(2026, 1, 1) + day * 3, 30), &utc))
            break;
        ++converted;
    }
    EXPECT_GT(converted, 0);
    EXPECT_LT(converted, 100000);
    // The work may pass the limit by a bounded amount, as a conversion begun below it can still be
    // finished.
    EXPECT_LE(zone.work, ZONE_WORK_LIMIT + 4 * ZONE_OBSERVANCE_MAX * ZONE_OBSERVANCE_MAX);
}

// A sign and four or six digits are needed. Seconds are accepted but do not count, so +053000
// gives 5 * 60 + 30 = 330, while hour 24, minute 60, five digits and a colon are refused.
TEST(FileTimeZones, UtcOffsetsAreReadStrictly)
{
    const struct {
        const char* text;
        bool read;
        int minutes;
    } cases[] = {{"+0100", true, 60},   {"-0500", true, -300}, {"+053000", true, 330}, {"+0000", true, 0},
                 {"0100", false, 0},    {"+01", false, 0},     {"+2400", false, 0},    {"+0160", false, 0},
                 {"+01000", false, 0},  {"", false, 0},        {"-05:00", false, 0}};
    for (const auto& c : cases) {
        // A value that no case expects, so a parser that reports success without storing a result
        // is caught.
        int16_t minutes = 12345;
        EXPECT_EQ(ParseUtcOffset(c.text, &minutes), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(minutes, c.minutes) << c.text;
        }
    }
}

// Central Europe as Windows describes it, and eastern Australia, whose
// summer is the northern winter.
const SystemTimeZone CENTRAL_EUROPE = {-60, 0, -60, {0, 10, 0, 5, 3, 0}, {0, 3, 0, 5, 2, 0}};
// A bias is what is added to local time to get UTC, so -600 is ten hours east and the further -60
// makes it eleven in summer. Daylight time ends in April and starts in October, so it runs across
// the new year.
const SystemTimeZone EASTERN_AUSTRALIA = {-600, 0, -60, {0, 4, 0, 1, 3, 0}, {0, 10, 0, 1, 2, 0}};
// A month of zero means that the zone has no change, which leaves the bias alone in force: 330
// minutes east all year.
const SystemTimeZone NO_DAYLIGHT_TIME = {-330, 0, 0, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};

// Each change is tested at its minute and the minute before. The hours in a zone are wall time
// before the change: Europe's 03:00 in October is still summer time, two hours ahead, and so falls
// at 01:00 UTC. Australia's 03:00 on Sunday 5 April is eleven hours ahead and falls at 16:00 UTC
// on the 4th.
TEST(SystemTimeZones, UtcBecomesLocalTimeByTheYearsRules)
{
    const struct {
        const char* name;
        const SystemTimeZone* zone;
        int year, month, day, hour, minute;  // UTC
        int offset;                          // minutes east of UTC the local time has
    } cases[] = {
        {"Europe in winter", &CENTRAL_EUROPE, 2026, 1, 15, 12, 0, 60},
        {"Europe a minute before the change", &CENTRAL_EUROPE, 2026, 3, 29, 0, 59, 60},
        {"Europe at the change", &CENTRAL_EUROPE, 2026, 3, 29, 1, 0, 120},
        {"Europe before the change back", &CENTRAL_EUROPE, 2026, 10, 25, 0, 59, 120},
        {"Europe at the change back", &CENTRAL_EUROPE, 2026, 10, 25, 1, 0, 60},
        {"Europe in another year", &CENTRAL_EUROPE, 2027, 3, 28, 1, 0, 120},
        {"Australia in January", &EASTERN_AUSTRALIA, 2026, 1, 15, 0, 0, 660},
        {"Australia before April's change", &EASTERN_AUSTRALIA, 2026, 4, 4, 15, 59, 660},
        {"Australia at April's change", &EASTERN_AUSTRALIA, 2026, 4, 4, 16, 0, 600},
        {"Australia before October's change", &EASTERN_AUSTRALIA, 2026, 10, 3, 15, 59, 600},
        {"Australia at October's change", &EASTERN_AUSTRALIA, 2026, 10, 3, 16, 0, 660},
        {"no daylight time", &NO_DAYLIGHT_TIME, 2026, 7, 1, 0, 0, 330},
    };
    for (const auto& c : cases) {
        int64_t utc = MinuteNumber(DayNumber(c.year, c.month, c.day), c.hour * 60 + c.minute);
        EXPECT_EQ(SystemUtcToLocal(*c.zone, utc) - utc, c.offset) << c.name;
    }
}

}  // namespace
