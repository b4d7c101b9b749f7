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

void RunEventEditor(HWND owner, int day);
void RunAboutBox(HWND owner);
void RunOptionsDialog(HWND owner);

// Non-zero while a companion dialog runs; a command that would end or hide
// the window meanwhile is kept in PendingCommand and posted afterwards.
extern int CompanionCallActive;
extern int PendingCommand;

// Full path of DAYMARK.DLL in the program's own folder; false if it does not fit.
bool CompanionLibraryPath(char* path, size_t size);
