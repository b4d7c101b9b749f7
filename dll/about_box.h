// The about box of DAYMARK.DLL: program name, version, a line on what it
// is, the copyright and an OK button, with the program's own icon. Icon and
// version come from the program's module, found through the owner window.
#pragma once
#include <windows.h>

extern "C" void WINAPI DMShowAboutBox(HWND owner, BOOL ctl3dActive);
