// Writing calendar files: the exact lines, folding and escaping, stable
// UIDs, and the round trip through the reader.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "calendar/ics_text.h"
#include "calendar/ics_writer.h"
#include "tests/calendar/ics_test_support.h"

namespace {

// A fixed stamp keeps the DTSTAMP lines the same from run to run, so whole files can be compared
// as text.
const IcsDateTime STAMP = {2026, 3, 10, 14, 5, 9};

// Output callback for WriteIcs. The context has to be a std::string; returning true lets the write
// go on, and returning false ends it, as AFailingOutputStopsTheWrite checks.
bool AppendTo(void* context, const char* bytes, size_t size)
{
    static_cast<std::string*>(context)->append(bytes, size);
    return true;
}

// googletest builds a new fixture for each test, so each one starts with an empty list and no
// event carries over.
class IcsWriter : public ::testing::Test {
protected:
    void SetUp() override { list = CreateEmptyEventList(); }
    void TearDown() override { DestroyEventList(list); }

    // ASSERT_NE returns from this helper only, not from the test that called it; the failure is
    // still recorded, with the line that was refused.
    void Add(const std::string& line) { ASSERT_NE(AddEvent(list, line.c_str()), nullptr) << line; }

    // Writes the fixture's list without any repeating events. A caller that does not need the
    // counts passes nothing, and they go to a local that is dropped.
    std::string Write(IcsWriteSummary* summary = nullptr)
    {
        std::string text;
        IcsWriteSummary ignored;
        EXPECT_TRUE(WriteIcs(list, nullptr, IcsTestToday(), STAMP, LATIN1_CONVERSION, AppendTo, &text,
                             summary ? summary : &ignored));
        return text;
    }

    EventList* list = nullptr;
};

// Cuts at each CRLF and drops it. Text left after the last CRLF is not returned as a line but
// fails the check below, so a missing line end cannot pass unnoticed.
std::vector<std::string> SplitCrlf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a CRLF";
    return lines;
}

// Gets the expected UID from MakeEventUid itself, so the tests fix where a UID appears and when it
// changes, not its exact characters. Parsing gives the record a text of its own, which has to be
// freed here.
std::string UidOf(const char* line)
{
    EventRecord record;
    EXPECT_TRUE(ParseEventLine(&record, line));
    char uid[64];
    MakeEventUid(&record, uid, sizeof uid);
    std::free(record.text);
    return uid;
}

TEST_F(IcsWriter, WritesOneCalendarWithAnEventPerEvent)
{
    // Backslash, semicolon and comma are the characters that need a backslash in a SUMMARY, and
    // this text has all three.
    Add("04/01/2026 Dentist; bring card, \\cash");
    Add("12/25/0000 Christmas");  // after today: this year
    Add("01/05/0000 Caf\xE9");    // before today: next year
    IcsWriteSummary summary;
    // Year 0000 marks a yearly event, which gets an RRULE and starts on its next date from 10
    // March 2026: 25 December is still to come in 2026, 5 January only in 2027. The single Latin-1
    // octet E9 comes out as the two UTF-8 octets C3 A9.
    std::vector<std::string> expected = {
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        std::string("PRODID:") + ICS_PRODUCT_ID,
        "CALSCALE:GREGORIAN",
        "BEGIN:VEVENT",
        "UID:" + UidOf("04/01/2026 Dentist; bring card, \\cash"),
        "DTSTAMP:20260310T140509Z",
        "DTSTART;VALUE=DATE:20260401",
        "SUMMARY:Dentist\\; bring card\\, \\\\cash",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "UID:" + UidOf("12/25/0000 Christmas"),
        "DTSTAMP:20260310T140509Z",
        "DTSTART;VALUE=DATE:20261225",
        "RRULE:FREQ=YEARLY",
        "SUMMARY:Christmas",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "UID:" + UidOf("01/05/0000 Caf\xE9"),
        "DTSTAMP:20260310T140509Z",
        "DTSTART;VALUE=DATE:20270105",
        "RRULE:FREQ=YEARLY",
        "SUMMARY:Caf\xC3\xA9",
        "END:VEVENT",
        "END:VCALENDAR",
    };
    EXPECT_EQ(SplitCrlf(Write(&summary)), expected);
    EXPECT_EQ(summary.written, 3);
    EXPECT_EQ(summary.skipped, 0);
}

// A timed event is written with its time, which then is no longer part of
// the summary; a time without a text after it makes no timed event.
TEST_F(IcsWriter, ATimedEventHasItsTimeInItsStart)
{
    // The four lines cover a 24-hour time, an hour of one digit, a time with pm (2:15 pm becomes
    // 141500) and a time with nothing after it, which stays the summary of an all-day event.
    Add("04/01/2026 10:00 Dentist");
    Add("07/04/0000 9:30 Parade");
    Add("05/05/2026 2:15 pm Tea");
    Add("06/06/2026 10:00");
    std::vector<std::string> starts;
    std::vector<std::string> summaries;
    for (const std::string& line : SplitCrlf(Write())) {
        // A search backwards from position 0 can only match at the very start, so this is a prefix
        // test. The name is given without a colon so that "DTSTART;VALUE=DATE:" is found too.
        if (line.rfind("DTSTART", 0) == 0)
            starts.push_back(line);
        if (line.rfind("SUMMARY:", 0) == 0)
            summaries.push_back(line);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"DTSTART:20260401T100000", "DTSTART:20260704T093000",
                                                "DTSTART:20260505T141500", "DTSTART;VALUE=DATE:20260606"}));
    EXPECT_EQ(summaries, (std::vector<std::string>{"SUMMARY:Dentist", "SUMMARY:Parade", "SUMMARY:Tea",
                                                   "SUMMARY:10:00"}));
}

TEST_F(IcsWriter, UidsComeFromDateAndText)
{
    EXPECT_EQ(UidOf("04/01/2026 A"), UidOf("04/01/2026 A"));
    EXPECT_NE(UidOf("04/01/2026 A"), UidOf("04/01/2026 B"));
    // The year counts as written: a yearly event and a one-off on the same day with the same text
    // are different events.
    EXPECT_NE(UidOf("04/01/2026 A"), UidOf("04/01/0000 A"));
    EXPECT_NE(UidOf("04/01/2026 A"), UidOf("04/02/2026 A"));
    Add("04/01/2026 A");
    // Writing must leave the list as it was, or the second text would differ from the first.
    EXPECT_EQ(Write(), Write());
}

TEST_F(IcsWriter, LongLinesFoldAt75OctetsOutsideCharacters)
{
    std::string text;
    // 40 of the 120 characters take two octets, which makes 160, and "SUMMARY:" adds 8. The 168
    // octets need at least three lines of 75.
    for (int i = 0; i < 120; ++i)
        text += (i % 3 == 0) ? '\xE9' : 'x';  // é becomes two octets
    Add("04/01/2026 " + text);
    std::string written = Write();
    std::vector<std::string> lines = SplitCrlf(written);
    std::string unfolded;
    bool inSummary = false;
    for (const std::string& line : lines) {
        // SplitCrlf has removed the line end, so the limit is on the octets before it, including
        // the space that opens a continuation.
        EXPECT_LE(line.size(), 75u) << line;
        if (line.rfind("SUMMARY:", 0) == 0) {
            inSummary = true;
            unfolded = line;
            continue;
        }
        if (inSummary && !line.empty() && line[0] == ' ') {
            // A piece never starts inside a UTF-8 sequence.
            EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << line;
            // Exactly one leading space belongs to the fold. Dropping more would eat spaces of the
            // text itself.
            unfolded += line.substr(1);
            continue;
        }
        inSummary = false;
    }
    // Converted by hand here, so a mistake in the writer's conversion cannot show up on both sides
    // of the comparison.
    std::string utf8;
    for (char c : text)
        utf8 += c == '\xE9' ? std::string("\xC3\xA9") : std::string(1, c);
    EXPECT_EQ(unfolded, "SUMMARY:" + utf8);
}

TEST_F(IcsWriter, DatesThatDoNotExistAreLeftOut)
{
    Add("04/31/2026 No such day");
    Add("02/29/2027 Not a leap year");
    Add("13/01/2026 No such month");
    // The yearly 29 February is not skipped but moved on: 2026 and 2027 have no such day, so the
    // first start from today is in 2028.
    Add("02/29/0000 Leap day");  // every year it exists: the next is 2028
    IcsWriteSummary summary;
    std::string text = Write(&summary);
    EXPECT_EQ(summary.written, 1);
    EXPECT_EQ(summary.skipped, 3);
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20280229\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Leap day\r\n"),
              std::string::npos);
}

TEST_F(IcsWriter, AFailingOutputStopsTheWrite)
{
    Add("04/01/2026 A");
    int calls = 0;
    // Accepts four calls and refuses the fifth. The lambda captures nothing and counts through the
    // context pointer, as AppendTo reaches its string.
    auto failing = [](void* context, const char*, size_t) {
        return ++*static_cast<int*>(context) < 5;
    };
    IcsWriteSummary summary;
    EXPECT_FALSE(WriteIcs(list, nullptr, IcsTestToday(), STAMP, LATIN1_CONVERSION, failing, &calls, &summary));
    // Exactly five calls means that nothing more was handed over after the refusal.
    EXPECT_EQ(calls, 5);
}

TEST_F(IcsWriter, WhatIsWrittenReadsBackAsTheSameEvents)
{
    // The literal before "5" is split because a hex escape takes in every hex digit that follows,
    // and \xA35 would be one escape. The 2030 event has the longest text allowed, each character
    // of which doubles in UTF-8. The event of today must count as imported, not as past.
    const std::vector<std::string> lines = {
        "04/01/2026 Dentist; bring card, \\cash", "12/25/0000 Christmas", "01/05/0000 Caf\xE9 \xA3" "5",
        "03/10/2026 Today", "02/29/0000 Leap day", "06/30/2030 " + std::string(EVENT_TEXT_MAX, '\xE9'),
        "07/04/0000 10:00 Parade",
    };
    for (const std::string& line : lines)
        Add(line);
    std::string text = Write();

    EventList* back = CreateEmptyEventList();
    IcsReadSummary summary = {};
    ASSERT_TRUE(ReadIcsText(text.data(), text.size(), IcsTestOptions(back), &summary));
    EXPECT_EQ(EventLines(back), lines);
    EXPECT_EQ(Counts(summary), "imported=7");

    // The same file again adds nothing.
    ASSERT_TRUE(ReadIcsText(text.data(), text.size(), IcsTestOptions(back), &summary));
    EXPECT_EQ(EventLines(back), lines);
    // The same summary went into both reads, so "imported" being gone shows that a read starts its
    // counts afresh.
    EXPECT_EQ(Counts(summary), "duplicates=7");
    DestroyEventList(back);
}

TEST(IcsText, ContentLinesSplitIntoNameParametersAndValue)
{
    // The quotes keep the semicolon and colon of the TZID from ending the parameter, so the value
    // begins at the colon after "b,c". The quotes themselves are not part of the parameter's
    // value.
    char line[] = "DTSTART;TZID=\"Europe/Paris; x:y\";X-A=b,c:20260101T100000";
    IcsContentLine content;
    ASSERT_TRUE(SplitContentLine(line, &content));
    EXPECT_STREQ(content.name, "DTSTART");
    ASSERT_EQ(content.parameterCount, 2);
    EXPECT_STREQ(FindParameter(content, "tzid"), "Europe/Paris; x:y");
    EXPECT_STREQ(FindParameter(content, "X-A"), "b,c");
    EXPECT_EQ(FindParameter(content, "VALUE"), nullptr);
    EXPECT_STREQ(content.value, "20260101T100000");

    // In order: no colon, an empty name, a parameter without an equals sign, and a quote left
    // open, which leaves the colon inside the quoted part.
    for (const char* broken : {"NOCOLON", ":value", "NAME;PARAM:value", "NAME;P=\"open:value"}) {
        char copy[64];
        std::snprintf(copy, sizeof copy, "%s", broken);
        EXPECT_FALSE(SplitContentLine(copy, &content)) << broken;
    }
}

TEST(IcsText, EscapingGoesBothWays)
{
    char ansi[64];
    char utf8[64];
    ASSERT_TRUE(AnsiToEscapedUtf8("a\\b;c,d\xE9\t", utf8, sizeof utf8, LATIN1_CONVERSION));
    // The tab becomes a space, so this step cannot be undone by unescaping. UnescapeText below
    // removes only the backslashes and leaves the UTF-8 octets as they are.
    EXPECT_STREQ(utf8, "a\\\\b\\;c\\,d\xC3\xA9 ");
    UnescapeText(utf8, ansi, sizeof ansi, false);
    EXPECT_STREQ(ansi, "a\\b;c,d\xC3\xA9 ");
    char small[4];
    // Four octets hold three letters and the ending null. The result is false, yet the buffer
    // still holds the shortened, terminated text.
    EXPECT_FALSE(AnsiToEscapedUtf8("abcdef", small, sizeof small, LATIN1_CONVERSION));
    EXPECT_STREQ(small, "abc");
    // An escape at the very end keeps its backslash.
    UnescapeText("end\\", ansi, sizeof ansi, false);
    EXPECT_STREQ(ansi, "end\\");
}

}  // namespace

namespace {

// Repeating events are written with their rule, skipped days and end; the
// start is the first day the rule gives. A timed series starts at its time,
// and UNTIL, its skipped days and its end have times too (UNTIL the end of
// its day, or of the day before where the event's time comes after it).
TEST(IcsWriterSeries, ASeriesIsWrittenWithItsRuleSkippedDaysAndEnd)
{
    struct Case {
        const char* line;
        std::vector<std::string> written;  // the lines between UID/DTSTAMP and SUMMARY
    };
    // 2 March 2026 is a Monday, so the rule that begins on Tuesday the 3rd first gives the 9th. An
    // all-day DTEND is the day after the last: three days from 1 August end on the 4th. A timed
    // event of two days ends on its second day, at its starting time. An UNTIL of 08:00 on the
    // 20th comes before that day's 09:00 event, so the 19th is the last day; with 10:00 it is the
    // 20th.
    const Case cases[] = {
        {"03/02/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20260316,20260406 Class",
         {"DTSTART;VALUE=DATE:20260302", "DTEND;VALUE=DATE:20260303", "RRULE:FREQ=WEEKLY;BYDAY=MO",
          "EXDATE;VALUE=DATE:20260316,20260406"}},
        {"03/03/2026 RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3 Starts on a Tuesday",
         {"DTSTART;VALUE=DATE:20260309", "DTEND;VALUE=DATE:20260310", "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=3"}},
        {"08/01/2026 RRULE:FREQ=YEARLY;COUNT=4 DURATION:P3D Camp",
         {"DTSTART;VALUE=DATE:20260801", "DTEND;VALUE=DATE:20260804", "RRULE:FREQ=YEARLY;COUNT=4"}},
        {"03/02/2026 RRULE:FREQ=DAILY;UNTIL=20260320T080000 09:00 Standup",
         {"DTSTART:20260302T090000", "RRULE:FREQ=DAILY;UNTIL=20260319T235900"}},
        {"03/02/2026 RRULE:FREQ=DAILY;UNTIL=20260320T100000 09:00 Standup",
         {"DTSTART:20260302T090000", "RRULE:FREQ=DAILY;UNTIL=20260320T235900"}},
        {"03/02/2026 RRULE:FREQ=WEEKLY;UNTIL=20260330 EXDATE:20260309 DURATION:P2D 22:00 Night shift",
         {"DTSTART:20260302T220000", "DTEND:20260303T220000", "RRULE:FREQ=WEEKLY;UNTIL=20260330T235900",
          "EXDATE:20260309T220000"}},
        {"03/02/2026 RRULE:FREQ=WEEKLY;UNTIL=20260330 2:15pm Tea",
         {"DTSTART:20260302T141500", "RRULE:FREQ=WEEKLY;UNTIL=20260330T235900"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RepeatingList repeating = {};
        ASSERT_NE(AddRepeatingLine(&repeating, c.line, nullptr), nullptr);
        // With no one-off events, the only VEVENT in the file is the one of the series.
        EventList* none = CreateEmptyEventList();
        std::string text;
        IcsWriteSummary summary = {};
        ASSERT_TRUE(WriteIcs(none, &repeating, IcsTestToday(), STAMP, LATIN1_CONVERSION, AppendTo, &text, &summary));
        std::vector<std::string> lines = SplitCrlf(text);
        std::vector<std::string> between;
        bool inside = false;
        for (const std::string& line : lines) {
            // The order of the three tests keeps the marker lines out: SUMMARY ends the span
            // before it could be added, and DTSTAMP opens it only after its own line has passed.
            if (line.rfind("SUMMARY:", 0) == 0)
                inside = false;
            if (inside)
                between.push_back(line);
            if (line.rfind("DTSTAMP:", 0) == 0)
                inside = true;
        }
        EXPECT_EQ(between, c.written);
        EXPECT_EQ(summary.written, 1);
        ClearRepeatingEvents(&repeating);
        DestroyEventList(none);
    }
}

// A line Daymark cannot follow is not guessed into the file.
TEST(IcsWriterSeries, ALineNotFollowedIsLeftOutAndCounted)
{
    RepeatingList repeating = {};
    // Stored with KeepRepeatingLine, so the list does hold the line, and the writer has to pass
    // over it by itself.
    ASSERT_NE(KeepRepeatingLine(&repeating, "03/02/2026 RRULE:FREQ=HOURLY Often"), nullptr);
    EventList* none = CreateEmptyEventList();
    std::string text;
    IcsWriteSummary summary = {};
    // A skipped line is no failure: the write returns true, and only the count tells of it.
    ASSERT_TRUE(WriteIcs(none, &repeating, IcsTestToday(), STAMP, LATIN1_CONVERSION, AppendTo, &text, &summary));
    EXPECT_EQ(text.find("BEGIN:VEVENT"), std::string::npos);
    EXPECT_EQ(summary.written, 0);
    EXPECT_EQ(summary.skipped, 1);
    ClearRepeatingEvents(&repeating);
    DestroyEventList(none);
}

}  // namespace
