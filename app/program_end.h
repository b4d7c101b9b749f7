// Ending the program and the Close command, shared by the commands, the
// window's close box, the tray menu and the time-out.
#pragma once
#include <windows.h>

// Saves for the last time, then destroys the window, which ends the
// program; while a companion dialog is open this waits until it has
// returned, and while a re-creation waits it ends the new window.
void EndProgram(HWND window);
// The Close command: minimise, hide in the tray, or end; it waits as
// EndProgram does.
void CloseWindowCommand(HWND window);

// The last save of the run, before the window goes: from its start the
// window takes nothing more (no timer, tray icon, input, command or
// hand-over of a second copy). Runs once; the window's destruction calls it
// for a window destroyed without EndProgram.
void SaveAtProgramEnd(HWND window);
// The end has begun and the window is not gone yet.
bool ProgramEnding();
// The window is gone: a window made after it takes requests again.
void ProgramEndDone();
// While the program ends: true for a message the window must not act on,
// with the answer to give.
bool RefuseWhileEnding(UINT message, LRESULT* answer);
