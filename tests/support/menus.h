// Pop-up menus as a person works them: the menu window a thread shows, the
// menu inside it, and keys (posted with PressKey to the menu's owner) that
// choose from it while it is open.
#pragma once
#include <windows.h>

// Waits for a shown pop-up menu window (class "#32768") of the thread that
// owns `owner`, other than `skip` (a menu of an earlier round that may not
// be gone yet); null when none came in time.
HWND WaitForPopupMenu(HWND owner, DWORD milliseconds, HWND skip = nullptr);
// The menu that a pop-up menu window shows.
HMENU MenuOfWindow(HWND menuWindow);
