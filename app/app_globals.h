// State of the shell: the time-out, the window's creation and how a restore
// came, process-wide for the whole run. What lower parts need of start-up
// is in base/program.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "base/program.h"

extern int32_t CountdownSeconds;  // seconds of the command-line time-out still to run
extern int32_t CountdownActive;   // non-zero while a time-out counts down

// Window creation state.
extern int Recreating;   // the window is destroyed only to be created again
extern HMENU SavedMenu;  // the menu bar as created, put back when the title is shown

// The system restored the window (SC_RESTORE): the Home it posts plays no
// month sound of its own, as the list's sound plays.
extern int RestoredBySystem;
