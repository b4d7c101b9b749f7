// Calendar files in the program: the Config menu's import and export, a
// file dropped on the window, and a file named on the command line or
// handed over by a second copy of the program.
#pragma once
#include <windows.h>

// Posted to the main window to import PendingImportPath.
constexpr UINT MSG_IMPORT_PENDING = 1136;
// WM_COPYDATA's dwData when a second copy hands over a calendar file.
constexpr ULONG_PTR COPYDATA_IMPORT_CALENDAR = 0x44494353;  // "DICS"

// The menu commands: the common open or save dialog, then the work.
LRESULT ImportCalendarCommand(HWND window);
LRESULT ExportCalendarCommand(HWND window);

// Reads a calendar file into the events, saves, rebuilds grid and list
// and tells the user in one box what happened; false when nothing came in.
bool ImportCalendarFile(HWND window, const char* path);
// Writes every event to path through a temporary file that then takes
// its place, so that a failed write leaves an existing file whole.
bool ExportCalendarFile(HWND window, const char* path);

// The window takes files dropped from the shell.
void AcceptDroppedFiles(HWND window);
LRESULT OnDropFiles(HWND window, HDROP drop);
LRESULT OnCopyData(HWND window, const COPYDATASTRUCT* data);
LRESULT OnImportPending(HWND window);

// The command line: a first argument ending in ".ics" is a calendar file
// to import into the default profile. Takes it out of the profile path
// into PendingImportPath; true when it did.
bool TakeCalendarFileArgument(char* profilePath);
// In a second copy: hands a calendar file named on its command line to
// the running copy; true when it did, and the second copy can end.
bool HandCalendarFileToRunningCopy(HWND running, const char* commandLine);
// After start-up: asks the new window to import the file, if one was named.
void ImportCalendarFileAfterStart(HWND window);

extern char PendingImportPath[MAX_PATH + 1];
