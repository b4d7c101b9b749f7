// The main window's commands and the steps they share.
#pragma once
#include <windows.h>

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam);

// Back to today: today, look-ahead table, grid, rows and, when asked, the list.
void RefreshToToday(HWND window, bool rebuildList);
// The month title and the 37 day buttons, for a new month or a new day.
void InvalidateCalendar(HWND window);

// The whole window with every child, erased, for a change that can touch
// any tile or line.
void RedrawAllOfWindow(HWND window);

// Saves when the dirty flag is set; a failed save is told to the user and
// the flag stays set so that the next save point tries again.
void SaveIfDirty(HWND owner);

// Destroys the window, which ends the program; while a companion dialog
// is open this waits until it has returned, and while a re-creation waits
// it ends the new window.
void EndProgram(HWND window);
// The Close command: minimise, hide in the tray, or end; it waits as
// EndProgram does.
LRESULT CloseCommand(HWND window);

extern int RestoredBySystem;
