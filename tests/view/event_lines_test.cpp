/*
 * Runs the event list's composer and word wrap against a LineSink whose callbacks measure text
 * with made-up widths and gather the finished lines, so results can be compared as strings. The
 * first character of a line is a code, not text: 0 heads today, 1 tomorrow, 2 a later day, and 3
 * marks the lines below. It is not measured, and continuations repeat it. The later tests compare
 * the wrap with a slow reference over many rooms and count how often it measures.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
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

// Copies the line into a string, so the caller may reuse its buffer. The context must point to a
// Lines object.
void Collect(const char* line, void* context)
{
    static_cast<Lines*>(context)->push_back(line);
}

Lines Wrap(const std::string& firstLine, int room)
{
    Lines lines;
    // No fit function is named here, so these wraps measure by width.
    LineSink sink{CountCharacters, Collect, &lines, room};
    AddWrappedLine(sink, firstLine.c_str());
    return lines;
}

// Years count from 1900 and months from 0: Day(1996, 3, 10) gives 96, 2, 0, 10. The third field
// stays 0 whatever the date.
CalendarDate Day(int year, int month, int day)
{
    return CalendarDate{year - 1900, month - 1, 0, day};
}

struct Composed {
    Lines lines;
    int hasEvents;
};

// Runs one whole composition: build the list, fill the table for today, compose, destroy the list.
// The lines are copies, so they outlive the list.
Composed Compose(const CalendarDate& today, int lookAhead, const std::vector<std::string>& events,
                 int bullet = '-', int room = 1000)
{
    EventList* list = CreateEmptyEventList();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so needs a
    // void function.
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

// Event dates are month/day/year, where year 0000 means every year. In an expected heading the
// first digit is the code, so "25 days" reads as code 2 and "5 days". In 1997 the yearly event of
// 29 February appears under 28 February.
TEST(EventLines, ComposesHeadingsAndEventsByDay)
{
    const Lines none = {"3No upcoming events."};
    const struct {
        const char* name;
        CalendarDate today;
        // Counts days with today as the first: 3 from March 10 covers the 10th to the 12th, so an
        // event on the 13th is left out. Anything above 31 acts as 31, whose last day is today +
        // 30.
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
        {"31 days from the last of January reach three months", Day(1997, 1, 31), 40,
         {"03/02/1997 Third month", "03/03/1997 Too far", "02/28/1997 Second month", "01/31/0000 First",
          "02/29/0000 Leap"},
         {"0Today -", "3- First", "228 days from today (2/28) -", "3- Second month", "3- Leap",
          "230 days from today (3/2) -", "3- Third month"}},
        {"the look-ahead limits the days", Day(1996, 3, 10), 3, {"03/13/0000 Too far"}, none},
        {"a look-ahead of 0 walks no day", Day(1996, 3, 10), 0, {"03/10/0000 Today"}, none},
        {"a negative look-ahead walks no day", Day(1996, 3, 10), -4, {"03/10/0000 Today"}, none},
        {"no events at all", Day(1996, 3, 10), 8, {}, none},
    };
    for (const auto& c : cases) {
        Composed result = Compose(c.today, c.lookAhead, c.events);
        EXPECT_EQ(result.lines, c.expected) << c.name;
        // The return value is 0 exactly when the only line is the one saying that nothing is
        // coming up.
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
    // A null list gives the same result as an empty one.
    EXPECT_EQ(ComposeEventLines(sink, nullptr, Day(1996, 3, 10), table, 8, '-'), 0);
    EXPECT_EQ(lines, (Lines{"3No upcoming events."}));
}

// Room leaves out the code, so "3- abcdefgh" fits in 10. A cut drops one blank, and the rest
// continues after the code and five blanks. In the case of blanks only, each continuation uses up
// one blank, which is why the wrap ends although the indentation alone is wider than 3.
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
    // The text is released with free and replaced by one from malloc, since the list frees it
    // later in DestroyEventList.
    char* text = static_cast<char*>(std::malloc(longText.size() + 1));
    ASSERT_NE(text, nullptr);
    std::memcpy(text, longText.c_str(), longText.size() + 1);
    // The old text must go before the pointer is overwritten, or nothing could release it any
    // more.
    std::free(record->text);
    record->text = text;
    int32_t table[LOOK_AHEAD_SIZE];
    FillLookAheadTable(Day(1996, 3, 10), table);
    Lines lines;
    LineSink sink{CountCharacters, Collect, &lines, 1000};
    EXPECT_EQ(ComposeEventLines(sink, list, Day(1996, 3, 10), table, 1, '-'), 1);
    DestroyEventList(list);
    // Code, bullet and blank take 3 of the 255 characters, which leaves 252 for the text.
    EXPECT_EQ(lines, (Lines{"0Today -", "3- " + std::string(252, 'a')}));

    // A first line cut after its bullet gains indentation in its continuation.
    std::string words;
    while (words.size() < 300)
        words += "abc ";
    Lines wrapped = Wrap("3- " + words, 2);
    // Room 2 holds the bullet but no word, so each word gets a line of its own; 252 characters
    // hold 63 words of four.
    ASSERT_GT(wrapped.size(), 60u);
    EXPECT_EQ(wrapped[0], "3-");
    EXPECT_EQ(wrapped[1], "3     abc");
    for (const std::string& line : wrapped)
        EXPECT_LE(line.size(), LIST_LINE_MAX) << line;
    Lines wide = Wrap("3-  " + std::string(251, 'b') + " c", 250);
    // The first line is cut to 255 characters, which loses " c". Its continuation swaps 4 leading
    // characters for 6, so 251 letters become 249.
    EXPECT_EQ(wide, (Lines{"3- ", "3     " + std::string(249, 'b')}));
}

// Widths by character for the wrap comparisons: a measuring function adds
// them up, as a font without kerning measures, and counts its calls.
struct Measured {
    // Not owned: the table must outlive this object.
    const int* widths;  // of each byte
    Lines lines;
    std::vector<int> callsPerLine;  // measuring calls made for each line
    int calls = 0;                  // since the last line
};

int SumWidths(const int* widths, const char* text, int length)
{
    int width = 0;
    // Plain char may be signed; without the cast a byte above 127 would index before the table.
    for (int i = 0; i < length; ++i)
        width += widths[static_cast<unsigned char>(text[i])];
    return width;
}

int MeasureWidth(const char* text, int length, void* context)
{
    Measured* measured = static_cast<Measured*>(context);
    ++measured->calls;
    return SumWidths(measured->widths, text, length);
}

// The longest prefix within room, found by adding widths one by one.
int MeasureFit(const char* text, int length, int room, void* context)
{
    Measured* measured = static_cast<Measured*>(context);
    ++measured->calls;
    int width = 0;
    int fits = 0;
    // Characters of no width are still taken when the room is used up, so this returns the longest
    // fitting prefix, not the first one of that width. A negative room gives 0.
    while (fits < length) {
        width += measured->widths[static_cast<unsigned char>(text[fits])];
        if (width > room)
            break;
        ++fits;
    }
    return fits;
}

void CollectMeasured(const char* line, void* context)
{
    Measured* measured = static_cast<Measured*>(context);
    measured->lines.push_back(line);
    // Files the calls made since the previous line and starts over, so a measurement counts
    // towards the next line handed out.
    measured->callsPerLine.push_back(measured->calls);
    measured->calls = 0;
}

enum class Path { WIDTH, FIT };

Measured WrapMeasured(Path path, const int* widths, const std::string& firstLine, int room)
{
    Measured measured;
    measured.widths = widths;
    // Both measuring functions and the collector share this context, so they add to the same call
    // counter.
    LineSink sink{MeasureWidth, CollectMeasured, &measured, room};
    if (path == Path::FIT)
        sink.fit = MeasureFit;
    AddWrappedLine(sink, firstLine.c_str());
    return measured;
}

// The wrap as the list first did it, kept as the reference: drop the last
// word and measure the whole line again until it fits.
Lines ReferenceWrap(const int* widths, const std::string& firstLine, int room)
{
    Lines lines;
    char line[LIST_LINE_SIZE];
    char source[LIST_LINE_SIZE];
    std::snprintf(line, sizeof line, "%s", firstLine.c_str());
    // Blanks before this index are no place to cut. At first it protects just the code.
    size_t firstBreak = 1;
    for (;;) {
        // Shortening writes terminators into line, so the full text is kept here to take the
        // remainder from.
        std::memcpy(source, line, sizeof source);
        size_t length = std::strlen(line);
        // Zero means nothing was dropped. A real cut is at least 1, because blank has to be
        // greater than firstBreak.
        size_t cut = 0;
        // A line of at most the code counts as 0 wide, which also keeps length - 1 from wrapping
        // for an empty line.
        while ((length <= 1 ? 0 : SumWidths(widths, line + 1, static_cast<int>(length - 1))) > room) {
            size_t blank = length;
            while (blank > firstBreak && line[blank - 1] != ' ')
                --blank;
            if (blank <= firstBreak)
                break;
            length = blank - 1;
            line[length] = '\0';
            cut = length;
        }
        lines.push_back(line);
        if (cut == 0)
            return lines;
        // Skips the blank at the cut and puts the code and five blanks in front; snprintf drops
        // whatever then exceeds the buffer.
        std::snprintf(line, sizeof line, "%c     %s", source[0], source + cut + 1);
        // Protects the code and the indentation. A cut at the indentation's last blank would
        // rebuild the same line and loop forever.
        firstBreak = 6;
    }
}

// Alternates "ab " and "cd ", three characters each, and trims to the length: 243 gives 81 words
// and ends in a blank.
std::string TwoLetterWords(size_t length)
{
    std::string text;
    while (text.size() < length)
        text += text.size() % 6 == 0 ? "ab " : "cd ";
    text.resize(length);
    return text;
}

struct WidthTable {
    const char* name;
    int of[256];
};

WidthTable MakeWidths(const char* name, int (*width)(int c))
{
    WidthTable table{name, {}};
    for (int c = 0; c < 256; ++c)
        table.of[c] = width(c);
    return table;
}

const std::vector<WidthTable>& WidthTables()
{
    // Built once and kept for the whole run, so pointers to the widths stay valid. The third table
    // gives blanks and some letters no width, so prefixes of different length can be equally wide
    // and the longest must win.
    static const std::vector<WidthTable> tables = {
        MakeWidths("one unit each", [](int) { return 1; }),
        MakeWidths("widths by character", [](int c) { return c == ' ' ? 2 : 1 + c % 5; }),
        MakeWidths("blanks and some letters take no room",
                   [](int c) { return c == ' ' ? 0 : (c % 3) * 3; }),
    };
    return tables;
}

// The rooms to try on a line: around nothing, every room up to the whole
// line's width (by steps on long lines) and the width of every prefix that
// ends at a blank, so that lines exactly at the room are among them.
std::vector<int> RoomsFor(const int* widths, const std::string& line)
{
    int whole = line.size() <= 1 ? 0 : SumWidths(widths, line.c_str() + 1, static_cast<int>(line.size() - 1));
    std::vector<int> rooms = {-3, -1, whole - 1, whole, whole + 1};
    // Short lines try every room; longer ones take wider steps, so a width of 243 uses 243 / 60 +
    // 1 = 5.
    int step = whole / 60 + 1;
    for (int room = 0; room <= whole; room += step)
        rooms.push_back(room);
    // Starts after the code and the first measured character: in "3- ab cd" the blanks at 2 and 5
    // give the prefixes "-" and "- ab".
    for (size_t i = 2; i < line.size(); ++i)
        if (line[i] == ' ')
            rooms.push_back(SumWidths(widths, line.c_str() + 1, static_cast<int>(i - 1)));
    return rooms;
}

TEST(EventLines, WrapsAsTheWordByWordReference)
{
    std::string longWords;
    while (longWords.size() < 300)
        longWords += "abc defgh ";
    const struct {
        const char* name;
        std::string line;
    } cases[] = {
        {"two-letter words, 243 characters", "3- " + TwoLetterWords(243)},
        {"243 characters without a blank", "3-" + std::string(243, 'k')},
        {"no blank at all", "3abcdefghij"},
        {"blanks only", "3" + std::string(20, ' ')},
        {"a bullet and blanks only", "3-      "},
        {"consecutive blanks", "3- ab  cd   ef    gh     ij"},
        {"a blank straight after the code", "3 ab cd ef"},
        {"blanks that open a continuation", "3- abcdef      ghij    kl"},
        {"trailing blanks", "3- ab cd ef  "},
        {"a long word between short ones", "3- ab abcdefghijklmnop cd ef"},
        {"longer than a list line", "3- " + longWords},
        {"a line of a list line's length", "3-" + std::string(252, 'q') + " r"},
        {"punctuation and capitals", "3* 10:00 Dentist, then lunch with Ann & Bob; bring the X-rays!"},
        {"a heading", "25 days from today (3/15) -"},
        {"the code alone", "3"},
        {"nothing", ""},
    };
    for (const WidthTable& widths : WidthTables()) {
        for (const auto& c : cases) {
            for (int room : RoomsFor(widths.of, c.line)) {
                Lines expected = ReferenceWrap(widths.of, c.line, room);
                // Both ways of measuring must give the reference's lines, so a sink may set fit or
                // leave it out without changing the result.
                EXPECT_EQ(WrapMeasured(Path::WIDTH, widths.of, c.line, room).lines, expected)
                    << c.name << ", " << widths.name << ", room " << room;
                EXPECT_EQ(WrapMeasured(Path::FIT, widths.of, c.line, room).lines, expected)
                    << c.name << ", " << widths.name << ", room " << room << ", fit";
            }
        }
    }
}

TEST(EventLines, MeasuresEachLineOnceWithFitAndAFewTimesWithWidth)
{
    // A list of long events is what made word-by-word wrapping slow: one
    // measurement per dropped word.
    const std::string line = "3- " + TwoLetterWords(243);
    const int blanks = static_cast<int>(std::count(line.begin(), line.end(), ' '));
    // One measurement of the whole line, then halving over the blanks. The line has 82 of them, so
    // log2(83) rounds up to 7 and the most is 8 calls, where dropping word by word could take over
    // 80.
    const int searchMost = 1 + static_cast<int>(std::ceil(std::log2(blanks + 1)));
    for (const WidthTable& widths : WidthTables()) {
        for (int room : {-1, 0, 5, 20, 60, 150, 400, 2000}) {
            Measured fit = WrapMeasured(Path::FIT, widths.of, line, room);
            EXPECT_EQ(fit.callsPerLine, std::vector<int>(fit.lines.size(), 1))
                << widths.name << ", room " << room;
            Measured width = WrapMeasured(Path::WIDTH, widths.of, line, room);
            // Stops on different lines, since the loop below relies on comparable results.
            ASSERT_EQ(width.lines, fit.lines) << widths.name << ", room " << room;
            for (size_t i = 0; i < width.lines.size(); ++i) {
                EXPECT_GE(width.callsPerLine[i], 1) << width.lines[i];
                EXPECT_LE(width.callsPerLine[i], searchMost)
                    << widths.name << ", room " << room << ": " << width.lines[i];
            }
        }
    }
}

}  // namespace

namespace {

// As the regional settings might write a day: day first, and too long for
// the room it is given, so that its cut shows.
void DayFirst(int64_t year, int month, int day, char* text, size_t size)
{
    // The year arrives in full but the month counts from 0, hence the + 1. snprintf cuts at size
    // and still terminates the text.
    std::snprintf(text, size, "%02d.%02d. of the year %lld, and then some words more than fit in there, "
                              "and more, and more, and more",
                  day, month + 1, static_cast<long long>(year));
}

TEST(EventLines, LaterHeadingsWriteTheDayAsTheSinkSays)
{
    int32_t table[LOOK_AHEAD_SIZE];
    // December 29 is 3 days on. January 2 is 7 days on, the last day that a look-ahead of 8
    // reaches, and lies in the next year.
    const CalendarDate today = Day(2026, 12, 26);
    FillLookAheadTable(today, table);
    EventList* list = CreateEmptyEventList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(AddEvent(list, "12/29/2026 Bill"), nullptr);
    ASSERT_NE(AddEvent(list, "01/02/2027 Party"), nullptr);
    Lines lines;
    LineSink sink{CountCharacters, Collect, &lines, 1000, nullptr, DayFirst};
    ComposeEventLines(sink, list, today, table, 8, '-');
    DestroyEventList(list);
    ASSERT_EQ(lines.size(), 4u);
    // The date has the room of a quarter line, cut and always terminated.
    char whole[LIST_LINE_SIZE];
    // Month 11 is December; the uncut text serves to work out where the heading must end.
    DayFirst(2026, 11, 29, whole, sizeof whole);
    EXPECT_EQ(lines[0], "23 days from today (" + std::string(whole).substr(0, LIST_LINE_SIZE / 4 - 1) + ") -");
    EXPECT_EQ(lines[2].substr(0, 38), "27 days from today (02.01. of the year");
    // The day writer has to receive the year of the day itself, 2027, and not that of today.
    EXPECT_NE(lines[2].find("2027"), std::string::npos) << lines[2];
}

}  // namespace
