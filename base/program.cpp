/*
 * Gives the header's extern globals their storage, zero until start-up code sets them.
 */
#include "base/program.h"

char ProfilePath[PROFILE_PATH_SIZE];
int IsWindows95;
int IsWindowsNTWithTray;
int IsWin32s;
int Ctl3dActive;
HINSTANCE AppInstance;
HMODULE ShellLibrary;
HMODULE Ctl3dLibrary;
int TitleHidden;
