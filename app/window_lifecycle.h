// Creation and destruction of the main window, and the timer that counts
// the time-out down and watches for a new day.
#pragma once
#include <windows.h>

LRESULT OnCreate(HWND window);
LRESULT OnDestroy(HWND window);
LRESULT OnTimer(HWND window);
