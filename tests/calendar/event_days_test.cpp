/*
 * Checks which day of a month an event falls on and in what order a day's events are shown. The
 * first tests work on records built by hand: a record is turned into an order key, and the keys
 * are sorted with a scratch array. The last test loads one small set of events into a real list
 * and puts it through the month grid, the look-ahead lines and the reminders, which must agree on
 * the day, with the lines and the reminders in time order.
 */
#include <gtest/gtest.h>
#include <ctime>
#include <string>
#include <vector>
#include "calendar/event_days.h"
#include "calendar/month_grid.h"
#include "calendar/reminder_schedule.h"
#include "view/event_lines.h"

namespace {

// Takes the month as 1 to 12 and stores it from 0; year 0 makes the event yearly. The record only
// borrows the text, so the caller's string has to outlive it.
EventRecord Record(int month, int day, int year, const char* text = "x")
{
    return EventRecord{month - 1, day, year, const_cast<char*>(text), nullptr, nullptr};
}

TEST(EventDays, TheDayOfTheMonthAnEventShowsOn)
{
    // An expected day of 0 means that the event doesn't show in that month. A yearly 29 February
    // moves to the 28th in a common year, while a one-off on the same date is dropped.
    const struct {
        const char* name;
        EventRecord record;
        int64_t year;
        int month;  // 1-12
        int32_t expected;
    } cases[] = {
        {"a one-off on its date", Record(3, 10, 2026), 2026, 3, 10},
        {"a one-off of another year", Record(3, 10, 2025), 2026, 3, 0},
        {"a one-off of another month", Record(3, 10, 2026), 2026, 4, 0},
        {"a yearly event every year", Record(3, 10, 0), 1999, 3, 10},
        {"a yearly 29 February in a leap year", Record(2, 29, 0), 2028, 2, 29},
        {"a yearly 29 February on the 28th of a common year", Record(2, 29, 0), 2027, 2, 28},
        {"2100 counts as leap, as the calendar has it", Record(2, 29, 0), 2100, 2, 29},
        {"a one-off 29 February of a common year shows nowhere", Record(2, 29, 2027), 2027, 2, 0},
        {"a yearly 31 April shows nowhere", Record(4, 31, 0), 2026, 4, 0},
        {"a yearly 30 February shows nowhere", Record(2, 30, 0), 2027, 2, 0},
        {"a day out of range shows nowhere", Record(1, 0, 0), 2026, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EventDayInMonth(c.record, c.year, c.month - 1), c.expected) << c.name;
        // The two functions have to agree. Where nothing is expected the day asked about is 0, and
        // EventFallsOn must say no to that too, even for the record whose own day is 0.
        EXPECT_EQ(EventFallsOn(c.record, c.year, c.month - 1, c.expected), c.expected != 0) << c.name;
    }
}

TEST(EventDays, ADaysEventsAllDayFirstThenByTime)
{
    const struct {
        const char* name;
        std::vector<const char*> stored, shown;
    } cases[] = {
        {"times in order", {"03:14 Late", "03:12 Early"}, {"03:12 Early", "03:14 Late"}},
        {"all-day first, in stored order", {"10:00 Meeting", "Birthday", "Anniversary"},
         {"Birthday", "Anniversary", "10:00 Meeting"}},
        {"equal times keep their stored order", {"9:30 B", "9:30 A", "8:00 C"}, {"8:00 C", "9:30 B", "9:30 A"}},
        {"the 12-hour forms by the time they mean", {"2:15pm Tea", "11:00 am Coffee", "14:00 Lunch"},
         {"11:00 am Coffee", "14:00 Lunch", "2:15pm Tea"}},
        {"no time but digits is all-day", {"10:00 Call", "100 years of the club"}, {"100 years of the club", "10:00 Call"}},
    };
    for (const auto& c : cases) {
        std::vector<EventRecord> records;
        for (const char* text : c.stored)
            records.push_back(Record(1, 1, 0, text));
        // The records are complete before their addresses are taken, since a vector that grows
        // moves its elements. Only scratch gets a size here; events starts empty and is filled
        // below.
        std::vector<DayEvent> events, scratch(records.size());
        for (const EventRecord& record : records)
            events.push_back(DayEvent{DayOrderOf(record), &record});
        OrderDayEvents(events.data(), static_cast<int32_t>(events.size()), scratch.data());
        std::vector<std::string> shown;
        for (const DayEvent& event : events)
            shown.push_back(event.record->text);
        EXPECT_EQ(shown, std::vector<std::string>(c.shown.begin(), c.shown.end())) << c.name;
    }
}

// Many events at a few times: the merge keeps them stable.
TEST(EventDays, AThousandEventsOfADayStayStable)
{
    std::vector<std::string> texts;
    // A third of the events are all-day; of the others, odd numbers are at 8:00 and even ones at
    // 9:00, so 1 gives "8:00 1" and 2 gives "9:00 2".
    for (int i = 0; i < 1000; ++i)
        texts.push_back(i % 3 == 0 ? "All day " + std::to_string(i)
                                   : std::to_string(9 - i % 2) + ":00 " + std::to_string(i));
    // A separate loop, run once texts is complete: the records point into its strings, and short
    // strings may keep their characters inside the object, which moves when the vector grows.
    std::vector<EventRecord> records;
    for (const std::string& text : texts)
        records.push_back(Record(1, 1, 0, text.c_str()));
    std::vector<DayEvent> events, scratch(records.size());
    for (const EventRecord& record : records)
        events.push_back(DayEvent{DayOrderOf(record), &record});
    OrderDayEvents(events.data(), static_cast<int32_t>(events.size()), scratch.data());
    for (size_t i = 1; i < events.size(); ++i) {
        ASSERT_LE(events[i - 1].order, events[i].order) << i;
        // The records lie in one vector, so a lower address means stored earlier.
        if (events[i - 1].order == events[i].order) {
            ASSERT_LT(events[i - 1].record, events[i].record) << i;  // stored order
        }
    }
}

// The grid, the list and the reminders show a yearly 29 February on the
// 28th in a common year, and a day's events in time order.
class EventDaysShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = CreateEmptyEventList();
        ASSERT_NE(list, nullptr);
        for (const char* line : {"02/29/0000 Leap birthday", "02/28/2027 09:15 Dentist", "02/28/2027 08:05 Bus",
                                 "02/29/0000 07:58 Leap call", "02/28/2027 Bins out"})
            ASSERT_NE(AddEvent(list, line), nullptr);
    }
    void TearDown() override { DestroyEventList(list); }
    EventList* list = nullptr;
};

// Each character counts as one unit of width, which makes the composed lines independent of fonts.
int CountCharacters(const char*, int length, void*) { return length; }
// The context is the test's vector of strings; pushing the line copies it, so its buffer may be
// reused afterwards.
void Collect(const char* line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); }

TEST_F(EventDaysShown, InTheGridTheListAndTheReminders)
{
    const CalendarDate february2027 = {127, 1, 0, 28};  // Sunday 28 February 2027
    MonthGridRecord grid;
    int32_t cells[DAY_CELL_COUNT];
    ComputeMonthGrid(february2027, february2027, list, &grid, cells);
    EXPECT_EQ(cells[grid.firstColumn + 28] & CELL_HAS_EVENT, CELL_HAS_EVENT);
    int32_t counts[MONTH_DAY_SLOTS];
    CountMonthEvents(february2027, list, counts);
    // Three events dated 28 February 2027 and the two yearly ones stored as the 29th.
    EXPECT_EQ(counts[28], 5);

    // The 28th is three days on, so entry 3 of the table is 128. The yearly events have to match
    // that entry although their records say day 29.
    const CalendarDate before = {127, 1, 4, 25};  // Thursday 25 February 2027
    int32_t table[LOOK_AHEAD_SIZE];
    FillLookAheadTable(before, table);
    std::vector<std::string> lines;
    LineSink sink{CountCharacters, Collect, &lines, 1000};
    ComposeEventLines(sink, list, before, table, 8, '-');
    EXPECT_EQ(lines, (std::vector<std::string>{"23 days from today (2/28) -", "3- Leap birthday", "3- Bins out",
                                               "3- 07:58 Leap call", "3- 08:05 Bus", "3- 09:15 Dentist"}));

    // At 08:00 the 07:58 call is two minutes past and the 08:05 bus five minutes ahead, and both
    // are due; the dentist at 09:15 is not, nor are the two events without a time. The array has
    // room for four, so its size doesn't decide the count.
    std::tm local{};
    local.tm_year = 127;
    local.tm_mon = 1;
    local.tm_mday = 28;
    local.tm_hour = 8;
    local.tm_min = 0;
    LocalMoment now = 0;
    ASSERT_TRUE(MomentOfLocalTime(local, &now));
    ReminderBook book{};
    DueReminder due[4];
    ASSERT_EQ(FindDueReminders(list, book, now, 10, due, 4), 2);
    EXPECT_STREQ(due[0].record->text, "07:58 Leap call");
    EXPECT_STREQ(due[1].record->text, "08:05 Bus");
}

}  // namespace
