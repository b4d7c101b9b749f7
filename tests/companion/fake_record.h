// What the test library records of its calls and what it is told to do.
// It lives in the test program; the library finds it through the
// environment variable DAYMARK_FAKE_RECORD, since it is unloaded after
// every call.
#pragma once
#include <windows.h>
#include <cstdint>
#include "base/app_state.h"
#include "calendar/event_store.h"
#include "companion/companion_api.h"

struct FakeRecord {
    int calls;
    char lastEntry[32];

    // DMConfigure
    HWND owner;
    int32_t* general;
    int32_t* flags;
    ColorRef* colors;
    ColorRef* customColors;
    LOGFONTA* fontDescriptions;
    HFONT* fonts;
    char* sounds;
    char* bitmapPath;
    int32_t generalSeen[12];
    int32_t newGeneral[12];   // written back when applyGeneral is set
    int applyGeneral;
    int32_t newFlags[14];
    ColorRef newColors[14];   // copied when applyColors is set
    int applyColors;
    char newBitmapPath[255];  // copied when not empty
    int32_t* remindBefore;    // DMConfigureEx only
    int32_t remindBeforeSeen;
    int32_t newRemindBefore;  // written back when applyRemindBefore is set
    int applyRemindBefore;
    MoreSettings* more;       // DMConfigureMore only
    MoreSettings moreSeen;
    MoreSettings newMore;     // its fields written back, the size kept, when applyMore is set
    int applyMore;

    // DMEditEvents
    EventCollection* events;
    EditDate date;
    AppStateRecord* state;
    char addLine[128];        // added through the operations when not empty
    int removeAll;            // every event removed through the operations

    // DMShowAboutBox
    BOOL ctl3d;
    int timerTicks;           // WM_TIMER messages sent to the owner while "open" (about box, options)
    int nestedCommand;        // a command sent to the owner once while "open", as the tray menu can
    int ownerAliveAfter;
    int eventsAliveAfter;
};
