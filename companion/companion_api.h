// The binary interface of the companion library DAYMARK.DLL: the date record
// the event editor receives and the entry points, all stdcall with 32-bit
// arguments. The program's bridge and the library both include it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "base/app_state.h"
#include "calendar/event_store.h"
#include "settings/settings.h"
#include "companion/more_settings.h"

// The day the event editor opens on.
struct EditDate {
    int32_t year;   // full year, for example 2026
    int32_t month;  // 0 = January ... 11 = December
    int32_t spare;  // always 0
    int32_t day;    // 1-31
};
static_assert(sizeof(EditDate) == 16, "EditDate is four 32-bit words");

// DMConfigure writes every one of these flags, 0 = unchanged.
constexpr int CHANGE_FLAG_COUNT = 14;
constexpr int CHANGE_RELOAD_BITMAP = 12;  // the bitmap file must be loaded again

extern "C" {
void WINAPI DMEditEvents(HWND owner, EventCollection* events, const EditDate* date, AppStateRecord* state);
void WINAPI DMShowAboutBox(HWND owner, BOOL ctl3dActive);
void WINAPI DMConfigure(HWND owner, int32_t* general, int32_t* changeFlags, ColorRef* colors,
                        ColorRef* customColors, LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                        char* bitmapPath);
// DMConfigure with the reminders' lead time in minutes as one more table.
// A library of an earlier version lacks it; the program then calls
// DMConfigure, and the lead time is not on the options dialog.
void WINAPI DMConfigureEx(HWND owner, int32_t* general, int32_t* changeFlags, ColorRef* colors,
                          ColorRef* customColors, LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                          char* bitmapPath, int32_t* remindBefore);
// DMConfigure with the settings of MoreSettings, as many as its size holds;
// a null record is none. The program prefers it to DMConfigureEx.
void WINAPI DMConfigureMore(HWND owner, int32_t* general, int32_t* changeFlags, ColorRef* colors,
                            ColorRef* customColors, LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                            char* bitmapPath, MoreSettings* more);
}

// The entry points' types, as GetProcAddress hands them out.
using DMEditEventsFunction = void(WINAPI*)(HWND, EventCollection*, const EditDate*, AppStateRecord*);
using DMShowAboutBoxFunction = void(WINAPI*)(HWND, BOOL);
using DMConfigureFunction = void(WINAPI*)(HWND, int32_t*, int32_t*, ColorRef*, ColorRef*, LOGFONTA*, HFONT*,
                                           char*, char*);
using DMConfigureExFunction = void(WINAPI*)(HWND, int32_t*, int32_t*, ColorRef*, ColorRef*, LOGFONTA*, HFONT*,
                                             char*, char*, int32_t*);
using DMConfigureMoreFunction = void(WINAPI*)(HWND, int32_t*, int32_t*, ColorRef*, ColorRef*, LOGFONTA*, HFONT*,
                                               char*, char*, MoreSettings*);
