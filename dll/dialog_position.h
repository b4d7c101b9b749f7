// Where the library's dialogs open: centred over the program's window, and
// always wholly inside the work area (the screen less the task bar).
#pragma once
#include <windows.h>

// Centres dialog over owner. With no owner, or one that is hidden or
// minimised, the dialog is centred in the work area instead; one that would
// stick out past the work area's edge is moved inside it.
void CentreOverOwner(HWND dialog, HWND owner);
