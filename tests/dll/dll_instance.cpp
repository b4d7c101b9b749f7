// The library's dialogs are linked into the test programs, and their
// resources with them: the instance they load from is the test program's.
#include "dll/dll_instance.h"
#include <windows.h>

HINSTANCE DllInstance = GetModuleHandleA(nullptr);
