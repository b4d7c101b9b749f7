// Finding events by their words: the date each is found on, the words that
// find it, the order of the hits and their bound.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "calendar/event_search.h"
#include "calendar/event_store.h"
#include "calendar/repeating_events.h"

namespace {

// Saturday 26 December 2026.
constexpr CalendarDate TODAY = {126, 11, 6, 26};

// Gives each test empty lists of one-off and repeating events and a zeroed search. Add fills the
// lists; Find builds the search from them afresh, runs the query and returns the lines. Afterwards
// the search still holds its entries and hits, which some tests read directly.
class EventSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events = CreateEmptyEventList();
        ASSERT_NE(events, nullptr);
        ClearRepeatingEvents(&repeating);
    }
    void TearDown() override
    {
        FreeEventSearch(&search);
        DestroyEventList(events);
        ClearRepeatingEvents(&repeating);
    }

    // A line of [Events], or of [Repeating Events] when it holds a rule.
    void Add(const char* line)
    {
        // The rule marker decides which list the line goes to. A failed assertion in here leaves
        // only this helper, not the test that called it.
        if (std::string(line).find("RRULE:") != std::string::npos) {
            const char* refusal = nullptr;
            ASSERT_NE(AddRepeatingLine(&repeating, line, &refusal), nullptr) << line << ": " << refusal;
        } else {
            ASSERT_NE(AddEvent(events, line), nullptr) << line;
        }
    }

    // The lines the Find list shows for a query.
    std::vector<std::string> Find(const char* query, bool includePast = false)
    {
        // A test may call Find several times, so the last search is released first. On the first
        // call the search is still zeroed, and freeing it must do no harm.
        FreeEventSearch(&search);
        EXPECT_TRUE(BuildEventSearch(&search, events, &repeating, TODAY, includePast));
        RunEventSearch(&search, query);
        std::vector<std::string> lines;
        // Only shownCount hits can be read; matchCount may be larger. A hit is an index into
        // entries, not an entry itself.
        for (int32_t i = 0; i < search.shownCount; ++i) {
            char line[EVENT_LINE_MAX + 32];
            EXPECT_TRUE(FormatSearchLine(line, sizeof line, search.entries[search.hits[i]]));
            lines.push_back(line);
        }
        return lines;
    }

    EventList* events = nullptr;
    RepeatingList repeating = {};
    EventSearch search = {};
};

TEST_F(EventSearchTest, EachEventIsFoundOnTheDateItComesNext)
{
    struct Case {
        const char* line;
        bool includePast;
        const char* found;  // "" for not found
    };
    // Today is Saturday 26 December 2026. A yearly 14 March has passed this year and is found in
    // 2027, with or without past events; one on the 26th is still found today. The standup's rule
    // asks for Tuesdays, so the next is 29 December. The course ran for three days from 1 January
    // 2025 and is over, so it is found only with past events included, on its last day, the 3rd.
    const Case cases[] = {
        {"12/31/2026 New year's eve", false, "Thu 12/31/2026  New year's eve"},
        {"12/26/2026 Boxing day", false, "Sat 12/26/2026  Boxing day"},
        {"12/25/2026 Christmas", false, ""},
        {"12/25/2026 Christmas", true, "Fri 12/25/2026  Christmas"},
        {"03/04/2024 Old trip", true, "Mon 03/04/2024  Old trip"},
        {"12/30/0000 Anniversary", false, "Wed 12/30/2026  Anniversary"},
        {"12/26/0000 Birthday", false, "Sat 12/26/2026  Birthday"},
        {"03/14/0000 Pi day", false, "Sun 03/14/2027  Pi day"},
        {"03/14/0000 Pi day", true, "Sun 03/14/2027  Pi day"},
        {"02/29/0000 Leap birthday", false, "Sun 02/28/2027  Leap birthday"},
        {"04/31/2027 No such day", true, ""},
        {"12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO 10:00 Team meeting", false, "Mon 12/28/2026  10:00 Team meeting"},
        {"01/05/2026 RRULE:FREQ=WEEKLY;BYDAY=TU Standup", false, "Tue 12/29/2026  Standup"},
        {"01/01/2025 RRULE:FREQ=DAILY;COUNT=3 Course", false, ""},
        {"01/01/2025 RRULE:FREQ=DAILY;COUNT=3 Course", true, "Fri 01/03/2025  Course"},
        {"12/28/2028 RRULE:FREQ=YEARLY Far off", false, "Thu 12/28/2028  Far off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case needs lists that hold nothing but its own line. Calling the pair in this order
        // keeps setup and teardown balanced with the calls the test framework makes around the
        // test.
        TearDown();
        SetUp();
        Add(c.line);
        std::vector<std::string> found = Find("", c.includePast);
        if (*c.found) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0], c.found);
        } else {
            // The message is evaluated only when the check fails, and then found has a first
            // element.
            EXPECT_TRUE(found.empty()) << found[0];
        }
    }
}

TEST_F(EventSearchTest, EveryWordMustAppearInAnyCase)
{
    Add("01/10/2027 Team meeting in room 4");
    Add("01/05/2027 Dentist");
    Add("01/07/2027 RRULE:FREQ=MONTHLY 9:00 team lunch");
    Add("01/06/2027 \xC9t\xE9 party");  // "Été party" in code page 1252
    struct Case {
        const char* query;
        std::vector<std::string> texts;  // the hits' texts, in date order
    };
    // Words may come in any order and match inside longer words: "eam unc" finds "team lunch". All
    // of them must match the same event, so "team dentist" finds nothing. A time is part of the
    // text and can be searched for, and an empty query finds everything.
    const Case cases[] = {
        {"TEAM", {"9:00 team lunch", "Team meeting in room 4"}},
        {"meeting team", {"Team meeting in room 4"}},
        {"  team   MEET  ", {"Team meeting in room 4"}},
        {"eam unc", {"9:00 team lunch"}},
        {"team dentist", {}},
        {"teams", {}},
        {"\xC9T\xC9", {"\xC9t\xE9 party"}},
        {"9:00", {"9:00 team lunch"}},
        {"", {"Dentist", "\xC9t\xE9 party", "9:00 team lunch", "Team meeting in room 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // The returned lines are ignored here; the loop below reads the bare texts from the
        // search, so dates and weekdays don't enter the comparison.
        Find(c.query);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < search.shownCount; ++i)
            texts.push_back(search.entries[search.hits[i]].text);
        EXPECT_EQ(texts, c.texts);
        // With so few events none are held back, so the number found equals the number shown.
        EXPECT_EQ(search.matchCount, search.shownCount);
    }
}

TEST_F(EventSearchTest, ADaysEventsComeInTheOrderTheDayShowsThem)
{
    // Added out of order on purpose. Within 2 January all-day events come first, then the times as
    // numbers, so 9:00 is ahead of 14:00. On a tie the one-off goes before the repeating event:
    // "9:00 Early" is shown first although it was added later.
    Add("01/02/2027 14:00 Late");
    Add("01/02/2027 Party");
    Add("01/02/2027 RRULE:FREQ=DAILY;COUNT=1 9:00 Repeating early");
    Add("01/02/2027 9:00 Early");
    Add("01/01/2027 23:59 Day before");
    Add("01/02/2027 RRULE:FREQ=DAILY;COUNT=1 All day repeating");
    std::vector<std::string> expected = {
        "Fri 01/01/2027  23:59 Day before", "Sat 01/02/2027  Party",
        "Sat 01/02/2027  All day repeating", "Sat 01/02/2027  9:00 Early",
        "Sat 01/02/2027  9:00 Repeating early", "Sat 01/02/2027  14:00 Late",
    };
    EXPECT_EQ(Find(""), expected);
}

TEST_F(EventSearchTest, ShowsABoundedNumberAndCountsTheRest)
{
    // More events than are shown, added latest first.
    const int total = SEARCH_SHOWN_MAX + 100;
    // Counting down adds the earliest event last, so the expected order can't come from the order
    // of adding.
    for (int i = total - 1; i >= 0; --i) {
        char line[64];
        // Twelve months of 28 days give 336 different dates a year, all valid in any month. Event
        // 13 falls on 02/02/2027 and event 336 on 01/01/2028.
        std::snprintf(line, sizeof line, "%02d/%02d/%04d Event %d", 1 + i % 12, 1 + i / 12 % 28, 2027 + i / 336, i);
        Add(line);
    }
    Add("01/01/2027 Other");
    std::vector<std::string> shown = Find("EVENT");
    EXPECT_EQ(search.matchCount, total);
    ASSERT_EQ(shown.size(), size_t(SEARCH_SHOWN_MAX));
    // Event 0 was the last of its kind to be added, yet it leads: the hits kept are the earliest
    // by date, not the first stored.
    EXPECT_EQ(shown.front(), "Fri 01/01/2027  Event 0");
    for (size_t i = 1; i < shown.size(); ++i) {
        const SearchEntry& before = search.entries[search.hits[i - 1]];
        const SearchEntry& after = search.entries[search.hits[i]];
        // Months run from 0 to 11 and days stay below 32, so each date becomes one number that
        // sorts as the date does.
        EXPECT_LE((before.year * 12 + before.month) * 32 + before.day, (after.year * 12 + after.month) * 32 + after.day)
            << shown[i];
    }
    Find("other");
    EXPECT_EQ(search.matchCount, 1);
}

TEST_F(EventSearchTest, EmptyListsAndOddQueriesFindSafely)
{
    // Null lists count as empty and a null query is allowed; the search still has to be built and
    // freed.
    EventSearch empty = {};
    ASSERT_TRUE(BuildEventSearch(&empty, nullptr, nullptr, TODAY, true));
    RunEventSearch(&empty, nullptr);
    EXPECT_EQ(empty.matchCount, 0);
    FreeEventSearch(&empty);

    Add("01/05/2027 Dentist");
    std::string longQuery(3000, 'd');
    EXPECT_TRUE(Find(longQuery.c_str()).empty());
    // Blanks hold no word, so nothing is ruled out and the one event is found, however long the
    // query. A tab separates words in the same way.
    std::string blanks(3000, ' ');
    EXPECT_EQ(Find(blanks.c_str()).size(), 1u);
    EXPECT_EQ(Find("\t").size(), 1u);
}

TEST(EventSearchText, FoldsCaseAsCodePage1252)
{
    // Most capitals are 32 below their small letter, as 0xC9 and 0xE9 are. The exceptions matter:
    // 0xD7 is the multiplication sign and 0xDF is already a small letter, so both stay, while
    // 0x8A, 0x8C and 0x8E move by 16 and 0x9F goes to 0xFF.
    const struct {
        unsigned char from, to;
    } cases[] = {
        {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'1', '1'}, {'[', '['}, {0xC0, 0xE0}, {0xC9, 0xE9},
        {0xDE, 0xFE}, {0xD7, 0xD7}, {0xDF, 0xDF}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<unsigned char>(FoldCase(static_cast<char>(c.from))), c.to) << int(c.from);
}

TEST(EventSearchText, CountsHaveThousandsSeparators)
{
    const struct {
        int32_t count;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}};
    for (const auto& c : cases) {
        char text[16];
        FormatCount(text, sizeof text, c.count);
        EXPECT_STREQ(text, c.text);
    }
    // Four bytes hold three characters and the terminator, so 12,345 is cut after its comma.
    char small[4];
    FormatCount(small, sizeof small, 12345);
    EXPECT_STREQ(small, "12,");
}

TEST(EventSearchText, ALineIsCutToItsBuffer)
{
    // January is month 0 and Tuesday weekday 2. Twelve bytes leave eleven characters, which end
    // after the first digit of the year; the line is still terminated, and the result reports the
    // cut.
    SearchEntry entry = {2027, 0, 5, 2, -1, "Dentist", 0};
    char line[12];
    EXPECT_FALSE(FormatSearchLine(line, sizeof line, entry));
    EXPECT_STREQ(line, "Tue 01/05/2");
}

}  // namespace
