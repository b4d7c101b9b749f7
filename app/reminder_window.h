// The reminder window: a small window on top of the others that lists the
// timed events whose reminder is due, with "OK" and "Remind me again in 5
// minutes". It appears without taking the keyboard's focus, and it belongs
// to no window, so that it stays while the main window is hidden, minimised
// or made anew.
#pragma once
#include <windows.h>
#include "calendar/reminder_schedule.h"

extern HWND ReminderWindow;  // null while no reminder is shown

// How many more reminders the window can list.
int ReminderRoom();

// Lists the reminders (the window is made and shown, not activated, when it
// is not there yet) and marks them shown; plays the TodayEvent sound and
// flashes the main window's task bar button.
void ShowReminders(const DueReminder* due, int count, LocalMoment now);

// The program ends: the window goes without an answer.
void CloseReminderWindow();

// The reminder window is a dialog: its keys (Tab, Enter, Escape) are its own.
bool TakeReminderMessage(MSG* message);
