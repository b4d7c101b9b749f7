// The stop-sign box that ends start-up or the loop, with its beep.
#pragma once
#include <windows.h>

// Shows a stop-sign box captioned "Daymark", optionally after a beep.
void ShowStopBox(HWND owner, const char* text, bool beep);
