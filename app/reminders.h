// The reminders of timed events in the running program: one timer of the
// main window, set for the next moment a reminder falls due (or the tray
// tip must change), and looked at again whenever the events, the date, the
// lead time or the clock change.
#pragma once
#include <windows.h>

// Reads the clock, shows the reminders that are due, brings the tray tip up
// to date and sets the reminder timer; with nothing to wait for, no timer.
void CheckReminders(HWND mainWindow);

// The computer woke (WM_POWERBROADCAST), or the clock was set
// (WM_TIMECHANGE): the reminders are looked at again; what fell due
// meanwhile shows if it did within the last hour, the rest is left to the
// events list.
inline bool IsResumeEvent(WPARAM event)
{
    return event == PBT_APMRESUMESUSPEND || event == PBT_APMRESUMECRITICAL || event == PBT_APMRESUMEAUTOMATIC;
}
