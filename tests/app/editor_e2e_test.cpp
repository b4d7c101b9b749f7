// The real program with the real clock and the real library, worked by keys
// alone as a person without a mouse works it: a weekly event typed in the
// editor marks its days in the grid, a skipped day loses its mark, and a
// library of the older form edits the other events and leaves the
// repeating ones as they were.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "dll/editor_ids.h"
#include "resources/resource.h"
#include "tests/support/dialogs.h"
#include "tests/support/help_viewer.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

const char* const WEEKDAYS[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const MONTHS[] = {"January", "February", "March", "April", "May", "June", "July",
                              "August", "September", "October", "November", "December"};
const char* const CODES[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
constexpr int MONTHS_LOOKED_AT = 4;  // this one and the three after it

// Days since 1 January 1970, for comparing dates.
int DaysOf(int year, int month, int day)
{
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + (yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear) - 719468;
}

struct Today {
    int year, month, day, weekday;  // month 1-12, weekday 0 = Sunday
    int days() const { return DaysOf(year, month, day); }
    std::string line() const  // "12/26/2026", as event lines begin
    {
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
        return text;
    }
    std::string compact() const  // "20261226", as EXDATE lists days
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
        return text;
    }
    std::string caption() const
    {
        return std::string("Events of ") + WEEKDAYS[weekday] + ", " + std::to_string(day) + " " + MONTHS[month - 1] +
               " " + std::to_string(year);
    }
};

Today TodayNow()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wDayOfWeek};
}

// A day button as a screen reader reads it: "Saturday, 26 December 2026,
// today, 1 event".
struct ShownDay {
    int days;
    int events;
};

std::vector<ShownDay> ShownDays(HWND window)
{
    std::vector<ShownDay> shown;
    for (int k = 1; k <= 37; ++k) {
        std::string text = TextOf(GetDlgItem(window, IDC_DAY_BASE + k));
        char weekday[16] = "", month[16] = "";
        int day = 0, year = 0;
        if (std::sscanf(text.c_str(), "%15[^,], %d %15s %d", weekday, &day, month, &year) != 4)
            continue;
        int monthNumber = 0;
        for (int m = 0; m < 12; ++m)
            if (std::strcmp(month, MONTHS[m]) == 0)
                monthNumber = m + 1;
        size_t events = text.find(" event");
        int count = 0;
        if (events != std::string::npos) {
            size_t number = text.rfind(", ", events);
            count = std::atoi(text.c_str() + number + 2);
        }
        shown.push_back({DaysOf(year, monthNumber, day), count});
    }
    return shown;
}

// The control with the keyboard focus in the program, from outside.
int FocusedId(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
        return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

bool InGrid(HWND window)
{
    int id = FocusedId(window);
    return id > IDC_DAY_BASE && id <= IDC_DAY_BASE + 37;
}

std::string OtherProgramsLine(HWND list, int index)
{
    // Asked from another process, Wine hands the narrow form back cut short.
    wchar_t wide[256] = L"";
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide));
    std::string text;
    for (const wchar_t* c = wide; *c; ++c)
        text += static_cast<char>(*c);
    return text;
}

// The heading of a "What's this?" topic of the guide and the first words of
// its text.
std::pair<std::string, std::string> GuideTopic(const std::string& marker)
{
    std::ifstream guide(DAYMARK_SOURCE_DIR "/docs/guide.md");
    std::stringstream all;
    all << guide.rdbuf();
    const std::string text = all.str();
    size_t at = text.find("<!-- help: " + marker + " -->\n### ");
    if (at == std::string::npos)
        return {};
    at = text.find("### ", at) + 4;
    size_t end = text.find('\n', at);
    std::string heading = text.substr(at, end - at);
    std::istringstream words(text.substr(end + 2));
    std::string first, word;
    for (int i = 0; i < 4 && words >> word; ++i)
        first += (i ? " " : "") + word;
    return {heading, first};
}

class EditorEndToEnd : public ::testing::Test {
protected:
    // The program started on the profile, its window in front and the focus
    // on today in the grid, reached by Tab and Home.
    void Start(const std::string& profileText, const std::string& program = WinePath(DAYMARK_EXE))
    {
        today = TodayNow();
        profile = folder.file("editor.ini");
        WriteWholeFile(profile, profileText);
        daymark = StartProgram(program, profile);
        ASSERT_NE(daymark, nullptr);
        ASSERT_TRUE(WaitForMainWindow(20000));
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindowA("Daymark", nullptr)) && IsWindowVisible(window); }));
        SetForegroundWindow(window);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }));
        // The window takes keys once one of its controls has the focus.
        ASSERT_TRUE(WaitFor([&] { return FocusedId(window) != 0; }));
        for (int i = 0; i < 8 && !InGrid(window); ++i) {
            PressKeys({VK_TAB});
            WaitFor([&] { return InGrid(window); }, 300);
        }
        ASSERT_TRUE(InGrid(window)) << "the focus is on control " << FocusedId(window) << ", the foreground window is "
                                    << TextOf(GetForegroundWindow());
        PressKeys({VK_HOME});
    }

    // Enter on today's button; the editor, or null.
    HWND OpenEditor()
    {
        PressKeys({VK_RETURN});
        HWND editor = WaitForShownWindow("#32770", today.caption().c_str());
        if (editor)
            WaitFor([&] { return GetForegroundWindow() == editor; });
        return editor;
    }

    // The days with an event in this month and the three after it, by
    // Page Down in the grid; then back to this month.
    std::vector<int> MarkedDays()
    {
        std::vector<int> marked;
        for (int month = 0; month < MONTHS_LOOKED_AT; ++month) {
            if (month > 0) {
                std::vector<ShownDay> before = ShownDays(window);
                PressKeys({VK_NEXT});
                WaitFor([&] { return ShownDays(window).front().days != before.front().days; });
            }
            for (const ShownDay& day : ShownDays(window))
                if (day.events > 0)
                    marked.push_back(day.days);
        }
        return marked;
    }

    // Today's weekday from today on, in the months MarkedDays looks at.
    std::vector<int> WeeklyFromToday(int skipped = -1)
    {
        std::vector<int> days;
        int lastYear = today.year, lastMonth = today.month + MONTHS_LOOKED_AT;
        lastYear += (lastMonth - 1) / 12;
        lastMonth = (lastMonth - 1) % 12 + 1;
        for (int day = today.days(); day < DaysOf(lastYear, lastMonth, 1); day += 7)
            if (day != skipped)
                days.push_back(day);
        return days;
    }

    std::string Finish()
    {
        PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
        EXPECT_EQ(WaitForExit(daymark, 30000), 0);
        return ReadWholeFile(profile);
    }

    TempFolder folder;
    Today today = {};
    std::string profile;
    HANDLE daymark = nullptr;
    HWND window = nullptr;
};

TEST_F(EditorEndToEnd, AWeeklyEventTypedByKeysMarksItsDays)
{
    ASSERT_NO_FATAL_FAILURE(Start("[General]\r\nUseTray=0\r\n"));
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TypeKeys("Yoga");
    PressKeys({VK_MENU, 'P'});  // Repeat
    PressKeys({'W'});           // Weekly, on the day's weekday
    EXPECT_TRUE(WaitFor([&] { return SendDlgItemMessageA(editor, IDC_REPEAT_KIND, CB_GETCURSEL, 0, 0) == 2; }));
    PressKeys({VK_RETURN});     // Add
    HWND items = GetDlgItem(editor, IDC_EVENT_ITEMS);
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(items, LB_GETCOUNT, 0, 0) == 1; }));
    EXPECT_EQ(OtherProgramsLine(items, 0), "Yoga (repeats)");
    PressKeys({VK_RETURN});     // Save changes
    ASSERT_TRUE(WaitUntilGone(editor));

    EXPECT_TRUE(WaitFor([&] { return InGrid(window); })) << "the focus is back on the day";
    EXPECT_EQ(MarkedDays(), WeeklyFromToday());
    const std::string saved = Finish();
    const std::string line = today.line() + " RRULE:FREQ=WEEKLY;BYDAY=" + CODES[today.weekday] + " Yoga";
    EXPECT_NE(saved.find("[Repeating Events]\r\nItem0=" + line + "\r\n"), std::string::npos) << saved;
}

TEST_F(EditorEndToEnd, ASkippedDayLosesItsMark)
{
    Today now = TodayNow();
    const std::string series = now.line() + " RRULE:FREQ=WEEKLY;BYDAY=" + CODES[now.weekday] + " Yoga";
    ASSERT_NO_FATAL_FAILURE(Start("[General]\r\nUseTray=0\r\n[Repeating Events]\r\nItem0=" + series + "\r\n"));
    ASSERT_EQ(MarkedDays(), WeeklyFromToday());
    for (int i = 1; i < MONTHS_LOOKED_AT; ++i)
        PressKeys({VK_PRIOR});
    PressKeys({VK_HOME});
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    PressKeys({VK_SHIFT, VK_TAB});  // from the field to the list
    PressKeys({VK_DOWN});           // the series
    EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(editor, IDC_EVENT_SKIP)) != FALSE; }));
    PressKeys({VK_MENU, 'K'});      // Skip this day
    EXPECT_TRUE(WaitFor([&] {
        return OtherProgramsLine(GetDlgItem(editor, IDC_EVENT_ITEMS), 0) == "Yoga (repeats, skipped on this day)";
    }));
    PressKeys({VK_MENU, 'S'});      // Save changes
    ASSERT_TRUE(WaitUntilGone(editor));

    EXPECT_EQ(MarkedDays(), WeeklyFromToday(today.days()));
    const std::string saved = Finish();
    EXPECT_NE(saved.find(now.line() + " RRULE:FREQ=WEEKLY;BYDAY=" + CODES[now.weekday] + " EXDATE:" +
                         now.compact() + " Yoga"),
              std::string::npos)
        << saved;
}

// The program finds no DMEditEventsEx and calls DMEditEvents: the editor
// shows and changes the one-off events, and the repeating event is neither
// shown nor lost.
TEST_F(EditorEndToEnd, AnOlderLibraryEditsTheOtherEventsAndLeavesTheRepeatingOnes)
{
    const std::string program = folder.file("daymark.exe");
    ASSERT_TRUE(CopyFileA(WinePath(DAYMARK_EXE).c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(WinePath(OLDER_DAYMARK_DLL).c_str(), folder.file("DAYMARK.DLL").c_str(), FALSE));
    Today now = TodayNow();
    const std::string series = now.line() + " RRULE:FREQ=WEEKLY;BYDAY=" + CODES[now.weekday] + ";COUNT=52 Yoga";
    ASSERT_NO_FATAL_FAILURE(Start("[General]\r\nUseTray=0\r\n[Events]\r\nItem0=" + now.line() + " Dentist\r\n"
                                  "[Repeating Events]\r\nItem0=" + series + "\r\n",
                                  program));
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    HWND items = GetDlgItem(editor, IDC_EVENT_ITEMS);
    EXPECT_EQ(SendMessageA(items, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(OtherProgramsLine(items, 0), "Dentist");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor, IDC_REPEAT_KIND))) << "no repeat to offer";
    TypeKeys("Swim");
    PressKeys({VK_RETURN});  // Add
    ASSERT_TRUE(WaitFor([&] { return SendMessageA(items, LB_GETCOUNT, 0, 0) == 2; }));
    PressKeys({VK_RETURN});  // Save changes
    ASSERT_TRUE(WaitUntilGone(editor));

    EXPECT_EQ(MarkedDays(), WeeklyFromToday()) << "the repeating event still marks its days";
    const std::string saved = Finish();
    EXPECT_NE(saved.find(now.line() + " Dentist\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(now.line() + " Swim\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Repeating Events]\r\nItem0=" + series + "\r\n"), std::string::npos) << saved;
}

// F1 on a control of the editor shows its topic of the help file.
TEST_F(EditorEndToEnd, FOneShowsTheTopicOfTheControl)
{
    CloseHelpViewer();
    ASSERT_NO_FATAL_FAILURE(Start("[General]\r\nUseTray=0\r\n"));
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    const auto topic = GuideTopic("editor_repeat 704");
    ASSERT_FALSE(topic.first.empty());
    PressKeys({VK_MENU, 'P'});  // Repeat
    PressKeys({VK_F1});
    HelpWindowText shown = WaitForHelpText(topic.second, 20000);
    EXPECT_EQ(shown.text.rfind(topic.first, 0), 0u) << shown.text;
    EXPECT_NE(shown.text.find(topic.second), std::string::npos) << shown.text;
    CloseHelpViewer();
    PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntilGone(editor));
    Finish();
}

}  // namespace
