// One copy of the program per user session. A named mutex, taken before
// anything else, decides between copies started at the same moment; the
// copy that does not get it hands over to the window of the one that did,
// or, when that copy is ending, waits until it has gone and then runs.
#pragma once
#include <windows.h>

// How long a later copy waits for the running copy's window while that copy
// is still starting.
constexpr DWORD RUNNING_COPY_WAIT = 5000;  // ms
// How long it waits for a copy that is ending: its last save may be asking
// the user what to do.
constexpr DWORD ENDING_COPY_WAIT = 60000;  // ms
// How long it waits for the running copy's answer to the show request.
constexpr DWORD SHOW_ANSWER_WAIT = 10000;  // ms

// The running copy's answer to the show request once its end has begun: it
// shows nothing, and the later copy runs after it has gone.
constexpr LRESULT SHOW_REFUSED_ENDING = 0x454E44;  // "END"

struct InstanceClaim {
    bool first;          // this copy runs; it holds the mutex until ReleaseSingleInstance
    HWND runningWindow;  // otherwise the running copy's main window, null when none came in time
};

// Takes the session's mutex or finds the copy that holds it. A copy that
// ends while we wait hands the mutex on, and we become the first copy.
InstanceClaim ClaimSingleInstance(DWORD waitMilliseconds);
// A later copy whose hand-over the running copy refused because it is
// ending: waits for it to let go of the mutex; true when it did in time and
// this copy is now the first.
bool WaitForEndingCopy(DWORD milliseconds);
void ReleaseSingleInstance();

// What a later copy does: asks the running copy to show itself; false when
// that copy is ending (or has just gone) and showed nothing.
bool ShowRunningCopy(HWND runningWindow);
