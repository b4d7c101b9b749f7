// A command that would end or hide the window must wait while a dialog of
// the companion library borrows the window and the events, and while the
// window is to be made anew (then it is meant for the new window). It is
// kept here and posted once nothing waits any more.
#pragma once
#include <windows.h>

// The command kept for later (IDC_CLOSE or IDM_EXIT), 0 for none.
extern int WaitingCommand;

// A companion dialog is open or a re-creation is due.
bool CommandMustWait();
// Keeps a command for later; an Exit already kept is not softened to Close.
void KeepWaitingCommand(int command);
// Posts the kept command to the window once nothing waits any more.
void PostWaitingCommand(HWND window);

// The window procedure got the re-creation request while a modal loop (a
// message box's, say) had the queue: the message loop makes the window anew
// next.
void NoteRecreationDue();
void NoteRecreationDone();
// A re-creation is asked for and not yet done (noted or still queued).
bool RecreationDue();
// Noted, so the message loop must make the window anew now.
bool RecreationNoted();
