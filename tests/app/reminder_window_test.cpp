// The reminders of timed events in the real main window, with the clock
// moved by the test: the reminder window appears with the event's text,
// leaves the focus where it was, and answers OK and "Remind me again".
#include "tests/app/app_fixture.h"
#include <string>
#include <vector>
#include "app/app_globals.h"
#include "app/reminder_window.h"
#include "app/tray_icon.h"
#include "base/messages.h"
#include "calendar/reminder_schedule.h"
#include "resources/resource.h"
#include "settings/settings.h"

namespace {

// Frame activations of the main window, by which the platform flashes it.
int FrameFlashes;
WNDPROC MainProcedure;

LRESULT CALLBACK CountFlashes(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCACTIVATE)
        ++FrameFlashes;
    return CallWindowProcA(MainProcedure, window, message, wParam, lParam);
}

// Monday 21 December 2026, the fixture's day.
const char PROFILE[] =
    "[Events]\r\n"
    "Item0=12/21/2026 10:00 Dentist\r\n"
    "Item1=12/21/2026 Lunch with Ann\r\n"
    "Item2=12/21/2026 2:15 PM Call the garage\r\n"
    "[General]\r\nUseTray=0\r\nUseSound=1\r\n";

void At(int hour, int minute, int second = 0)
{
    SetClockAt(2026, 11, 21, hour, minute, second);
}

class ReminderWindowTest : public MainWindowTest {
protected:
    // Starts the program and lets its first look at the reminders come, as
    // the timer brings it a second after the window appears.
    void StartAndLook(const std::string& profileText, int showCommand = SW_SHOWNORMAL)
    {
        Start(profileText, showCommand);
        TimerFires();
    }

    // What the reminder timer does when it fires.
    void TimerFires()
    {
        SendMessageA(Window(), WM_TIMER, REMINDER_TIMER_ID, 0);
        Pump();
    }

    // The reminder window as a person finds it: by its caption.
    HWND Shown() const
    {
        HWND found = FindWindowA("#32770", "Daymark reminder");
        return found && IsWindowVisible(found) ? found : nullptr;
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        HWND list = GetDlgItem(Shown(), IDC_REMINDER_LIST);
        LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char line[300] = "";
            if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < LRESULT(sizeof line))
                SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            lines.push_back(line);
        }
        return lines;
    }

    void Press(int button)
    {
        HWND window = Shown();
        ASSERT_NE(window, nullptr);
        SendMessageA(GetDlgItem(window, button), BM_CLICK, 0, 0);
        Pump();
    }

    // Whether first lies above second among the top-level windows.
    static bool Above(HWND first, HWND second)
    {
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            if (window == first)
                return true;
            if (window == second)
                return false;
        }
        return false;
    }

    int SoundsOf(const char* file) const
    {
        int count = 0;
        for (const std::string& played : PlayedSounds)
            count += played == file;
        return count;
    }
};

TEST_F(ReminderWindowTest, AppearsAtTheTimeLessTheLeadWithTheEventsTextAndLeavesTheFocus)
{
    At(9, 0);
    Start(PROFILE);
    EXPECT_EQ(Shown(), nullptr) << "nothing is due at nine";
    ASSERT_TRUE(SetForegroundWindow(Window()));
    SetFocus(Control(IDC_HOME));
    HWND focus = GetFocus();
    ASSERT_EQ(focus, Control(IDC_HOME));
    PlayedSounds.clear();
    MainProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountFlashes)));
    FrameFlashes = 0;

    At(9, 49, 59);
    TimerFires();
    EXPECT_EQ(Shown(), nullptr) << "a second early";
    EXPECT_EQ(FrameFlashes, 0);

    At(9, 50);
    TimerFires();
    EXPECT_GT(FrameFlashes, 0) << "the task bar button flashes";
    HWND reminder = Shown();
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder, ReminderWindow);
    EXPECT_EQ(Lines(), std::vector<std::string>{"10:00 Dentist"});
    EXPECT_EQ(GetFocus(), focus) << "the keyboard's focus stays where it was";
    EXPECT_EQ(GetForegroundWindow(), Window());
    EXPECT_EQ(GetActiveWindow(), Window());
    EXPECT_TRUE(GetWindowLongA(reminder, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The main window brought to the front stays under it.
    SetWindowPos(Window(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(Above(reminder, Window())) << "on top of the other windows";
    EXPECT_EQ(GetWindow(reminder, GW_OWNER), nullptr) << "it belongs to no window";
    EXPECT_EQ(SoundsOf("today.wav"), 1);

    // The timer again, a minute later: the same window, the line once.
    At(9, 51);
    TimerFires();
    EXPECT_EQ(Shown(), reminder);
    EXPECT_EQ(Lines(), std::vector<std::string>{"10:00 Dentist"});
    EXPECT_EQ(SoundsOf("today.wav"), 1);
}

TEST_F(ReminderWindowTest, OkClosesItForGoodEvenWhenTheWindowIsMadeAnew)
{
    At(9, 50);
    Start(PROFILE);
    EXPECT_EQ(Shown(), nullptr) << "not before the window is up";
    TimerFires();
    ASSERT_NE(Shown(), nullptr) << "due when the program starts";
    Press(IDOK);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(ReminderWindow, nullptr);

    At(9, 55);
    TimerFires();
    EXPECT_EQ(Shown(), nullptr);

    // A change of layout makes the main window anew; it looks at the clock again.
    HWND before = Window();
    PostMessageA(Window(), MSG_RECREATE_WINDOW, 0, 0);
    Pump();
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window(), before);
    TimerFires();
    EXPECT_EQ(Shown(), nullptr);

    // The afternoon's call is still to come.
    At(14, 5);
    TimerFires();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"2:15 PM Call the garage"});
}

// What was answered is kept in the profile at once: a start after the
// program ended (or was ended by a log-off) does not remind of it again,
// and a snooze keeps its moment.
TEST_F(ReminderWindowTest, AnswersAreKeptAcrossStarts)
{
    At(9, 50);
    StartAndLook(PROFILE);
    ASSERT_NE(Shown(), nullptr);
    Press(IDOK);
    std::string saved = ProfileText();
    EXPECT_NE(saved.find("[Reminders]"), std::string::npos) << "kept before the program ends";
    CloseWindowForNextStart();

    ClearReminderBook(&Reminders);  // as a new process begins
    At(9, 52);
    StartAndLook(saved);
    EXPECT_EQ(Shown(), nullptr) << "answered with OK before this start";

    At(14, 5);
    TimerFires();
    ASSERT_NE(Shown(), nullptr);
    Press(IDC_REMIND_AGAIN);
    saved = ProfileText();
    CloseWindowForNextStart();
    ClearReminderBook(&Reminders);
    At(14, 6);
    StartAndLook(saved);
    EXPECT_EQ(Shown(), nullptr) << "snoozed until 14:10";
    At(14, 10);
    TimerFires();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"2:15 PM Call the garage"});
}

// A box of the program that has the keyboard (a message box of the start)
// stays in front of a reminder that falls due meanwhile; once the main
// window is active again the reminder is on top of it.
TEST_F(ReminderWindowTest, ABoxOfTheProgramStaysInFrontOfTheReminder)
{
    At(9, 0);
    Start(PROFILE);
    HWND box = CreateWindowExA(0, "STATIC", "A box of the start", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                               300, 120, Window(), nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    SetActiveWindow(box);
    Pump();
    ASSERT_EQ(GetActiveWindow(), box);
    At(9, 50);
    TimerFires();
    HWND reminder = Shown();
    ASSERT_NE(reminder, nullptr);
    EXPECT_TRUE(Above(box, reminder)) << "the box is not hidden";
    EXPECT_TRUE(Above(reminder, Window()));
    EXPECT_EQ(GetActiveWindow(), box);

    DestroyWindow(box);
    SetActiveWindow(Window());
    Pump();
    EXPECT_TRUE(Above(reminder, Window()));
    EXPECT_TRUE(GetWindowLongA(reminder, GWL_EXSTYLE) & WS_EX_TOPMOST) << "on top of every window again";
}

TEST_F(ReminderWindowTest, RemindMeAgainBringsItBackFiveMinutesLater)
{
    At(9, 50);
    StartAndLook(PROFILE);
    ASSERT_NE(Shown(), nullptr);
    At(9, 50, 30);
    Press(IDC_REMIND_AGAIN);
    EXPECT_EQ(Shown(), nullptr);

    At(9, 55, 29);
    TimerFires();
    EXPECT_EQ(Shown(), nullptr) << "a second early";
    At(9, 55, 30);
    TimerFires();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"10:00 Dentist"});

    Press(IDOK);
    At(10, 0, 30);
    TimerFires();
    EXPECT_EQ(Shown(), nullptr) << "not back after OK";
}

TEST_F(ReminderWindowTest, SeveralDueEventsShareOneWindowAcrossMidnight)
{
    const char profile[] =
        "[Events]\r\n"
        "Item0=12/21/2026 23:55 Last train\r\n"
        "Item1=12/22/2026 00:05 Night bus\r\n"
        "Item2=12/22/2026 00:05 Night bus\r\n"
        "[General]\r\nUseTray=0\r\nRemindBefore=15\r\n";
    At(23, 40);
    StartAndLook(profile);
    HWND reminder = Shown();
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"23:55 Last train"});

    At(23, 50);
    TimerFires();
    EXPECT_EQ(Shown(), reminder) << "one window for all";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"23:55 Last train", "Tomorrow: 00:05 Night bus"}));
}

TEST_F(ReminderWindowTest, AfterSleepOrANewClockOnlyWhatFellDueWithinTheLastHour)
{
    const struct {
        UINT message;
        WPARAM event;
        int hour, minute;
        bool shown;
    } wakes[] = {
        // The reminder's moment, 9:50, an hour ago; longer ago it is left
        // to the events list.
        {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 10, 50, true},
        {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 10, 51, false},
        {WM_TIMECHANGE, 0, 10, 50, true},
        {WM_TIMECHANGE, 0, 10, 51, false},
    };
    for (const auto& wake : wakes) {
        At(8, 0);
        Start(PROFILE);
        ASSERT_EQ(Shown(), nullptr);
        At(wake.hour, wake.minute);
        SendMessageA(Window(), wake.message, wake.event, 0);
        Pump();
        EXPECT_EQ(Shown() != nullptr, wake.shown) << wake.message << " " << wake.hour << ":" << wake.minute;
        DestroyWindow(Window());
        Pump();
        EXPECT_EQ(Shown(), nullptr) << "the program's end takes the reminder with it";
        ClearReminderBook(&Reminders);
    }
}

TEST_F(ReminderWindowTest, StaysWhileTheMainWindowIsMadeAnew)
{
    At(9, 50);
    StartAndLook(PROFILE);
    HWND reminder = Shown();
    ASSERT_NE(reminder, nullptr);
    PostMessageA(Window(), MSG_RECREATE_WINDOW, 0, 0);
    Pump();
    TimerFires();
    EXPECT_EQ(Shown(), reminder);
    EXPECT_EQ(Lines(), std::vector<std::string>{"10:00 Dentist"});
    Press(IDOK);
    EXPECT_EQ(Shown(), nullptr);
}

TEST_F(ReminderWindowTest, AHiddenOrMinimisedMainWindowStaysAsItIs)
{
    for (int show : {SW_HIDE, SW_SHOWMINNOACTIVE}) {
        At(9, 0);
        Start(PROFILE, show);
        At(9, 50);
        TimerFires();
        EXPECT_NE(Shown(), nullptr) << show;
        EXPECT_EQ(IsWindowVisible(Window()) != 0, show != SW_HIDE) << show;
        EXPECT_EQ(IsIconic(Window()) != 0, show == SW_SHOWMINNOACTIVE) << show;
        DestroyWindow(Window());
        Pump();
        ClearReminderBook(&Reminders);
    }
}

TEST_F(ReminderWindowTest, TheLeadTimeComesFromTheSetting)
{
    const struct {
        const char* lead;
        int hour, minute;
        bool shown;
    } cases[] = {
        {"30", 9, 29, false}, {"30", 9, 30, true}, {"0", 9, 59, false}, {"0", 10, 0, true},
    };
    for (const auto& c : cases) {
        At(c.hour, c.minute);
        StartAndLook(std::string(PROFILE) + "RemindBefore=" + c.lead + "\r\n");
        EXPECT_EQ(Shown() != nullptr, c.shown) << c.lead << " " << c.hour << ":" << c.minute;
        DestroyWindow(Window());
        Pump();
        ClearReminderBook(&Reminders);
    }
}

TEST_F(ReminderWindowTest, EnterInTheReminderAnswersItAndLeavesTheMainWindow)
{
    At(9, 50);
    StartAndLook(PROFILE);
    HWND reminder = Shown();
    ASSERT_NE(reminder, nullptr);
    PostMessageA(GetDlgItem(reminder, IDOK), WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_NE(Window(), nullptr) << "Enter was not taken for the main window's Close";
    EXPECT_FALSE(quitSeen);
}

TEST_F(ReminderWindowTest, TheTrayTipNamesTheNextTimedEvent)
{
    IsWindows95 = 1;
    At(9, 0);
    StartAndLook("[Events]\r\nItem0=12/21/2026 10:00 Dentist\r\nItem1=12/22/2026 8:30 Train\r\n"
          "[General]\r\nUseTray=1\r\n");
    EXPECT_STREQ(TrayIconData.szTip, "Daymark - 10:00 Dentist");
    EXPECT_EQ(TrayOperations.back(), static_cast<DWORD>(NIM_MODIFY));

    At(10, 0);
    TimerFires();
    EXPECT_STREQ(TrayIconData.szTip, "Daymark - Tomorrow: 8:30 Train");
}

}  // namespace
