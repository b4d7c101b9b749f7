/*
 * Keeps one record of the tray icon and passes it to the shell to add, change or delete the icon.
 * FillTrayIconData has to run first, since it sets the window, number and image that the later
 * calls rely on. Those calls each set uFlags afresh and go through CallShellTray. Clicks come back
 * to the window as a callback message: a left press sends the restore command, a right release
 * opens the menu.
 */
#include "app/tray_icon.h"
#include <cstring>
#include "app/app_globals.h"
#include "base/proc_address.h"
#include "base/messages.h"
#include "resources/resource.h"
#include "settings/settings.h"

TrayIconRecord TrayIconData;
UINT TaskbarCreatedMessage;

constexpr UINT TRAY_ICON_ID = 0x7F05;
constexpr UINT TRAY_ADD_FLAGS = NIF_MESSAGE | NIF_ICON | NIF_TIP;

BOOL CallShellNotifyIcon(DWORD operation, TrayIconRecord* data)
{
    if (!ShellLibrary)
        return FALSE;
    using NotifyFunction = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*);
    // Two export names are tried; with neither, or with no shell library, the result is FALSE.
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

void SetTrayTip(const char* tip)
{
    // Only the 63 characters that fit are compared, so a longer tip already stored in its cut form
    // counts as unchanged.
    if (std::strncmp(TrayIconData.szTip, tip, sizeof TrayIconData.szTip - 1) == 0)
        return;
    // Stored even without an icon, so the next AddTrayIcon shows it.
    lstrcpynA(TrayIconData.szTip, tip, sizeof TrayIconData.szTip);
    if (!GeneralSettings.UseTray || !TrayExists() || !TrayIconData.hWnd)
        return;
    TrayIconData.uFlags = NIF_TIP;
    CallShellTray(NIM_MODIFY, &TrayIconData);
}

// Without the tray there is nothing to call.
void AddTrayIcon()
{
    if (!TrayExists())
        return;
    // Set again, because a tip change leaves NIF_TIP and a removal 0, and the icon would come back
    // without image or callback.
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
    // The choice comes to the window as WM_COMMAND, as every menu's does.
    SetForegroundWindow(window);
    // The screen's height with bottom alignment makes the menu open upward from the lower edge.
    TrackPopupMenu(tray, TPM_BOTTOMALIGN | TPM_RIGHTALIGN | TPM_RIGHTBUTTON, cursor.x,
                   GetSystemMetrics(SM_CYSCREEN), 0, window, nullptr);
    // Frees the submenu too, as it belongs to this menu.
    DestroyMenu(menus);
}

LRESULT OnTrayCallback(HWND window, LPARAM mouseMessage)
{
    if (mouseMessage == WM_LBUTTONDOWN)
        SendMessageA(window, WM_COMMAND, IDM_TRAY_RESTORE, 0);
    else if (mouseMessage == WM_RBUTTONUP)
        TrackTrayMenu(window);
    return 1;
}
