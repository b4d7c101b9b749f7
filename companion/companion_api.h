// The binary interface of the companion library DAYMARK.DLL: the date record
// the event editor receives and the entry points, all stdcall with 32-bit
// arguments. The program's bridge and the library both include it.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "base/app_state.h"
#include "calendar/event_store.h"
#include "settings/settings.h"
#include "companion/more_settings.h"

// The day the event editor opens on.
struct EditDate {
    int32_t year;   // full year, for example 2026
    int32_t month;  // 0 = January ... 11 = December
    int32_t flags;  // EDIT_* bits; 0 from a program that knows none, and a library may ignore them
    int32_t day;    // 1-31
};
static_assert(sizeof(EditDate) == 16, "EditDate is four 32-bit words");

// The start keeps one-off events of past days: the editor does not warn
// that they go.
constexpr int32_t EDIT_KEEPS_PAST_EVENTS = 1;

// DMConfigure writes every one of these flags, 0 = unchanged.
constexpr int CHANGE_FLAG_COUNT = 14;
constexpr int CHANGE_RELOAD_BITMAP = 12;  // the bitmap file must be loaded again

// The program's repeating events as the editor reaches them: a table of
// five operations over opaque event handles, each a line of the
// [Repeating Events] form (calendar/repeating_events.h). The layout and
// the slot order are an interface, as EventOperations' are.
struct RepeatingCollection;
// Slot order is an interface: AddLine, Rewind, Next, LineOf, Remove.
struct RepeatingOperations {
    // A new event from a line; null when the line is refused or out of memory.
    void* (DM_API* AddLine)(RepeatingCollection* list, const char* line);
    void (DM_API* Rewind)(RepeatingCollection* list);
    // The next event, null after the last. The program hands on only those
    // that may show on the editor's day (a library checks each itself).
    void* (DM_API* Next)(RepeatingCollection* list);
    // The event's line into buffer: its length, or -1 when it does not fit
    // (or the event is not in the list).
    int32_t (DM_API* LineOf)(RepeatingCollection* list, void* event, char* buffer, int32_t size);
    // Removes the event; nothing when it is not in the list.
    void (DM_API* Remove)(RepeatingCollection* list, void* event);
};
struct RepeatingCollection {
    const RepeatingOperations* operations;
};
#if !defined(_WIN64)
static_assert(sizeof(RepeatingOperations) == 20, "five operation slots");
static_assert(offsetof(RepeatingOperations, AddLine) == 0 && offsetof(RepeatingOperations, Rewind) == 4 &&
              offsetof(RepeatingOperations, Next) == 8 && offsetof(RepeatingOperations, LineOf) == 12 &&
              offsetof(RepeatingOperations, Remove) == 16,
              "operation slot order");
#endif

extern "C" {
void WINAPI DMEditEvents(HWND owner, EventCollection* events, const EditDate* date, AppStateRecord* state);
// DMEditEvents with the repeating events as well. A library of an earlier
// version lacks it; the program then calls DMEditEvents, and the editor
// shows one-off and yearly events only.
void WINAPI DMEditEventsEx(HWND owner, EventCollection* events, RepeatingCollection* repeating,
                           const EditDate* date, AppStateRecord* state);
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
using DMEditEventsExFunction = void(WINAPI*)(HWND, EventCollection*, RepeatingCollection*, const EditDate*,
                                             AppStateRecord*);
using DMShowAboutBoxFunction = void(WINAPI*)(HWND, BOOL);
using DMConfigureFunction = void(WINAPI*)(HWND, int32_t*, int32_t*, ColorRef*, ColorRef*, LOGFONTA*, HFONT*,
                                           char*, char*);
using DMConfigureExFunction = void(WINAPI*)(HWND, int32_t*, int32_t*, ColorRef*, ColorRef*, LOGFONTA*, HFONT*,
                                             char*, char*, int32_t*);
using DMConfigureMoreFunction = void(WINAPI*)(HWND, int32_t*, int32_t*, ColorRef*, ColorRef*, LOGFONTA*, HFONT*,
                                               char*, char*, MoreSettings*);
