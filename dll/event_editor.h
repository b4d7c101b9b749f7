// The event editor of DAYMARK.DLL: a modal dialog for one day's events that
// works on a copy and applies it to the program's list, through the list's
// operation table only, when the user presses OK.
#pragma once
#include "companion/companion_api.h"
