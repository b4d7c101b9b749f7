// Creation and destruction of the main window, and its timers.
#pragma once
#include <windows.h>

LRESULT OnCreate(HWND window);
LRESULT OnDestroy(HWND window);
// Timer 1 and the reminder timer stop.
void StopWindowTimers(HWND window);
// Keeps the window's restored place in WindowPos for the save, setting the
// dirty flag when it moved.
void NoteWindowPlace(HWND window);
// Timer 1 counts the time-out down and watches the date; the reminder timer
// wakes for the next reminder.
LRESULT OnTimer(HWND window, WPARAM timer);
