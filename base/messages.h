// Private window messages of the main window.
#pragma once
#include <windows.h>

constexpr UINT MSG_TRAY_CALLBACK = 1124;    // the shell, for mouse events on the tray icon
constexpr UINT MSG_RECREATE_WINDOW = 1125;  // the options changed the layout; carried out by the loop
constexpr UINT MSG_CTL3D_SUBCLASS = 1126;   // give the new window its 3-D look; taken by the loop
constexpr UINT MSG_SHOW_INSTANCE = 1127;    // a second copy asks this one to show itself
constexpr UINT MSG_UPDATE_TRAY = 1128;      // the options switched the tray icon
constexpr UINT MSG_GRID_KEY = 1129;         // a key of the grid, taken by the loop from a focused day
constexpr UINT MSG_CHECK_REMINDERS = 1130;  // a reminder was answered: look at the reminders again
constexpr UINT MSG_REMINDER_IN_FRONT = 1131; // the main window was activated: the reminder goes back on top
constexpr UINT MSG_SUBSCRIPTION_READ = 1140; // a source's bytes from its thread (slot and number of a read in flight)
constexpr UINT WM_DLGBORDER = 4591;         // the 3-D library asks whether to draw its border

constexpr UINT TIMER_ID = 1;
constexpr UINT WATCH_INTERVAL = 263144;         // ms between date checks
constexpr UINT AFTER_COUNTDOWN_INTERVAL = 300000;
constexpr UINT COUNTDOWN_INTERVAL = 1000;
constexpr UINT REMINDER_TIMER_ID = 2;         // set for the next moment a reminder falls due
constexpr UINT FIRST_REMINDER_DELAY = 1000;   // ms from a window's creation to its first look

constexpr char MAIN_CLASS_NAME[] = "Daymark";
constexpr char APP_CAPTION[] = "Daymark";
