// Calls into the optional 3-D control library, each looked up by name at
// the moment of the call; a function the library lacks is skipped.
#pragma once
#include <windows.h>

void Ctl3dRegisterApp(HINSTANCE instance);
void Ctl3dAutoSubclassApp(HINSTANCE instance);
void Ctl3dSubclassWindow(HWND window);
void Ctl3dUnregisterApp(HINSTANCE instance);
void Ctl3dColorChanged();
