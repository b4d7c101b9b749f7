// The icon in the task bar's notification area (Windows 95 only).
#pragma once
#include <windows.h>
#include <shellapi.h>

extern NOTIFYICONDATAA TrayIconData;

// The shell's tray call, looked up anew at each use; tests replace it.
using TrayFunction = BOOL (*)(DWORD operation, NOTIFYICONDATAA* data);
extern TrayFunction CallShellTray;
BOOL CallShellNotifyIcon(DWORD operation, NOTIFYICONDATAA* data);

void FillTrayIconData(HWND window);
void AddTrayIcon();
void RemoveTrayIcon();

LRESULT OnUpdateTray(HWND window);
LRESULT OnTrayCallback(HWND window, LPARAM mouseMessage);
// The shell restarted: put the icon back while it is wanted.
LRESULT OnTaskbarCreated(HWND window);

// Restores a window hidden in the tray, refreshed to today, with the list's sound.
void RestoreFromTray(HWND window);

extern UINT TaskbarCreatedMessage;

static_assert(sizeof(NOTIFYICONDATAA) == 88, "the 88-byte tray record");
