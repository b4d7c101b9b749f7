// The save when the main window is destroyed for good. The program is
// ending, so a failed save cannot wait for a later one: the user chooses to
// try again, to save into another file, or to quit without saving.
#pragma once
#include <windows.h>

void SaveBeforeExit();
