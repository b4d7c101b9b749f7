// The reminder window: a small window on top of the others that lists the
// timed events whose reminder is due, with "OK" and "Remind me again in 5
// minutes". It appears without taking the keyboard's focus, and it belongs
// to no window, so that it stays while the main window is hidden, minimised
// or made anew.
#pragma once
#include <windows.h>
#include "calendar/reminder_schedule.h"

extern HWND ReminderWindow;  // null while no reminder is shown

// Lists the reminders, as many as the window holds (it is made and shown,
// not activated, when it is not there yet), and marks them shown; plays the
// TodayEvent sound and flashes the main window's task bar button.
void ShowReminders(const DueReminder* due, int count, LocalMoment now);

// The main window was activated: the reminder goes back on top of it (and
// of every other window) unless a box of the program has the keyboard.
void KeepReminderInFront();

// The program ends: the window goes without an answer.
inline void CloseReminderWindow()
{
    if (ReminderWindow)
        DestroyWindow(ReminderWindow);
}

// The reminder window is a dialog: its keys (Tab, Enter, Escape) are its own.
inline bool TakeReminderMessage(MSG* message)
{
    return ReminderWindow && IsDialogMessageA(ReminderWindow, message);
}
