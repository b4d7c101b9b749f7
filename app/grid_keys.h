// The month grid as one stop of the keyboard: the arrow keys move the
// focus by a day or a week, into the month before or after as the month
// buttons go there, Page Up and Page Down change the month, Home goes to
// today as the Home button does.
#pragma once
#include <windows.h>

// The day of the displayed month the focus stood on last in the grid; 0 for
// none, after which the grid is entered at today or the first.
extern int FocusedDay;

// A day button of the main window.
bool IsDayButton(HWND window, HWND control);
// The keys the grid takes while one of its days has the focus.
bool IsGridKey(WPARAM key);
// Tab into the grid: the focus goes to its entry day.
void FocusGrid(HWND window);
// MSG_GRID_KEY (base/messages.h): moves the focus, changing the month where it must.
LRESULT OnGridKey(HWND window, WPARAM key);
