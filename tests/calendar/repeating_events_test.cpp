// Repeating events as the profile holds them, and the days they give the
// grid, the list and the reminders.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "calendar/dates.h"
#include "calendar/month_grid.h"
#include "calendar/reminder_schedule.h"
#include "calendar/repeating_events.h"
#include "settings/profile_repeating.h"
#include "view/event_lines.h"

namespace {

int32_t Day(int year, int month, int day)
{
    return static_cast<int32_t>(DayNumber(year, month, day));
}

class RepeatingEventsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearRepeatingEvents(&list); }
    void TearDown() override { ClearRepeatingEvents(&list); }

    // Returns null after recording a failure, so a caller that goes on to use the event has to
    // assert on it first.
    RepeatingEvent* Add(const char* line)
    {
        const char* refusal = nullptr;
        RepeatingEvent* event = AddRepeatingLine(&list, line, &refusal);
        EXPECT_NE(event, nullptr) << line << ": " << (refusal ? refusal : "");
        return event;
    }

    // The days of a month (1-31) the grid marks.
    std::vector<int> MarkedDays(int year, int month)
    {
        CalendarDate displayed = {year - 1900, month - 1, 0, 1};
        // Day 0 was a Thursday, weekday 4 when Sunday is 0. Adding 11, which is 4 + 7, also keeps
        // a negative remainder above zero. For 1 January 2027 the remainder is 1, and (1 + 11) % 7
        // = 5, a Friday.
        displayed.weekday = static_cast<int32_t>(((DayNumber(year, month, 1) % 7) + 11) % 7);
        MonthGridRecord grid;
        int32_t cells[DAY_CELL_COUNT];
        // The fixture's series go in as the last argument; no ordinary events are supplied, so the
        // marks come from the series.
        ComputeMonthGrid(displayed, displayed, nullptr, &grid, cells, &list);
        std::vector<int> days;
        for (int32_t cell : cells) {
            // A cell holds the day number and flag bits together, so the flag is tested first and
            // the number masked out after.
            if (cell & CELL_HAS_EVENT)
                days.push_back(cell & CELL_DAY_MASK);
        }
        return days;
    }

    RepeatingList list = {};
};

TEST_F(RepeatingEventsTest, LinesReadBackAndWriteAsTheyWere)
{
    // The last line has its rule in lower case, which shows whether the text is kept as typed or
    // put together anew.
    const char* lines[] = {
        "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO 10:00 Team meeting",
        "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20270104,20270111 10:00 Team meeting",
        "08/03/2027 RRULE:FREQ=YEARLY;COUNT=3 DURATION:P3D Summer camp",
        "01/29/2027 RRULE:freq=monthly;byday=-1fr Last Friday",
    };
    for (const char* line : lines) {
        RepeatingEvent* event = Add(line);
        ASSERT_NE(event, nullptr);
        char written[REPEATING_LINE_MAX];
        ASSERT_TRUE(FormatRepeatingLine(written, sizeof written, *event));
        EXPECT_STREQ(written, line) << "an unchanged line keeps its text";
        // Written from the record, it reads back to the same days.
        std::free(event->storedLine);
        // Setting the pointer to null sends FormatRepeatingLine to the parsed fields, and it also
        // keeps the freed text from being freed again when the list is cleared.
        event->storedLine = nullptr;
        ASSERT_TRUE(FormatRepeatingLine(written, sizeof written, *event));
        // The rewritten line may be spelled differently, so the comparison is by text and by days
        // covered. The new event joins the same list and is released with it.
        RepeatingEvent* again = Add(written);
        ASSERT_NE(again, nullptr);
        EXPECT_STREQ(again->text, event->text);
        // Two years and a month, day by day, from before the earliest start, so skipped dates,
        // month ends and a leap day are all compared.
        for (int32_t d = Day(2026, 12, 1); d < Day(2029, 1, 1); ++d)
            ASSERT_EQ(CoversDay(again->recurrence, d), CoversDay(event->recurrence, d)) << written << " day " << d;
    }
}

TEST_F(RepeatingEventsTest, LinesDaymarkCannotFollowAreRefusedAndKeptAsTheyAre)
{
    // The reasons in turn: no date, no rule, a date that doesn't exist, a frequency that is not
    // supported, an excluded date with seven digits, and a duration of zero days.
    const char* refused[] = {
        "garbage",
        "12/28/2026 Team meeting",
        "02/30/2027 RRULE:FREQ=WEEKLY Bad date",
        "12/28/2026 RRULE:FREQ=HOURLY Too often",
        "12/28/2026 RRULE:FREQ=WEEKLY EXDATE:2027011 Cut date",
        "12/28/2026 RRULE:FREQ=WEEKLY DURATION:P0D No days",
    };
    for (const char* line : refused) {
        // Reset per line, so a reason left from the line before can't satisfy the check.
        const char* refusal = nullptr;
        EXPECT_EQ(AddRepeatingLine(&list, line, &refusal), nullptr) << line;
        EXPECT_NE(refusal, nullptr) << line;
        // A line that can't be followed can still be stored. It is marked as not understood,
        // writes back its exact text and covers no days, so it survives a save without showing up
        // anywhere.
        RepeatingEvent* kept = KeepRepeatingLine(&list, line);
        ASSERT_NE(kept, nullptr);
        EXPECT_FALSE(kept->understood);
        char written[REPEATING_LINE_MAX];
        ASSERT_TRUE(FormatRepeatingLine(written, sizeof written, *kept));
        EXPECT_STREQ(written, line);
        EXPECT_EQ(RepeatingDaysMask(*kept, Day(2027, 1, 1), 31), 0u);
    }
}

TEST_F(RepeatingEventsTest, TheGridMarksEveryDayOfEveryOccurrence)
{
    // Mondays in January 2027 fall on the 4th, 11th, 18th and 25th, and the exclusion takes out
    // the 11th.
    Add("12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20270111 10:00 Team meeting");
    EXPECT_EQ(MarkedDays(2027, 1), (std::vector<int>{4, 18, 25})) << "the 11th is skipped";
    // Without this the Mondays would be marked in the months checked next as well.
    ClearRepeatingEvents(&list);
    // Three days from the 30th of each second month: across the month's end.
    Add("01/30/2027 RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=30 DURATION:P3D Trip");
    // Three days from 30 January are the 30th, the 31st and 1 February. The grid for February
    // therefore has to find an occurrence that began in the month before; the interval of 2 makes
    // March the next start.
    EXPECT_EQ(MarkedDays(2027, 1), (std::vector<int>{30, 31}));
    EXPECT_EQ(MarkedDays(2027, 2), (std::vector<int>{1}));
    EXPECT_EQ(MarkedDays(2027, 3), (std::vector<int>{30, 31}));
    EXPECT_EQ(MarkedDays(2027, 4), (std::vector<int>{1}));
}

// Every month of two years: the grid marks exactly the days some series
// covers as the engine answers, and the list of each day holds exactly the
// series that cover it.
TEST_F(RepeatingEventsTest, TheGridAndTheListOfTwoYearsAreTheEnginesAnswer)
{
    // Chosen to mix the rule parts: intervals, a counted weekday, the last workday through
    // BYSETPOS, the last day of the month with exclusions, two months a year, an end date, a week
    // starting on Sunday, and durations that let occurrences spill over or overlap.
    const char* const lines[] = {
        "01/04/2027 RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH Fortnightly",
        "01/12/2027 RRULE:FREQ=MONTHLY;BYDAY=2TU;COUNT=15 Second Tuesday",
        "01/29/2027 RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1 Last workday",
        "01/31/2027 RRULE:FREQ=MONTHLY;BYMONTHDAY=-1 EXDATE:20270430,20280131 Last day",
        "02/27/2027 RRULE:FREQ=YEARLY;BYMONTH=2,8 DURATION:P3D Fair",
        "03/01/2027 RRULE:FREQ=DAILY;INTERVAL=9;UNTIL=20280315 09:00 Ninth day",
        "12/28/2026 RRULE:FREQ=WEEKLY;WKST=SU;BYDAY=SA,SU DURATION:P2D Weekend",
    };
    for (const char* line : lines)
        Add(line);
    // The reference answer: asks CoversDay about one series after another, without going through
    // the grid or the list.
    auto covering = [this](int32_t day) {
        int count = 0;
        for (RepeatingEvent* event = list.head; event; event = event->next)
            count += CoversDay(event->recurrence, day) ? 1 : 0;
        return count;
    };
    // Months run from 0 to 23; 13, for example, is year 2027 + 1 and month 1 + 1, February 2028.
    for (int month = 0; month < 24; ++month) {
        int year = 2027 + month / 12;
        std::vector<int> expected;
        // Stops at the first day that doesn't exist, so month lengths and 29 February 2028 need no
        // table.
        for (int day = 1; GregorianDayExists(year, month % 12 + 1, day); ++day) {
            if (covering(Day(year, month % 12 + 1, day)) > 0)
                expected.push_back(day);
        }
        EXPECT_EQ(MarkedDays(year, month % 12 + 1), expected) << year << "-" << month % 12 + 1;
    }
    // One unit per character, which together with the sink's width of 1000 leaves these short
    // lines uncut.
    auto width = [](const char*, int length, void*) { return length; };
    // The first character of a line tells its kind. Event lines begin with '3' and headings with
    // other digits, so headings are not counted. The counter comes in through the context pointer
    // because the lambda captures nothing.
    auto collect = [](const char* line, void* context) { *static_cast<int*>(context) += line[0] == '3' ? 1 : 0; };
    EventList* none = CreateEmptyEventList();
    ASSERT_NE(none, nullptr);
    for (int32_t day = Day(2027, 1, 1); day < Day(2029, 1, 1); ++day) {
        int32_t year, month, date;
        CivilFromDays(day, &year, &month, &date);
        CalendarDate today = {year - 1900, month - 1, 0, date};
        int32_t table[LOOK_AHEAD_SIZE];
        FillLookAheadTable(today, table);
        int listed = 0;
        LineSink sink{width, collect, &listed, 1000};
        ComposeEventLines(sink, none, today, table, 1, '-', &list);
        // A day without events still gives one line of kind '3', so the expected number is 1 there
        // and not 0.
        EXPECT_EQ(listed, covering(day) > 0 ? covering(day) : 1) << year << "-" << month << "-" << date;
    }
    DestroyEventList(none);
}

TEST_F(RepeatingEventsTest, TheListShowsThemAmongTheDaysEventsInTimeOrder)
{
    Add("12/28/2026 RRULE:FREQ=DAILY;COUNT=2 09:00 Stand-up");
    EventList* events = CreateEmptyEventList();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(AddEvent(events, "12/28/2026 10:00 Dentist"), nullptr);
    ASSERT_NE(AddEvent(events, "12/28/2026 Holiday"), nullptr);
    // 28 December 2026: years since 1900, month from 0, weekday 1 for Monday, then the day.
    CalendarDate today = {126, 11, 1, 28};
    int32_t table[LOOK_AHEAD_SIZE];
    FillLookAheadTable(today, table);
    std::vector<std::string> lines;
    auto width = [](const char*, int length, void*) { return length; };
    auto collect = [](const char* line, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(line);
    };
    LineSink sink{width, collect, &lines, 1000};
    EXPECT_EQ(ComposeEventLines(sink, events, today, table, 3, '-', &list), 1);
    // The all-day event comes first, then the timed ones by the clock, with the series sorted in
    // among the ordinary events. COUNT=2 ends the series on the 29th, so the third day looked at
    // has nothing and gets no heading.
    EXPECT_EQ(lines, (std::vector<std::string>{"0Today -", "3- Holiday", "3- 09:00 Stand-up", "3- 10:00 Dentist",
                                               "1Tomorrow -", "3- 09:00 Stand-up"}));
    DestroyEventList(events);
}

TEST_F(RepeatingEventsTest, ATimedSeriesIsRemindedOnEachDayItStarts)
{
    // The reminder functions take no list of series and read the shared RepeatingEvents, so this
    // test fills that one in place of the fixture's. It is emptied first so that nothing left
    // there is counted.
    ClearRepeatingEvents(&RepeatingEvents);
    ASSERT_NE(AddRepeatingLine(&RepeatingEvents, "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO 10:00 Team meeting", nullptr),
              nullptr);
    EventList* events = CreateEmptyEventList();
    ReminderBook book;
    ClearReminderBook(&book);
    DueReminder due[4];
    // Monday, 4 January 2027 at 9:50, which is 10:00 less the lead of 10 minutes.
    LocalMoment monday = LocalMoment(Day(2027, 1, 4)) * SECONDS_PER_DAY + 9 * 3600 + 50 * 60;
    ASSERT_EQ(FindDueReminders(events, book, monday, 10, due, 4), 1);
    EXPECT_STREQ(due[0].record->text, "10:00 Team meeting");
    EXPECT_EQ(FindDueReminders(events, book, monday + SECONDS_PER_DAY, 10, due, 4), 0) << "not on Tuesday";
    // A minute after this Monday's moment, the next one belongs to 11 January.
    EXPECT_EQ(NextReminderMoment(events, book, monday + 60, 10), NO_MOMENT) << "a week is beyond the days looked at";
    DestroyEventList(events);
    // TearDown clears the fixture's list and not this shared one, so later tests would still find
    // the series.
    ClearRepeatingEvents(&RepeatingEvents);
}

TEST_F(RepeatingEventsTest, OnlySeriesWhoseLastOccurrenceIsPastArePurged)
{
    // Three Mondays, the 4th, 11th and 18th, so on the 20th this series is over.
    Add("01/04/2027 RRULE:FREQ=WEEKLY;COUNT=3 Ended on the 18th");
    // One occurrence of five days covers the 16th to the 20th. It counts as past once its last day
    // is over, not its first, so it stays on the 20th.
    Add("01/16/2027 RRULE:FREQ=WEEKLY;COUNT=1 DURATION:P5D Lasts until the 20th");
    Add("01/04/2027 RRULE:FREQ=WEEKLY Endless");
    Add("01/04/2027 RRULE:FREQ=WEEKLY;UNTIL=20270301 Until March");
    EXPECT_TRUE(PurgeEndedSeries(&list, Day(2027, 1, 20)));
    std::vector<std::string> left;
    for (RepeatingEvent* event = list.head; event; event = event->next)
        left.push_back(event->text);
    EXPECT_EQ(left, (std::vector<std::string>{"Lasts until the 20th", "Endless", "Until March"}));
    // The result says whether anything was removed, so a second call for the same day returns
    // false.
    EXPECT_FALSE(PurgeEndedSeries(&list, Day(2027, 1, 20)));
}

TEST_F(RepeatingEventsTest, TheProfileSectionIsWrittenBackByteForByteWhenUnchanged)
{
    // The middle item is not a readable series; it stands for content that has to pass through a
    // save untouched. The other section must not change either.
    std::string text = "[Events]\r\nItem0=12/25/0000 Christmas\r\n[Repeating Events]\r\n"
                       "Item0=12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO 10:00 Team meeting\r\n"
                       "Item1=written by a later version\r\n"
                       "Item2=01/29/2027 RRULE:FREQ=MONTHLY;BYDAY=-1FR Last Friday\r\n";
    char* copy = static_cast<char*>(std::malloc(text.size()));
    // The copy has no terminating zero, so the parser has to go by the length it is given.
    std::memcpy(copy, text.data(), text.size());
    ProfileDocument document;
    ASSERT_TRUE(ParseProfile(&document, copy, text.size()));
    ReadRepeatingSection(&document, &list);
    ASSERT_EQ(list.count, 3);
    EXPECT_FALSE(list.head->next->understood);
    // Writing back an unchanged list must not alter a byte, line endings and item numbers
    // included.
    ASSERT_TRUE(PutRepeatingSection(&document, list));
    ProfileText out = {};
    ASSERT_TRUE(WriteProfileText(&document, &out));
    EXPECT_EQ(std::string(out.data, out.length), text);
    FreeText(&out);

    // One removed: the others move up, the key after them goes.
    RemoveRepeatingEvent(&list, list.head);
    // Items are numbered by their place in the list, so the two left become Item0 and Item1. The
    // old Item2 has to go, or the last event would be read twice next time.
    ASSERT_TRUE(PutRepeatingSection(&document, list));
    out = {};
    ASSERT_TRUE(WriteProfileText(&document, &out));
    EXPECT_EQ(std::string(out.data, out.length),
              "[Events]\r\nItem0=12/25/0000 Christmas\r\n[Repeating Events]\r\n"
              "Item0=written by a later version\r\n"
              "Item1=01/29/2027 RRULE:FREQ=MONTHLY;BYDAY=-1FR Last Friday\r\n");
    FreeText(&out);
    FreeProfile(&document);
}

}  // namespace

namespace {

// Several events go by one walk: any of them, the tail too, and addresses
// the list does not hold change nothing.
TEST(RepeatingEventsRemoval, ManyGoByOneWalkAndTheRestStayInOrder)
{
    const struct {
        const char* name;
        std::vector<int> going;  // indexes of the five events, -1 for a stranger
        std::vector<int> left;
    } cases[] = {
        {"the first", {0}, {1, 2, 3, 4}},           {"the last, the tail", {4}, {0, 1, 2, 3}},
        {"every second", {0, 2, 4}, {1, 3}},        {"all", {0, 1, 2, 3, 4}, {}},
        {"none", {}, {0, 1, 2, 3, 4}},              {"a stranger", {-1, 3}, {0, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        RepeatingList list = {};
        RepeatingEvent* events[5];
        for (int i = 0; i < 5; ++i) {
            std::string line = "01/0" + std::to_string(i + 1) + "/2027 RRULE:FREQ=WEEKLY Event " + std::to_string(i);
            events[i] = AddRepeatingLine(&list, line.c_str(), nullptr);
            ASSERT_NE(events[i], nullptr);
        }
        // Never linked into the list; its address is simply one the walk will not meet.
        RepeatingEvent stranger = {};
        std::vector<RepeatingEvent*> going;
        for (int index : c.going)
            going.push_back(index < 0 ? &stranger : events[index]);
        // The addresses are handed over in ascending order and not in list order.
        std::sort(going.begin(), going.end());
        // The counter is shared and other tests have moved it, so the difference is checked.
        // Unsigned subtraction stays right even across a wrap.
        const uint32_t changes = EventChangeCount;
        // The result counts events actually removed: for the stranger row two addresses go in and
        // 1 comes out.
        EXPECT_EQ(RemoveRepeatingEventsIn(&list, going.data(), static_cast<int32_t>(going.size())),
                  static_cast<int32_t>(5 - c.left.size()))
            << c.name;
        // The counter rises once per removed event and not once per call, and stays put when
        // nothing goes.
        EXPECT_EQ(EventChangeCount - changes, 5 - c.left.size()) << c.name;
        std::vector<int> left;
        // Removed events are compared by address alone and never read.
        for (RepeatingEvent* at = list.head; at; at = at->next)
            for (int i = 0; i < 5; ++i)
                if (events[i] == at)
                    left.push_back(i);
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(list.count, static_cast<int32_t>(c.left.size())) << c.name;
        // When the tail itself goes, the last event left takes its place; with nothing left the
        // tail is null.
        EXPECT_EQ(list.tail, c.left.empty() ? nullptr : events[c.left.back()]) << c.name;
        ClearRepeatingEvents(&list);
    }
}

}  // namespace
