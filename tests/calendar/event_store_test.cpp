/*
 * Exercises the event list from its text lines to its links. A line is read by fixed columns into
 * a record added at the tail; the list keeps its own cursor, which allows a record to be removed
 * during a walk; formatting turns a record back into a line that reads as the same event. Reading
 * is lenient, while the separate test for event lines is strict. The change count, the dirty flag
 * and today's date are globals, so the tests set them or compare differences.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "calendar/event_store.h"
#include "calendar/month_grid.h"

namespace {

class EventStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = CreateEmptyEventList();
        ASSERT_NE(list, nullptr);
        // The flag is global and would otherwise carry over from an earlier test.
        AppState.dirty = 0;
    }
    void TearDown() override { DestroyEventList(list); }

    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        RewindEvents(list);
        while (EventRecord* record = NextEvent(list))
            texts.push_back(record->text);
        return texts;
    }

    EventList* list = nullptr;
};

// The fields read from one line; the caller's trace names the line.
void ExpectFields(const EventRecord* record, int32_t month, int32_t day, int32_t year, const char* text)
{
    EXPECT_EQ(record->month, month);
    EXPECT_EQ(record->day, day);
    EXPECT_EQ(record->year, year);
    EXPECT_STREQ(record->text, text);
}

TEST_F(EventStore, EmptyListHasNoRecords)
{
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    EXPECT_EQ(list->cursor, nullptr);
    EXPECT_EQ(list->count, 0);
    // Rewinding an empty list has to leave a walk that ends at once.
    RewindEvents(list);
    EXPECT_EQ(NextEvent(list), nullptr);
}

TEST_F(EventStore, ParsesFixedColumns)
{
    // The month is read from columns 0 and 1, the day from 3 and 4, the year from 6, and the text
    // from 11; column 10 is skipped whatever it holds. In "1/5/1996 misread" the day field
    // therefore starts on a slash and gives 0, the year field reads 96 and the text starts in the
    // middle of the word. Months are stored one lower, so 00 becomes -1.
    const struct { const char* line; int month, day, year; const char* text; } cases[] = {
        {"12/25/0000 Christmas", 11, 25, 0, "Christmas"},
        {"01/05/1996 Dentist at 10", 0, 5, 1996, "Dentist at 10"},
        {"00/45/2000 odd", -1, 45, 2000, "odd"},
        {"03/04/1996x  two blanks kept", 2, 4, 1996, "  two blanks kept"},
        {"1/5/1996 misread", 0, 0, 96, "sread"},
        {"03/04/1996", 2, 4, 1996, ""},
        {"03/04", 2, 4, 0, ""},
        {"", -1, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EventRecord* record = AddEvent(list, c.line);
        ASSERT_NE(record, nullptr);
        ExpectFields(record, c.month, c.day, c.year, c.text);
    }
    // Even the empty line made a record: adding doesn't check that the date exists.
    EXPECT_EQ(list->count, 8);
}

TEST(EventLine, TellsEventsFromOtherText)
{
    // Stricter than AddEvent: the month must be 1 to 12, the day 1 to 31, both with two digits,
    // and the year at least four characters long. The day isn't compared with the length of its
    // month, so 31 April passes.
    const struct {
        const char* line;
        bool event;
    } cases[] = {
        {"12/25/0000 Christmas", true},
        {"01/05/1996 Dentist", true},
        {"02/29/0000 every leap day", true},
        {"02/29/2028 ", true},
        {"04/31/2027 a day April lacks", true},  // an event all the same; the export leaves it out
        {"12/31/2026", true},                 // no text
        {"12/25/99999 x", true},              // a longer year
        {"12/25/-1234 negative year", true},
        {"03/04/1996x  column 10 is skipped", true},
        {"garbage", false},
        {"", false},
        {"00/00/0000 ", false},
        {"13/01/0000 no thirteenth month", false},
        {"12/00/0000 no day 0", false},
        {"12/32/0000 no day 32", false},
        {"1/5/1996 one digit each", false},
        {"12/25", false},
        {"12/25/", false},
        {"12/25/96 a short year", false},
        {"12/251999 digits of the day", false},
        {"ab/cd/efgh text", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEventLine(c.line), c.event) << '"' << c.line << '"';
}

TEST_F(EventStore, AddsAtTheTailAndLinksBothWays)
{
    EventRecord* first = AddEvent(list, "01/01/0000 a");
    EXPECT_EQ(list->head, first);
    EXPECT_EQ(list->tail, first);
    EventRecord* second = AddEvent(list, "01/02/0000 b");
    EventRecord* third = AddEvent(list, "01/03/0000 c");
    EXPECT_EQ(list->head, first);
    EXPECT_EQ(list->tail, third);
    // Both ends of the chain are null, which is how a walk in either direction finds its end.
    EXPECT_EQ(first->prev, nullptr);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(third->prev, second);
    EXPECT_EQ(third->next, nullptr);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(EventStore, RemovingTheRecordJustReturnedKeepsTheWalkGoing)
{
    for (const char* line : {"01/01/0000 a", "01/02/0000 b", "01/03/0000 c", "01/04/0000 d"})
        AddEvent(list, line);
    // Remove b (middle), then d (tail), during one walk.
    RewindEvents(list);
    std::vector<std::string> seen;
    // This works because the list's cursor has already moved past the record handed out. Removing
    // some other record, such as the one the cursor is on, is not covered here.
    while (EventRecord* record = NextEvent(list)) {
        // The text is copied before the removal, since the record must not be read after it.
        seen.push_back(record->text);
        if (seen.back() == "b" || seen.back() == "d")
            RemoveEvent(list, record);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list->count, 2);
    // With d gone, c is the tail, and its link forward has to be cleared or a walk would run on
    // into the removed record.
    EXPECT_EQ(list->tail->next, nullptr);
    EXPECT_STREQ(list->tail->text, "c");
    EXPECT_EQ(list->head->next, list->tail);
    EXPECT_EQ(list->tail->prev, list->head);

    RemoveEvent(list, list->head);  // the head
    EXPECT_STREQ(list->head->text, "c");
    EXPECT_EQ(list->head->prev, nullptr);
    // Removing the last record has to clear both head and tail, or the next add would link to a
    // record that is gone.
    RemoveEvent(list, list->head);  // the only one
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->tail, nullptr);
    EXPECT_EQ(list->count, 0);
}

// Callers tell from the count whether a call (the editor's, say) changed the
// events; walking them, or a line refused, is no change.
TEST_F(EventStore, CountsEveryAddAndRemoveAndNothingElse)
{
    // The counter is global and runs on across tests, so only the difference from here means
    // something.
    const uint32_t start = EventChangeCount;
    EventRecord* first = AddEvent(list, "03/10/1996 One");
    AddEvent(list, "03/11/1996 Two");
    EXPECT_EQ(EventChangeCount - start, 2u);
    RewindEvents(list);
    while (NextEvent(list)) {
    }
    // One character over the limit, so nothing is added and the count must stay where it was.
    EXPECT_EQ(AddEvent(list, ("03/12/1996 " + std::string(EVENT_TEXT_MAX + 1, 'x')).c_str()), nullptr);
    EXPECT_EQ(EventChangeCount - start, 2u);
    RemoveEvent(list, first);
    EXPECT_EQ(EventChangeCount - start, 3u);
}

TEST_F(EventStore, RefusesTextsTheProfileCannotHold)
{
    // The limit applies to the text alone; the eleven columns before it don't count. Exactly
    // EVENT_TEXT_MAX characters are accepted, and one more is refused whole, not shortened.
    std::string longest = "05/06/0000 " + std::string(EVENT_TEXT_MAX, 'x');
    EventRecord* record = AddEvent(list, longest.c_str());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(record->text).size(), size_t(EVENT_TEXT_MAX));
    char line[256];
    EXPECT_TRUE(FormatEventLine(line, sizeof line, record));
    EXPECT_EQ(longest, line);

    std::string tooLong = longest + "y";
    EXPECT_EQ(AddEvent(list, tooLong.c_str()), nullptr);
    EXPECT_EQ(list->count, 1);
}

TEST_F(EventStore, FormatsTheProfileLine)
{
    char line[256];
    // Year 0 is written as 0000, which keeps the columns in place and reads back as a yearly
    // event.
    EventRecord* yearly = AddEvent(list, "12/25/0000 Christmas");
    ASSERT_TRUE(FormatEventLine(line, sizeof line, yearly));
    EXPECT_STREQ(line, "12/25/0000 Christmas");
    EventRecord* once = AddEvent(list, "03/04/1996 Fair");
    ASSERT_TRUE(FormatEventLine(line, sizeof line, once));
    EXPECT_STREQ(line, "03/04/1996 Fair");
    // The line needs 16 bytes with its terminator. In eight it is cut and reported as such, but
    // the last byte is still the terminator.
    char small[8];
    EXPECT_FALSE(FormatEventLine(small, sizeof small, once));
    EXPECT_EQ(small[7], '\0');
}

TEST_F(EventStore, NumbersAreReadLikeAtoiWithinTheLine)
{
    // The arguments are the line, the column to start at and the width of the field. Blanks and a
    // sign are accepted as atoi does, and a start at or past the end of the line gives 0.
    EXPECT_EQ(ReadNumberAt("  -7x", 0, 8), -7);
    EXPECT_EQ(ReadNumberAt("ab+12", 2, 8), 12);
    EXPECT_EQ(ReadNumberAt("abc", 3, 8), 0);
    EXPECT_EQ(ReadNumberAt("abc", 30, 8), 0);
    // Too large a number stops at the limit instead of wrapping; the negative limit is -INT32_MAX,
    // one short of the smallest value.
    EXPECT_EQ(ReadNumberAt("99999999999999999999", 0, 32), INT32_MAX);
    EXPECT_EQ(ReadNumberAt("-99999999999999999999", 0, 32), -INT32_MAX);
    // Within its field only.
    EXPECT_EQ(ReadNumberAt("12345", 1, 3), 234);
    // The three columns hold two blanks and the minus; the digit lies outside the field, so the
    // result is 0.
    EXPECT_EQ(ReadNumberAt("  -7", 0, 3), 0);
}

// Each number is read within its own columns, so a line whose numbers run
// on into the next field still saves back as the same event, and its text
// does not change from one save to the next.
TEST_F(EventStore, AMalformedLineSavesBackAsTheSameEvent)
{
    // In the first line the day is columns 3 and 4, 21, and column 6 is a slash, so the year is 0
    // and the text starts at column 11. In the second the year runs from column 6 to 10, 78901;
    // the text then starts after the blank that follows it, not at column 11.
    const struct { const char* line; int32_t month, day, year; const char* text; } cases[] = {
        {"31/215/2/25/0", 30, 21, 0, "/0"},
        {"12345678901 text", 11, 45, 78901, "text"},  // a year is read whole, its text after it
        {"-1/+5/-001 signs", -2, 5, -1, "signs"},
        {"99999999999 over", 98, 99, 99999, "over"},
        {" 5/ 6/  96 blanks", 4, 6, 96, "blanks"},
        {"1/5/96", 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EventRecord* record = AddEvent(list, c.line);
        ASSERT_NE(record, nullptr);
        ExpectFields(record, c.month, c.day, c.year, c.text);

        char line[256];
        ASSERT_TRUE(FormatEventLine(line, sizeof line, record));
        SCOPED_TRACE(line);
        // The formatted line is read again and must give the same four fields, so another save
        // changes nothing.
        EventRecord* again = AddEvent(list, line);
        ASSERT_NE(again, nullptr);
        ExpectFields(again, record->month, record->day, record->year, record->text);
    }
}

TEST_F(EventStore, PurgeDropsOnlyPastOneOffEvents)
{
    // Today is 10 March 1996. It counts the year from 1900 while records hold it in full, so the
    // comparison has to bring 96 and 1996 together.
    Today = CalendarDate{96, 2, 0, 10};
    AddEvent(list, "03/09/1996 yesterday");
    AddEvent(list, "03/10/1996 today");
    // A yearly event has year 0, which is below any current year; it must be kept by its own rule
    // or it would look long past.
    AddEvent(list, "01/01/0000 new year");
    AddEvent(list, "12/31/1995 last year");
    PurgePastEvents(list);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"today", "new year"}));
    EXPECT_EQ(AppState.dirty, 1);

    // With nothing left to drop, a second purge must not mark the list as changed.
    AppState.dirty = 0;
    PurgePastEvents(list);
    EXPECT_EQ(AppState.dirty, 0);
    EXPECT_EQ(list->count, 2);
}

}  // namespace
