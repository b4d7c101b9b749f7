// Entry point of DAYMARK.DLL. The library keeps no state between calls, only
// the handle of its own module for loading its resources.
#include <windows.h>
#include "dll/dll_instance.h"

HINSTANCE DllInstance = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DllInstance = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
