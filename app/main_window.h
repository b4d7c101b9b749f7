// Creating the main window from one of its two dialog templates.
#pragma once
#include <windows.h>

// Creates the main window, destroying the old one first for a change of
// layout, and moves it into the work area when it lies outside. False when
// the window could not be created.
bool CreateMainWindow(int showCommand);
