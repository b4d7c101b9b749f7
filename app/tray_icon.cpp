#include "app/tray_icon.h"
#include <cstring>
#include "app/app_globals.h"
#include "base/proc_address.h"
#include "app/commands.h"
#include "app/help.h"
#include "base/messages.h"
#include "companion/companion_bridge.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/event_list.h"

TrayIconRecord TrayIconData;
UINT TaskbarCreatedMessage;

constexpr UINT TRAY_ICON_ID = 0x7F05;
constexpr UINT TRAY_ADD_FLAGS = NIF_MESSAGE | NIF_ICON | NIF_TIP;

BOOL CallShellNotifyIcon(DWORD operation, TrayIconRecord* data)
{
    if (!ShellLibrary)
        return FALSE;
    using NotifyFunction = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*);
    auto notify = ProcAs<NotifyFunction>(GetProcAddress(ShellLibrary, "Shell_NotifyIcon"));
    if (!notify)
        notify = ProcAs<NotifyFunction>(GetProcAddress(ShellLibrary, "Shell_NotifyIconA"));
    return notify ? notify(operation, reinterpret_cast<NOTIFYICONDATAA*>(data)) : FALSE;
}

TrayFunction CallShellTray = CallShellNotifyIcon;

void FillTrayIconData(HWND window)
{
    std::memset(&TrayIconData, 0, sizeof TrayIconData);
    TrayIconData.cbSize = sizeof TrayIconData;
    TrayIconData.hWnd = window;
    TrayIconData.uID = TRAY_ICON_ID;
    TrayIconData.uFlags = TRAY_ADD_FLAGS;
    TrayIconData.uCallbackMessage = MSG_TRAY_CALLBACK;
    TrayIconData.hIcon = LoadIconA(AppInstance, "daymark");
    lstrcpynA(TrayIconData.szTip, "Daymark", sizeof TrayIconData.szTip);
    if (!TaskbarCreatedMessage)
        TaskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
}

bool TrayExists()
{
    return IsWindows95 || IsWindowsNTWithTray;
}

// Without the tray there is nothing to call.
void AddTrayIcon()
{
    if (!TrayExists())
        return;
    TrayIconData.uFlags = TRAY_ADD_FLAGS;
    CallShellTray(NIM_ADD, &TrayIconData);
}

void RemoveTrayIcon()
{
    if (!TrayExists())
        return;
    TrayIconData.uFlags = 0;
    CallShellTray(NIM_DELETE, &TrayIconData);
}

LRESULT OnUpdateTray(HWND)
{
    if (GeneralSettings.UseTray)
        AddTrayIcon();
    else
        RemoveTrayIcon();
    return 0;
}

LRESULT OnTaskbarCreated(HWND)
{
    if (GeneralSettings.UseTray)
        AddTrayIcon();
    return 0;
}

void RestoreFromTray(HWND window)
{
    RefreshToToday(window, true);
    InvalidateCalendar(window);
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    PlayListSound(window);
}

static void TrackTrayMenu(HWND window)
{
    POINT cursor;
    GetCursorPos(&cursor);
    HMENU menus = LoadMenuA(AppInstance, "MNU_POPUP");
    if (!menus)
        return;
    HMENU tray = GetSubMenu(menus, 0);
    EnableMenuItem(tray, IDM_TRAY_RESTORE, MF_BYCOMMAND | (IsWindowVisible(window) ? MF_GRAYED : MF_ENABLED));
    // In front first, so that the menu closes when the user clicks elsewhere.
    SetForegroundWindow(window);
    UINT choice = TrackPopupMenu(tray, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTALIGN | TPM_RIGHTBUTTON,
                                 cursor.x, GetSystemMetrics(SM_CYSCREEN), 0, window, nullptr);
    DestroyMenu(menus);
    switch (choice) {
    case IDM_TRAY_RESTORE:
        RestoreFromTray(window);
        break;
    case IDM_TRAY_ABOUT:
        RunAboutBox(window);
        break;
    case IDM_TRAY_EXIT:
        EndProgram(window);
        break;
    case IDM_HELP_TOPICS:
        ShowHelpTopics(window);
        break;
    }
}

LRESULT OnTrayCallback(HWND window, LPARAM mouseMessage)
{
    if (mouseMessage == WM_LBUTTONDOWN)
        RestoreFromTray(window);
    else if (mouseMessage == WM_RBUTTONUP)
        TrackTrayMenu(window);
    return 1;
}
