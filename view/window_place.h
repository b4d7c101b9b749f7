// Keeping the main window on a screen: a window that lies on a monitor's
// work area stays where it is; one that sticks out or lies on none is moved,
// only as far as needed, into the work area of the monitor it lies most on
// or is nearest to.
#pragma once
#include <windows.h>

// The work area for a window frame: of the monitor it lies most on, or the
// nearest one; the primary screen's where the system knows one screen only.
// Tests replace it to stand for a second monitor.
using WorkAreaFunction = bool (*)(const RECT& frame, RECT* area);
extern WorkAreaFunction WorkAreaFor;
bool SystemWorkAreaFor(const RECT& frame, RECT* area);

// Moves the window into its work area where it sticks out; never activates.
void KeepInsideWorkArea(HWND window);
