/*
 * Runs the real main window inside the test process, with the clock, sound and tray calls
 * redirected through function pointers. SetUp resets the shared globals and installs the
 * recorders, Start loads a profile and creates the window, and Pump handles the queued messages.
 * TearDown destroys the window before the event list and puts the system clock back.
 */
#include "tests/app/app_fixture.h"
#include <cstring>
#include <ctime>
#include "app/app_globals.h"
#include "app/command_wait.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "view/sounds.h"
#include "app/startup.h"
#include "app/system_clock.h"
#include "app/title_bar.h"
#include "app/tray_icon.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "calendar/reminder_schedule.h"
#include "companion/companion_bridge.h"
#include "settings/settings.h"
#include "view/background_bitmap.h"

std::vector<std::string> PlayedSounds;
std::vector<DWORD> TrayOperations;

static std::tm Clock;

static bool ReadTestClock(std::tm* local)
{
    *local = Clock;
    return true;
}

void SetClock(int year, int month, int day)
{
    SetClockAt(year, month, day, 12, 0);
}

void SetClockAt(int year, int month, int day, int hour, int minute, int second)
{
    // Out-of-range days and times roll over, as the tests count past midnight.
    int64_t seconds = ((int64_t(hour) * 60 + minute) * 60) + second;
    // Rounds down, so that the seconds left lie between 0 and 86399: hour 0, minute -1 gives -60
    // seconds, a shift of -1 day and 86340 left, which is 23:59 the day before.
    int64_t dayShift = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    seconds -= dayShift * 86400;
    // Counting days from the 1st lets the day run past its month: month 11, day 32 of 2026 becomes
    // 1 January 2027.
    int64_t days = DayNumber(year + month / 12, month % 12 + 1, 1) + day - 1 + dayShift;
    int32_t y, m, d;
    CivilFromDays(days, &y, &m, &d);
    std::tm date{};
    date.tm_year = y - 1900;
    date.tm_mon = m - 1;
    date.tm_mday = d;
    date.tm_hour = static_cast<int>(seconds / 3600);
    date.tm_min = static_cast<int>(seconds / 60 % 60);
    date.tm_sec = static_cast<int>(seconds % 60);
    date.tm_wday = WeekdayOfDay(days);
    date.tm_isdst = -1;
    Clock = date;
    ReadLocalClock = ReadTestClock;
}

bool Queued(HWND window, UINT message)
{
    MSG found;
    return PeekMessageA(&found, window, message, message, PM_NOREMOVE) != 0;
}

static int RecordSound(const char* file, unsigned flags)
{
    EXPECT_EQ(flags, SOUND_FLAGS);
    PlayedSounds.push_back(file);
    return 1;
}

static BOOL RecordTray(DWORD operation, TrayIconRecord*)
{
    TrayOperations.push_back(operation);
    return TRUE;
}

void MainWindowTest::SetUp()
{
    profile = folder.file("daymark.ini");
    std::memset(ProfilePath, 0, sizeof ProfilePath);
    // The last byte stays zero from the memset, since strncpy adds no terminator when it cuts a
    // long path.
    std::strncpy(ProfilePath, profile.c_str(), sizeof ProfilePath - 1);
    AppInstance = GetModuleHandleA(nullptr);
    RegisterMainWindowClass(AppInstance);
    AppState = AppStateRecord{};
    CountdownSeconds = 0;
    CountdownActive = 0;
    IsWindows95 = 0;
    IsWindowsNTWithTray = 0;
    IsWin32s = 0;
    Ctl3dActive = 0;
    RestoredBySystem = 0;
    WaitingCommand = 0;
    CompanionCallActive = 0;
    PlayedSounds.clear();
    TrayOperations.clear();
    PlaySoundFile = RecordSound;
    CallShellTray = RecordTray;
    SetClock(2026, 11, 21);
    ClearReminderBook(&Reminders);
    quitSeen = false;
}

void MainWindowTest::TearDown()
{
    if (HWND window = Window())
        DestroyWindow(window);
    // Takes what the closed window left in the thread's queue, a quit included, so that the next
    // test does not meet it.
    Pump();
    if (Events) {
        DestroyEventList(Events);
        Events = nullptr;
    }
    ReleaseBackgroundBitmap();
    AppState = AppStateRecord{};
    ReadLocalClock = ReadSystemClock;
}

void MainWindowTest::Start(const std::string& profileText, int showCommand)
{
    // An empty text leaves the file alone, so a second Start can load what an earlier one saved.
    if (!profileText.empty())
        WriteWholeFile(profile, profileText);
    ComputeToday();
    ASSERT_TRUE(LoadSettings());
    BuildMonthGrid();
    ASSERT_TRUE(CreateMainWindow(showCommand));
    Pump();
}

void MainWindowTest::CloseWindowForNextStart()
{
    DestroyWindow(Window());
    Pump();
    quitSeen = false;
}

bool MainWindowTest::Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitSeen = true;
            // Going on after the quit empties the queue; quitSeen stays true for later calls until
            // it is reset.
            continue;
        }
        HandleLoopMessage(message);
    }
    return quitSeen;
}

HWND MainWindowTest::Window() const
{
    HWND window = MainWindow();
    // A handle whose window has been destroyed counts as no window.
    return (window && IsWindow(window)) ? window : nullptr;
}

RECT MainWindowTest::WindowRect() const
{
    // Stays all zeros when there is no window, because GetWindowRect then fails.
    RECT frame = {};
    GetWindowRect(Window(), &frame);
    return frame;
}
