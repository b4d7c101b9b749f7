// Creating the main window from one of its two dialog templates, and
// showing as many rows of day buttons as the displayed month needs.
#pragma once
#include <windows.h>

// Creates the main window, destroying the old one first for a change of
// layout, and moves it into the work area when it lies outside. False when
// the window could not be created.
bool CreateMainWindow(int showCommand);

void ShowGridRows(HWND window);
