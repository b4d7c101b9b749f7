// Calendar files read by an import that keeps repeats as rules: each rule
// of it as a small file, with the one-off events and the repeating lines
// it must give and what it must count. Today is Tuesday 10 March 2026 and
// the local zone is five hours behind UTC.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "calendar/ics_writer.h"
#include "tests/calendar/ics_test_support.h"

namespace {

// What one import left behind, all as text, so that a case can be compared part by part and the
// result outlives the lists it came from. ReadSeries fills it, and the table test sets it against
// a SeriesCase.
struct SeriesRead {
    std::vector<std::string> lines;     // one-off and yearly events
    std::vector<std::string> repeating; // repeating lines
    std::string counts;
};

// Walks the list in its linked order without sorting, so a comparison with an expected vector
// checks the order of the series as well as their text.
std::vector<std::string> RepeatingLines(RepeatingList* list)
{
    std::vector<std::string> lines;
    for (RepeatingEvent* event = list->head; event; event = event->next) {
        char line[REPEATING_LINE_MAX + 1];
        // EXPECT rather than ASSERT, because gtest's fatal checks can't be used in a function that
        // returns a value. After a failure the loop goes on and still adds the line.
        EXPECT_TRUE(FormatRepeatingLine(line, sizeof line, *event));
        lines.push_back(line);
    }
    return lines;
}

// Reads text into the given lists, as the program's import does.
IcsReadSummary ImportInto(const std::string& text, EventList* list, RepeatingList* repeating)
{
    // The target ties the lists to the reader's sinks, so it must stay alive until EndImport. Both
    // Begin calls come before the sinks are set, and the sinks before the text is read.
    ImportTarget target = {};
    BeginImport(&target, list);
    BeginSeriesImport(&target, repeating);
    IcsReadOptions options = IcsTestOptions(list);
    // Set on the options already built for the test, since building them afresh after this would
    // lose the sinks.
    SetImportSinks(&options, &target);
    IcsReadSummary summary = {};
    EXPECT_TRUE(ReadIcsText(text.data(), text.size(), options, &summary));
    // Comes before the return, so callers count, format or free the lists only once the import is
    // over.
    EndImport(&target);
    return summary;
}

SeriesRead ReadSeries(const std::string& text)
{
    EventList* list = CreateEmptyEventList();
    RepeatingList repeating = {};
    IcsReadSummary summary = ImportInto(text, list, &repeating);
    // The texts are all made here, before the two calls below release the events they're taken
    // from.
    SeriesRead read = {EventLines(list), RepeatingLines(&repeating), Counts(summary)};
    ClearRepeatingEvents(&repeating);
    DestroyEventList(list);
    return read;
}

std::string Calendar(const std::string& body)
{
    return IcsCalendarText(body);
}

std::string Event(const std::string& uid, const std::string& lines)
{
    return "BEGIN:VEVENT|UID:" + uid + "|" + lines + "|END:VEVENT";
}

// The body is only the events, since the test adds the calendar around them. An empty vector means
// that nothing of that kind may appear, and the counts are matched as one whole string, so an
// extra count fails too.
struct SeriesCase {
    const char* name;
    std::string body;
    std::vector<std::string> lines;
    std::vector<std::string> repeating;
    const char* counts;
};

// A start that the rule doesn't give uses up one of its COUNT. Tuesday 10 March with
// BYDAY=MO;COUNT=3 becomes a one-off event plus a rule with COUNT=2, for 16 and 23 March, so
// imported=2. A start that the rule does give stays inside it: FREQ=DAILY;COUNT=5 with 10 March
// skipped keeps COUNT=5 and leaves 11 to 14 March.
std::vector<SeriesCase> SeriesCases()
{
    // 2 March 2026 is a Monday, so the rule gives its own start and no separate event is due. It
    // begins before today but has no end, so it isn't past.
    const std::string weeklyMaster = Event("m", "DTSTART;VALUE=DATE:20260302|RRULE:FREQ=WEEKLY;BYDAY=MO|SUMMARY:Class");
    // The RECURRENCE-ID names the Monday that is replaced, 16 March, and DTSTART the day it moves
    // to. The series must therefore skip the 16th while the one-off event lands on the 17th,
    // whichever of the two comes first in the file.
    const std::string movedDay =
        Event("m", "RECURRENCE-ID;VALUE=DATE:20260316|DTSTART;VALUE=DATE:20260317|SUMMARY:Class moved");
    // DTEND is exclusive: 1 to 4 April is three days, P3D, and 7 to 10 March ended on the 9th, so
    // it is past. A timed event counts the days it touches: 22:00 to 01:00 gives P2D, but ending
    // at 00:00 adds no day. The UTC end 03:00 on 1 April, less five hours, is 22:00 on 31 March.
    return {
        {"a weekly rule stays a rule", weeklyMaster, {}, {"03/02/2026 RRULE:FREQ=WEEKLY;BYDAY=MO Class"},
         "imported=1 series=1"},
        {"a timed rule keeps its time in the text and a UTC end in local time",
         Event("a", "DTSTART:20260302T150000|RRULE:FREQ=WEEKLY;UNTIL=20260401T030000Z|SUMMARY:Team"), {},
         {"03/02/2026 RRULE:FREQ=WEEKLY;UNTIL=20260331T220000 15:00 Team"}, "imported=1 series=1"},
        {"skipped days go with the rule",
         Event("a", "DTSTART;VALUE=DATE:20260309|RRULE:FREQ=DAILY;COUNT=5|EXDATE;VALUE=DATE:20260311,20260313|"
                    "SUMMARY:Course"),
         {}, {"03/09/2026 RRULE:FREQ=DAILY;COUNT=5 EXDATE:20260311,20260313 Course"}, "imported=1 series=1"},
        {"the last weekday of the month",
         Event("a", "DTSTART;VALUE=DATE:20260227|RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1|"
                    "SUMMARY:Report"),
         {}, {"02/27/2026 RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1 Report"}, "imported=1 series=1"},
        {"a start the rule does not give is an event of its own and counts",
         Event("a", "DTSTART;VALUE=DATE:20260310|RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3|SUMMARY:Kick-off"),
         {"03/10/2026 Kick-off"}, {"03/10/2026 RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=2 Kick-off"},
         "imported=2 series=1"},
        {"a skipped start the rule gives is one of its days, not one more",
         Event("a", "DTSTART;VALUE=DATE:20260310|RRULE:FREQ=DAILY;COUNT=5|EXDATE;VALUE=DATE:20260310|SUMMARY:Course"),
         {}, {"03/10/2026 RRULE:FREQ=DAILY;COUNT=5 EXDATE:20260310 Course"}, "imported=1 series=1"},
        {"an all-day event of several days",
         Event("a", "DTSTART;VALUE=DATE:20260401|DTEND;VALUE=DATE:20260404|SUMMARY:Camp"), {},
         {"04/01/2026 RRULE:FREQ=DAILY;COUNT=1 DURATION:P3D Camp"}, "imported=1 series=1"},
        {"one begun before today that still lasts",
         Event("a", "DTSTART;VALUE=DATE:20260308|DTEND;VALUE=DATE:20260312|SUMMARY:Fair"), {},
         {"03/08/2026 RRULE:FREQ=DAILY;COUNT=1 DURATION:P4D Fair"}, "imported=1 series=1"},
        {"one that ended yesterday is past",
         Event("a", "DTSTART;VALUE=DATE:20260307|DTEND;VALUE=DATE:20260310|SUMMARY:Over"), {}, {}, "past=1"},
        {"a DTEND on the next day is one day", Event("a", "DTSTART;VALUE=DATE:20260401|DTEND;VALUE=DATE:20260402|"
                                                          "SUMMARY:Day"),
         {"04/01/2026 Day"}, {}, "imported=1"},
        {"a timed event into the next morning covers both days",
         Event("a", "DTSTART:20260320T220000|DTEND:20260321T010000|SUMMARY:Night"), {},
         {"03/20/2026 RRULE:FREQ=DAILY;COUNT=1 DURATION:P2D 22:00 Night"}, "imported=1 series=1"},
        {"a timed event until midnight stays on its day",
         Event("a", "DTSTART:20260320T220000|DTEND:20260321T000000|SUMMARY:Late"), {"03/20/2026 22:00 Late"}, {},
         "imported=1"},
        {"a rule with a duration in weeks",
         Event("a", "DTSTART;VALUE=DATE:20260706|RRULE:FREQ=YEARLY;COUNT=3|DURATION:P1W|SUMMARY:Holiday"), {},
         {"07/06/2026 RRULE:FREQ=YEARLY;COUNT=3 DURATION:P7D Holiday"}, "imported=1 series=1"},
        {"a rule whose days are all past",
         Event("a", "DTSTART;VALUE=DATE:20250101|RRULE:FREQ=WEEKLY;UNTIL=20260301|SUMMARY:Over"), {}, {}, "past=1"},
        {"a yearly rule that begins after its day next comes is a series",
         Event("a", "DTSTART;VALUE=DATE:20280718|RRULE:FREQ=YEARLY|SUMMARY:Later"), {},
         {"07/18/2028 RRULE:FREQ=YEARLY Later"}, "imported=1 series=1"},
        {"a plain yearly event stays an every-year event",
         Event("a", "DTSTART;VALUE=DATE:19800704|RRULE:FREQ=YEARLY|SUMMARY:Birthday"), {"07/04/0000 Birthday"}, {},
         "imported=1"},
        {"a yearly event with a day skipped ahead becomes a series",
         Event("a", "DTSTART;VALUE=DATE:19800704|RRULE:FREQ=YEARLY|EXDATE;VALUE=DATE:20260704|SUMMARY:B"), {},
         {"07/04/1980 RRULE:FREQ=YEARLY EXDATE:20260704 B"}, "imported=1 series=1"},
        {"extra dates are expanded and counted",
         Event("a", "DTSTART;VALUE=DATE:20260401|RRULE:FREQ=WEEKLY;COUNT=2|RDATE;VALUE=DATE:20260420|SUMMARY:X"),
         {"04/01/2026 X", "04/08/2026 X", "04/20/2026 X"}, {}, "imported=3 expanded=1"},
        {"an hourly rule is still refused",
         Event("a", "DTSTART:20260310T090000|RRULE:FREQ=HOURLY;COUNT=3|SUMMARY:Hourly"), {}, {}, "unsupported=1"},
        {"an event standing in for a day: the day skipped, the event kept", weeklyMaster + "|" + movedDay,
         {"03/17/2026 Class moved"}, {"03/02/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20260316 Class"},
         "imported=2 series=1 daysSkipped=1"},
        {"the same with the stand-in first", movedDay + "|" + weeklyMaster, {"03/17/2026 Class moved"},
         {"03/02/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20260316 Class"}, "imported=2 series=1 daysSkipped=1"},
        {"a cancelled day is skipped",
         weeklyMaster + "|" +
             Event("m", "RECURRENCE-ID;VALUE=DATE:20260323|DTSTART;VALUE=DATE:20260323|STATUS:CANCELLED|"
                        "SUMMARY:Class"),
         {}, {"03/02/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20260323 Class"},
         "imported=1 cancelled=1 series=1 daysSkipped=1"},
        {"a stand-in of another series leaves this one",
         weeklyMaster + "|" + Event("other", "RECURRENCE-ID;VALUE=DATE:20260316|DTSTART;VALUE=DATE:20260317|"
                                             "SUMMARY:Else"),
         {"03/17/2026 Else"}, {"03/02/2026 RRULE:FREQ=WEEKLY;BYDAY=MO Class"}, "imported=2 series=1"},
    };
}

TEST(IcsSeries, EachRuleIsKeptOrExpandedAsItMust)
{
    for (const SeriesCase& c : SeriesCases()) {
        // Names the case in a failure message, as the checks below are the same lines for the
        // whole table.
        SCOPED_TRACE(c.name);
        SeriesRead read = ReadSeries(Calendar(c.body));
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.repeating, c.repeating);
        EXPECT_EQ(read.counts, c.counts);
    }
}

TEST(IcsSeries, ImportingTheSameFileAgainAddsNothing)
{
    std::string text = Calendar(Event("m", "DTSTART;VALUE=DATE:20260302|RRULE:FREQ=WEEKLY;BYDAY=MO|SUMMARY:Class") +
                                "|" +
                                Event("m", "RECURRENCE-ID;VALUE=DATE:20260316|DTSTART;VALUE=DATE:20260317|"
                                           "SUMMARY:Class moved"));
    EventList* list = CreateEmptyEventList();
    RepeatingList repeating = {};
    ImportInto(text, list, &repeating);
    std::vector<std::string> first = RepeatingLines(&repeating);
    // Read between the two imports, so that only changes made by the second can move it.
    uint32_t changes = EventChangeCount;
    IcsReadSummary again = ImportInto(text, list, &repeating);
    // Two duplicates are the series and the moved day. With no other count in the string, the day
    // isn't skipped a second time either.
    EXPECT_EQ(Counts(again), "duplicates=2");
    EXPECT_EQ(RepeatingLines(&repeating), first);
    // Only the moved day is in this list; the series is in the repeating one.
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(EventChangeCount, changes);
    ClearRepeatingEvents(&repeating);
    DestroyEventList(list);
}

TEST(IcsSeries, TenThousandEventsOfAFileAreAllTaken)
{
    std::string body;
    for (int i = 0; i < 10000; ++i) {
        // The remainder runs from 0 to 27, so the days are 1 to 28 January 2027, all real dates
        // and all after today.
        std::string day = std::to_string(20270101 + (i % 28));
        // Many events share a day, so the uid and summary both carry the number to keep them
        // distinct. Each tenth one repeats weekly, and without BYDAY that falls on the start's own
        // weekday, so no extra one-off event arises.
        body += Event("u" + std::to_string(i), "DTSTART;VALUE=DATE:" + day + (i % 10 == 0 ? "|RRULE:FREQ=WEEKLY" : "") +
                                                   "|SUMMARY:Event " + std::to_string(i)) +
                "|";
    }
    EventList* list = CreateEmptyEventList();
    RepeatingList repeating = {};
    IcsReadSummary summary = ImportInto(Calendar(body), list, &repeating);
    // Series are part of the imported count: 1000 series and 9000 one-off events make the 10000.
    EXPECT_EQ(summary.imported, 10000);
    EXPECT_EQ(summary.series, 1000);
    EXPECT_EQ(list->count, 9000);
    EXPECT_EQ(repeating.count, 1000);
    ClearRepeatingEvents(&repeating);
    DestroyEventList(list);
}

}  // namespace
