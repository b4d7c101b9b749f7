// The program's only message loop.
#pragma once

// Runs until the quit message; returns its code.
int RunMessageLoop();

// The loop's own handling of re-creation, the 3-D look, Enter, Tab, F1 and
// the grid's keys; true when the message was taken and must not be
// dispatched. It also notes keys and clicks for the focus cues.
struct tagMSG;
bool TakeLoopMessage(const tagMSG& message);

// One message as the loop handles it: taken or dispatched, then whatever
// had to wait until no modal loop had the queue.
void HandleLoopMessage(const tagMSG& message);
