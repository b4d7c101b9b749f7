// Calendar files in the program: the Config menu's import and export, a
// file dropped on the window, and a file named on the command line or
// handed over by a second copy of the program.
#pragma once
#include <windows.h>

// Posted to the main window to import the next file of the queue.
constexpr UINT MSG_IMPORT_PENDING = 1136;
// WM_COPYDATA's dwData when a second copy hands over a calendar file.
constexpr ULONG_PTR COPYDATA_IMPORT_CALENDAR = 0x44494353;  // "DICS"
// Files waiting to be imported; a hand-over beyond them is refused.
constexpr int IMPORT_QUEUE_SIZE = 64;
// How long a second copy waits for the running copy to take a file.
constexpr UINT HAND_OVER_ANSWER_WAIT = 10000;  // ms

// The menu commands: the common open or save dialog, then the work.
LRESULT ImportCalendarCommand(HWND window);
// The common Open dialog for a calendar file under the given title, as the
// import's; false when the user cancelled it.
bool AskForCalendarFileToOpen(HWND owner, const char* title, char* path, size_t size);
LRESULT ExportCalendarCommand(HWND window);

// Reads a calendar file into the events, saves, rebuilds grid and list
// and tells the user in one box what happened; false when nothing came in.
// Only a file on a disk, of at most ICS_FILE_SIZE_LIMIT bytes, that begins
// as a calendar file is read.
bool ImportCalendarFile(HWND window, const char* path);
// Writes every event to path through a temporary file that then takes
// its place, so that a failed write leaves an existing file whole. The
// profile, its backup and its temporary file are refused.
bool ExportCalendarFile(HWND window, const char* path);

// Every way a file comes in (menu, drop, hand-over, command line) goes
// through one queue, and one import runs at a time: the next starts, posted,
// once the box of the one before is closed.
bool QueueCalendarFile(const char* path);  // false when the queue is full or the path too long
int QueuedCalendarFileCount();
void ForgetQueuedCalendarFiles();

// The window takes files dropped from the shell.
void AcceptDroppedFiles(HWND window);
LRESULT OnDropFiles(HWND window, HDROP drop);
LRESULT OnCopyData(HWND window, const COPYDATASTRUCT* data);
// Imports the next queued file, unless an import is running.
LRESULT OnImportPending(HWND window);

// The command line: a first argument ending in ".ics" is a calendar file
// to import into the default profile. Takes it out of the profile path
// into the queue; true when it did.
bool TakeCalendarFileArgument(char* profilePath);
// In a second copy: hands a calendar file named on its command line to
// the running copy. True when the second copy can end: the running copy
// took the file, or it is shown and the user was told that it did not
// take it. False when no calendar file was named, or when the running copy
// is ending (this copy may then run in its place and import the file).
bool HandCalendarFileToRunningCopy(HWND running, const char* commandLine);
// After start-up: asks the new window to import the queued files, if any.
void ImportCalendarFileAfterStart(HWND window);
