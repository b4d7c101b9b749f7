/*
 * Checks the text FormatDayText writes for a day, and the length it returns, against whole
 * strings. The first test fixes the order of the parts and when one is left out, the second the
 * cutting at the buffer's end, and the third the use of names from the global ShownNames. The
 * first two expect English names, so the third has to put ShownNames back.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "calendar/date_names.h"
#include "view/day_text.h"

namespace {

CalendarDate Date(int year, int month, int day, int weekday)
{
    // Years count from 1900 and months from 0, so Tuesday, 22 December 2026 is {126, 11, 2, 22}.
    // The weekday, with 0 for Sunday, is taken as given and not checked against the date.
    return CalendarDate{year - 1900, month - 1, weekday, day};
}

TEST(DayText, DateThenTodayThenEvents)
{
    const struct {
        CalendarDate date;
        bool today;
        int events;
        const char* text;
    } cases[] = {
        {Date(2026, 12, 22, 2), true, 2, "Tuesday, 22 December 2026, today, 2 events"},
        {Date(2026, 12, 22, 2), true, 0, "Tuesday, 22 December 2026, today"},
        {Date(2026, 12, 23, 3), false, 1, "Wednesday, 23 December 2026, 1 event"},
        {Date(2027, 1, 1, 5), false, 0, "Friday, 1 January 2027"},
        {Date(2024, 2, 29, 4), false, 12, "Thursday, 29 February 2024, 12 events"},
        {Date(2026, 11, 1, 0), false, 0, "Sunday, 1 November 2026"},
        {Date(2026, 8, 1, 6), false, 0, "Saturday, 1 August 2026"},
    };
    for (const auto& c : cases) {
        char text[DAY_TEXT_SIZE];
        int length = FormatDayText(c.date, c.today, c.events, text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.text;
    }
}

// The longest text there can be fits its buffer; a smaller buffer cuts
// the text and is never overrun.
TEST(DayText, FitsItsBufferAndIsCutInASmallerOne)
{
    char text[DAY_TEXT_SIZE];
    const CalendarDate longest = Date(2026, 9, 30, 3);
    const std::string whole = "Wednesday, 30 September 2026, today, 2147483647 events";
    EXPECT_EQ(FormatDayText(longest, true, 2147483647, text, sizeof text), static_cast<int>(whole.size()));
    EXPECT_EQ(text, whole);

    // Cut in the date, just after "today" and in the events.
    const std::string twoEvents = "Wednesday, 30 September 2026, today, 2 events";
    // The date ends after 28 characters and "today" after 35, so size 36 holds exactly that much
    // and the terminator.
    for (size_t size : {size_t(1), size_t(5), size_t(30), size_t(36), size_t(40)}) {
        char small[64];
        std::memset(small, 'x', sizeof small);
        int length = FormatDayText(longest, true, 2, small, size);
        EXPECT_EQ(length, static_cast<int>(size - 1)) << size;
        EXPECT_EQ(std::string(small), twoEvents.substr(0, size - 1)) << size;
        EXPECT_EQ(small[size], 'x') << "nothing written past the buffer, size " << size;
    }
    EXPECT_EQ(FormatDayText(longest, true, 2, text, 0), 0);
}

}  // namespace

namespace {

// The names the program put in ShownNames, as the regional settings gave them.
TEST(DayText, TheShownNamesAreSpoken)
{
    const DateNamesRecord saved = ShownNames;
    ShownNames.regional = true;
    CopyDateName(ShownNames.weekdays[2], "Dienstag");
    CopyDateName(ShownNames.months[11], "Dezember");
    char text[DAY_TEXT_SIZE];
    FormatDayText(Date(2026, 12, 22, 2), true, 1, text, sizeof text);
    EXPECT_STREQ(text, "Dienstag, 22 Dezember 2026, today, 1 event");

    // Names as long as their fields still give a whole, terminated text.
    const std::string longest(DATE_NAME_SIZE - 1, 'w');
    CopyDateName(ShownNames.weekdays[2], longest.c_str());
    CopyDateName(ShownNames.months[11], longest.c_str());
    EXPECT_EQ(FormatDayText(Date(2026, 12, 22, 2), true, 1, text, sizeof text),
              static_cast<int>(DAY_TEXT_SIZE - 1));
    // The expected string stops at the month, so this holds as long as two full names and the 5
    // characters between them fill DAY_TEXT_SIZE - 1.
    EXPECT_EQ(std::string(text), (longest + ", 22 " + longest).substr(0, DAY_TEXT_SIZE - 1));
    // A failed EXPECT does not leave the test, so the names are restored either way.
    ShownNames = saved;
}

}  // namespace
