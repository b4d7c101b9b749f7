// The program's shared state record: five 32-bit words on Win32, handed
// whole to the companion library's event editor.
#pragma once
#include <cstdint>

#if defined(_WIN32)
#define DM_API __stdcall
#else
#define DM_API
#endif

struct AppStateRecord {
    int32_t dirty;        // non-zero: the profile must be written at the next save point
    void* mainWindow;     // the current main window
    void* bitmapBlock;    // movable memory block of the loaded background bitmap
    void* bitmapPalette;  // palette made from that bitmap
    void* spareHandle;    // never filled; freed and cleared on release
};

extern AppStateRecord AppState;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(AppStateRecord) == 20, "AppState is five 32-bit words");
#endif
