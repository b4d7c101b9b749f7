// The program's bridge to the companion library DAYMARK.DLL: each use
// loads it, calls one entry point (modal), frees it and applies what changed.
#pragma once
#include <windows.h>
#include <cstdint>
#include "companion/companion_api.h"

extern int32_t ChangeFlags[CHANGE_FLAG_COUNT];

// Loads the library beside the program and finds the entry point; with no
// name it frees the library. Reports a failure itself and answers null.
FARPROC CompanionEntry(HWND owner, const char* name);

// The editor for a day of the displayed month; true when it added or
// removed events.
bool RunEventEditor(HWND owner, int day);
void RunAboutBox(HWND owner);
// The options: the settings tables take what the dialog left, and
// ChangeFlags say what changed; false when the library could not be called.
// The window is brought up to date by the caller.
bool RunOptionsDialog(HWND owner);

// The number of companion dialogs open (one inside another is possible:
// the tray menu still reaches the disabled window).
extern int CompanionCallActive;

// Full path of DAYMARK.DLL in the program's own folder; false if it does not fit.
bool CompanionLibraryPath(char* path, size_t size);
