// Ending the program and the Close command, shared by the commands, the
// window's close box, the tray menu and the time-out.
#pragma once
#include <windows.h>

// Destroys the window, which ends the program; while a companion dialog is
// open this waits until it has returned, and while a re-creation waits it
// ends the new window.
void EndProgram(HWND window);
// The Close command: minimise, hide in the tray, or end; it waits as
// EndProgram does.
void CloseWindowCommand(HWND window);
