// DMConfigure, the companion library's options dialog: a property sheet
// that edits the program's settings tables and reports what changed.
#pragma once
#include <windows.h>
#include <cstdint>

// The library's module, whose resources hold the dialog; set by DllMain.
extern HINSTANCE DllInstance;

extern "C" void WINAPI DMConfigure(HWND owner, int32_t* general, int32_t* changeFlags,
                                   COLORREF* colors, COLORREF* customColors,
                                   LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                   char* bitmapPath);
