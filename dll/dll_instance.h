// The companion library's own module handle, where its dialog templates and
// texts live. DllMain sets it; tests that link the dialogs into a program
// define it and set it to that program's handle.
#pragma once
#include <windows.h>

extern HINSTANCE DllInstance;
