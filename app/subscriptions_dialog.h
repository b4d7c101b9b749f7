// The Config menu's Subscriptions dialog: the calendars followed, the state
// of the one chosen (when it was last read, why the last read failed),
// adding one by a typed address or a file, removing one, reading one now,
// and how many hours lie between the reads.
#pragma once
#include <windows.h>

LRESULT SubscriptionsCommand(HWND window);
