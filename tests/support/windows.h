// Finding the windows a person would see and waiting for them: top-level
// windows by class, caption and program, their text, and keys posted to
// them. Every wait polls and gives up in time, so a test that fails cannot
// hang.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// How long a helper waits for what a person would see at once, and how
// often it looks again.
constexpr DWORD PATIENCE_MS = 10000;
constexpr DWORD POLL_MS = 10;

// Polls a condition until it holds or the time is out; whether it held.
bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds = PATIENCE_MS);

// The top-level windows of a class (any class when null) with a caption
// (any caption when null), shown or not, the topmost first.
std::vector<HWND> TopWindows(const char* className, const char* caption = nullptr);
// The topmost shown one, of the program `process` (any program when 0); null
// when there is none.
HWND FindShownWindow(const char* className, const char* caption, DWORD process = 0);
// The same, waited for; null when none came in time.
HWND WaitForShownWindow(const char* className, const char* caption, DWORD process = 0,
                        DWORD milliseconds = PATIENCE_MS);
// Waits until the window is destroyed; false when it is still there.
bool WaitUntilGone(HWND window, DWORD milliseconds = PATIENCE_MS);
DWORD ProcessOf(HWND window);

// A window's text as it answers WM_GETTEXT, from any thread or program; ""
// when it does not answer within a few seconds.
std::string TextOf(HWND window);
// The text of a dialog's control.
std::string ControlText(HWND dialog, int control);

// A key pressed and released, posted to the window's queue as the keyboard
// would put it there.
void PressKey(HWND window, UINT key);

// Daymark's main window (class "Daymark"), of any program: how many there
// are, and waiting for one to exist, shown or not yet.
int CountMainWindows();
bool WaitForMainWindow(DWORD milliseconds);
