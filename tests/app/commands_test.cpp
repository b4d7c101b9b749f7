/*
 * Drives a real main window through commands, timer ticks and messages from other programs, then
 * reads the global state they change: dates, sounds played, tray operations and the unsaved mark.
 * The clock and any countdown are set before the window starts, because the start reads them. Sent
 * messages are handled at once, while what a handler posts runs only in Pump, which also tells
 * whether the program has quit. Where a handler blocks in a box or dialog, a second thread or a
 * watcher answers it.
 */
#include "tests/app/app_fixture.h"
#include <atomic>
#include <cstring>
#include <thread>
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "app/commands.h"
#include "app/command_wait.h"
#include "app/last_save.h"
#include "app/single_instance.h"
#include "base/messages.h"
#include "calendar/dates.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/support/windows.h"
#include "view/event_list.h"
#include "view/window_paint.h"

namespace {

using Commands = MainWindowTest;

// The file names tell which action plays which key: the Close key's sound belongs to a change of
// month, and the LookAhead key's to the Close command.
const char SOUNDS[] =
    "[General]\r\nUseSound=1\r\n[Sounds]\r\nTodayEvent=today.wav\r\nNoEvent=none.wav\r\n"
    "ChangeTitle=click.wav\r\nClose=month.wav\r\nLookAhead=close.wav\r\n";

void Command(HWND window, int id)
{
    // Sent, not posted, so the handler has finished on return; anything it posted itself still
    // waits for Pump.
    SendMessageA(window, WM_COMMAND, id, 0);
}

// Going back lands on the month's last day and going forward on its first. Weekdays and columns
// count from Sunday as 0: February 1996 begins in column 4, and its 29th is (4 + 28) % 7 = 4, a
// Thursday again.
TEST_F(Commands, MonthNavigationAcrossYearsAndLeapFebruaries)
{
    SetClock(1996, 2, 10);  // Sunday 10 March 1996
    Start(SOUNDS);
    struct Step { int command; int year, month, day, weekday, firstColumn; };
    const Step steps[] = {
        {IDC_PREV_MONTH, 1996, 1, 29, 4, 4},   // into a leap February at its last day
        {IDC_PREV_MONTH, 1996, 0, 31, 3, 1},
        {IDC_PREV_MONTH, 1995, 11, 31, 0, 5},  // back across New Year
        {IDC_NEXT_MONTH, 1996, 0, 1, 1, 1},    // and forward again, at the first day
        {IDC_NEXT_MONTH, 1996, 1, 1, 4, 4},
    };
    for (const Step& s : steps) {
        Command(Window(), s.command);
        // Years are stored from 1900 and months from 0, so January is month 0.
        EXPECT_EQ(DisplayedDate.year + 1900, s.year);
        EXPECT_EQ(DisplayedDate.month, s.month);
        EXPECT_EQ(DisplayedDate.day, s.day);
        EXPECT_EQ(DisplayedDate.weekday, s.weekday);
        EXPECT_EQ(MonthGrid.firstColumn, s.firstColumn) << s.year << "/" << s.month;
    }
    // One sound for each of the five steps, and none from the start.
    EXPECT_EQ(PlayedSounds, std::vector<std::string>(5, "month.wav"));

    SetClock(1997, 2, 1);
    // Home moves the view to the clock's new date; the step back then starts from March 1997.
    Command(Window(), IDC_HOME);
    Command(Window(), IDC_PREV_MONTH);
    EXPECT_EQ(DisplayedDate.day, 28);  // a common year's February
    SetClock(2026, 11, 21);
    Command(Window(), IDC_HOME);
    Command(Window(), IDC_NEXT_MONTH);
    EXPECT_EQ(DisplayedDate.year + 1900, 2027);
    EXPECT_EQ(DisplayedDate.month, 0);
    EXPECT_EQ(DisplayedDate.weekday, 5);  // 1 January 2027 is a Friday
}

TEST_F(Commands, HomeAfterASystemRestorePlaysOnlyTheListSound)
{
    Start(std::string(SOUNDS) + "[Events]\r\nItem0=12/21/2026 today\r\n");
    ShowWindow(Window(), SW_MINIMIZE);
    Command(Window(), IDC_NEXT_MONTH);
    PlayedSounds.clear();
    // The restore only posts the Home command and marks it as its own, so nothing has played until
    // Pump runs it.
    SendMessageA(Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();  // the Home command it posted
    EXPECT_EQ(PlayedSounds, std::vector<std::string>{"today.wav"});
    EXPECT_EQ(DisplayedDate.month, 11);
    // The mark is used up by that one Home. If it stayed set, the Home below would lose its month
    // sound too.
    EXPECT_EQ(RestoredBySystem, 0);
    Command(Window(), IDC_HOME);
    EXPECT_EQ(PlayedSounds, (std::vector<std::string>{"today.wav", "month.wav"}));
}

// The three outcomes have an order: MinOnClose is looked at first, then the tray, and only when
// neither applies does the program end.
TEST_F(Commands, CloseMinimisesHidesOrEnds)
{
    // MinOnClose wins and saves nothing.
    Start("[General]\r\nMinOnClose=1\r\nUseSound=1\r\n[Sounds]\r\nLookAhead=close.wav\r\n");
    AppState.dirty = 1;
    Command(Window(), IDC_CLOSE);
    Pump();
    EXPECT_TRUE(IsIconic(Window()));
    // Minimising keeps the window and its data, so the change stays marked for a later save.
    EXPECT_EQ(AppState.dirty, 1);
    EXPECT_EQ(PlayedSounds.back(), "close.wav");
    CloseWindowForNextStart();

    // The tray keeps a hidden window; the profile is saved.
    IsWindows95 = 1;
    ShellLibrary = LoadLibraryA("shell32.dll");
    Start("[General]\r\nMinOnClose=0\r\nUseTray=1\r\n");
    AppState.dirty = 1;
    Command(Window(), IDC_CLOSE);
    EXPECT_FALSE(Pump());
    EXPECT_FALSE(IsWindowVisible(Window()));
    EXPECT_EQ(AppState.dirty, 0);
    // Close has only hidden this window, so it is destroyed by hand before the next start. The
    // quit this causes must be forgotten below, or a later Pump result would mean nothing.
    DestroyWindow(Window());
    Pump();
    FreeLibrary(ShellLibrary);
    ShellLibrary = nullptr;
    IsWindows95 = 0;
    quitSeen = false;

    // Neither: the program ends and the profile is written.
    Start("[General]\r\nUseTray=0\r\n");
    AppState.dirty = 1;
    Command(Window(), IDC_CLOSE);
    EXPECT_TRUE(Pump());
    EXPECT_EQ(Window(), nullptr);
    EXPECT_NE(ProfileText().find("UseTray=0"), std::string::npos);
}

TEST_F(Commands, ExitAndTheCaptionCloseEndWhateverTheSettings)
{
    // With these settings the Close command would minimise; the caption's close and Exit must not
    // follow it.
    const UINT ways[] = {WM_CLOSE, WM_COMMAND};
    for (UINT way : ways) {
        Start("[General]\r\nMinOnClose=1\r\nUseTray=1\r\n");
        if (way == WM_CLOSE)
            SendMessageA(Window(), WM_CLOSE, 0, 0);
        else
            Command(Window(), IDM_EXIT);
        EXPECT_TRUE(Pump()) << way;
        EXPECT_EQ(Window(), nullptr) << way;
        quitSeen = false;
    }
}

TEST_F(Commands, TimeOutCountsDownThenClosesAndWatchesTheDate)
{
    // Set before Start, as the command line would do. Three ticks take it from 3 to 0, and the
    // third one posts Close.
    CountdownSeconds = 3;
    CountdownActive = 3;
    Start("[General]\r\nUseTray=0\r\nMinOnClose=0\r\n");
    SendMessageA(Window(), WM_TIMER, 1, 0);
    SendMessageA(Window(), WM_TIMER, 1, 0);
    EXPECT_EQ(CountdownSeconds, 1);
    EXPECT_FALSE(Pump());
    // No date watch while the time-out runs.
    SetClock(2026, 11, 22);
    // This tick both ends the countdown and posts Close. The clock already says the 22nd, yet
    // Today stays at the 21st, since a tick serves either the countdown or the date watch.
    SendMessageA(Window(), WM_TIMER, 1, 0);
    EXPECT_EQ(CountdownActive, 0);
    EXPECT_EQ(Today.day, 21);
    EXPECT_TRUE(Pump()) << "the Close command ends the program";
}

TEST_F(Commands, AfterTheTimeOutTheTimerWatchesTheDate)
{
    CountdownSeconds = 1;
    CountdownActive = 1;
    Start("[General]\r\nMinOnClose=1\r\nPopupAt12=0\r\n");  // Close only minimises
    SendMessageA(Window(), WM_TIMER, 1, 0);
    // Runs the posted Close. With MinOnClose set the window survives it, so that there is a timer
    // left to watch the date.
    Pump();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(IsIconic(Window()));
    SetClock(2026, 11, 22);
    SendMessageA(Window(), WM_TIMER, 1, 0);
    EXPECT_EQ(Today.day, 22);
    // Later ticks must not count on below 0, which would look like a negative time-out.
    EXPECT_EQ(CountdownSeconds, 0);
}

TEST_F(Commands, MidnightRefreshesAndRestoresByPopupSetting)
{
    // Setting 0 leaves the window minimised, 2 restores it in any case, and 1 restores it only if
    // the day that just ended had an event.
    const struct { int popup; bool eventsYesterday; bool restored; } cases[] = {
        {0, true, false}, {1, false, false}, {1, true, true}, {2, false, true},
    };
    for (const auto& c : cases) {
        SetClock(2026, 11, 21);
        std::string text = "[General]\r\nPopupAt12=" + std::to_string(c.popup) + "\r\n";
        // The year 0000 makes the event count on 21 December of 2026 too, the day before the tick.
        if (c.eventsYesterday)
            text += "[Events]\r\nItem0=12/21/0000 solstice\r\n";
        WriteWholeFile(profile, text);
        Start("");
        ShowWindow(Window(), SW_MINIMIZE);
        // Moves the view to January first, so that the December found after the tick shows a real
        // return.
        Command(Window(), IDC_NEXT_MONTH);
        SetClock(2026, 11, 22);
        SendMessageA(Window(), WM_TIMER, 1, 0);
        EXPECT_EQ(!IsIconic(Window()), c.restored) << c.popup << c.eventsYesterday;
        EXPECT_EQ(Today.day, 22);
        EXPECT_EQ(DisplayedDate.month, 11) << "back to today's month";
        // Cells count from 1, and day d is at firstColumn + d. December 2026 has column 2, so the
        // 22nd is cell 24. The mask leaves out other flags the cell may have.
        EXPECT_EQ(DayCells[MonthGrid.firstColumn + 22] & CELL_TODAY, CELL_TODAY);
        CloseWindowForNextStart();
    }
}

TEST_F(Commands, SecondCopyShowsAHiddenWindowWithoutSound)
{
    Start(SOUNDS);
    Command(Window(), IDC_NEXT_MONTH);
    ShowWindow(Window(), SW_HIDE);
    PlayedSounds.clear();
    // What a second copy sends to the first one. It brings back today's month as Home does, but
    // silently.
    SendMessageA(Window(), MSG_SHOW_INSTANCE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(DisplayedDate.month, 11);
    EXPECT_TRUE(PlayedSounds.empty());
}

TEST_F(Commands, AClickOnAnEmptyCellDoesNothing)
{
    Start(SOUNDS);
    ASSERT_EQ(DayCells[1], 0);  // December 2026 begins on a Tuesday
    // Cell 1 is the Sunday before the month's first day. "#32770" is the system's class for
    // dialogs, so finding none means that no day dialog opened.
    Command(Window(), IDC_DAY_BASE + 1);
    EXPECT_TRUE(PlayedSounds.empty());
    EXPECT_EQ(FindWindowA("#32770", "Daymark"), nullptr);
}

TEST_F(Commands, AFailedSaveIsToldAndTriedAgain)
{
    Start("[General]\r\nUseTray=0\r\nMinOnClose=0\r\n");
    // The folder "missing" does not exist, so each write to this path fails.
    std::string unwritable = folder.file("missing\\daymark.ini");
    lstrcpynA(ProfilePath, unwritable.c_str(), sizeof ProfilePath);
    AppState.dirty = 1;
    {
        // Without the library: its box, then the save point's.
        MessageBoxWatcher watcher("Daymark", 2);
        Command(Window(), IDM_OPTIONS);
        std::string texts = watcher.Text();
        EXPECT_NE(texts.find("Error loading DAYMARK.DLL"), std::string::npos) << texts;
        EXPECT_NE(texts.find("could not save"), std::string::npos) << texts;
        // The mark must survive a failed save, or the next save point would take the data as
        // saved.
        EXPECT_EQ(AppState.dirty, 1);
    }
    // The last save of the run cannot wait for a later one: the user is
    // asked, and here chooses to quit without saving.
    std::string lastSaveText;
    // DestroyWindow does not return until the dialog is answered, so another thread has to press
    // the button. The join comes before lastSaveText is read.
    std::thread chooser([&] { PressLastSaveButton(IDC_QUIT_UNSAVED, PATIENCE_MS, &lastSaveText); });
    DestroyWindow(Window());
    chooser.join();
    EXPECT_NE(lastSaveText.find("could not save"), std::string::npos) << lastSaveText;
    EXPECT_NE(lastSaveText.find(unwritable), std::string::npos) << lastSaveText;
    EXPECT_EQ(AppState.dirty, 1);
    Pump();
}

}  // namespace

namespace {

// True when the window waits to be repainted at the given client point.
bool NeedsPaintAt(HWND window, POINT point)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // The region must exist before the call, which only fills it. FALSE leaves the background
    // unerased, so that looking changes nothing.
    bool needs = GetUpdateRgn(window, region, FALSE) != NULLREGION && PtInRegion(region, point.x, point.y);
    DeleteObject(region);
    return needs;
}

TEST_F(Commands, NewMonthAndNewDayRedrawTheTitleAndEveryTile)
{
    Start("[General]\r\nPopupAt12=0\r\n");
    Pump();  // painted: the title's rectangle is known
    // Painting sets this rectangle. An empty one would make the point below meaningless, so the
    // test stops here.
    ASSERT_GT(MonthTitleRect.bottom, MonthTitleRect.top);
    POINT title = {(MonthTitleRect.left + MonthTitleRect.right) / 2, (MonthTitleRect.top + MonthTitleRect.bottom) / 2};

    const struct { const char* name; void (*act)(HWND); } cases[] = {
        {"next month", [](HWND w) { SendMessageA(w, WM_COMMAND, IDC_NEXT_MONTH, 0); }},
        {"home", [](HWND w) { SendMessageA(w, WM_COMMAND, IDC_HOME, 0); }},
        {"midnight", [](HWND w) { SetClock(2026, 11, 22); SendMessageA(w, WM_TIMER, 1, 0); }},
        {"second copy", [](HWND w) { SendMessageA(w, MSG_SHOW_INSTANCE, 0, 0); }},
    };
    for (const auto& c : cases) {
        // Clears what still waits to be painted, so that only the action can mark it again. Each
        // tile is a window with an update region of its own and is cleared separately.
        ValidateRect(Window(), nullptr);
        // A month of 31 days that begins in column 6 reaches cell 6 + 31 = 37, the last tile.
        for (int k = 1; k <= 37; ++k)
            ValidateRect(Control(IDC_DAY_BASE + k), nullptr);
        c.act(Window());
        EXPECT_TRUE(NeedsPaintAt(Window(), title)) << c.name;
        for (int k = 1; k <= 37; ++k) {
            RECT update;
            // Tiles outside the month are hidden, and a hidden window collects no update region.
            if (IsWindowVisible(Control(IDC_DAY_BASE + k))) {
                EXPECT_TRUE(GetUpdateRect(Control(IDC_DAY_BASE + k), &update, FALSE)) << c.name << " tile " << k;
            }
        }
    }
}

}  // namespace

namespace {

TEST_F(Commands, TheSaveFailureNamesTheLongestPathWhole)
{
    Start("[General]\r\nUseTray=0\r\n");
    std::string unwritable = folder.file("missing\\");
    // Pads the name until folder, name and the 4 characters of ".ini" make PROFILE_PATH_SIZE - 1,
    // which leaves one byte for the ending null.
    unwritable += std::string(PROFILE_PATH_SIZE - 1 - unwritable.size() - 4, 'p') + ".ini";
    ASSERT_EQ(unwritable.size(), PROFILE_PATH_SIZE - 1);
    std::memcpy(ProfilePath, unwritable.c_str(), unwritable.size() + 1);
    AppState.dirty = 1;
    MessageBoxWatcher watcher("Daymark");
    SaveIfDirty(Window());
    const std::string text = watcher.Text();
    // The line breaks on both sides prove that neither end of the path was cut off.
    EXPECT_NE(text.find("\n" + unwritable + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Daymark will try again at the next save.\n"), std::string::npos) << text;
    // Later saves go to the test's own profile again.
    lstrcpynA(ProfilePath, profile.c_str(), sizeof ProfilePath);
}

}  // namespace

namespace {

// The last save's dialog; null when none is shown.
HWND LastSaveDialog()
{
    HWND dialog = FindShownWindow("#32770", "Daymark", GetCurrentProcessId());
    // Message boxes have the same class and title; only the last save's dialog has this button.
    return dialog && GetDlgItem(dialog, IDC_QUIT_UNSAVED) ? dialog : nullptr;
}

// The time-out's Close comes while a save point tells of its failure: it
// waits for the box, and then ends the program.
TEST_F(Commands, ACloseDuringASaveBoxWaitsForTheBox)
{
    Start("[General]\r\nUseTray=0\r\nMinOnClose=0\r\n");
    HWND window = Window();
    lstrcpynA(ProfilePath, folder.file("missing\\daymark.ini").c_str(), sizeof ProfilePath);
    AppState.dirty = 1;
    std::string boxText;
    bool lastSaveAsked = false, windowUnderTheBox = false;
    // SaveIfDirty stays inside the box's message loop on the main thread, so the user's part needs
    // a thread of its own.
    std::thread user([&] {
        HWND box = WaitForShownWindow("#32770", "Daymark", GetCurrentProcessId());
        if (!box)
            return;
        boxText = ControlText(box, BOX_TEXT_ID);
        // Posted, so that the box's own loop hands it to the main window while the box is still
        // open.
        PostMessageA(window, WM_COMMAND, IDC_CLOSE, 0);  // as the time-out posts it
        // Gives that loop time to deliver the Close; a wrong reaction would show within it.
        Sleep(500);
        // Should the window have begun its end after all, the dialog is answered here, so that the
        // test fails and does not hang.
        if (HWND dialog = LastSaveDialog()) {
            lastSaveAsked = true;
            PostMessageA(dialog, WM_COMMAND, IDC_QUIT_UNSAVED, 0);
            WaitUntilGone(dialog);
        }
        // Must be read before OK is pressed, since the box is gone afterwards.
        windowUnderTheBox = IsWindow(window) && IsWindow(box);
        if (IsWindow(box))
            PressOk(box);
    });
    SaveIfDirty(window);
    user.join();
    ASSERT_NE(boxText.find("could not save"), std::string::npos) << boxText;
    EXPECT_FALSE(lastSaveAsked) << "the window was destroyed under the box";
    EXPECT_TRUE(windowUnderTheBox);
    EXPECT_EQ(WaitingCommand, IDC_CLOSE);

    // Once the box is answered the Close runs, as a command's end posts it.
    lstrcpynA(ProfilePath, profile.c_str(), sizeof ProfilePath);
    // The path is good again, so the last save succeeds without asking, and Pump can run the Close
    // to its end.
    PostWaitingCommand(window);
    EXPECT_TRUE(Pump());
    EXPECT_EQ(Window(), nullptr);
    EXPECT_NE(ProfileText().find("Position="), std::string::npos);
}

// Until the main thread is back, answers whatever else the program asks,
// so that a window that does take a request fails the test instead of
// hanging it.
void AnswerTheRestUntil(const std::atomic<bool>& back)
{
    // Gives up after 200 rounds of 100 ms, about 20 seconds, even if the main thread never comes
    // back.
    for (int tries = 0; !back && tries < 200; ++tries) {
        if (HWND dialog = FindShownWindow("#32770", nullptr, GetCurrentProcessId()))
            PostMessageA(dialog, WM_COMMAND, GetDlgItem(dialog, IDC_QUIT_UNSAVED) ? IDC_QUIT_UNSAVED : IDOK, 0);
        Sleep(100);
    }
}

// Sends as another program would, which does not wait for ever.
LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stays 0 if the window does not answer within the 5 seconds.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 5000, &answer);
    return static_cast<LRESULT>(answer);
}

// While the last save asks what to do, nothing reaches the window: a second
// copy's show request and calendar file are refused, so that it waits and
// runs afterwards, and the tray icon is gone before the dialog shows.
TEST_F(Commands, WhileItsLastSaveAsksTheWindowTakesNothing)
{
    IsWindows95 = 1;
    Start("[General]\r\nUseTray=1\r\nMinOnClose=0\r\n");
    HWND window = Window();
    ShowWindow(window, SW_HIDE);  // in the tray
    lstrcpynA(ProfilePath, folder.file("missing\\daymark.ini").c_str(), sizeof ProfilePath);
    AppState.dirty = 1;
    // From here the list holds only what the ending does to the icon.
    TrayOperations.clear();
    std::vector<DWORD> trayWhileAsking;
    // These start as the opposite of what is expected, so that a question never asked cannot pass.
    LRESULT showAnswer = 0, copyDataAnswer = TRUE;
    bool asked = false, shownWhileAsking = false, enabledWhileAsking = true;
    std::atomic<bool> back{false};
    std::thread user([&] {
        HWND dialog = nullptr;
        asked = WaitFor([&] { return (dialog = LastSaveDialog()) != nullptr; });
        if (asked) {
            // Copied before anything is sent to the window, to show that the icon went before the
            // dialog came.
            trayWhileAsking = TrayOperations;
            showAnswer = Ask(window, MSG_SHOW_INSTANCE, 0, 0);
            char path[] = "C:\\later.ics";
            // The size counts the ending null, so the receiver gets a complete string.
            COPYDATASTRUCT data = {COPYDATA_IMPORT_CALENDAR, sizeof path, path};
            copyDataAnswer = Ask(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
            Ask(window, MSG_TRAY_CALLBACK, 0x7F05, WM_LBUTTONDOWN);  // a click on the icon
            Ask(window, MSG_UPDATE_TRAY, 0, 0);
            shownWhileAsking = IsWindowVisible(window) != FALSE;
            enabledWhileAsking = IsWindowEnabled(window) != FALSE;
            PostMessageA(dialog, WM_COMMAND, IDC_QUIT_UNSAVED, 0);
        }
        AnswerTheRestUntil(back);
    });
    Command(window, IDM_EXIT);
    // Set before the join, because the thread goes on answering dialogs until it sees this.
    back = true;
    user.join();
    ASSERT_TRUE(asked);
    EXPECT_EQ(trayWhileAsking, std::vector<DWORD>{NIM_DELETE});
    EXPECT_EQ(showAnswer, SHOW_REFUSED_ENDING);
    EXPECT_EQ(copyDataAnswer, FALSE);
    EXPECT_FALSE(shownWhileAsking);
    EXPECT_FALSE(enabledWhileAsking);
    EXPECT_TRUE(Pump());
    EXPECT_EQ(Window(), nullptr);
    // Destroying the window after the dialog must not delete the icon a second time.
    EXPECT_EQ(TrayOperations, std::vector<DWORD>{NIM_DELETE}) << "the icon was removed once";
}

}  // namespace
