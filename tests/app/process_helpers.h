// Starting programs of the build from a test and waiting for them.
#pragma once
#include <windows.h>
#include <string>

// A Unix path of the build tree as Wine sees it.
std::string WinePath(const std::string& unixPath);

// Starts a program with a command line; the process handle, or null.
HANDLE StartProgram(const std::string& program, const std::string& arguments);
// Waits for it to end; its exit code, or -1 when it did not end in time.
int WaitForExit(HANDLE process, DWORD milliseconds);

// Windows of the main window's class "Daymark", as another program sees them.
int CountMainWindows();
// Waits for a main window to exist; false when none came in time.
bool WaitForMainWindow(DWORD milliseconds);
// Presses OK on the box captioned "Daymark" and hands back its text; "" when
// none came in time.
std::string DismissBox(DWORD milliseconds);
