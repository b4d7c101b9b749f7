/*
 * Holds back one command while a companion call, a modal loop or a due re-creation lasts.
 */
#include "app/command_wait.h"
#include "base/messages.h"
#include "companion/companion_bridge.h"
#include "resources/resource.h"

int WaitingCommand;
static bool RecreationNotedFlag;
// A count, not a flag, so that with nested modal loops the wait ends only at the last
// EndModalWait.
static int ModalWaits;

void NoteRecreationDue()
{
    RecreationNotedFlag = true;
}

void NoteRecreationDone()
{
    RecreationNotedFlag = false;
}

bool RecreationNoted()
{
    return RecreationNotedFlag;
}

bool RecreationDue()
{
    MSG queued;
    return RecreationNotedFlag ||
           PeekMessageA(&queued, nullptr, MSG_RECREATE_WINDOW, MSG_RECREATE_WINDOW, PM_NOREMOVE);
}

bool CommandMustWait()
{
    return CompanionCallActive || ModalWaits > 0 || RecreationDue();
}

void BeginModalWait()
{
    ++ModalWaits;
}

void EndModalWait()
{
    --ModalWaits;
}

void KeepWaitingCommand(int command)
{
    if (WaitingCommand != IDM_EXIT)
        WaitingCommand = command;
}

void PostWaitingCommand(HWND window)
{
    if (!WaitingCommand || !window || CommandMustWait())
        return;
    // Posted, not sent, so it runs after the current handler has returned.
    PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(WaitingCommand), 0);
    WaitingCommand = 0;
}
