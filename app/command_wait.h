// A command that would end or hide the window must wait while a dialog of
// the companion library borrows the window and the events, while a save
// point's box runs its modal loop, and while the window is to be made anew
// (then it is meant for the new window). It is kept here and posted once
// nothing waits any more.
#pragma once
#include <windows.h>

// The command kept for later (IDC_CLOSE or IDM_EXIT), 0 for none.
extern int WaitingCommand;

// A companion dialog or a save point's box is open, or a re-creation is due.
bool CommandMustWait();
// Around a modal loop of the window's own (a save point's message box),
// which a Close or Exit must not end under it.
void BeginModalWait();
void EndModalWait();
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
