// The main window's commands: each WM_COMMAND goes to the step that
// carries it out; the steps live below this file and never call back.
#pragma once
#include <windows.h>

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam);
