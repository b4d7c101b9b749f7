#include "app/window_proc.h"
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "app/calendar_refresh.h"
#include "app/command_wait.h"
#include "app/commands.h"
#include "app/program_end.h"
#include "app/ctl3d.h"
#include "app/grid_keys.h"
#include "app/help.h"
#include "app/reminder_window.h"
#include "app/reminders.h"
#include "app/subscriptions.h"
#include "base/messages.h"
#include "app/title_bar.h"
#include "app/tray_icon.h"
#include "app/window_lifecycle.h"
#include "resources/resource.h"
#include "view/day_tile.h"
#include "view/event_list.h"
#include "view/keyboard_cues.h"
#include "view/window_background.h"
#include "view/window_paint.h"

constexpr UINT UI_STATE_UPDATE = 0x0128;  // WM_UPDATEUISTATE, Windows 2000 on

static LRESULT OnSystemCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Exactly SC_RESTORE: the list's sound now, and Home without its own.
    if (wParam == SC_RESTORE) {
        // Set before the post, so that it stands when the Home command is handled. The command
        // waits in the queue, while DefWindowProcA below restores the window in this same call.
        RestoredBySystem = 1;
        PostMessageA(window, WM_COMMAND, IDC_HOME, 0);
        PlayListSound(window);
    }
    return DefWindowProcA(window, WM_SYSCOMMAND, wParam, lParam);
}

static LRESULT OnShowInstance(HWND window)
{
    // The calendar goes to today before the window is shown, so that it does not appear with an
    // old date first.
    ShowCalendarChange(window, SHOW_TODAY);
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return 0;
}

// The Tab stops in their order, the grid one of them, after ">" and before
// Close. The list is none: from it, as from anywhere else, Tab goes to Close.
constexpr int GRID_STOP = IDC_DAY_BASE;
constexpr int TAB_STOPS[] = {IDC_CLOSE, IDC_HOME, IDC_PREV_MONTH, IDC_NEXT_MONTH, GRID_STOP};
constexpr int TAB_STOP_COUNT = sizeof TAB_STOPS / sizeof TAB_STOPS[0];

static int NextStop(int current, bool backwards)
{
    // Day buttons are numbered from IDC_DAY_BASE + 1 to IDC_DAY_BASE + DAY_BUTTON_COUNT; whichever
    // has the focus counts as the one grid stop.
    if (current > IDC_DAY_BASE && current <= IDC_DAY_BASE + DAY_BUTTON_COUNT)
        current = GRID_STOP;
    // Going back adds 4 rather than taking 1, which keeps the index from going negative: from
    // IDC_CLOSE at 0, (0 + 4) % 5 = 4, the grid; forward from the grid, (4 + 1) % 5 = 0, Close.
    for (int i = 0; i < TAB_STOP_COUNT; ++i) {
        if (TAB_STOPS[i] == current)
            return TAB_STOPS[(i + (backwards ? TAB_STOP_COUNT - 1 : 1)) % TAB_STOP_COUNT];
    }
    return IDC_CLOSE;
}

// Shift+Tab goes the other way round.
static LRESULT OnChar(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (wParam != 9)
        return DefWindowProcA(window, WM_CHAR, wParam, lParam);
    HWND focus = GetFocus();
    int current = focus ? GetDlgCtrlID(focus) : 0;
    // Shift+Tab arrives as character 9 as well, so only the key state tells the direction; it is
    // negative while Shift is down.
    int next = NextStop(current, GetKeyState(VK_SHIFT) < 0);
    if (next == GRID_STOP)
        FocusGrid(window);
    else
        SetFocus(GetDlgItem(window, next));
    return 0;
}

// The focus a control had when the window was left comes back with the
// window, as a dialog keeps it, so that the keys go on where they were.
static HWND FocusWhenLeft;

static LRESULT OnActivate(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Once the activation is done: the system brings the window to the
    // front after this message.
    if (LOWORD(wParam) != WA_INACTIVE && ReminderWindow)
        PostMessageA(window, MSG_REMINDER_IN_FRONT, 0, 0);
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Null unless a child of this window had the focus, so that a control remembered from an
        // earlier time does not come back.
        FocusWhenLeft = (focus && IsChild(window, focus)) ? focus : nullptr;
    } else if (FocusWhenLeft && IsChild(window, FocusWhenLeft) && IsWindowVisible(FocusWhenLeft) &&
               !IsIconic(window)) {
        // Returning after this skips DefWindowProcA, which would give the focus to the window
        // itself. The tests above drop a control that was destroyed or hidden since.
        SetFocus(FocusWhenLeft);
        return 0;
    }
    return DefWindowProcA(window, WM_ACTIVATE, wParam, lParam);
}

static LRESULT OnContextMenu(HWND window, WPARAM wParam, LPARAM lParam)
{
    HWND clicked = reinterpret_cast<HWND>(wParam);
    if (clicked != window) {
        HMENU menus = LoadMenuA(AppInstance, "MNU_POPUP");
        if (menus) {
            // TPM_RETURNCMD returns the choice instead of sending WM_COMMAND; 0 means the menu was
            // dismissed.
            UINT choice = TrackPopupMenu(GetSubMenu(menus, 1), TPM_RETURNCMD | TPM_RIGHTBUTTON, LOWORD(lParam),
                                         HIWORD(lParam), 0, window, nullptr);
            DestroyMenu(menus);
            if (choice == IDM_WHATS_THIS)
                ShowControlHelp(window, clicked);
        }
    }
    return DefWindowProcA(window, WM_CONTEXTMENU, wParam, lParam);
}

static LRESULT OnPaint(HWND window)
{
    if (IsIconic(window))
        return DefWindowProcA(window, WM_PAINT, 0, 0);
    if (IsWin32s && !TitleHidden)
        PaintMenuLine(window);
    return PaintMainWindow(window);
}

static LRESULT OnDrawItem(const DRAWITEMSTRUCT* item)
{
    // Whatever is not a list box is drawn as a day button, so another kind of owner-drawn control
    // needs its own branch.
    if (item->CtlType == ODT_LISTBOX)
        DrawEventItem(item);
    else
        DrawDayButton(item);
    return TRUE;
}

// The 3-D library asks from this thread, with a pointer of its own; one
// sent from another thread or program carries no pointer to write to (a
// posted one the loop drops).
static LRESULT OnDialogBorder(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (Ctl3dActive && IsIconic(window) && lParam && !InSendMessage())
        *reinterpret_cast<int*>(lParam) = 0;
    return DefWindowProcA(window, WM_DLGBORDER, wParam, lParam);
}

// A change of the regional settings ("intl") may change the names, the
// headings' dates and the first day of the week.
static LRESULT OnSettingChange(HWND window, LPARAM lParam)
{
    const char* section = reinterpret_cast<const char*>(lParam);
    // The section is null when the change names none.
    if (section && lstrcmpiA(section, "intl") == 0)
        ShowCalendarChange(window, SHOW_LOOK);
    return 0;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT refusal = 0;
    if (ProgramEnding() && RefuseWhileEnding(message, &refusal))
        return refusal;
    switch (message) {
    case WM_CREATE:
        AcceptDroppedFiles(window);
        return OnCreate(window);
    case WM_DESTROY: return OnDestroy(window);
    case WM_PAINT: return OnPaint(window);
    case WM_CLOSE:
        EndProgram(window);
        return 0;
    case WM_ERASEBKGND: return EraseMainWindowBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_SETTINGCHANGE: return OnSettingChange(window, lParam);
    case WM_SYSCOLORCHANGE:
        if (Ctl3dActive)
            Ctl3dColorChanged();
        break;
    case WM_DRAWITEM: return OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_MEASUREITEM: return OnMeasureEventItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_CONTEXTMENU: return OnContextMenu(window, wParam, lParam);
    case WM_CHAR: return OnChar(window, wParam, lParam);
    case WM_ACTIVATE: return OnActivate(window, wParam, lParam);
    case MSG_GRID_KEY: return OnGridKey(window, wParam);
    case UI_STATE_UPDATE:
        NoteUiStateUpdate(window, wParam);
        break;
    case WM_COMMAND: return OnCommand(window, wParam, lParam);
    case WM_SYSCOMMAND: return OnSystemCommand(window, wParam, lParam);
    case WM_TIMER: return OnTimer(window, wParam);
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<LRESULT>(OnListBackgroundRequest());
    case WM_MOUSEMOVE: return OnMouseMove(window);
    case WM_LBUTTONDOWN: return OnLeftButtonDown(window);
    case WM_LBUTTONUP: return OnLeftButtonUp(window);
    case WM_LBUTTONDBLCLK: return OnLeftButtonDoubleClick(window);
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        return OnPaletteMessage(window, message, wParam, lParam);
    case WM_CAPTURECHANGED:
        // A drag ends when another window takes the mouse.
        Dragging = 0;
        break;
    case MSG_TRAY_CALLBACK: return OnTrayCallback(window, lParam);
    case MSG_SHOW_INSTANCE: return OnShowInstance(window);
    case MSG_UPDATE_TRAY: return OnUpdateTray(window);
    case WM_TIMECHANGE:
    case MSG_CHECK_REMINDERS:
        CheckReminders(window);
        return 0;
    case WM_POWERBROADCAST:
        if (IsResumeEvent(wParam))
            CheckReminders(window);
        return TRUE;
    case WM_DROPFILES: return OnDropFiles(window, reinterpret_cast<HDROP>(wParam));
    case WM_COPYDATA: return OnCopyData(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case MSG_IMPORT_PENDING: return OnImportPending(window);
    case MSG_SUBSCRIPTION_READ: return OnSubscriptionRead(window, wParam, lParam);
    case MSG_REMINDER_IN_FRONT:
        KeepReminderInFront();
        return 0;
    case MSG_RECREATE_WINDOW:
        NoteRecreationDue();
        return 0;
    case WM_DLGBORDER: return OnDialogBorder(window, wParam, lParam);
    default:
        if (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0)
            return OnTaskbarCreated(window);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
