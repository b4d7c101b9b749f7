/*
 * Takes a profile text through a load into an event list and back out through a save, all in
 * memory, and compares the result byte for byte. Loaded loads in its constructor; a test may then
 * change the list, and Saved() merges it with a second reading of the same source text. Events
 * therefore come from the list, while lines that are no events come from the text. The list
 * belongs to Loaded, which destroys it, so its records must not be used after that.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "settings/profile_events.h"
#include "settings/profile_reader.h"

namespace {

// Walks the list by the cursor kept in the list itself, so the cursor stands at the end afterwards
// and another walk has to rewind first.
std::vector<std::string> Texts(EventList* list)
{
    std::vector<std::string> texts;
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list))
        texts.push_back(record->text);
    return texts;
}

// Loads the events of a profile text into a new list, as the load reads
// the file; Saved() reads the text again, as the save does, and puts the
// list back into it.
struct Loaded {
    std::string source;
    EventList* list;
    explicit Loaded(const std::string& text) : source(text)
    {
        list = CreateEmptyEventList();
        EventItems items;
        StartEventItems(&items, list);
        ProfileDocument doc;
        EXPECT_TRUE(ReadProfileText(text.data(), text.size(), TakeItemLine, &items, &doc));
        EXPECT_TRUE(SettleEventItems(&items));
        FreeEventItems(&items);
        FreeProfile(&doc);
    }
    ~Loaded() { DestroyEventList(list); }
    // The profile's text after the events were put back from the list.
    std::string Saved()
    {
        EventItems items;
        // No list is given here: the loaded one may have been changed since, and this second
        // reading must not add the events to it again.
        StartEventItems(&items, nullptr);
        ProfileDocument doc;
        EXPECT_TRUE(ReadProfileText(source.data(), source.size(), TakeItemLine, &items, &doc));
        EXPECT_TRUE(SettleEventItems(&items));
        // lines points to both the list and the items, so the items are freed last, after the
        // document has been written and freed. allWhole starts out true and is checked once the
        // text is written.
        EventLinesSource lines = {list, &items, true};
        EXPECT_TRUE(PutEventsSection(&doc, &lines));
        ProfileText out = {};
        EXPECT_TRUE(WriteProfileText(&doc, &out));
        EXPECT_TRUE(lines.allWhole);
        std::string text(out.data, out.length);
        FreeText(&out);
        FreeProfile(&doc);
        FreeEventItems(&items);
        return text;
    }
};

TEST(ProfileEvents, MissingSectionGivesAnEmptyList)
{
    Loaded loaded("[General]\r\nLookAhead=8\r\n");
    EXPECT_EQ(loaded.list->count, 0);
    EXPECT_EQ(loaded.list->head, nullptr);
    EXPECT_EQ(loaded.Saved(), "[General]\r\nLookAhead=8\r\n");
}

// The events come out by number, not by place in the file: 1, 3, 5, 10, so ten follows five. They
// are then saved as 0 to 3, behind the lines that are not numbered items.
TEST(ProfileEvents, NothingAfterAGapABlankValueOrAFirstItem1IsLost)
{
    Loaded loaded(
        "[Events]\r\n"
        "Item1=01/05/1996 Dentist\r\n"    // no Item0
        "Item3=02/02/0000 after a gap\r\n"
        "item2=   \r\n"                   // blank: skipped
        "Item10=03/03/0000 ten\r\n"
        "Item4\r\n"                       // no value: skipped
        "Item5=04/04/0000 five\r\n"
        "Item5=04/04/0000 shadowed\r\n"   // the first of a number is the one read
        "Item03=05/05/0000 kept as it is\r\n"
        "Note=not an event\r\n");
    EXPECT_EQ(Texts(loaded.list), (std::vector<std::string>{"Dentist", "after a gap", "five", "ten"}));
    // Months count from zero, so 01 is read as 0, while the year is stored as written.
    EXPECT_EQ(loaded.list->head->month, 0);
    EXPECT_EQ(loaded.list->head->year, 1996);
    EXPECT_EQ(loaded.Saved(),
              "[Events]\r\n"
              "Item03=05/05/0000 kept as it is\r\n"
              "Note=not an event\r\n"
              "Item0=01/05/1996 Dentist\r\n"
              "Item1=02/02/0000 after a gap\r\n"
              "Item2=04/04/0000 five\r\n"
              "Item3=03/03/0000 ten\r\n");
}

TEST(ProfileEvents, SaveRenumbersInListOrderAtTheEndOfTheFile)
{
    Loaded loaded("[Events]\nItem0=01/01/0000 a\nItem1=01/02/0000 b\nItem2=01/03/0000 c\n[General]\nLookAhead=8\n");
    // After the rewind, NextEvent returns the first event, a, and that is the one removed. The
    // picnic joins at the end, so b, c and picnic become Item0 to Item2.
    RewindEvents(loaded.list);
    RemoveEvent(loaded.list, NextEvent(loaded.list));
    AddEvent(loaded.list, "07/04/2026 picnic");
    // The file's own line ends are kept; the section moves behind the
    // others, as the system's writer moves it.
    EXPECT_EQ(loaded.Saved(),
              "[General]\nLookAhead=8\n[Events]\nItem0=01/02/0000 b\nItem1=01/03/0000 c\nItem2=07/04/2026 picnic\n");
}

TEST(ProfileEvents, EmptiedListLeavesNoSection)
{
    Loaded loaded("[Events]\r\nItem0=01/01/0000 a\r\n[General]\r\nUseSound=1\r\n");
    RemoveEvent(loaded.list, loaded.list->head);
    EXPECT_EQ(loaded.Saved(), "[General]\r\nUseSound=1\r\n");
}

TEST(ProfileEvents, EveryLineComesBackUnchanged)
{
    const char* lines[] = {
        "12/25/0000 Christmas",
        "01/05/1996 Dentist",
        "12/25/99999 x",             // a year longer than four digits
        "12/25/2147483647 text",
        "12/25/-1234 negative year",
        "02/29/2028 ",               // an empty text
    };
    for (const char* line : lines) {
        Loaded loaded(std::string("[Events]\r\nItem0=") + line + "\r\n");
        // The count proves that the line was read as an event. The comparison of texts alone would
        // not, since a line that is no event also comes back unchanged.
        ASSERT_EQ(loaded.list->count, 1) << line;
        std::string once = loaded.Saved();
        EXPECT_EQ(once, std::string("[Events]\r\nItem0=") + line + "\r\n");
    }
    Loaded loaded("[Events]\r\nItem0=12/25/99999 x\r\n");
    EXPECT_EQ(loaded.list->head->year, 99999);
    EXPECT_STREQ(loaded.list->head->text, "x");
}

TEST(ProfileEvents, LinesThatAreNoEventsAreNeverShownAndKeptAsTheyWere)
{
    const char* values[] = {
        "garbage",
        "00/00/0000 ",                // what a cut or empty line used to be saved as
        "13/01/0000 no thirteenth month",
        "01/32/0000 no day 32",
        "1/5/1996 one digit each",
        "12/25",
        "12/25/ 96 a short year",
        "ab/cd/efgh text",
        "'quoted garbage'",
    };
    for (const char* value : values) {
        // The value stands on both sides of a real event. Item2 also has blanks around its equals
        // sign and at its end, which must survive. Christmas stays Item1 because 0 and 2 are held
        // by kept lines.
        std::string text = std::string("[Events]\r\nItem0=") + value +
                           "\r\nItem1=12/25/0000 Christmas\r\nItem2 = " + value + " \r\n";
        Loaded loaded(text);
        EXPECT_EQ(Texts(loaded.list), std::vector<std::string>{"Christmas"}) << value;
        EXPECT_EQ(loaded.Saved(), text) << value;
    }
}

TEST(ProfileEvents, KeptLinesKeepTheirNumbersAndTheEventsTakeTheOthers)
{
    Loaded loaded(
        "[Events]\r\n"
        "Item0=01/01/0000 a\r\n"
        "Item1=junk\r\n"
        "Item5=01/02/0000 b\r\n"
        "Item0=more junk\r\n"       // shadowed by the first Item0: never read
        "Item9=late junk\r\n");
    EXPECT_EQ(Texts(loaded.list), (std::vector<std::string>{"a", "b"}));
    // With c added there are three events for the numbers left free by junk at 1 and 9: a takes 0,
    // b moves from 5 to 2, and c gets 3.
    AddEvent(loaded.list, "03/03/0000 c");
    EXPECT_EQ(loaded.Saved(),
              "[Events]\r\n"
              "Item0=01/01/0000 a\r\n"
              "Item1=junk\r\n"
              "Item2=01/02/0000 b\r\n"
              "Item3=03/03/0000 c\r\n"
              "Item9=late junk\r\n");
}

TEST(ProfileEvents, LongestTextRoundTripsWhole)
{
    std::string line = "05/06/0000 " + std::string(EVENT_TEXT_MAX, 'x');
    Loaded first("");
    AddEvent(first.list, line.c_str());
    // What the first profile saves is what the second loads, so the longest text has to pass the
    // writer and the reader without losing a character.
    Loaded second(first.Saved());
    ASSERT_EQ(second.list->count, 1);
    EXPECT_EQ(std::string(second.list->head->text), std::string(EVENT_TEXT_MAX, 'x'));
}

TEST(ProfileEvents, ItemKeyNumbers)
{
    // A number of -1 means that the name is no item key. The word matches in either case and must
    // be followed by digits alone, without a leading zero. 2147483647 is the largest number taken;
    // one more no longer fits an int32_t.
    struct Case {
        const char* name;
        int32_t number;
    } cases[] = {
        {"Item0", 0},  {"ITEM12", 12}, {"item2147483647", 2147483647}, {"Item2147483648", -1},
        {"Item", -1},  {"Item01", -1}, {"Item1a", -1},                 {"Itemx", -1},
        {"Items1", -1}, {"Item-1", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemKeyNumber(c.name, std::strlen(c.name)), c.number) << c.name;
}

}  // namespace
