// The options command: the companion library's options dialog, then what
// its changes need: the bitmap, the tray icon, the layout and the window.
#pragma once
#include <windows.h>

void ShowOptions(HWND window);
