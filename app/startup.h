// Start-up of the program: single instance, class, command line, profile
// path, platform and optional libraries, then the message loop.
#pragma once
#include <windows.h>
#include "base/program_folder.h"

// The whole run; returns the process result.
int RunDaymark(HINSTANCE instance, const char* commandLine, int showCommand);

// Sets IsWindows95 and IsWin32s from the reported platform, and notes a
// Windows NT of version 4 or later, whose shell may have the tray.
void DetectPlatform();
// SHELL32 where the tray exists (Windows 95, and Windows NT 4.0 and later
// when the shell has the tray call); CTL3D32 on every platform but
// Windows 95, only when the system folder has it.
void LoadOptionalLibraries();
void ReleaseOptionalLibraries();

// A profile that is missing in a missing folder cannot be saved either:
// the user is told at start-up, before adding events.
void WarnIfProfileFolderMissing();

// "daymark.ini" beside the program, or why there is no such path.
BesideModuleResult SetDefaultProfilePath(HINSTANCE instance);

void RegisterMainWindowClass(HINSTANCE instance);

