// The icon in the task bar's notification area (Windows 95, and Windows NT
// 4.0 and later).
#pragma once
#include <windows.h>
#include <shellapi.h>

// The tray record in its first, 88-byte form, which every shell accepts.
struct TrayIconRecord {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[64];
};
extern TrayIconRecord TrayIconData;

// The shell's tray call, looked up anew at each use; tests replace it.
using TrayFunction = BOOL (*)(DWORD operation, TrayIconRecord* data);
extern TrayFunction CallShellTray;
BOOL CallShellNotifyIcon(DWORD operation, TrayIconRecord* data);

// The platform has the tray: Windows 95, or a Windows NT whose shell has it.
bool TrayExists();

void FillTrayIconData(HWND window);
// The icon's tip; the shown icon takes a changed one at once.
void SetTrayTip(const char* tip);
void AddTrayIcon();
void RemoveTrayIcon();

LRESULT OnUpdateTray(HWND window);
LRESULT OnTrayCallback(HWND window, LPARAM mouseMessage);
// The shell restarted: put the icon back while it is wanted.
LRESULT OnTaskbarCreated(HWND window);

extern UINT TaskbarCreatedMessage;

static_assert(sizeof(TrayIconRecord) == 88 && sizeof(TrayIconRecord) == NOTIFYICONDATAA_V1_SIZE,
              "the 88-byte tray record");
