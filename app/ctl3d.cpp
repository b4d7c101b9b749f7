/*
 * Ctl3dFunction is the one gate to the library: it gives null while the library is inactive or not
 * loaded, and each wrapper then does nothing, so its callers need no test first.
 */
#include "app/ctl3d.h"
#include "app/app_globals.h"
#include "base/proc_address.h"

static FARPROC Ctl3dFunction(const char* name)
{
    if (!Ctl3dActive || !Ctl3dLibrary)
        return nullptr;
    return GetProcAddress(Ctl3dLibrary, name);
}

using InstanceFunction = BOOL(WINAPI*)(HINSTANCE);
using SubclassFunction = BOOL(WINAPI*)(HWND, DWORD);
using NoArgumentFunction = BOOL(WINAPI*)();

// Only for functions that take one HINSTANCE and return BOOL: the lookup by name cannot check the
// signature.
static void CallWithInstance(const char* name, HINSTANCE instance)
{
    if (auto function = ProcAs<InstanceFunction>(Ctl3dFunction(name)))
        function(instance);
}

void Ctl3dRegisterApp(HINSTANCE instance) { CallWithInstance("Ctl3dRegister", instance); }
void Ctl3dAutoSubclassApp(HINSTANCE instance) { CallWithInstance("Ctl3dAutoSubclass", instance); }
void Ctl3dUnregisterApp(HINSTANCE instance) { CallWithInstance("Ctl3dUnregister", instance); }

void Ctl3dSubclassWindow(HWND window)
{
    // 0xFFFF: every kind of control.
    if (auto function = ProcAs<SubclassFunction>(Ctl3dFunction("Ctl3dSubclassDlgEx")))
        function(window, 0xFFFF);
}

void Ctl3dColorChanged()
{
    if (auto function = ProcAs<NoArgumentFunction>(Ctl3dFunction("Ctl3dColorChange")))
        function();
}
