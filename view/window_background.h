// The main window's background-erase handler: the background bitmap when
// one is in use, otherwise the DialogBack colour.
#pragma once
#include <windows.h>

// Erases the whole client area of `window` on `dc`; answers 1.
LRESULT EraseMainWindowBackground(HWND window, HDC dc);
