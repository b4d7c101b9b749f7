// Typed entry points from GetProcAddress.
#pragma once
#include <windows.h>

// The detour through a plain function type tells the compiler the cast of
// the looked-up address to its real type is meant.
template <class Function>
Function ProcAs(FARPROC address)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}
