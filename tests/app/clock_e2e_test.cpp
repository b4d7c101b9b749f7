// The real program across a turn of the calendar: whatever day and time it
// starts at (the tests move the clock of the Wine processes to the turns
// of a year, of February, of summer time), the look-ahead names its days,
// past events are dropped, yearly, weekly and monthly events fall on their
// days, a timed event is reminded at its minute, and when midnight comes
// while it runs the list moves on to the new day.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include "resources/resource.h"
#include "tests/access/outside_view.h"
#include "tests/app/process_helpers.h"
#include "tests/support/local_clock.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int LOOK_AHEAD = 8;

std::string DateText(const std::tm& date, bool yearly = false)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.tm_mon + 1, date.tm_mday, yearly ? 0 : date.tm_year + 1900);
    return text;
}

std::tm YearsBefore(const std::tm& date, int years)
{
    std::tm earlier = date;
    earlier.tm_year -= years;
    return earlier;
}

// What the program must list: for each day of the look-ahead with events,
// its heading and the events' texts.
struct Planned {
    int64_t day;  // a DayNumber
    std::string text;
};

std::string HeadingOf(int index, const std::tm& date)
{
    if (index == 0)
        return "Today -";
    if (index == 1)
        return "Tomorrow -";
    return std::to_string(index) + " days from today (" + std::to_string(date.tm_mon + 1) + "/" +
           std::to_string(date.tm_mday) + ") -";
}


// Whether the yearly 29 February falls on a day: on it in a leap year, on
// 28 February in a common one.
bool LeapBirthdayOn(const std::tm& date)
{
    if (date.tm_mon != 1)
        return false;
    return date.tm_mday == 29 || (date.tm_mday == 28 && LocalDaysFromDay(date, 1).tm_mon == 2);
}

using ListByHeading = std::map<std::string, std::multiset<std::string>>;

ListByHeading Expected(const std::vector<Planned>& planned, int64_t weeklyFrom, int monthlyDay)
{
    ListByHeading expected;
    for (int i = 0; i < LOOK_AHEAD; ++i) {
        std::tm date = LocalDaysFromToday(i);
        int64_t day = DayOf(date);
        std::multiset<std::string> texts;
        for (const Planned& p : planned)
            if (p.day == day)
                texts.insert("- " + p.text);
        if (LeapBirthdayOn(date))
            texts.insert("- Leap birthday");
        if (day >= weeklyFrom && (day - weeklyFrom) % 7 == 0)
            texts.insert("- Team meeting");
        if (date.tm_mday == monthlyDay)
            texts.insert("- Rent");
        if (!texts.empty())
            expected[HeadingOf(i, date)] = texts;
    }
    return expected;
}

ListByHeading Shown(HWND window)
{
    ListByHeading shown;
    std::string heading = "<none>";
    for (const std::string& line : ListLines(GetDlgItem(window, IDC_EVENT_LIST))) {
        if (line.size() > 2 && line.compare(line.size() - 2, 2, " -") == 0)
            heading = line;
        else if (!line.empty())
            shown[heading].insert(line);
    }
    return shown;
}

std::string Describe(const ListByHeading& list)
{
    std::string text;
    for (const auto& day : list) {
        text += day.first + "\n";
        for (const std::string& line : day.second)
            text += "    " + line + "\n";
    }
    return text;
}

HWND ShownReminder()
{
    HWND found = FindWindowA("#32770", "Daymark reminder");
    return found && IsWindowVisible(found) ? found : nullptr;
}

TEST(TurnOfTheCalendar, TheLookAheadRemindersAndMidnightHoldWhenTheProgramStarts)
{
    const std::tm today = LocalDaysFromToday(0);
    const std::tm tomorrow = LocalDaysFromToday(1);
    // A timed event at the first whole minute at least 20 seconds away, in
    // local time through the system's zone: across a change of summer time
    // its wall-clock time is not now's plus the wait.
    const int64_t now = UtcSecondsNow();
    int64_t due = now - now % 60 + 60;
    if (due - now < 20)
        due += 60;
    const std::tm dueLocal = LocalOfUtcSeconds(due);
    const bool turnedBack = WallSeconds(dueLocal) < WallSeconds(LocalNow());
    char timed[32];
    std::snprintf(timed, sizeof timed, "%d:%02d Call the bank", dueLocal.tm_hour, dueLocal.tm_min);

    std::vector<Planned> planned = {
        {DayOf(LocalDaysFromToday(-1)), "Old errand"},
        {DayOf(today), "Dentist"},
        {DayOf(tomorrow), "Haircut"},
        {DayOf(LocalDaysFromToday(3)), "Plumber"},
        {DayOf(LocalDaysFromToday(LOOK_AHEAD)), "Beyond the look-ahead"},
        {DayOf(dueLocal), timed},
    };
    std::string profileText = "[Events]\r\n";
    for (size_t i = 0; i < planned.size(); ++i) {
        std::tm date = LocalDaysFromToday(static_cast<int>(planned[i].day - DayOf(today)));
        profileText += "Item" + std::to_string(i) + "=" + DateText(date) + " " + planned[i].text + "\r\n";
    }
    profileText += "Item" + std::to_string(planned.size()) + "=02/29/0000 Leap birthday\r\n";
    // A weekly series on today's weekday from two weeks ago, and a monthly
    // one on tomorrow's day of the month, from four years before (a 29
    // February or a 31st existed then too).
    const std::tm weeklyStart = LocalDaysFromToday(-14);
    profileText += "[Repeating Events]\r\nItem0=" + DateText(weeklyStart) + " RRULE:FREQ=WEEKLY Team meeting\r\n";
    profileText += "Item1=" + DateText(YearsBefore(tomorrow, 4)) + " RRULE:FREQ=MONTHLY Rent\r\n";
    profileText += "[General]\r\nUseTray=0\r\nUseSound=0\r\nRemindBefore=0\r\nLookAhead=" +
                   std::to_string(LOOK_AHEAD) + "\r\n";

    TempFolder folder;
    const std::string profile = folder.file("turn.ini");
    WriteWholeFile(profile, profileText);
    RunningProgram daymark(StartProgram(WinePath(DAYMARK_EXE), profile + " 600"));
    ASSERT_NE(daymark.get(), nullptr);
    HWND window = WaitForShownMainWindow();
    ASSERT_NE(window, nullptr);

    // The past one-off event goes at the start; the day may have turned
    // since the test looked, so the test looks again before it compares.
    std::vector<Planned> kept(planned.begin() + 1, planned.end());
    ListByHeading expected, shown;
    EXPECT_TRUE(WaitFor([&] {
        expected = Expected(kept, DayOf(weeklyStart), tomorrow.tm_mday);
        shown = Shown(window);
        return shown == expected;
    })) << "shown:\n" << Describe(shown) << "expected:\n" << Describe(expected);

    HWND reminder = nullptr;
    while (UtcSecondsNow() < due + 15 && !(reminder = ShownReminder()))
        Sleep(100);
    const int64_t appeared = UtcSecondsNow();
    ASSERT_NE(reminder, nullptr) << "no reminder by " << timed;
    // Where the clock was put back meanwhile, the event's time of day came
    // first an hour ago: it is reminded at once, as one missed within the hour.
    if (!turnedBack) {
        EXPECT_GE(appeared, due) << "not before its minute";
    }
    EXPECT_LE(appeared, due + 3) << "at its minute";
    PostMessageA(GetDlgItem(reminder, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([] { return ShownReminder() == nullptr; }));

    // When midnight is near, the list moves on to the new day by itself.
    const std::tm started = LocalNow();
    const int untilMidnight = 86400 - (started.tm_hour * 3600 + started.tm_min * 60 + started.tm_sec);
    if (untilMidnight < 240) {
        Sleep(static_cast<DWORD>(untilMidnight) * 1000);
        ASSERT_NE(DayOf(LocalNow()), DayOf(started)) << "midnight came";
        EXPECT_TRUE(WaitFor([&] {
            expected = Expected(kept, DayOf(weeklyStart), tomorrow.tm_mday);
            shown = Shown(window);
            return shown == expected;
        }, 15000)) << "after midnight, shown:\n" << Describe(shown) << "expected:\n" << Describe(expected);
    }

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(daymark.WaitForExit(30000), 0);
    const std::string saved = ReadWholeFile(profile);
    EXPECT_EQ(saved.find("Old errand"), std::string::npos) << "the past event was dropped";
    EXPECT_NE(saved.find("Dentist"), std::string::npos);
    EXPECT_NE(saved.find("RRULE:FREQ=MONTHLY Rent"), std::string::npos);
}

}  // namespace
