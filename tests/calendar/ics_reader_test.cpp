// Reading calendar files: each rule of the reader as a small file, with
// the events it must give and what it must count as skipped. Today is
// Tuesday 10 March 2026 and the local zone is five hours behind UTC.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/calendar/ics_test_support.h"

namespace {

// What one read leaves behind: the list's lines in order, and the summary written as text with the
// counts that are not zero, such as "imported=1 past=1".
struct Read {
    std::vector<std::string> lines;
    std::string counts;
};

// Reads text into a fresh list, in pieces of `piece` bytes (0: at once).
Read ReadInto(const std::string& text, size_t piece = 0)
{
    // A fresh list for each read keeps one case's events from turning up as duplicates in the
    // next.
    EventList* list = CreateEmptyEventList();
    IcsReadOptions options = IcsTestOptions(list);
    IcsReadSummary summary = {};
    IcsReader* reader = CreateIcsReader(options);
    if (piece == 0) {
        FeedIcsReader(reader, text.data(), text.size());
    } else {
        // The last piece may be shorter: 10 bytes in pieces of 7 are fed as 7 and 3. An empty text
        // is not fed at all.
        for (size_t at = 0; at < text.size(); at += piece)
            FeedIcsReader(reader, text.data() + at, std::min(piece, text.size() - at));
    }
    // Finishing must come after the last piece and before the results are read. A last line
    // without a line end, such as a bare END:VCALENDAR, can't be known to be complete until then.
    FinishIcsReader(reader, &summary);
    DestroyIcsReader(reader);
    // Both results are copied into strings before the list they come from is destroyed.
    Read read = {EventLines(list), Counts(summary)};
    DestroyEventList(list);
    return read;
}

std::string Calendar(const std::string& body)
{
    return IcsCalendarText(body);
}

// Each event carries the same UID, yet cases with several events expect them all in the list, so
// events are told apart by date and text, not by UID. Since '|' separates the lines, no text in
// the table may contain one.
std::string Event(const std::string& lines)
{
    return "BEGIN:VEVENT|UID:x|" + lines + "|END:VEVENT";
}

// One rule of the reader: the body, the lines the list must hold afterwards, and the counts
// exactly as Counts writes them. An unexpected count fails the case even if the lines are right.
struct Case {
    const char* name;
    std::string body;  // content lines joined by '|'
    std::vector<std::string> lines;
    const char* counts;
};

// The coming year runs from 10 March 2026 to 9 March 2027, which is why a daily rule starting on 5
// March 2027 gives five days. UTC times move back five hours before they are compared or stored:
// 02:30 on 16 March becomes 21:30 on the 15th, and an UNTIL of 03:00 on 1 April still admits 31
// March. COUNT includes occurrences that are already past, so three days from 9 March leave two.
// The start counts as an occurrence even where BYDAY doesn't name its weekday.
std::vector<Case> Cases()
{
    // A plain yearly rule becomes one event of year 0000. COUNT, a longer interval, an ordinal
    // weekday, an exception ahead or an extra date after the coming year turns it into single days
    // instead. Rules the reader can't follow exactly are counted as unsupported and add nothing.
    // When no day is left, "past" means the dates are over and "later" that the next one lies
    // beyond the coming year. Some literals are split after a \x escape because the escape would
    // otherwise swallow a following hex digit: "\xAC" "5" is a byte and a '5'.
    return {
        {"a DATE gives that day", Event("DTSTART;VALUE=DATE:20260412|SUMMARY:Easter"), {"04/12/2026 Easter"},
         "imported=1"},
        {"a floating time is put before the text", Event("DTSTART:20260315T100000|SUMMARY:Team meeting"),
         {"03/15/2026 10:00 Team meeting"}, "imported=1"},
        {"a TZID time the file does not describe is taken as written and counted",
         Event("DTSTART;TZID=\"America/New_York\":20260315T233000|SUMMARY:Call"), {"03/15/2026 23:30 Call"},
         "imported=1 timesAsWritten=1"},
        {"a UTC time gives the local date and time", Event("DTSTART:20260316T023000Z|SUMMARY:Late"),
         {"03/15/2026 21:30 Late"}, "imported=1"},
        {"today itself is not past", Event("DTSTART;VALUE=DATE:20260310|SUMMARY:Today"), {"03/10/2026 Today"},
         "imported=1"},
        {"a one-off before today is skipped", Event("DTSTART;VALUE=DATE:20260309|SUMMARY:Yesterday"), {}, "past=1"},
        {"a far future one-off keeps its year", Event("DTSTART;VALUE=DATE:20310101|SUMMARY:Far"),
         {"01/01/2031 Far"}, "imported=1"},
        {"escapes become their characters and a new line a blank",
         Event("DTSTART;VALUE=DATE:20260401|SUMMARY:a\\\\b\\;c\\,d\\ne\\Nf"), {"04/01/2026 a\\b;c,d e f"},
         "imported=1"},
        {"several and quoted parameters",
         Event("DTSTART;X-NOTE=\"a;b:c\";VALUE=DATE:20260401|SUMMARY;LANGUAGE=en;ALTREP=\"cid:x,y\":Text"),
         {"04/01/2026 Text"}, "imported=1"},
        {"lower-case names", Event("dtstart;value=date:20260401|summary:Small"), {"04/01/2026 Small"},
         "imported=1"},
        {"no summary: the description's first line",
         Event("DTSTART;VALUE=DATE:20260401|DESCRIPTION:First line\\nsecond line"), {"04/01/2026 First line"},
         "imported=1"},
        {"a blank summary: the description", Event("DTSTART;VALUE=DATE:20260401|SUMMARY: |DESCRIPTION:Desc"),
         {"04/01/2026 Desc"}, "imported=1"},
        {"neither summary nor description", Event("DTSTART;VALUE=DATE:20260401"), {}, "noText=1"},
        {"cancelled", Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Off|STATUS:CANCELLED"), {}, "cancelled=1"},
        {"no start", Event("SUMMARY:Nowhen"), {}, "noDate=1"},
        {"a start in another form", Event("DTSTART:2026-04-01|SUMMARY:Dashes"), {}, "noDate=1"},
        {"a year of five digits", Event("DTSTART;VALUE=DATE:999990101|SUMMARY:Far"), {}, "noDate=1"},
        {"a day that does not exist", Event("DTSTART;VALUE=DATE:20260230|SUMMARY:No"), {}, "noDate=1"},
        {"UTF-8 beyond the code page becomes '?'",
         Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Caf\xC3\xA9 \xE2\x82\xAC" "5 \xF0\x9F\x8E\x82"),
         {"04/01/2026 Caf\xE9 ?5 ?"}, "imported=1"},
        {"broken UTF-8 becomes '?'", Event("DTSTART;VALUE=DATE:20260401|SUMMARY:a\xC3(b\xFF"),
         {"04/01/2026 a?(b?"}, "imported=1"},
        {"to-dos, journals, alarms and time zones are not events",
         "BEGIN:VTIMEZONE|TZID:X|BEGIN:STANDARD|DTSTART:20260401T020000|END:STANDARD|END:VTIMEZONE|"
         "BEGIN:VTODO|DTSTART;VALUE=DATE:20260401|SUMMARY:Todo|END:VTODO|"
         "BEGIN:VJOURNAL|DTSTART;VALUE=DATE:20260401|SUMMARY:Journal|END:VJOURNAL|" +
             Event("BEGIN:VALARM|DTSTART:20260101T000000|DESCRIPTION:Alarm text|END:VALARM|"
                   "DTSTART;VALUE=DATE:20260402|DESCRIPTION:Event text"),
         {"04/02/2026 Event text"}, "imported=1"},
        {"yearly: one every-year event", Event("DTSTART;VALUE=DATE:19800704|RRULE:FREQ=YEARLY|SUMMARY:Birthday"),
         {"07/04/0000 Birthday"}, "imported=1"},
        {"yearly with INTERVAL=1 and the start's own month and day",
         Event("DTSTART;VALUE=DATE:19800704|RRULE:FREQ=YEARLY;INTERVAL=1;BYMONTH=7;BYMONTHDAY=4|SUMMARY:B"),
         {"07/04/0000 B"}, "imported=1"},
        {"yearly with a time", Event("DTSTART:19800704T080000|RRULE:FREQ=YEARLY|SUMMARY:Breakfast"),
         {"07/04/0000 08:00 Breakfast"}, "imported=1"},
        {"yearly every two years is expanded",
         Event("DTSTART;VALUE=DATE:20240320|RRULE:FREQ=YEARLY;INTERVAL=2|SUMMARY:Every other"),
         {"03/20/2026 Every other"}, "imported=1"},
        {"yearly with COUNT is expanded",
         Event("DTSTART;VALUE=DATE:20250401|RRULE:FREQ=YEARLY;COUNT=2|SUMMARY:Twice"), {"04/01/2026 Twice"},
         "imported=1"},
        {"yearly on the fourth Thursday of November",
         Event("DTSTART;VALUE=DATE:20201126|RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH|SUMMARY:Thanksgiving"),
         {"11/26/2026 Thanksgiving"}, "imported=1"},
        {"yearly on the last Sunday of March",
         Event("DTSTART;VALUE=DATE:20200329|RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU|SUMMARY:Clocks"),
         {"03/29/2026 Clocks"}, "imported=1"},
        {"yearly whose every date is past",
         Event("DTSTART;VALUE=DATE:20200101|RRULE:FREQ=YEARLY;UNTIL=20220101|SUMMARY:Over"), {}, "past=1"},
        {"yearly every five years, none in the coming year",
         Event("DTSTART;VALUE=DATE:20250101|RRULE:FREQ=YEARLY;INTERVAL=5|SUMMARY:Rare"), {}, "later=1"},
        {"daily with COUNT counts from the start",
         Event("DTSTART;VALUE=DATE:20260309|RRULE:FREQ=DAILY;COUNT=3|SUMMARY:Three"),
         {"03/10/2026 Three", "03/11/2026 Three"}, "imported=2"},
        {"daily with a time", Event("DTSTART:20260310T090000|RRULE:FREQ=DAILY;COUNT=2|SUMMARY:Standup"),
         {"03/10/2026 09:00 Standup", "03/11/2026 09:00 Standup"}, "imported=2"},
        {"daily every third day until a date",
         Event("DTSTART;VALUE=DATE:20260301|RRULE:FREQ=DAILY;INTERVAL=3;UNTIL=20260320|SUMMARY:Third"),
         {"03/10/2026 Third", "03/13/2026 Third", "03/16/2026 Third", "03/19/2026 Third"}, "imported=4"},
        {"daily limited to weekends",
         Event("DTSTART;VALUE=DATE:20260310|RRULE:FREQ=DAILY;BYDAY=SA,SU;UNTIL=20260316|SUMMARY:Weekend"),
         {"03/10/2026 Weekend", "03/14/2026 Weekend", "03/15/2026 Weekend"}, "imported=3"},
        {"weekly until a UTC time",
         Event("DTSTART;VALUE=DATE:20260303|RRULE:FREQ=WEEKLY;UNTIL=20260401T030000Z|SUMMARY:Tuesdays"),
         {"03/10/2026 Tuesdays", "03/17/2026 Tuesdays", "03/24/2026 Tuesdays", "03/31/2026 Tuesdays"},
         "imported=4"},
        {"weekly on two days with COUNT",
         Event("DTSTART;VALUE=DATE:20260302|RRULE:FREQ=WEEKLY;BYDAY=MO,FR;COUNT=5|SUMMARY:Gym"),
         {"03/13/2026 Gym", "03/16/2026 Gym"}, "imported=2"},
        {"weekly every other week from its start",
         Event("DTSTART;VALUE=DATE:20260303|RRULE:FREQ=WEEKLY;INTERVAL=2;COUNT=3|SUMMARY:Fortnight"),
         {"03/17/2026 Fortnight", "03/31/2026 Fortnight"}, "imported=2"},
        {"monthly skips months without the day",
         Event("DTSTART;VALUE=DATE:20260131|RRULE:FREQ=MONTHLY;COUNT=4|SUMMARY:Pay"),
         {"03/31/2026 Pay", "05/31/2026 Pay", "07/31/2026 Pay"}, "imported=3"},
        {"monthly on the last day",
         Event("DTSTART;VALUE=DATE:20260131|RRULE:FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=4|SUMMARY:Last"),
         {"03/31/2026 Last", "04/30/2026 Last"}, "imported=2"},
        {"monthly on the second Monday",
         Event("DTSTART;VALUE=DATE:20260309|RRULE:FREQ=MONTHLY;BYDAY=2MO;COUNT=3|SUMMARY:Club"),
         {"04/13/2026 Club", "05/11/2026 Club"}, "imported=2"},
        {"monthly on Friday the 13th",
         Event("DTSTART;VALUE=DATE:20260213|RRULE:FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13;COUNT=3|SUMMARY:Luck"),
         {"03/13/2026 Luck", "11/13/2026 Luck"}, "imported=2"},
        {"EXDATE removes a day",
         Event("DTSTART;VALUE=DATE:20260310|RRULE:FREQ=DAILY;COUNT=4|EXDATE;VALUE=DATE:20260311|SUMMARY:Gap"),
         {"03/10/2026 Gap", "03/12/2026 Gap", "03/13/2026 Gap"}, "imported=3"},
        {"EXDATE as UTC times, in a list",
         Event("DTSTART:20260310T120000|RRULE:FREQ=DAILY;COUNT=4|EXDATE:20260311T170000Z,20260313T170000Z|"
               "SUMMARY:Gaps"),
         {"03/10/2026 12:00 Gaps", "03/12/2026 12:00 Gaps"}, "imported=2"},
        {"RDATE adds days to the start",
         Event("DTSTART;VALUE=DATE:20260401|RDATE;VALUE=DATE:20260405,20260409|SUMMARY:Extra"),
         {"04/01/2026 Extra", "04/05/2026 Extra", "04/09/2026 Extra"}, "imported=3"},
        {"RDATE periods count by their start",
         Event("DTSTART;VALUE=DATE:20260401|RDATE;VALUE=PERIOD:20260405T100000/PT1H|SUMMARY:Period"),
         {"04/01/2026 Period", "04/05/2026 Period"}, "imported=2"},
        {"RDATE after the coming year is counted as left out",
         Event("DTSTART;VALUE=DATE:20260401|RDATE;VALUE=DATE:20260405,20280101|SUMMARY:Extra"),
         {"04/01/2026 Extra", "04/05/2026 Extra"}, "imported=2 extraDatesLater=1"},
        {"RDATE only in the past leaves a one-off as it is",
         Event("DTSTART;VALUE=DATE:20260401|RDATE;VALUE=DATE:20200405|SUMMARY:Once"), {"04/01/2026 Once"},
         "imported=1"},
        {"a yearly event with extra dates only in the past stays yearly",
         Event("DTSTART;VALUE=DATE:19800704|RRULE:FREQ=YEARLY|RDATE;VALUE=DATE:20000101|SUMMARY:Birthday"),
         {"07/04/0000 Birthday"}, "imported=1"},
        {"a yearly event with an extra date after the coming year is expanded and the date counted",
         Event("DTSTART;VALUE=DATE:19800704|RRULE:FREQ=YEARLY|RDATE;VALUE=DATE:20300101|SUMMARY:B"),
         {"07/04/2026 B"}, "imported=1 extraDatesLater=1"},
        {"extra dates all after the coming year are later, not left out",
         Event("DTSTART;VALUE=DATE:20200401|RDATE;VALUE=DATE:20300101|SUMMARY:Far"), {}, "later=1"},
        {"a yearly event with an exception ahead is expanded",
         Event("DTSTART;VALUE=DATE:19800704|RRULE:FREQ=YEARLY|EXDATE;VALUE=DATE:20260704|SUMMARY:Not this year"),
         {}, "later=1"},
        {"an hourly rule is not guessed",
         Event("DTSTART:20260310T090000|RRULE:FREQ=HOURLY;COUNT=3|SUMMARY:Hourly"), {}, "unsupported=1"},
        {"BYSETPOS is not guessed",
         Event("DTSTART;VALUE=DATE:20260331|RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1|SUMMARY:X"), {},
         "unsupported=1"},
        {"an ordinal weekday in a weekly rule is not guessed",
         Event("DTSTART;VALUE=DATE:20260310|RRULE:FREQ=WEEKLY;BYDAY=1MO|SUMMARY:X"), {}, "unsupported=1"},
        {"a rule without FREQ", Event("DTSTART;VALUE=DATE:20260310|RRULE:COUNT=3|SUMMARY:X"), {},
         "unsupported=1"},
        {"two rules", Event("DTSTART;VALUE=DATE:20260310|RRULE:FREQ=DAILY|RRULE:FREQ=WEEKLY|SUMMARY:X"), {},
         "unsupported=1"},
        {"an unreadable EXDATE",
         Event("DTSTART;VALUE=DATE:20260310|RRULE:FREQ=DAILY;COUNT=2|EXDATE:tomorrow|SUMMARY:X"), {},
         "unsupported=1"},
        {"a COUNT of a billion stops at the end of the coming year",
         Event("DTSTART;VALUE=DATE:20270305|RRULE:FREQ=DAILY;COUNT=1000000000|SUMMARY:Many"),
         {"03/05/2027 Many", "03/06/2027 Many", "03/07/2027 Many", "03/08/2027 Many", "03/09/2027 Many"},
         "imported=5"},
        {"a COUNT walked from year 1 is refused",
         Event("DTSTART;VALUE=DATE:00010101|RRULE:FREQ=DAILY;COUNT=1000000000|SUMMARY:Ancient"), {},
         "unsupported=1"},
        {"the same event twice is added once",
         Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Twice") + "|" + Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Twice"),
         {"04/01/2026 Twice"}, "imported=1 duplicates=1"},
        {"a file that breaks off keeps the events before the break",
         Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Whole") + "|BEGIN:VEVENT|DTSTART;VALUE=DATE:20260402|SUMMARY:Cut",
         {"04/01/2026 Whole"}, "imported=1 endedEarly"},
    };
}

TEST(IcsReader, EachRuleGivesItsEvents)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string text = Calendar(c.body);
        // Cases that expect endedEarly lose the closing line that Calendar added, so the text
        // stops inside the event left open by the body. That event must be dropped and the one
        // before it kept.
        if (std::string(c.counts).find("endedEarly") != std::string::npos)
            text = text.substr(0, text.rfind("END:VCALENDAR"));
        Read read = ReadInto(text);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.counts, c.counts);
        // Pieces of any size read the same.
        for (size_t piece : {size_t(1), size_t(2), size_t(7)}) {
            // Pieces of 1, 2 and 7 bytes break the text inside line ends, escapes, names and UTF-8
            // characters. The reader must carry such halves from one call to the next. Comparing
            // with the read in one piece shows whether the splitting is at fault or the rule
            // itself.
            Read pieces = ReadInto(text, piece);
            EXPECT_EQ(pieces.lines, read.lines) << piece;
            EXPECT_EQ(pieces.counts, read.counts) << piece;
        }
    }
}

TEST(IcsReader, FoldedLinesAreJoinedWhateverTheLineEnds)
{
    // A line end followed by a blank or tab continues the line, and exactly one such character is
    // dropped. The first three texts say the same with CR LF, LF and CR; "\text" in them is a tab
    // and then "ext". The fold inside VALUE=DATE shows that joining happens before names are read.
    // The last text has an empty line and a fold with two blanks, of which one survives: "Lo ng
    // text".
    const char* texts[] = {
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DA\r\n TE:20260401\r\nSUMMARY:Lo\r\n ng t\r\n\text\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n",
        "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART;VALUE=DA\n TE:20260401\nSUMMARY:Lo\n ng t\n\text\nEND:VEVENT\n"
        "END:VCALENDAR",
        "BEGIN:VCALENDAR\rBEGIN:VEVENT\rDTSTART;VALUE=DA\r TE:20260401\rSUMMARY:Lo\r ng t\r\text\rEND:VEVENT\r"
        "END:VCALENDAR\r",
        "BEGIN:VCALENDAR\r\n\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260401\r\nSUMMARY:Lo\r\n  ng text\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n",
    };
    // One entry for each text, in the same order; the loop pairs them by index.
    std::vector<std::string> expected[] = {{"04/01/2026 Long text"}, {"04/01/2026 Long text"},
                                           {"04/01/2026 Long text"}, {"04/01/2026 Lo ng text"}};
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
        SCOPED_TRACE(i);
        Read read = ReadInto(texts[i]);
        EXPECT_EQ(read.lines, expected[i]);
        EXPECT_EQ(read.counts, "imported=1");
    }
}

TEST(IcsReader, ALongTextIsCutAtACharacterBoundary)
{
    std::string many;
    // 300 letters are 600 bytes in the file but 300 after conversion, more than an event's text
    // holds.
    for (int i = 0; i < 300; ++i)
        many += "\xC3\xA9";  // é: two bytes of UTF-8, one of Latin-1
    Read dated = ReadInto(Calendar(Event("DTSTART;VALUE=DATE:20260401|SUMMARY:" + many)));
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(dated.lines.size(), 1u);
    // The limit applies to converted characters. Cutting the UTF-8 bytes at the same number would
    // leave about half as many letters, perhaps with a broken one at the end.
    EXPECT_EQ(dated.lines[0], "04/01/2026 " + std::string(EVENT_TEXT_MAX, '\xE9'));

    Read timed = ReadInto(Calendar(Event("DTSTART:20260401T101500|SUMMARY:" + many)));
    ASSERT_EQ(timed.lines.size(), 1u);
    // The time is stored as part of the text, so "10:15 " uses up six of its characters.
    EXPECT_EQ(timed.lines[0], "04/01/2026 10:15 " + std::string(EVENT_TEXT_MAX - 6, '\xE9'));

    // A line longer than the reader keeps is cut too, not refused.
    Read huge = ReadInto(Calendar(Event("DTSTART;VALUE=DATE:20260401|SUMMARY:" + std::string(20000, 'x'))));
    // An overlong content line loses its tail and nothing else: the event is still imported and
    // the lines after it are still read.
    ASSERT_EQ(huge.lines.size(), 1u);
    EXPECT_EQ(huge.lines[0], "04/01/2026 " + std::string(EVENT_TEXT_MAX, 'x'));
}

TEST(IcsReader, WhatIsNoCalendarIsSaidSo)
{
    // The last text is built with an explicit length because it begins with a zero byte, which
    // would end an ordinary C string at once.
    const std::string texts[] = {
        "", "Hello, this is a letter.\r\n", "BEGIN:VCARD\r\nFN:Someone\r\nEND:VCARD\r\n",
        std::string("\x00\x01\x02\xFF\xFE:;\"\r\n\x80", 10),
    };
    for (const std::string& text : texts) {
        Read read = ReadInto(text);
        EXPECT_TRUE(read.lines.empty());
        // The count string holds nothing else. In particular the missing END:VCALENDAR is not
        // reported as a file that broke off, since no calendar was ever seen.
        EXPECT_EQ(read.counts, "notCalendar");
    }
}

// A UTF-8 byte-order mark before the first line is no part of it, whether
// the calendar begins at once or after blank lines.
TEST(IcsReader, AByteOrderMarkBeforeTheCalendarIsSkipped)
{
    const std::string calendar = Calendar(Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Marked"));
    // The second text has blank lines between the mark and the calendar, so the mark has to be
    // dropped at the start of the file and not just before BEGIN.
    for (const std::string& text : {"\xEF\xBB\xBF" + calendar, "\xEF\xBB\xBF\r\n\r\n" + calendar}) {
        // The mark is three bytes long, so pieces of 1 and 2 split it between calls; 0 feeds the
        // whole text at once.
        for (size_t piece : {size_t(0), size_t(1), size_t(2)}) {
            Read read = ReadInto(text, piece);
            EXPECT_EQ(read.lines, std::vector<std::string>({"04/01/2026 Marked"})) << piece;
            EXPECT_EQ(read.counts, "imported=1") << piece;
        }
    }
}

// Where the start is required, as for a file the user names, the first line
// that is not blank decides: BEGIN:VCALENDAR reads on, anything else stops
// the read there and nothing after it is taken.
TEST(IcsReader, ARequiredStartIsJudgedByTheFirstLine)
{
    // The table uses substr(17) to take off this text's first line, "BEGIN:VCALENDAR" with its CR
    // LF, and puts another spelling of it in front.
    const std::string calendar = Calendar(Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Kept"));
    // A text can be no calendar without having stopped the reader: an empty file or one of blank
    // lines never shows a first line to judge. A line that doesn't end must still stop it once
    // ICS_START_SEARCH bytes have gone by. The bound includes the start line itself:
    // ICS_START_SEARCH - 17 line feeds and the 17 bytes of "BEGIN:VCALENDAR" with its CR LF fill
    // it exactly, and that is still accepted.
    const struct {
        const char* name;
        std::string text;
        bool calendar;
        bool stopped;
    } cases[] = {
        {"a calendar", calendar, true, false},
        {"blank lines first", "\r\n\n\r \t\r\n" + calendar, true, false},
        {"a byte-order mark first", "\xEF\xBB\xBF" + calendar, true, false},
        {"small letters", "begin:vcalendar\r\n" + calendar.substr(17), true, false},
        {"a folded first line", "BEGIN:VCAL\r\n ENDAR\r\n" + calendar.substr(17), true, false},
        {"a header line first", "Subject: my calendar\r\n" + calendar, false, true},
        {"another kind of file first", "BEGIN:VCARD\r\nEND:VCARD\r\n" + calendar, false, true},
        {"binary bytes first", std::string("\x00\x01\xFF\r\n", 5) + calendar, false, true},
        {"a byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF" + calendar, false, true},
        {"zero bytes", std::string(100, '\0') + calendar, false, true},
        {"a first line without an end", std::string(ICS_START_SEARCH + 2, 'A'), false, true},
        {"more blank lines than a start may follow", std::string(ICS_START_SEARCH, '\n') + calendar, false, true},
        {"blank lines up to the bound", std::string(ICS_START_SEARCH - 17, '\n') + calendar, true, false},
        {"nothing", "", false, false},
        {"only blank lines", "\r\n\r\n", false, false},
    };
    for (const auto& c : cases) {
        // The last size is larger than the text, so the whole text goes in with one call.
        for (size_t piece : {size_t(1), size_t(3), c.text.size() + 1}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            EventList* list = CreateEmptyEventList();
            IcsReadOptions options = IcsTestOptions(list);
            // Set for this test alone. The other reads leave it as IcsTestOptions gives it and may
            // find a calendar after unrelated bytes.
            options.calendarStartRequired = true;
            IcsReader* reader = CreateIcsReader(options);
            // Feeding goes on after the reader has stopped. The complete calendar behind the wrong
            // first line must then be ignored, in whatever piece it arrives.
            for (size_t at = 0; at < c.text.size(); at += piece)
                FeedIcsReader(reader, c.text.data() + at, std::min(piece, c.text.size() - at));
            // Asked before finishing, because a caller wants to know while feeding whether reading
            // more of the file is worthwhile.
            EXPECT_EQ(IcsReaderStopped(reader), c.stopped);
            IcsReadSummary summary = {};
            FinishIcsReader(reader, &summary);
            DestroyIcsReader(reader);
            EXPECT_EQ(Counts(summary), c.calendar ? "imported=1" : "notCalendar");
            EXPECT_EQ(EventLines(list).size(), c.calendar ? 1u : 0u);
            DestroyEventList(list);
        }
    }
}

TEST(IcsReader, BinaryBytesAroundEventsDoNotStopTheRead)
{
    std::string noise;
    // 7919 is odd, so any 256 rounds in a row produce each byte value once. The 4096 bytes thus
    // contain zeros, quotes, colons and line ends sixteen times over.
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 7919) & 0xFF);
    // The line end after the noise closes whatever line it left open, so that BEGIN:VCALENDAR
    // starts a line of its own. The noise after the calendar must not undo the event already read.
    std::string text = noise + "\r\n" + Calendar(Event("DTSTART;VALUE=DATE:20260401|SUMMARY:Kept")) + noise;
    Read read = ReadInto(text);
    EXPECT_EQ(read.lines, std::vector<std::string>({"04/01/2026 Kept"}));
}

TEST(IcsReader, OneFileAddsAtMostTheLimitOfExpandedDays)
{
    // Six daily events give 6 x 365 days; the limit stops the rest of
    // them, but not the one-off event after them.
    std::string body;
    // Different texts keep the events from being duplicates of each other. Five of them use 5 x
    // 365 = 1825 days, which leaves the sixth 175 of the 2000.
    for (int i = 0; i < 6; ++i)
        body += Event("DTSTART;VALUE=DATE:20260310|RRULE:FREQ=DAILY|SUMMARY:Daily " + std::to_string(i)) + "|";
    Read read = ReadInto(Calendar(body + Event("DTSTART;VALUE=DATE:20260401|SUMMARY:After")));
    // The sixth event keeps the days it got before the limit. The one-off adds one more line
    // because it is no expanded day and doesn't draw on the limit.
    EXPECT_EQ(read.lines.size(), size_t(ICS_EXPANSION_LIMIT + 1));
    EXPECT_EQ(read.lines.back(), "04/01/2026 After");
    // The event that was cut short counts once, not once for each day it lost.
    EXPECT_EQ(read.counts, "imported=2001 overExpansionLimit=1");
}

TEST(IcsReader, AFiftyMegabyteFileIsReadInPieces)
{
    // The huge COUNT makes this a test of time as well: every copy must stop at the end of the
    // coming year instead of counting to a billion.
    std::string one = "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260401\r\nRRULE:FREQ=DAILY;COUNT=1000000000\r\n"
                      "SUMMARY:Same again\r\nEND:VEVENT\r\n";
    std::string chunk;
    // The chunk is made of whole events and grows to at least a megabyte. It can therefore be fed
    // again and again without breaking an event.
    while (chunk.size() < (1u << 20))
        chunk += one;
    EventList* list = CreateEmptyEventList();
    IcsReader* reader = CreateIcsReader(IcsTestOptions(list));
    const char start[] = "BEGIN:VCALENDAR\r\n";
    // The size of the array includes the terminating zero, which is not part of the file.
    FeedIcsReader(reader, start, sizeof start - 1);
    size_t fed = 0;
    while (fed < 50u * 1024 * 1024) {
        FeedIcsReader(reader, chunk.data(), chunk.size());
        fed += chunk.size();
    }
    IcsReadSummary summary = {};
    FinishIcsReader(reader, &summary);
    DestroyIcsReader(reader);
    // The first event gives its days of the coming year; the copies after
    // it find them there already until the limit, and the rest are counted.
    EXPECT_EQ(summary.imported, 343);
    // 1 April 2026 to 9 March 2027 is 343 days. Days found to be duplicates use up the limit as
    // well: the first event adds 343, the copies repeat 1657, and together they make 2000.
    EXPECT_EQ(summary.duplicates, ICS_EXPANSION_LIMIT - 343);
    // An event takes 110 bytes, so the file holds more than 476000 of them, and nearly all come
    // after the limit is spent.
    EXPECT_GT(summary.overExpansionLimit, 400000);
    // END:VCALENDAR was never fed.
    EXPECT_TRUE(summary.endedEarly);
    // However many copies the file holds, the list must not grow beyond the days of one.
    EXPECT_EQ(list->count, 343);
    DestroyEventList(list);
}

TEST(IcsReader, DatesAndTimesAreReadStrictly)
{
    // Accepted are eight digits, alone or with T and six digits, and then optionally Z. Wrong
    // lengths, trailing characters and values no calendar has are refused: month 13, hour 24, or
    // 29 February in 2026, while 2024 has that day.
    const struct {
        const char* text;
        bool ok;
        bool hasTime;
        bool utc;
    } cases[] = {
        {"20260310", true, false, false},   {"20260310T101112", true, true, false},
        {"20260310T101112Z", true, true, true}, {"2026031", false, false, false},
        {"20261310", false, false, false},  {"20260229", false, false, false},
        {"20240229", true, false, false},   {"20260310T2500", false, false, false},
        {"20260310T240000", false, false, false}, {"20260310X", false, false, false},
    };
    for (const auto& c : cases) {
        IcsDateTime t = {};
        bool hasTime = false, utc = false;
        EXPECT_EQ(ParseIcsDateTime(c.text, &t, &hasTime, &utc, nullptr), c.ok) << c.text;
        // For a refused text the flags mean nothing, so they are not looked at.
        if (c.ok) {
            EXPECT_EQ(hasTime, c.hasTime) << c.text;
            EXPECT_EQ(utc, c.utc) << c.text;
        }
    }
    EXPECT_EQ(DayNumber(1970, 1, 1), 0);
    // 2000 is a leap year because 400 divides it, so 29 February lies between the two dates. 2100
    // is divisible by 100 but not by 400 and has no such day.
    EXPECT_EQ(DayNumber(2000, 3, 1) - DayNumber(2000, 2, 28), 2);
    EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);
}

TEST(IcsImportMessage, SaysWhatHappened)
{
    IcsReadSummary summary = {};
    // Must be set for the counts to be reported at all; without it the message says that the file
    // is no calendar, as the empty summary further down shows.
    summary.sawCalendar = true;
    summary.imported = 14;
    // The number after "Skipped" is the sum of the reasons: 2 past and 1 unsupported make 3. Each
    // reason picks its own singular or plural, "2 lie" but "1 repeats".
    summary.past = 2;
    summary.unsupported = 1;
    char text[512];
    FormatImportMessage(text, sizeof text, "birthdays.ics", summary);
    EXPECT_STREQ(text, "Imported 14 events from birthdays.ics. Skipped 3: 2 lie in the past, "
                       "1 repeats in a way Daymark cannot show.");

    IcsReadSummary one = {};
    one.sawCalendar = true;
    one.imported = 1;
    // A duplicate counts as skipped, although the list holds the event. A file that broke off is
    // no skipped event and gets a sentence of its own after the reasons.
    one.duplicates = 1;
    one.endedEarly = true;
    FormatImportMessage(text, sizeof text, "a.ics", one);
    EXPECT_STREQ(text, "Imported 1 event from a.ics. Skipped 1: 1 is already in Daymark. The file breaks off "
                       "before its end, so events after the break are missing.");

    IcsReadSummary extra = {};
    extra.sawCalendar = true;
    extra.imported = 2;
    extra.extraDatesLater = 1;
    FormatImportMessage(text, sizeof text, "dates.ics", extra);
    EXPECT_STREQ(text, "Imported 2 events from dates.ics. Skipped 1: 1 has extra dates (RDATE) after the coming "
                       "year that Daymark cannot show.");
    // The same summary again with a larger count, to check that "has" turns into "have".
    extra.extraDatesLater = 3;
    FormatImportMessage(text, sizeof text, "dates.ics", extra);
    EXPECT_STREQ(text, "Imported 2 events from dates.ics. Skipped 3: 3 have extra dates (RDATE) after the coming "
                       "year that Daymark cannot show.");

    IcsReadSummary kept = {};
    kept.sawCalendar = true;
    kept.imported = 12;
    // The repeating events are part of the 12 and not added to them.
    kept.series = 3;
    // An expanded event was imported, if only as single days, so it has its own sentence and stays
    // out of the skipped total, which is 2 from the limit alone.
    kept.expanded = 1;
    kept.overExpansionLimit = 2;
    FormatImportMessage(text, sizeof text, "work.ics", kept);
    EXPECT_STREQ(text, "Imported 12 events (3 of them repeating) from work.ics. 1 event repeats in a way Daymark "
                       "cannot keep as a rule: its days of the coming year were added as single events. Skipped 2: "
                       "2 repeat beyond the 2000 single days that one file's repeats Daymark cannot keep as rules "
                       "may add.");

    IcsReadSummary none = {};
    FormatImportMessage(text, sizeof text, "letter.txt", none);
    EXPECT_STREQ(text, "letter.txt is not a calendar file (iCalendar). Nothing was imported.");

    // A small buffer cuts the message and never overruns.
    char small[20];
    // Twenty characters leave 19 for the text and one for the terminating zero, so the message
    // ends after "Imported 14 events" and its blank.
    FormatImportMessage(small, sizeof small, "birthdays.ics", summary);
    EXPECT_EQ(std::string(small), std::string("Imported 14 events from birthdays.ics").substr(0, 19));
}

}  // namespace
