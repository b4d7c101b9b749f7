// Adding a calendar file's events to the list: an event the list holds
// already (same month, day, year and text, byte for byte) is not added
// again, whether the list had it before the import or the file named it
// earlier. Each case runs with the import's index and, as when there is no
// memory for one, with the list walked instead.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>
#include "calendar/event_index.h"
#include "tests/calendar/ics_test_support.h"

namespace {

// An event in the form the reader hands over. The text is a bare pointer, so the string behind it
// must outlive the call that takes the event. Months count from 0 here but from 1 in list lines:
// {3, 12, 2026, "Easter"} is stored as "04/12/2026 Easter".
struct Found {
    int32_t month;  // 0-11
    int32_t day;
    int32_t year;  // 0: every year
    const char* text;
};

// The found events are taken in order, one result for each, so the two vectors must have the same
// length. The lines are compared in list order: stored ones first, then the additions as they were
// made.
struct Case {
    const char* name;
    std::vector<std::string> stored;
    std::vector<Found> found;
    std::vector<IcsTakeResult> results;
    std::vector<std::string> lines;  // the list afterwards
};

constexpr IcsTakeResult NEW = ICS_TAKEN;
constexpr IcsTakeResult OLD = ICS_ALREADY_THERE;

// Most cases differ from a stored event in a single field, so that leaving that field out of the
// comparison fails a case of its own. Year 0 is a value like the others: a yearly event and a
// one-off on the same day with the same text are two events.
std::vector<Case> Cases()
{
    return {
        {"a stored one-off event", {"04/12/2026 Easter"}, {{3, 12, 2026, "Easter"}}, {OLD}, {"04/12/2026 Easter"}},
        {"a stored yearly event", {"07/04/0000 Birthday"}, {{6, 4, 0, "Birthday"}}, {OLD}, {"07/04/0000 Birthday"}},
        {"the same text on another day", {"04/12/2026 Easter"}, {{3, 13, 2026, "Easter"}}, {NEW},
         {"04/12/2026 Easter", "04/13/2026 Easter"}},
        {"the same text in another month", {"04/12/2026 Easter"}, {{4, 12, 2026, "Easter"}}, {NEW},
         {"04/12/2026 Easter", "05/12/2026 Easter"}},
        {"the same day in another year", {"04/12/2026 Easter"}, {{3, 12, 2027, "Easter"}}, {NEW},
         {"04/12/2026 Easter", "04/12/2027 Easter"}},
        {"a one-off where a yearly event is stored", {"07/04/0000 Birthday"}, {{6, 4, 2026, "Birthday"}}, {NEW},
         {"07/04/0000 Birthday", "07/04/2026 Birthday"}},
        {"a yearly event where a one-off is stored", {"07/04/2026 Birthday"}, {{6, 4, 0, "Birthday"}}, {NEW},
         {"07/04/2026 Birthday", "07/04/0000 Birthday"}},
        {"the text compared with its case", {"04/12/2026 Easter"}, {{3, 12, 2026, "easter"}}, {NEW},
         {"04/12/2026 Easter", "04/12/2026 easter"}},
        {"a text that only begins the same", {"04/12/2026 Easter Sunday"}, {{3, 12, 2026, "Easter"}}, {NEW},
         {"04/12/2026 Easter Sunday", "04/12/2026 Easter"}},
        {"a text with a blank more", {"04/12/2026 Easter"}, {{3, 12, 2026, "Easter "}}, {NEW},
         {"04/12/2026 Easter", "04/12/2026 Easter "}},
        {"one event twice in the file", {}, {{3, 12, 2026, "Easter"}, {3, 12, 2026, "Easter"}}, {NEW, OLD},
         {"04/12/2026 Easter"}},
        {"a yearly event twice in the file with another between",
         {"01/01/2026 New year"},
         {{6, 4, 0, "Birthday"}, {6, 4, 2026, "Birthday"}, {6, 4, 0, "Birthday"}},
         {NEW, NEW, OLD},
         {"01/01/2026 New year", "07/04/0000 Birthday", "07/04/2026 Birthday"}},
        {"stored ones and the file's own among others",
         {"03/15/2026 10:00 Team meeting", "12/25/0000 Christmas"},
         {{11, 25, 0, "Christmas"}, {2, 15, 2026, "10:00 Team meeting"}, {2, 16, 2026, "10:00 Team meeting"},
          {2, 16, 2026, "10:00 Team meeting"}, {11, 25, 2026, "Christmas"}},
         {OLD, OLD, NEW, OLD, NEW},
         {"03/15/2026 10:00 Team meeting", "12/25/0000 Christmas", "03/16/2026 10:00 Team meeting",
          "12/25/2026 Christmas"}},
    };
}

// The caller owns the list and destroys it. EXPECT is used because GoogleTest's ASSERT macros need
// a function returning void.
EventList* ListOf(const std::vector<std::string>& lines)
{
    EventList* list = CreateEmptyEventList();
    for (const std::string& line : lines)
        EXPECT_NE(AddEvent(list, line.c_str()), nullptr) << line;
    return list;
}

IcsTakeResult Take(ImportTarget* target, const Found& found)
{
    IcsFoundEvent event = {found.month, found.day, found.year, found.text};
    return AddFoundEventToImport(target, event);
}

// Both ways of looking up must give the same answers and leave the same list.
void RunCase(const Case& test, bool withIndex)
{
    EventList* list = ListOf(test.stored);
    ImportTarget target;
    if (withIndex) {
        BeginImport(&target, list);
        // If building the index failed, the import would walk the list instead and this run would
        // repeat the other one without showing it.
        ASSERT_TRUE(HasEventIndex(&target.index));
    } else {
        // Filled by hand rather than by BeginImport, with an empty index, which leaves walking the
        // list as the way to find duplicates.
        target = {list, EventIndex{}, nullptr, SeriesIndex{}};
    }
    std::vector<IcsTakeResult> results;
    for (const Found& found : test.found)
        results.push_back(Take(&target, found));
    // Ends the import but leaves the list to its owner, so its lines can still be read below.
    EndImport(&target);
    EXPECT_EQ(results, test.results);
    EXPECT_EQ(EventLines(list), test.lines);
    DestroyEventList(list);
}

TEST(IcsImport, AddsAnEventOnlyWhenTheListDoesNotHoldItWithTheIndex)
{
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        RunCase(test, true);
    }
}

TEST(IcsImport, AddsAnEventOnlyWhenTheListDoesNotHoldItByWalkingTheList)
{
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        RunCase(test, false);
    }
}

TEST(IcsImport, AReadFileNamingOneEventTwiceAddsItOnce)
{
    // The first two events differ in UID alone, which must not make them two. The third starts in
    // 1980 but repeats yearly, so it becomes a year 0 event and meets the stored birthday. That
    // gives one import and two duplicates.
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260412\r\nSUMMARY:Easter\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20260412\r\nSUMMARY:Easter\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:19800704\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Birthday\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    EventList* list = ListOf({"07/04/0000 Birthday"});
    ImportTarget target;
    BeginImport(&target, list);
    IcsReadOptions options = IcsTestOptions(list);
    // Routes what the reader finds through the import target, which must therefore stay open until
    // the read has returned.
    options.sink = AddFoundEventToImport;
    options.sinkContext = &target;
    IcsReadSummary summary = {};
    ASSERT_TRUE(ReadIcsText(text.data(), text.size(), options, &summary));
    EndImport(&target);
    EXPECT_EQ(Counts(summary), "imported=1 duplicates=2");
    EXPECT_EQ(EventLines(list), (std::vector<std::string>{"07/04/0000 Birthday", "04/12/2026 Easter"}));
    DestroyEventList(list);
}

// A text of letters drawn from the number.
std::string LettersOf(uint32_t number)
{
    std::string text;
    // Unsigned arithmetic wraps by definition, so a number gives the same text on each platform
    // and a failure can be repeated.
    uint32_t state = number * 2654435761u + 12345u;
    for (int i = 0; i < 10; ++i) {
        state = state * 1103515245u + 12345u;
        // The letters come from the upper half of the state because the low bits of such a
        // generator repeat after a few steps. For number 0 the first state has 54236 up there, a
        // multiple of 26, so the text begins with 'a'.
        text += static_cast<char>('a' + (state >> 16) % 26);
    }
    return text;
}

// Two texts filed under the same hash on the same day, found by trying
// enough of them that two hashes of 32 bits almost surely meet.
bool TextsOfOneHash(std::string* first, std::string* second)
{
    // 300000 texts make about 45 billion pairs. Spread over 2^32 hash values, some ten of them
    // should meet.
    constexpr uint32_t TRIES = 300000;
    std::vector<uint64_t> keys;  // the hash above, the try below
    keys.reserve(TRIES);
    for (uint32_t i = 0; i < TRIES; ++i)
        keys.push_back(uint64_t(HashEvent(3, 12, 2026, LettersOf(i).c_str())) << 32 | i);
    // With the hash in the upper half, sorting brings equal hashes side by side, so comparing
    // neighbours is enough. The lower half still tells which number to rebuild the text from.
    std::sort(keys.begin(), keys.end());
    for (size_t k = 1; k < keys.size(); ++k) {
        if (keys[k] >> 32 != keys[k - 1] >> 32)
            continue;
        *first = LettersOf(uint32_t(keys[k - 1]));
        *second = LettersOf(uint32_t(keys[k]));
        // Two numbers could draw the same text, whose hashes agree for no interesting reason; the
        // search then goes on.
        if (*first != *second)
            return true;
    }
    return false;
}

TEST(IcsImport, EventsOfOneHashAreToldApartByTheirTexts)
{
    std::string first, second;
    ASSERT_TRUE(TextsOfOneHash(&first, &second));
    EventList* list = ListOf({"04/12/2026 " + first});
    ImportTarget target;
    BeginImport(&target, list);
    // Without the index the hash would play no part and the test would prove nothing.
    ASSERT_TRUE(HasEventIndex(&target.index));
    // The second text must be taken although its hash is already present. After that both must be
    // found, which means a lookup has to go past an entry of equal hash and different text.
    EXPECT_EQ(Take(&target, {3, 12, 2026, second.c_str()}), ICS_TAKEN);
    EXPECT_EQ(Take(&target, {3, 12, 2026, second.c_str()}), ICS_ALREADY_THERE);
    EXPECT_EQ(Take(&target, {3, 12, 2026, first.c_str()}), ICS_ALREADY_THERE);
    EndImport(&target);
    EXPECT_EQ(EventLines(list), (std::vector<std::string>{"04/12/2026 " + first, "04/12/2026 " + second}));
    DestroyEventList(list);
}

// Many events, few texts: the stored events share texts and dates in many
// combinations, so that a wrong comparison of any one field shows.
std::string StoredLine(int i)
{
    char line[64];
    int year = i % 7 == 0 ? 0 : 2026 + i % 5;
    std::snprintf(line, sizeof line, "%02d/%02d/%04d Event %d", i % 12 + 1, i % 28 + 1, year, i % 997);
    return line;
}

// Takes an event given as a line, as the reader would hand it over.
IcsTakeResult TakeLine(ImportTarget* target, const std::string& line)
{
    // Found keeps just a pointer, so the text needs a named string that lives until the event is
    // taken.
    std::string text = line.substr(EVENT_TEXT_COLUMN);
    Found found = {std::stoi(line.substr(0, 2)) - 1, std::stoi(line.substr(3, 2)), std::stoi(line.substr(6, 4)),
                   text.c_str()};
    return Take(target, found);
}

TEST(IcsImport, ManyEventsIntoALargeListAreCheckedAsTheListHoldsThem)
{
    constexpr int STORED = 100000;
    constexpr int IMPORTED = 2000;
    EventList* list = CreateEmptyEventList();
    // A plain set of lines serves as the model that the import is compared with.
    std::set<std::string> held;
    for (int i = 0; i < STORED; ++i) {
        std::string line = StoredLine(i);
        ASSERT_NE(AddEvent(list, line.c_str()), nullptr);
        held.insert(line);
    }
    // Every third a stored one; the others new lines, each named twice.
    std::vector<std::string> imported;
    for (int i = 0; i < IMPORTED; ++i) {
        if (i % 3 == 0) {
            // The multiplier scatters the picks over the whole stored range instead of its
            // beginning.
            imported.push_back(StoredLine((i * 7919) % STORED));
        } else {
            char line[64];
            // Two neighbouring i share one n, as 4 and 5 both give 1, so the second naming meets
            // the line the first one added.
            int n = i / 3;
            std::snprintf(line, sizeof line, "%02d/%02d/%04d Event %d", n % 12 + 1, n % 27 + 2, 2026 + n % 3,
                          n % 991);
            imported.push_back(line);
        }
    }
    ImportTarget target;
    BeginImport(&target, list);
    ASSERT_TRUE(HasEventIndex(&target.index));
    int added = 0;
    for (const std::string& line : imported) {
        // Inserting into the model tells whether the line is new and records it for later rounds,
        // just as the import should.
        IcsTakeResult expected = held.insert(line).second ? ICS_TAKEN : ICS_ALREADY_THERE;
        added += expected == ICS_TAKEN;
        ASSERT_EQ(TakeLine(&target, line), expected) << line;
    }
    // The table had to resolve collisions for this to mean anything.
    uint32_t displaced = 0;
    for (uint32_t i = 0; i < target.index.capacity; ++i) {
        const EventIndexSlot& slot = target.index.slots[i];
        // The low bits of the hash give an entry's home slot, which needs a capacity that is a
        // power of two. An entry elsewhere was pushed on by one that came before it.
        displaced += slot.record && (slot.hash & (target.index.capacity - 1)) != i;
    }
    EXPECT_GT(displaced, 1000u);
    EndImport(&target);
    // Both outcomes must occur often, otherwise an import that always gave one answer might pass
    // unnoticed.
    EXPECT_GT(added, 500);
    EXPECT_LT(added, IMPORTED - 500);
    EXPECT_EQ(list->count, STORED + added);
    DestroyEventList(list);
}

TEST(IcsImport, AnIndexGrowsPastItsRoomAndStillFindsEveryEntry)
{
    EventList* list = CreateEmptyEventList();
    EventIndex index;
    // Built over an empty list with no extra room asked for, so the entries below force it to
    // grow.
    ASSERT_TRUE(BuildEventIndex(&index, list, 0));
    uint32_t first = index.capacity;
    std::vector<const EventRecord*> records;
    for (int i = 0; i < 1000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%02d/%02d/0000 Grown %d", i % 12 + 1, i % 28 + 1, i);
        EventRecord* record = AddEvent(list, line);
        ASSERT_NE(record, nullptr);
        // Half the records go into the list but not into the index. Finding one of those would
        // mean a false match.
        if (i % 2 == 0) {
            ASSERT_TRUE(EnterIndexedEvent(&index, record));
        }
        records.push_back(record);
    }
    EXPECT_GT(index.capacity, first);
    for (int i = 0; i < 1000; ++i) {
        const EventRecord* r = records[i];
        // Looked up by value after growth, which shows that entries made in the smaller table were
        // carried over.
        EXPECT_EQ(IndexHoldsEvent(&index, r->month, r->day, r->year, r->text), i % 2 == 0) << r->text;
    }
    // The index is freed first and the list after it, since the index refers to the list's
    // records.
    FreeEventIndex(&index);
    EXPECT_FALSE(HasEventIndex(&index));
    DestroyEventList(list);
}

}  // namespace
