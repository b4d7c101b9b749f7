// The window texts of the day buttons, which screen readers speak: the
// full date, "today" and the number of events; blank positions have none.
#pragma once
#include <windows.h>

// Names every day button after the displayed month, the grid and the
// events; call it after every new grid. Only changed texts are set, and
// nothing is drawn: the caller has the grid drawn again.
void UpdateDayButtonTexts(HWND window);
