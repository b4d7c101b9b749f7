#include "app/message_loop.h"
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "app/command_wait.h"
#include "app/ctl3d.h"
#include "app/grid_keys.h"
#include "app/main_window.h"
#include "app/reminder_window.h"
#include "app/stop_box.h"
#include "base/messages.h"
#include "resources/resource.h"
#include "view/keyboard_cues.h"

// A Close or Exit that came while the re-creation waited is meant for the
// new window, so it is posted to that one.
static void RecreateMainWindow()
{
    NoteRecreationDone();
    if (!MainWindow())
        return;  // the final destruction came first
    if (!CreateMainWindow(SW_RESTORE)) {
        ShowStopBox(nullptr, "Daymark could not create its window.", true);
        PostQuitMessage(0);
        return;
    }
    PostWaitingCommand(MainWindow());
    // Calendar files that waited for an import's box go on in the new window.
    ImportCalendarFileAfterStart(MainWindow());
}

// The focus is shown once the user has used the keyboard in the window,
// and hidden again by a click, as Windows does it.
static void FollowInputForCues(const MSG& message)
{
    HWND window = MainWindow();
    if (!window || (message.hwnd != window && !IsChild(window, message.hwnd)))
        return;
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        SetKeyboardCues(window, true);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        SetKeyboardCues(window, false);
        break;
    }
}

// Enter on a day of the grid opens its editor as a click does; anywhere
// else it works like the Close button.
static void TakeEnter(const MSG& message)
{
    HWND window = MainWindow();
    if (IsDayButton(window, message.hwnd)) {
        const int id = GetDlgCtrlID(message.hwnd);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(message.hwnd));
    } else {
        PostMessageA(window, WM_COMMAND, IDC_CLOSE, 0);
    }
}

// Ctrl+F, alone with Ctrl, in the window or one of its controls.
static bool IsFindKey(const MSG& message)
{
    HWND window = MainWindow();
    return message.wParam == 'F' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0 &&
           GetKeyState(VK_SHIFT) >= 0 && window && (message.hwnd == window || IsChild(window, message.hwnd));
}

// The loop takes these messages itself: the window is not a dialog, so
// they stand in for the dialog manager's keyboard handling.
bool TakeLoopMessage(const MSG& message)
{
    FollowInputForCues(message);
    switch (message.message) {
    case MSG_RECREATE_WINDOW:
        RecreateMainWindow();
        return true;
    case MSG_CTL3D_SUBCLASS:
        if (Ctl3dActive)
            Ctl3dSubclassWindow(MainWindow());
        return true;
    case WM_DLGBORDER:
        // Only ever sent, with a pointer: a posted one is not the library's.
        return true;
    case WM_KEYDOWN:
        if (message.wParam == VK_RETURN) {
            TakeEnter(message);
            return true;
        }
        if (message.wParam == VK_TAB) {
            PostMessageA(MainWindow(), WM_CHAR, 9, 0);
            return true;
        }
        if (message.wParam == VK_F1) {
            PostMessageA(MainWindow(), WM_COMMAND, IDM_HELP_TOPICS, 0);
            return true;
        }
        if (IsFindKey(message)) {
            PostMessageA(MainWindow(), WM_COMMAND, IDM_FIND, 0);
            return true;
        }
        if (IsGridKey(message.wParam) && IsDayButton(MainWindow(), message.hwnd)) {
            PostMessageA(MainWindow(), MSG_GRID_KEY, message.wParam, 0);
            return true;
        }
        return false;
    }
    return false;
}

void HandleLoopMessage(const MSG& message)
{
    // IsDialogMessageA only reads the message, whatever its old signature says.
    if (TakeReminderMessage(const_cast<MSG*>(&message)))
        return;
    if (!TakeLoopMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (RecreationNoted())
        RecreateMainWindow();
}

int RunMessageLoop()
{
    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 0;
        HandleLoopMessage(message);
    }
    return static_cast<int>(message.wParam);
}
