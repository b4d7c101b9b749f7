// Start-up state of the program, process-wide for the whole run.
#pragma once
#include <windows.h>
#include <cstdint>
#include "app/app_state.h"

constexpr size_t PROFILE_PATH_SIZE = 255;  // 254 characters and a terminator

extern char ProfilePath[PROFILE_PATH_SIZE];
extern int32_t CountdownSeconds;  // seconds of the command-line time-out still to run
extern int32_t CountdownActive;   // non-zero while a time-out counts down
extern int IsWindows95;           // platform id 1: the tray exists
extern int IsWindowsNTWithTray;   // platform id 2, version 4 or later, the shell has Shell_NotifyIconA
extern int IsWin32s;              // platform id 0
extern int Ctl3dActive;           // CTL3D32.DLL loaded from the system folder
extern HINSTANCE AppInstance;
extern HMODULE ShellLibrary;
extern HMODULE Ctl3dLibrary;

// Window creation state.
extern int Recreating;   // the window is destroyed only to be created again
extern int TitleHidden;  // caption and menu bar are hidden
extern HMENU SavedMenu;  // the menu bar as created, put back when the title is shown

inline HWND MainWindow() { return static_cast<HWND>(AppState.mainWindow); }
