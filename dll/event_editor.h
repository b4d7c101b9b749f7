// The event editor of DAYMARK.DLL: a modal dialog for one day's events that
// works on a copy and applies it to the program's list, through the list's
// operation table only, when the user saves the changes.
#pragma once
#include "companion/companion_api.h"

// The clock seam: the local time by which a day counts as past (the system's
// GetLocalTime); tests that link the editor in replace it.
using LocalTimeFunction = void(WINAPI*)(LPSYSTEMTIME now);
extern LocalTimeFunction EditorLocalTime;
