// Stands in for the options dialog while the library is built without it, so
// that the entry point exists and reports that nothing changed.
#include <windows.h>
#include "companion/companion_api.h"

extern "C" void WINAPI DMConfigure(HWND owner, int32_t*, int32_t* changeFlags, ColorRef*, ColorRef*, LOGFONTA*,
                                   HFONT*, char*, char*)
{
    MessageBoxA(owner, "The options are not yet available.", "Daymark", MB_OK | MB_ICONINFORMATION);
    if (changeFlags == nullptr)
        return;
    for (int i = 0; i < CHANGE_FLAG_COUNT; ++i)
        changeFlags[i] = 0;
}
