// The save points: a save after a change, and the save when the main window
// is destroyed for good.
#pragma once
#include <windows.h>

// Saves when the dirty flag is set; a failed save is told to the user and
// the flag stays set so that the next save point tries again.
void SaveIfDirty(HWND owner);

// The program is ending, so a failed save cannot wait for a later one: the
// user chooses to try again, to save into another file, or to quit without
// saving. It gives up when the window has gone or a quit is pending.
void SaveBeforeExit(HWND window);
