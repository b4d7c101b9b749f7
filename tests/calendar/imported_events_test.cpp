// Reading a source again: what it brought before is replaced by what it
// holds now (by UID and RECURRENCE-ID), nothing doubles, an event the user
// changed stays as the user's own, and a subscription read whole drops
// what it no longer has. Plus the table's own text form and bounds.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "calendar/imported_events.h"
#include "tests/calendar/ics_test_support.h"

namespace {

// A calendar of VEVENTs whose lines are separated by '|' and events by '#'.
std::string Calendar(const std::string& events)
{
    // An empty text gives a calendar without any VEVENT, which stands for a source that has become
    // empty.
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n";
    size_t start = 0;
    while (start <= events.size() && !events.empty()) {
        size_t end = events.find('#', start);
        // Without a further '#' the event runs to the end of the text, and the loop then leaves at
        // the break below. The inner loop treats '|' in the same way.
        std::string event = events.substr(start, end == std::string::npos ? std::string::npos : end - start);
        text += "BEGIN:VEVENT\r\n";
        for (size_t at = 0; at <= event.size();) {
            size_t bar = event.find('|', at);
            text += event.substr(at, bar == std::string::npos ? std::string::npos : bar - at) + "\r\n";
            if (bar == std::string::npos)
                break;
            at = bar + 1;
        }
        text += "END:VEVENT\r\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return text + "END:VCALENDAR\r\n";
}

// Walks the links directly, in list order, so unlike EventLines it moves no reading position.
std::vector<std::string> SeriesLines(RepeatingList* repeating)
{
    std::vector<std::string> lines;
    for (RepeatingEvent* event = repeating->head; event; event = event->next) {
        char line[REPEATING_LINE_MAX + 1];
        FormatRepeatingLine(line, sizeof line, *event);
        lines.push_back(line);
    }
    return lines;
}

// What lasts from one read to the next: the events, the series and the table of which source
// brought them. It is handed on by pointer, because the destructor of a copy would free the same
// lists again.
struct Lists {
    EventList* list = CreateEmptyEventList();
    RepeatingList repeating = {};
    ImportedEventTable table = {};
    ~Lists()
    {
        ClearImportedEvents(&table);
        ClearRepeatingEvents(&repeating);
        DestroyEventList(list);
    }
};

// Reads a file as the program reads a source; whole unless it broke off.
int32_t ReadSource(Lists* lists, int32_t source, const std::string& text)
{
    // The target ties the lists, the table and the source number together for one read.
    // BeginImport comes first, the series and the source are added to it, and EndImport closes it
    // after the removals.
    ImportTarget target = {};
    BeginImport(&target, lists->list);
    BeginSeriesImport(&target, &lists->repeating);
    BeginSourceImport(&target, &lists->table, source);
    IcsReadOptions options = IcsTestOptions(lists->list);
    // IcsTestOptions has set a sink that only fills the list, so the sinks of the import have to
    // be set after it; otherwise the read would bypass the target.
    SetImportSinks(&options, &target);
    IcsReadSummary summary = {};
    EXPECT_TRUE(ReadIcsText(text.data(), text.size(), options, &summary));
    // Only a calendar read to its end counts as whole. With false, an event that did not turn up
    // is no sign that the source dropped it.
    int32_t removed = FinishSourceImport(&target, summary.sawCalendar && !summary.endedEarly);
    EndImport(&target);
    return removed;
}

// The user changes a line in the editor: the event is removed and added anew.
void EditByHand(EventList* list, const std::string& from, const std::string& to)
{
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list)) {
        char line[300];
        FormatEventLine(line, sizeof line, record);
        if (from == line) {
            // The record is gone after this, so the walk must not go on from it. The new line
            // joins the end of the list, which is why changed events come later in the expected
            // order.
            RemoveEvent(list, record);
            AddEvent(list, to.c_str());
            return;
        }
    }
    ADD_FAILURE() << "no event " << from;
}

// Both meetings share a UID and differ only in the hour, so the second is the first one moved.
const char MEETING_14[] = "UID:meet-1|DTSTART:20260320T140000|SUMMARY:Meeting";
const char MEETING_15[] = "UID:meet-1|DTSTART:20260320T150000|SUMMARY:Meeting";
const char LUNCH[] = "UID:lunch-1|DTSTART;VALUE=DATE:20260401|SUMMARY:Lunch";
const char PARTY[] = "UID:party-1|DTSTART;VALUE=DATE:20260502|SUMMARY:Party";
const char WEEKLY[] = "UID:week-1|DTSTART;VALUE=DATE:20260316|RRULE:FREQ=WEEKLY;COUNT=4|SUMMARY:Yoga";
const char WEEKLY_5[] = "UID:week-1|DTSTART;VALUE=DATE:20260316|RRULE:FREQ=WEEKLY;COUNT=5|SUMMARY:Yoga";
// Names the occurrence of 23 March, the second of the weekly series, and moves it to the 24th. In
// the lists this becomes an EXDATE on the series and a one-off event.
const char YOGA_MOVED[] = "UID:week-1|RECURRENCE-ID;VALUE=DATE:20260323|DTSTART;VALUE=DATE:20260324|SUMMARY:Yoga";

// Puts '#' between the events, the mark at which Calendar splits them.
std::string Join(std::initializer_list<const char*> events)
{
    std::string text;
    for (const char* event : events)
        text += (text.empty() ? "" : "#") + std::string(event);
    return text;
}

// One source read twice. An empty first entry in edit means no change by hand, and removed is what
// the second read takes away; the first read is expected to remove nothing.
struct Case {
    const char* name;
    int32_t source;
    std::vector<std::string> own;  // the user's events before
    std::string first;
    std::string edit[2];  // a line the user changes between the reads, or none
    std::string second;
    std::vector<std::string> events;
    std::vector<std::string> series;
    int32_t removed;
};

// Source 0 is a file imported by hand, which replaces only events whose UID comes again; 1 and 2
// are subscriptions, which also drop what is missing. A meeting moved from 14:00 to 15:00 thus
// counts as one removal. When the subscription loses its lunch as well, it is two.
std::vector<Case> Cases()
{
    std::string meetingAndLunch = Join({MEETING_14, LUNCH});
    // A changed event no longer matches the line that was recorded, so it stays and the removal
    // count is 0. The text that breaks off lacks its last 15 octets, "END:VCALENDAR" and its line
    // end: the meeting is still replaced, but the lunch stays. A lunch the user had before the
    // first read is not the subscription's to drop.
    return {
        {"the same file twice", 0, {}, meetingAndLunch, {}, meetingAndLunch,
         {"03/20/2026 14:00 Meeting", "04/01/2026 Lunch"}, {}, 0},
        {"a meeting moved to another hour", 0, {}, meetingAndLunch, {}, Join({MEETING_15, LUNCH}),
         {"04/01/2026 Lunch", "03/20/2026 15:00 Meeting"}, {}, 1},
        {"a meeting the user changed stays beside the moved one", 0, {}, meetingAndLunch,
         {"03/20/2026 14:00 Meeting", "03/20/2026 14:00 Meeting with Ann"}, Join({MEETING_15, LUNCH}),
         {"04/01/2026 Lunch", "03/20/2026 14:00 Meeting with Ann", "03/20/2026 15:00 Meeting"}, {}, 0},
        {"a file imported by hand leaves what another file brought", 0, {}, meetingAndLunch, {}, Join({PARTY}),
         {"03/20/2026 14:00 Meeting", "04/01/2026 Lunch", "05/02/2026 Party"}, {}, 0},
        {"a subscription moves, drops and adds", 1, {}, meetingAndLunch, {}, Join({MEETING_15, PARTY}),
         {"03/20/2026 15:00 Meeting", "05/02/2026 Party"}, {}, 2},
        {"a subscription never drops the user's own", 1, {"04/01/2026 Lunch", "06/01/2026 Own"}, meetingAndLunch,
         {}, Join({PARTY}), {"04/01/2026 Lunch", "06/01/2026 Own", "05/02/2026 Party"}, {}, 1},
        {"a subscription that breaks off drops nothing it did not read", 1, {}, meetingAndLunch, {},
         Calendar(MEETING_15).substr(0, Calendar(MEETING_15).size() - 15),
         {"04/01/2026 Lunch", "03/20/2026 15:00 Meeting"}, {}, 1},
        {"events without a UID in a subscription", 1, {},
         "DTSTART;VALUE=DATE:20260401|SUMMARY:Lunch#DTSTART;VALUE=DATE:20260402|SUMMARY:Tea", {},
         "DTSTART;VALUE=DATE:20260401|SUMMARY:Lunch#DTSTART;VALUE=DATE:20260403|SUMMARY:Tea",
         {"04/01/2026 Lunch", "04/03/2026 Tea"}, {}, 1},
        {"an event given another UID stays where it is", 1, {}, Join({LUNCH}), {},
         "UID:lunch-2|DTSTART;VALUE=DATE:20260401|SUMMARY:Lunch", {"04/01/2026 Lunch"}, {}, 0},
        {"a series with a day moved, twice", 0, {}, Join({WEEKLY, YOGA_MOVED}), {}, Join({WEEKLY, YOGA_MOVED}),
         {"03/24/2026 Yoga"}, {"03/16/2026 RRULE:FREQ=WEEKLY;COUNT=4 EXDATE:20260323 Yoga"}, 0},
        {"a series whose rule changed", 0, {}, Join({WEEKLY, YOGA_MOVED}), {}, Join({WEEKLY_5, YOGA_MOVED}),
         {"03/24/2026 Yoga"}, {"03/16/2026 RRULE:FREQ=WEEKLY;COUNT=5 EXDATE:20260323 Yoga"}, 1},
        {"a subscription's series that ended in the file", 2, {}, Join({WEEKLY, LUNCH}), {}, Join({LUNCH}),
         {"04/01/2026 Lunch"}, {}, 1},
    };
}

TEST(ImportedEvents, ReadingASourceAgain)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Lists lists;
        for (const std::string& line : c.own)
            AddEvent(lists.list, line.c_str());
        // Most cases give only their events; a text that already begins as a calendar is taken as
        // it stands, so that a case can hold a broken file.
        std::string first = c.first.rfind("BEGIN:VCALENDAR", 0) == 0 ? c.first : Calendar(c.first);
        std::string second = c.second.rfind("BEGIN:VCALENDAR", 0) == 0 ? c.second : Calendar(c.second);
        EXPECT_EQ(ReadSource(&lists, c.source, first), 0);
        if (!c.edit[0].empty())
            EditByHand(lists.list, c.edit[0], c.edit[1]);
        EXPECT_EQ(ReadSource(&lists, c.source, second), c.removed);
        EXPECT_EQ(EventLines(lists.list), c.events);
        EXPECT_EQ(SeriesLines(&lists.repeating), c.series);
        // A third read of the same file changes nothing more.
        EXPECT_EQ(ReadSource(&lists, c.source, second), 0);
        EXPECT_EQ(EventLines(lists.list), c.events);
        EXPECT_EQ(SeriesLines(&lists.repeating), c.series);
    }
}

TEST(ImportedEvents, SourcesKeepTheirOwnEvents)
{
    Lists lists;
    std::string lunch = Calendar(LUNCH);
    ReadSource(&lists, 1, lunch);
    // The UID of source 1 again, with another text. Events are told apart by source as well, so
    // both stay.
    ReadSource(&lists, 2, Calendar("UID:lunch-1|DTSTART;VALUE=DATE:20260401|SUMMARY:Lunch at two"));
    EXPECT_EQ(ReadSource(&lists, 1, Calendar(PARTY)), 1);
    EXPECT_EQ(EventLines(lists.list), (std::vector<std::string>{"04/01/2026 Lunch at two", "05/02/2026 Party"}));
    // A source forgotten leaves its events as the user's own.
    ForgetImportedSource(&lists.table, 2);
    // Source 1 has exchanged its lunch for the party and still owns that one event.
    EXPECT_EQ(CountImportedEvents(lists.table, 1), 1);
    EXPECT_EQ(CountImportedEvents(lists.table, 2), 0);
    // The party is already in the list and is not doubled. The old lunch is no longer recorded for
    // source 2, so it is not removed either.
    EXPECT_EQ(ReadSource(&lists, 2, Calendar(PARTY)), 0);
    EXPECT_EQ(EventLines(lists.list), (std::vector<std::string>{"04/01/2026 Lunch at two", "05/02/2026 Party"}));
    // An empty read of a whole subscription takes its events away.
    EXPECT_EQ(ReadSource(&lists, 1, Calendar("")), 1);
    EXPECT_EQ(EventLines(lists.list), (std::vector<std::string>{"04/01/2026 Lunch at two"}));
}

TEST(ImportedEvents, TextForm)
{
    ImportedEvent entry = {0x8c2f0e4a9b1d3f57ULL, NO_RECURRENCE_ID, 0x5e1a09c3u, 1, IMPORTED_ONE_OFF, 0};
    char text[80];
    ASSERT_TRUE(FormatImportedEvent(text, sizeof text, entry));
    // The source, 16 hex digits for the UID, a dash where there is no recurrence day, 8 hex digits
    // for the line, and E for a one-off event or S for a series.
    EXPECT_STREQ(text, "1 8c2f0e4a9b1d3f57 - 5e1a09c3 E");
    // Capital hex digits and a negative day are accepted. A source of four digits and a day of ten
    // are refused, as are a short hash, an unknown kind and anything after the kind.
    const struct {
        const char* text;
        bool read;
        int32_t day;
        uint8_t kind;
    } cases[] = {
        {"1 8c2f0e4a9b1d3f57 - 5e1a09c3 E", true, NO_RECURRENCE_ID, IMPORTED_ONE_OFF},
        {"1 8C2F0E4A9B1D3F57 20535 5e1a09c3 S", true, 20535, IMPORTED_SERIES},
        {"1 8c2f0e4a9b1d3f57 -3 5e1a09c3 E", true, -3, IMPORTED_ONE_OFF},
        {"1 8c2f0e4a9b1d3f5 - 5e1a09c3 E", false, 0, 0},    // a digit short
        {"1 8c2f0e4a9b1d3f57 - 5e1a09c3 X", false, 0, 0},   // no kind
        {"1 8c2f0e4a9b1d3f57 - 5e1a09c3 E ", false, 0, 0},  // more after it
        {"1000 8c2f0e4a9b1d3f57 - 5e1a09c3 E", false, 0, 0},
        {"1 8c2f0e4a9b1d3f57 1234567890 5e1a09c3 E", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ImportedEvent read = {};
        ASSERT_EQ(ParseImportedEvent(c.text, &read), c.read);
        if (!c.read)
            continue;
        // The accepted texts differ only in day, kind and letter case, so one entry serves to
        // check the hashes of them all.
        EXPECT_EQ(read.uidHash, entry.uidHash);
        EXPECT_EQ(read.lineHash, entry.lineHash);
        EXPECT_EQ(read.source, 1);
        EXPECT_EQ(read.recurrenceDay, c.day);
        EXPECT_EQ(read.kind, c.kind);
    }
}

// A full table takes no more; the events beyond are the user's own then,
// and are not removed by a later read.
TEST(ImportedEvents, FullTable)
{
    Lists lists;
    // Fills the table with entries of source 3, so nothing in it can match the reads of source 1
    // below.
    for (int32_t i = 0; i < IMPORTED_EVENTS_LIMIT; ++i)
        ASSERT_TRUE(AddImportedEvent(&lists.table, ImportedEvent{static_cast<uint64_t>(i), NO_RECURRENCE_ID, 0, 3,
                                                                 IMPORTED_ONE_OFF, 0}));
    EXPECT_FALSE(AddImportedEvent(&lists.table, ImportedEvent{}));
    ReadSource(&lists, 1, Calendar(LUNCH));
    // The lunch went into the list but found no room in the table. Nothing ties it to source 1, so
    // this read leaves it and reports no removal.
    EXPECT_EQ(ReadSource(&lists, 1, Calendar(PARTY)), 0);
    EXPECT_EQ(EventLines(lists.list), (std::vector<std::string>{"04/01/2026 Lunch", "05/02/2026 Party"}));
    EXPECT_EQ(lists.table.count, IMPORTED_EVENTS_LIMIT);
}

}  // namespace
