#include <gtest/gtest.h>
#include "calendar/timed_events.h"

namespace {

constexpr int ALL_DAY = -1;

struct TimeCase {
    const char* text;
    int minuteOfDay;  // ALL_DAY: not a timed event
    size_t length;
};

TEST(ParseEventTime, TellsTimedEventsFromAllDayOnes)
{
    const TimeCase cases[] = {
        // 24-hour form, one or two hour digits.
        {"9:30 Dentist", 9 * 60 + 30, 4},
        {"09:30 Dentist", 9 * 60 + 30, 5},
        {"14:05 Meeting", 14 * 60 + 5, 5},
        {"0:00 New year", 0, 4},
        {"23:59 Last call", 23 * 60 + 59, 5},
        {"12:00 Lunch", 12 * 60, 5},
        {"10:00 ", 10 * 60, 5},
        // With am or pm, directly or after one blank, in any case.
        {"2:15pm Tea", 14 * 60 + 15, 6},
        {"2:15 PM Tea", 14 * 60 + 15, 7},
        {"2:15 pm Tea", 14 * 60 + 15, 7},
        {"2:15Am Run", 2 * 60 + 15, 6},
        {"11:45 am Call", 11 * 60 + 45, 8},
        {"12:00am Midnight", 0, 7},
        {"12:30 PM Noon", 12 * 60 + 30, 8},
        {"2:15 PM", 14 * 60 + 15, 7},
        {"7:00pm", 19 * 60, 6},
        // A word after the blank that only begins like am or pm.
        {"9:30 Amsterdam", 9 * 60 + 30, 4},
        {"9:30 pmx", 9 * 60 + 30, 4},
        // Not a time followed by a blank: all-day events as before.
        {"Dentist at 10:00", ALL_DAY, 0},
        {"10:00", ALL_DAY, 0},
        {"10:00-11:00 Course", ALL_DAY, 0},
        {"10:00,Dentist", ALL_DAY, 0},
        {"10:00\tDentist", ALL_DAY, 0},
        {" 10:00 Dentist", ALL_DAY, 0},
        {"24:00 Too late", ALL_DAY, 0},
        {"9:60 Too many minutes", ALL_DAY, 0},
        {"9:5 One digit", ALL_DAY, 0},
        {"9:555 Three digits", ALL_DAY, 0},
        {"123:45 Three hour digits", ALL_DAY, 0},
        {"10.00 Dot", ALL_DAY, 0},
        {":30 No hour", ALL_DAY, 0},
        {"13:00pm No such hour", ALL_DAY, 0},
        {"0:30am No such hour", ALL_DAY, 0},
        {"9:30pmTea", ALL_DAY, 0},
        {"9:", ALL_DAY, 0},
        {"9", ALL_DAY, 0},
        {"", ALL_DAY, 0},
    };
    for (const TimeCase& c : cases) {
        EventTime time = {ALL_DAY, 0};
        bool timed = ParseEventTime(c.text, &time);
        EXPECT_EQ(timed, c.minuteOfDay != ALL_DAY) << '"' << c.text << '"';
        if (timed && c.minuteOfDay != ALL_DAY) {
            EXPECT_EQ(time.minuteOfDay, c.minuteOfDay) << '"' << c.text << '"';
            EXPECT_EQ(time.length, c.length) << '"' << c.text << '"';
        }
    }
    EventTime time;
    EXPECT_FALSE(ParseEventTime(nullptr, &time));
}

}  // namespace
