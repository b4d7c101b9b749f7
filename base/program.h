// What the program learns at start-up and every part below the shell may
// read: the profile's path, the program's instance, the platform it runs
// on and the main window.
#pragma once
#include <windows.h>
#include <cstddef>
#include "base/app_state.h"

constexpr size_t PROFILE_PATH_SIZE = 255;  // 254 characters and a terminator

extern char ProfilePath[PROFILE_PATH_SIZE];
extern int IsWindows95;           // platform id 1: the tray exists
extern int IsWindowsNTWithTray;   // platform id 2, version 4 or later, the shell has Shell_NotifyIconA
extern int IsWin32s;              // platform id 0
extern int Ctl3dActive;           // CTL3D32.DLL loaded from the system folder
extern HINSTANCE AppInstance;
extern HMODULE ShellLibrary;
extern HMODULE Ctl3dLibrary;

extern int TitleHidden;  // the main window's caption and menu bar are hidden

inline HWND MainWindow() { return static_cast<HWND>(AppState.mainWindow); }
