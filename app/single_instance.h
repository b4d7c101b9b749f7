// One copy of the program per user session. A named mutex, taken before
// anything else, decides between copies started at the same moment; the
// copy that does not get it hands over to the window of the one that did.
#pragma once
#include <windows.h>

// How long a later copy waits for the running copy's window while that copy
// is still starting (or for the mutex while it is ending).
constexpr DWORD RUNNING_COPY_WAIT = 5000;  // ms

struct InstanceClaim {
    bool first;          // this copy runs; it holds the mutex until ReleaseSingleInstance
    HWND runningWindow;  // otherwise the running copy's main window, null when none came in time
};

// Takes the session's mutex or finds the copy that holds it. A copy that
// ends while we wait hands the mutex on, and we become the first copy.
InstanceClaim ClaimSingleInstance(DWORD waitMilliseconds);
void ReleaseSingleInstance();

// What a later copy does: asks the running copy to show itself.
void ShowRunningCopy(HWND runningWindow);
