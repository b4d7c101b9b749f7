// Find as a person meets it in the real program, from another process: by
// keys alone to an event two years ahead, the agenda of an empty field,
// the names a screen reader gives its controls, and its help topic.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>
#include "dll/editor_ids.h"
#include "resources/resource.h"
#include "tests/access/outside_view.h"
#include "tests/support/help_viewer.h"
#include "tests/support/local_clock.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"

namespace {

// An event of the profile: days from today and its text.
struct Planned {
    int daysAhead;
    const char* text;
};

std::tm DaysFromToday(int days)
{
    return LocalDaysFromToday(days);
}

// "Item3=01/05/2027 Dentist" and the Find line "Tue 01/05/2027  Dentist".
std::string ProfileLine(int index, const std::tm& date, const char* text)
{
    char line[128];
    std::snprintf(line, sizeof line, "Item%d=%02d/%02d/%04d %s\r\n", index, date.tm_mon + 1, date.tm_mday,
                  date.tm_year + 1900, text);
    return line;
}

std::string FindLine(const std::tm& date, const char* text)
{
    char weekday[8] = "";
    std::strftime(weekday, sizeof weekday, "%a", &date);
    char line[128];
    std::snprintf(line, sizeof line, "%s %02d/%02d/%04d  %s", weekday, date.tm_mon + 1, date.tm_mday,
                  date.tm_year + 1900, text);
    return line;
}

std::string Narrow(const WCHAR* text)
{
    char buffer[512] = "";
    if (text)
        WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// A list's line from another program, as a screen reader asks for it.
std::string LineOf(HWND list, int index)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, index, 0, SMTO_ABORTIFHUNG, 5000, &length) || length > 300)
        return "<no line>";
    WCHAR text[301] = L"";
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    return Narrow(text);
}

int LineCount(HWND list)
{
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count))
        return -1;
    return static_cast<int>(count);
}

std::string AccessibleName(HWND control)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return "<no object>";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text = accessible->get_accName(self, &name) == S_OK ? Narrow(name) : "<none>";
    SysFreeString(name);
    accessible->Release();
    return text;
}

class FindEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override
    {
        CloseHelpViewer();
        if (window && IsWindow(window))
            PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
        if (daymark) {
            EXPECT_EQ(daymark->WaitForExit(20000), 0);
            delete daymark;
        }
        CoUninitialize();
    }

    void Start(const std::string& events, const std::string& moreSections = "", const std::string& general = "")
    {
        WriteWholeFile(profile, "[Events]\r\n" + events + moreSections + "[General]\r\nUseTray=0\r\nUseSound=0\r\n" +
                                    general);
        Restart();
    }

    // The program again with the profile as the last run left it.
    void Restart()
    {
        // The time-out only ends a copy that the test failed to close.
        daymark = new RunningProgram(StartProgram(WinePath(DAYMARK_EXE), profile + " 120"));
        ASSERT_NE(daymark->get(), nullptr);
        window = WaitForShownMainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(BringToFront(window));
    }

    // The Find dialog, once it is shown with the focus in its field.
    HWND WaitForFind()
    {
        HWND find = nullptr;
        WaitFor([&] { return (find = OwnedDialog(window)) != nullptr; });
        if (find)
            WaitFor([&] { return FocusOf(window) == GetDlgItem(find, IDC_FIND_TEXT); });
        return find;
    }

    void Close()
    {
        PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
        EXPECT_EQ(daymark->WaitForExit(20000), 0);
        delete daymark;
        daymark = nullptr;
        window = nullptr;
    }

    TempFolder folder;
    const std::string profile = folder.file("find.ini");
    RunningProgram* daymark = nullptr;
    HWND window = nullptr;
};

TEST_F(FindEndToEnd, KeysAloneReachAnEventTwoYearsAheadAndFocusItsDay)
{
    const std::tm later = DaysFromToday(2 * 365 + 10);
    const std::tm sooner = DaysFromToday(3);
    Start(ProfileLine(0, sooner, "Dentist for the children") + ProfileLine(1, later, "Dentist check-up") +
          ProfileLine(2, later, "Team meeting"));

    PressKeys({VK_CONTROL, 'F'});
    HWND find = WaitForFind();
    ASSERT_NE(find, nullptr) << "no Find dialog";
    EXPECT_EQ(TextOf(find), "Find an event");
    HWND list = GetDlgItem(find, IDC_FIND_LIST);

    TypeKeys("dentist");
    ASSERT_TRUE(WaitFor([&] { return LineCount(list) == 2; })) << LineCount(list);
    EXPECT_EQ(LineOf(list, 0), FindLine(sooner, "Dentist for the children"));
    EXPECT_EQ(LineOf(list, 1), FindLine(later, "Dentist check-up"));
    TypeKeys(" CHECK");
    ASSERT_TRUE(WaitFor([&] { return LineCount(list) == 1; })) << LineCount(list);
    EXPECT_EQ(LineOf(list, 0), FindLine(later, "Dentist check-up"));
    EXPECT_EQ(TextOf(GetDlgItem(find, IDC_FIND_STATUS)), "1 event found.");
    // Back to both, and Down in the field chooses the second.
    for (int i = 0; i < 6; ++i)
        PressKeys({VK_BACK});
    ASSERT_TRUE(WaitFor([&] { return LineCount(list) == 2; })) << LineCount(list);
    PressKeys({VK_DOWN});
    PressKeys({VK_RETURN});
    ASSERT_TRUE(WaitUntilGone(find)) << "Enter left the dialog open";

    const LocalDate target = OtherDayOfMonth({later.tm_year + 1900, later.tm_mon + 1, 1, 0, 0}, later.tm_mday);
    HWND day = GetDlgItem(window, DayButtonId(target));
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == day; })) << TextOf(FocusOf(window));
    EXPECT_EQ(TextOf(day), SpokenDay(target, false, 2));

    // From there the editor opens as usual, on that day.
    PressKeys({VK_RETURN});
    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = OwnedDialog(window)) != nullptr; })) << "no editor";
    EXPECT_EQ(LineCount(GetDlgItem(editor, IDC_EVENT_ITEMS)), 2);
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntilGone(editor));
}

// With past events kept, a past one-off event outlives the start and a
// restart, and Find shows it on its own date.
TEST_F(FindEndToEnd, APastEventKeptOutlivesARestartAndIsFound)
{
    const std::tm past = DaysFromToday(-400);
    const std::tm coming = DaysFromToday(5);
    Start(ProfileLine(0, past, "Old dentist bill") + ProfileLine(1, coming, "Dentist again"), "",
          "KeepPastEvents=1\r\n");
    Close();
    EXPECT_NE(ReadWholeFile(profile).find(ProfileLine(0, past, "Old dentist bill")), std::string::npos)
        << ReadWholeFile(profile);
    Restart();

    PressKeys({VK_CONTROL, 'F'});
    HWND find = WaitForFind();
    ASSERT_NE(find, nullptr) << "no Find dialog";
    HWND list = GetDlgItem(find, IDC_FIND_LIST);
    TypeKeys("dentist");
    ASSERT_TRUE(WaitFor([&] { return LineCount(list) == 2; })) << LineCount(list);
    EXPECT_EQ(LineOf(list, 0), FindLine(past, "Old dentist bill"));
    EXPECT_EQ(LineOf(list, 1), FindLine(coming, "Dentist again"));
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntilGone(find));
}

TEST_F(FindEndToEnd, AnEmptyFieldListsTheComingEventsInDateOrder)
{
    // Shuffled, with two on one day (the all-day one first) and a yearly one.
    const Planned planned[] = {
        {40, "Dentist"}, {2, "9:00 Standup"}, {15, "Haircut"}, {2, "Bins out"}, {90, "Holiday"},
        {1, "Call home"}, {33, "Book club"}, {7, "Gym"}, {60, "Concert"}, {21, "Car service"},
        {5, "Library"}, {12, "Piano"}, {27, "Market"}, {3, "Post office"}, {18, "Vet"},
        {50, "Tax return"}, {9, "Lunch with Sam"}, {70, "Wedding"}, {25, "Swim"}, {4, "Plumber"},
        {200, "Far away"}, {11, "Chess"},
    };
    std::string events;
    std::vector<std::pair<int, std::string>> expected;
    int index = 0;
    for (const Planned& p : planned) {
        const std::tm date = DaysFromToday(p.daysAhead);
        events += ProfileLine(index++, date, p.text);
        // Ordered by day, a timed event after the day's all-day ones.
        expected.push_back({p.daysAhead * 2 + (p.text[0] == '9' ? 1 : 0), FindLine(date, p.text)});
    }
    const std::tm birthday = DaysFromToday(8);
    char yearly[64];
    std::snprintf(yearly, sizeof yearly, "Item%d=%02d/%02d/0000 Birthday\r\n", index, birthday.tm_mon + 1,
                  birthday.tm_mday);
    events += yearly;
    expected.push_back({8 * 2, FindLine(birthday, "Birthday")});
    // A weekly series that began yesterday, found on its next day.
    const std::tm weekly = DaysFromToday(6);
    const std::tm yesterday = DaysFromToday(-1);
    char series[96];
    std::snprintf(series, sizeof series, "[Repeating Events]\r\nItem0=%02d/%02d/%04d RRULE:FREQ=WEEKLY Yoga\r\n",
                  yesterday.tm_mon + 1, yesterday.tm_mday, yesterday.tm_year + 1900);
    expected.push_back({6 * 2, FindLine(weekly, "Yoga")});
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Start(events, series);

    // What the menu item sends.
    PostMessageA(window, WM_COMMAND, IDM_FIND, 0);
    HWND find = WaitForFind();
    ASSERT_NE(find, nullptr) << "no Find dialog";
    HWND list = GetDlgItem(find, IDC_FIND_LIST);
    ASSERT_TRUE(WaitFor([&] { return LineCount(list) == int(expected.size()); })) << LineCount(list);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(LineOf(list, i), expected[i].second) << i;
    EXPECT_EQ(TextOf(GetDlgItem(find, IDC_FIND_STATUS)), std::to_string(expected.size()) + " events found.");

    // A screen reader names the field by its label.
    EXPECT_EQ(AccessibleName(GetDlgItem(find, IDC_FIND_TEXT)), "Words to find:");

    // F1 opens the dialog's topic of the help file.
    PressKeys({VK_F1});
    HelpWindowText shown = WaitForHelpText("Finding an event", 20000);
    EXPECT_EQ(shown.text.rfind("Finding an event", 0), 0u) << shown.text;
    CloseHelpViewer();

    // Escape leaves the month shown as it was.
    ASSERT_TRUE(BringToFront(find));
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(WaitUntilGone(find));
}

}  // namespace
