// DMConfigure, the companion library's options dialog: a property sheet
// that edits the program's settings tables and reports what changed.
#pragma once
#include <windows.h>
#include <cstdint>
#include "companion/more_settings.h"

// The library's module, whose resources hold the dialog; set by DllMain.
extern HINSTANCE DllInstance;

extern "C" void WINAPI DMConfigure(HWND owner, int32_t* general, int32_t* changeFlags,
                                   COLORREF* colors, COLORREF* customColors,
                                   LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                   char* bitmapPath);

// DMConfigure with one more table: the minutes a reminder shows before a
// timed event (0-1440), edited on the General page. Like the other tables
// it is written back on OK; no change flag tells of it, the caller compares.
extern "C" void WINAPI DMConfigureEx(HWND owner, int32_t* general, int32_t* changeFlags,
                                     COLORREF* colors, COLORREF* customColors,
                                     LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                     char* bitmapPath, int32_t* remindBefore);

// DMConfigure with the settings beyond the general table, as many as
// more->size holds (the lead time, the first day of the week, the regional
// texts), edited on the General page and written back on OK; null is none.
extern "C" void WINAPI DMConfigureMore(HWND owner, int32_t* general, int32_t* changeFlags,
                                       COLORREF* colors, COLORREF* customColors,
                                       LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                       char* bitmapPath, MoreSettings* more);
