// Starting programs of the build from a test and waiting for them.
#pragma once
#include <windows.h>
#include <string>

// A Unix path of the build tree as Wine sees it.
std::string WinePath(const std::string& unixPath);

// Starts a program with a command line, in the given current folder (the
// test's own when null); the process handle, or null.
HANDLE StartProgram(const std::string& program, const std::string& arguments, const char* folder = nullptr);
// Waits for it to end; its exit code, or -1 when it did not end in time.
int WaitForExit(HANDLE process, DWORD milliseconds);

// Windows of the main window's class "Daymark", as another program sees them.
int CountMainWindows();
// Waits for a window of the program's class; false when none came in time.
bool WaitForMainWindow(DWORD milliseconds);
// Presses OK on the next box captioned "Daymark" and hands back its text,
// or "" when none came in time.
std::string DismissDaymarkBox(DWORD milliseconds);

// Wine's reported Windows version ("nt40", "win95", ...) for one program,
// by its file name, and back to Wine's default.
void SetReportedVersion(const char* program, const char* version);
void ClearReportedVersion(const char* program);
