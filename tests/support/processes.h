// Starting programs of the build from a test, waiting for them to end, and
// the per-program settings Wine reads when a program starts.
#pragma once
#include <windows.h>
#include <string>

// A Unix path of the build tree as Wine sees it.
std::string WinePath(const std::string& unixPath);

// Starts a program with a command line, in the given current folder (the
// test's own when null or empty); the process handle, or null.
HANDLE StartProgram(const std::string& program, const std::string& arguments, const char* folder = nullptr);
// The same with the whole command line as given, program name included,
// and the show command the starting program asks for (none when -1).
HANDLE StartProgramWithLine(const std::string& program, const std::string& commandLine, int showCommand = -1);
// Waits for it to end; its exit code, or -1 when it did not end in time (it
// is then ended). The handle is closed either way.
int WaitForExit(HANDLE process, DWORD milliseconds);

// A value of Wine's settings for one program, by its file name
// (HKCU\Software\Wine\AppDefaults\<program>\<part>, the program's own key
// when part is null); false when it could not be written.
bool SetAppDefault(const char* program, const char* part, const char* name, const char* value);
// Wine's reported Windows version ("nt40", "win95", "win31", ...) for one
// program, and back to Wine's default.
bool SetReportedVersion(const char* program, const char* version);
void ClearReportedVersion(const char* program);
