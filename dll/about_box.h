// The about box of DAYMARK.DLL: program name, version, a line on what it
// is, the copyright and an OK button, with a small calendar page drawn in
// place of the program's icon, which lives in the program, not here.
#pragma once
#include <windows.h>

extern "C" void WINAPI DMShowAboutBox(HWND owner, BOOL ctl3dActive);
