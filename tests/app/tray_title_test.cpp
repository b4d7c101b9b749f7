/*
 * Sends messages to the real main window and checks its title, menu bar, place and tray icon. A
 * test sets the platform flag it needs, passes a profile text to Start and then compares the
 * window with globals such as TitleHidden, Dragging and SavedMenu. Tray calls and sounds are read
 * back from TrayOperations, TrayIconData and PlayedSounds. An open tray menu holds up the thread
 * that sent the click, so a helper thread works it.
 */
#include "tests/app/app_fixture.h"
#include <shellapi.h>
#include "app/app_globals.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "base/messages.h"
#include "app/title_bar.h"
#include "app/tray_icon.h"
#include "calendar/dates.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/support/menus.h"
#include "tests/support/windows.h"

namespace {

using TrayAndTitle = MainWindowTest;

int Height(const RECT& r) { return r.bottom - r.top; }

TEST_F(TrayAndTitle, HiddenTitleStartsShorterAndADoubleClickShowsIt)
{
    Start("[General]\r\nHideTitle=0\r\n");
    int fullHeight = Height(WindowRect());
    CloseWindowForNextStart();

    Start("[General]\r\nHideTitle=1\r\nUseSound=1\r\n[Sounds]\r\nDropShadow=toggle.wav\r\n");
    // Hiding the title takes the menu bar away too, so both heights are missing: with 19 pixels
    // each the window is 38 shorter.
    int bars = GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(GetWindowLongA(Window(), GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_EQ(GetMenu(Window()), nullptr);
    EXPECT_EQ(Height(WindowRect()), fullHeight - bars);
    int top = WindowRect().top;

    SendMessageA(Window(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 3));
    // WS_CAPTION is made of two style bits, so the masked value is compared with the whole
    // constant, not just with zero.
    EXPECT_EQ(GetWindowLongA(Window(), GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(GetMenu(Window()), SavedMenu);
    EXPECT_EQ(Height(WindowRect()), fullHeight);
    EXPECT_EQ(WindowRect().top, top);
    EXPECT_EQ(PlayedSounds, std::vector<std::string>{"toggle.wav"});

    SendMessageA(Window(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(TitleHidden, 1);
    EXPECT_EQ(Height(WindowRect()), fullHeight - bars);
}

TEST_F(TrayAndTitle, AHiddenMenuBarGoesWithItsWindow)
{
    Start("[General]\r\nHideTitle=1\r\n");
    // Windows destroys a menu together with its window only while it is attached. This one is
    // detached and has to be destroyed separately; its handle is noted before CreateMainWindow
    // replaces SavedMenu.
    HMENU menu = SavedMenu;
    ASSERT_TRUE(IsMenu(menu));
    ASSERT_EQ(GetMenu(Window()), nullptr);
    GeneralSettings.AltLayout = 1;
    ASSERT_TRUE(CreateMainWindow(SW_RESTORE));
    EXPECT_NE(SavedMenu, menu);
    EXPECT_FALSE(IsMenu(menu)) << "the old window's detached menu bar is left behind";
}

TEST_F(TrayAndTitle, DraggingOnlyWhileTheTitleIsHidden)
{
    // moved multiplies the expected shift: the cursor goes from 20,20 to 50,40 inside the window,
    // so the window moves by 30 and 20 with 1 and stays with 0.
    const struct { const char* hide; int moved; } cases[] = {{"0", 0}, {"1", 1}};
    for (const auto& c : cases) {
        Start(std::string("[General]\r\nHideTitle=") + c.hide + "\r\nPosition=100 100\r\n");
        RECT before = WindowRect();
        SetCursorPos(before.left + 20, before.top + 20);
        // The button and move messages carry no coordinates, so the distance can only come from
        // the cursor position set before each.
        SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SetCursorPos(before.left + 50, before.top + 40);
        SendMessageA(Window(), WM_MOUSEMOVE, MK_LBUTTON, 0);
        SendMessageA(Window(), WM_LBUTTONUP, 0, 0);
        EXPECT_EQ(WindowRect().left, before.left + 30 * c.moved) << c.hide;
        EXPECT_EQ(WindowRect().top, before.top + 20 * c.moved) << c.hide;
        EXPECT_EQ(Dragging, 0);
        // A double-click without HideTitle does nothing at all.
        if (c.moved == 0) {
            SendMessageA(Window(), WM_LBUTTONDBLCLK, 0, 0);
            EXPECT_EQ(TitleHidden, 0);
        }
        CloseWindowForNextStart();
    }
}

TEST_F(TrayAndTitle, AboutHidesAShownTitleAgain)
{
    Start("[General]\r\nHideTitle=1\r\n");
    SendMessageA(Window(), WM_LBUTTONDBLCLK, 0, 0);
    ASSERT_EQ(TitleHidden, 0);
    MessageBoxWatcher watcher("Daymark");  // no library beside the test program
    // The message box keeps this call from returning until it is closed, so the watcher has to be
    // waiting beforehand.
    SendMessageA(Window(), WM_COMMAND, IDM_ABOUT, 0);
    EXPECT_NE(watcher.Text().find("DAYMARK.DLL"), std::string::npos);
    EXPECT_EQ(TitleHidden, 1);
}

TEST_F(TrayAndTitle, TrayIconFollowsTheWindowOnWindows95)
{
    // Set before Start; without it UseTray ends up 0, as WithoutATrayNoIconAndCloseNeverHides
    // shows.
    IsWindows95 = 1;
    Start("[General]\r\nUseTray=1\r\n");
    EXPECT_EQ(TrayOperations, std::vector<DWORD>{NIM_ADD});
    // Six 4-byte members and the 64 characters of the tip make 88 bytes, the size of the
    // structure's first form in a 32-bit build.
    EXPECT_EQ(TrayIconData.cbSize, 88u);
    EXPECT_EQ(TrayIconData.uID, 0x7F05u);
    EXPECT_EQ(TrayIconData.uCallbackMessage, MSG_TRAY_CALLBACK);
    EXPECT_EQ(TrayIconData.hWnd, Window());
    EXPECT_STREQ(TrayIconData.szTip, "Daymark");
    EXPECT_NE(TrayIconData.hIcon, nullptr);

    // A new layout: the old icon goes with the old window, a new one comes.
    GeneralSettings.AltLayout = 1;
    ASSERT_TRUE(CreateMainWindow(SW_RESTORE));
    EXPECT_EQ(TrayOperations, (std::vector<DWORD>{NIM_ADD, NIM_DELETE, NIM_ADD}));
    EXPECT_EQ(TrayIconData.hWnd, Window());

    GeneralSettings.UseTray = 0;
    // Brings the icon in line with UseTray. uFlags follows: 0 once the icon is gone, all three
    // flags once it is back.
    SendMessageA(Window(), MSG_UPDATE_TRAY, 0, 0);
    EXPECT_EQ(TrayOperations.back(), DWORD(NIM_DELETE));
    EXPECT_EQ(TrayIconData.uFlags, 0u);
    GeneralSettings.UseTray = 1;
    SendMessageA(Window(), MSG_UPDATE_TRAY, 0, 0);
    EXPECT_EQ(TrayOperations.back(), DWORD(NIM_ADD));
    EXPECT_EQ(TrayIconData.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));

    // The shell restarted: the icon comes back.
    size_t before = TrayOperations.size();
    SendMessageA(Window(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_EQ(TrayOperations.size(), before + 1);

    DestroyWindow(Window());
    EXPECT_EQ(TrayOperations.back(), DWORD(NIM_DELETE));
}

TEST_F(TrayAndTitle, ALeftClickOnTheIconRestoresTodayWithTheListSound)
{
    IsWindows95 = 1;
    Start("[General]\r\nUseTray=1\r\nUseSound=1\r\n[Sounds]\r\nTodayEvent=today.wav\r\n"
          "[Events]\r\nItem0=12/21/0000 solstice\r\n");
    SendMessageA(Window(), WM_COMMAND, IDC_NEXT_MONTH, 0);
    ShowWindow(Window(), SW_HIDE);
    PlayedSounds.clear();
    EXPECT_EQ(SendMessageA(Window(), MSG_TRAY_CALLBACK, 0x7F05, WM_LBUTTONDOWN), 1);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(DisplayedDate.month, 11);
    EXPECT_EQ(PlayedSounds, std::vector<std::string>{"today.wav"});
}

TEST_F(TrayAndTitle, WithoutATrayNoIconAndCloseNeverHides)
{
    Start("[General]\r\nUseTray=1\r\nMinOnClose=0\r\n");
    EXPECT_EQ(GeneralSettings.UseTray, 0);
    EXPECT_TRUE(TrayOperations.empty());
    // Switched on later, as the options could: Close still ends the program.
    GeneralSettings.UseTray = 1;
    SendMessageA(Window(), MSG_UPDATE_TRAY, 0, 0);
    // Without an icon the user could not bring a hidden window back, so Close has to end the
    // program even with UseTray forced on.
    SendMessageA(Window(), WM_COMMAND, IDC_CLOSE, 0);
    EXPECT_TRUE(Pump());
    EXPECT_TRUE(TrayOperations.empty());
}

}  // namespace

namespace {

TEST_F(TrayAndTitle, ADragEndsWhenTheMouseIsTakenAway)
{
    Start("[General]\r\nHideTitle=1\r\nPosition=100 100\r\n");
    RECT before = WindowRect();
    SetCursorPos(before.left + 20, before.top + 20);
    SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_EQ(Dragging, 1);
    // Windows reports the lost capture with WM_CAPTURECHANGED and no button-up message follows, so
    // the drag has to end on that alone.
    ReleaseCapture();  // as when another window takes the mouse
    EXPECT_EQ(Dragging, 0);
    SetCursorPos(before.left + 60, before.top + 60);
    SendMessageA(Window(), WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(WindowRect().left, before.left);
}

}  // namespace

namespace {

TEST_F(TrayAndTitle, OnWin32sTheLineUnderTheMenuTakesTheMenuColour)
{
    IsWin32s = 1;
    Start("[General]\r\nHideTitle=0\r\n");
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    RECT frame = WindowRect();
    int width = frame.right - frame.left;
    // A window DC counts from the window's top left corner, frame included. With a caption of 19,
    // a frame of 3 and a menu of 19 pixels, bottom is 42 and the band is rows 40 and 41.
    int bottom = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYMENU) + 1;
    int left = GetSystemMetrics(SM_CXDLGFRAME) + 1;
    HDC dc = GetWindowDC(Window());
    COLORREF menu = GetSysColor(COLOR_MENU);
    // The band two pixels high under the menu bar, across the window.
    const POINT painted[] = {{left, bottom - 2}, {width / 2, bottom - 1}, {width - left - 1, bottom - 1}};
    for (const POINT& p : painted)
        EXPECT_EQ(GetPixel(dc, p.x, p.y), menu) << p.x << "," << p.y;
    ReleaseDC(Window(), dc);
}

}  // namespace

namespace {

struct MenuScript {
    HWND owner;
    HWND previousMenu;         // a menu window of an earlier round, perhaps not yet gone
    std::vector<UINT> keys;    // pressed once the menu is open
    UINT restoreState = 0xFFFFFFFF;
};

// Waits for the pop-up menu, notes the state of "Restore" and presses the keys.
DWORD WINAPI WorkTheMenu(void* parameter)
{
    auto* script = static_cast<MenuScript*>(parameter);
    HWND menuWindow = WaitForPopupMenu(script->owner, PATIENCE_MS, script->previousMenu);
    if (menuWindow) {
        script->previousMenu = menuWindow;
        // Read before the keys are pressed, since they close the menu and its state would be gone.
        script->restoreState = GetMenuState(MenuOfWindow(menuWindow), IDM_TRAY_RESTORE, MF_BYCOMMAND);
        for (UINT key : script->keys)
            PressKey(script->owner, key);
    }
    return 0;
}

// Carries the last menu window from one right click to the next, so the helper does not take a
// closing menu for the new one.
HWND LastMenuWindow;

void RightClickTheIcon(HWND window, MenuScript& script)
{
    script.owner = window;
    script.previousMenu = LastMenuWindow;
    // The helper starts first: the message below does not return while the menu is open, so this
    // thread could not press the keys itself.
    HANDLE helper = CreateThread(nullptr, 0, WorkTheMenu, &script, 0, nullptr);
    SendMessageA(window, MSG_TRAY_CALLBACK, 0x7F05, WM_RBUTTONUP);
    WaitForSingleObject(helper, 20000);
    CloseHandle(helper);
    LastMenuWindow = script.previousMenu;
}

TEST_F(TrayAndTitle, TrayMenuGreysRestoreWhileShownAndExitEnds)
{
    IsWindows95 = 1;
    Start("[General]\r\nUseTray=1\r\nMinOnClose=1\r\n");

    MenuScript dismiss;
    dismiss.keys = {VK_ESCAPE};
    RightClickTheIcon(Window(), dismiss);
    EXPECT_NE(dismiss.restoreState & MF_GRAYED, 0u) << "Restore is greyed while the window shows";
    EXPECT_NE(Window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Window()));

    MenuScript exit;
    // In a menu just opened nothing is selected, and Up then goes to the last item.
    exit.keys = {VK_UP, VK_RETURN};  // the last item
    RightClickTheIcon(Window(), exit);
    EXPECT_TRUE(Pump());
    EXPECT_EQ(Window(), nullptr) << "Exit ends the program whatever MinOnClose says";
}

}  // namespace
