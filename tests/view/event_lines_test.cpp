#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "view/event_lines.h"

namespace {

using Lines = std::vector<std::string>;

// Every character is one unit wide.
int CountCharacters(const char*, int length, void*)
{
    return length;
}

void Collect(const char* line, void* context)
{
    static_cast<Lines*>(context)->push_back(line);
}

Lines Wrap(const std::string& firstLine, int room)
{
    Lines lines;
    LineSink sink{CountCharacters, Collect, &lines, room};
    AddWrappedLine(sink, firstLine.c_str());
    return lines;
}

CalendarDate Day(int year, int month, int day)
{
    return CalendarDate{year - 1900, month - 1, 0, day};
}

struct Composed {
    Lines lines;
    int hasEvents;
};

Composed Compose(const CalendarDate& today, int lookAhead, const std::vector<std::string>& events,
                 int bullet = '-', int room = 1000)
{
    EventList* list = CreateEmptyEventList();
    EXPECT_NE(list, nullptr);
    for (const std::string& line : events)
        EXPECT_NE(AddEvent(list, line.c_str()), nullptr) << line;
    int32_t table[LOOK_AHEAD_SIZE];
    FillLookAheadTable(today, table);
    Composed result;
    LineSink sink{CountCharacters, Collect, &result.lines, room};
    result.hasEvents = ComposeEventLines(sink, list, today, table, lookAhead, bullet);
    DestroyEventList(list);
    return result;
}

TEST(EventLines, ComposesHeadingsAndEventsByDay)
{
    const Lines none = {"3No upcoming events."};
    const struct {
        const char* name;
        CalendarDate today;
        int lookAhead;
        std::vector<std::string> events;
        Lines expected;
    } cases[] = {
        {"today, tomorrow and five days on; days between stay empty", Day(1996, 3, 10), 8,
         {"03/15/0000 Trip", "03/10/0000 Birthday", "03/13/1997 Wrong year", "03/11/1996 Dentist"},
         {"0Today -", "3- Birthday", "1Tomorrow -", "3- Dentist", "25 days from today (3/15) -",
          "3- Trip"}},
        {"one heading for a day, its events in list order, other years skipped", Day(1996, 3, 10), 8,
         {"03/12/0000 Yearly", "03/12/1995 Last year", "03/12/1996 This year"},
         {"22 days from today (3/12) -", "3- Yearly", "3- This year"}},
        {"across New Year a one-off needs the following year", Day(1996, 12, 30), 8,
         {"01/01/1997 New year", "01/01/1996 Gone", "12/31/1996 Eve", "12/30/1997 Next December"},
         {"1Tomorrow -", "3- Eve", "22 days from today (1/1) -", "3- New year"}},
        {"a look-ahead past the table reads 31 days", Day(1996, 3, 1), 40,
         {"04/01/0000 Day thirty-one", "03/31/0000 Day thirty"},
         {"230 days from today (3/31) -", "3- Day thirty"}},
        {"the look-ahead limits the days", Day(1996, 3, 10), 3, {"03/13/0000 Too far"}, none},
        {"a look-ahead of 0 walks no day", Day(1996, 3, 10), 0, {"03/10/0000 Today"}, none},
        {"a negative look-ahead walks no day", Day(1996, 3, 10), -4, {"03/10/0000 Today"}, none},
        {"no events at all", Day(1996, 3, 10), 8, {}, none},
    };
    for (const auto& c : cases) {
        Composed result = Compose(c.today, c.lookAhead, c.events);
        EXPECT_EQ(result.lines, c.expected) << c.name;
        EXPECT_EQ(result.hasEvents, c.expected == none ? 0 : 1) << c.name;
    }
}

TEST(EventLines, UsesTheBulletAndToleratesAMissingList)
{
    EXPECT_EQ(Compose(Day(1996, 3, 10), 8, {"03/10/0000 Star"}, '*').lines,
              (Lines{"0Today -", "3* Star"}));
    // A bullet that is 0 as a byte is a blank, never the end of the line.
    for (int zeroByte : {0, 256, 512, -256})
        EXPECT_EQ(Compose(Day(1996, 3, 10), 8, {"03/10/0000 Star"}, zeroByte).lines,
                  (Lines{"0Today -", "3  Star"}))
            << zeroByte;

    int32_t table[LOOK_AHEAD_SIZE];
    FillLookAheadTable(Day(1996, 3, 10), table);
    Lines lines;
    LineSink sink{CountCharacters, Collect, &lines, 100};
    EXPECT_EQ(ComposeEventLines(sink, nullptr, Day(1996, 3, 10), table, 8, '-'), 0);
    EXPECT_EQ(lines, (Lines{"3No upcoming events."}));
}

TEST(EventLines, WrapsAtBlanks)
{
    const struct {
        const char* name;
        const char* line;
        int room;
        Lines expected;
    } cases[] = {
        {"fits exactly", "3- abcdefgh", 10, {"3- abcdefgh"}},
        {"wraps with indentation", "3- one two three four five", 12,
         {"3- one two", "3     three", "3     four", "3     five"}},
        {"a long word on a continuation stays whole", "3- ab abcdefghijkl mn", 10,
         {"3- ab", "3     abcdefghijkl", "3     mn"}},
        {"a first word too wide leaves the bullet alone", "3- abcdefgh ij", 5,
         {"3-", "3     abcdefgh", "3     ij"}},
        {"a bullet wider than the room", "3- ab", 0, {"3-", "3     ab"}},
        {"blanks past the cut stay as indentation", "3- abcdefg  xy", 9,
         {"3- abcdefg", "3      xy"}},
        {"a text of blanks", "3-      ", 3, {"3-  ", "3     ", "3     ", "3     ", "3     "}},
        {"a negative room still ends", "3- a b", -5, {"3-", "3     a", "3     b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrap(c.line, c.room), c.expected) << c.name;
}

TEST(EventLines, NoLineExceeds255Characters)
{
    // Texts of the profile are shorter; a list filled by other means may
    // hold any text.
    EventList* list = CreateEmptyEventList();
    ASSERT_NE(list, nullptr);
    EventRecord* record = AddEvent(list, "03/10/0000 short");
    ASSERT_NE(record, nullptr);
    std::string longText(300, 'a');
    char* text = static_cast<char*>(std::malloc(longText.size() + 1));
    ASSERT_NE(text, nullptr);
    std::memcpy(text, longText.c_str(), longText.size() + 1);
    std::free(record->text);
    record->text = text;
    int32_t table[LOOK_AHEAD_SIZE];
    FillLookAheadTable(Day(1996, 3, 10), table);
    Lines lines;
    LineSink sink{CountCharacters, Collect, &lines, 1000};
    EXPECT_EQ(ComposeEventLines(sink, list, Day(1996, 3, 10), table, 1, '-'), 1);
    DestroyEventList(list);
    EXPECT_EQ(lines, (Lines{"0Today -", "3- " + std::string(252, 'a')}));

    // A first line cut after its bullet gains indentation in its continuation.
    std::string words;
    while (words.size() < 300)
        words += "abc ";
    Lines wrapped = Wrap("3- " + words, 2);
    ASSERT_GT(wrapped.size(), 60u);
    EXPECT_EQ(wrapped[0], "3-");
    EXPECT_EQ(wrapped[1], "3     abc");
    for (const std::string& line : wrapped)
        EXPECT_LE(line.size(), LIST_LINE_MAX) << line;
    Lines wide = Wrap("3-  " + std::string(251, 'b') + " c", 250);
    EXPECT_EQ(wide, (Lines{"3- ", "3     " + std::string(249, 'b')}));
}

}  // namespace
