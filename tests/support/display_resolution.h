// The display's resolution for the programs a test starts, set through
// Wine's HKCU\Control Panel\Desktop LogPixels.
#pragma once
#include <windows.h>

// The resolution for processes started from now on; 0 removes the setting.
void SetLogPixels(DWORD dpi);

// Puts the display back as it was for whatever runs next, however the test ends.
struct StandardResolutionAfterwards {
    ~StandardResolutionAfterwards() { SetLogPixels(0); }
};
