// The program's only message loop.
#pragma once

// Runs until the quit message; returns its code.
int RunMessageLoop();

// The loop's own handling of re-creation, the 3-D look, Enter and Tab;
// true when the message was taken and must not be dispatched.
struct tagMSG;
bool TakeLoopMessage(const tagMSG& message);
