// The program's only message loop.
#pragma once

// Runs until the quit message; returns its code.
int RunMessageLoop();
