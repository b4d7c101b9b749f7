#include "app/app_globals.h"

char ProfilePath[PROFILE_PATH_SIZE];
int32_t CountdownSeconds;
int32_t CountdownActive;
int IsWindows95;
int IsWindowsNTWithTray;
int IsWin32s;
int Ctl3dActive;
HINSTANCE AppInstance;
HMODULE ShellLibrary;
HMODULE Ctl3dLibrary;

int Recreating;
int TitleHidden;
HMENU SavedMenu;
