// Entry point of daymark.exe. The program starts here itself, not through
// the compiler's start-up code: that code brings a pseudo-relocator, thread
// callbacks, a signal layer and printf with it, about 12 KB the program
// never uses (it has no threads, no standard streams and imports no data).
// msvcrt.dll sets itself up when it is loaded.
#include <windows.h>
#include <stdlib.h>
#include "app/startup.h"

extern "C" {
// msvcrt: run-time errors are told in a box, as for any window program.
void __cdecl __set_app_type(int type);
// The linker's list of constructors of objects with static storage: a
// count of -1, the constructors, then 0.
extern void (*__CTOR_LIST__[])(void);
}

static const int GUI_APP = 2;

// Today the program has no such objects; should one come, it is still
// made before the run, last listed first, as the start-up code does.
static void RunStaticConstructors()
{
    int count = 0;
    while (__CTOR_LIST__[count + 1])
        ++count;
    for (int i = count; i >= 1; --i)
        __CTOR_LIST__[i]();
}

// What follows the program's name, as WinMain receives it: the name ends
// at the first blank or control character outside double quotes, and the
// blanks after it are skipped.
static char* CommandLineAfterProgramName()
{
    unsigned char* text = reinterpret_cast<unsigned char*>(GetCommandLineA());
    bool quoted = false;
    while (*text > ' ' || (*text && quoted)) {
        if (*text == '"')
            quoted = !quoted;
        ++text;
    }
    while (*text && *text <= ' ')
        ++text;
    return reinterpret_cast<char*>(text);
}

// How the starting program asked the window to be shown.
static int StartShowCommand()
{
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    GetStartupInfoA(&start);
    return (start.dwFlags & STARTF_USESHOWWINDOW) ? start.wShowWindow : SW_SHOWDEFAULT;
}

extern "C" void WinMainCRTStartup()
{
    __set_app_type(GUI_APP);
    RunStaticConstructors();
    exit(RunDaymark(GetModuleHandleA(nullptr), CommandLineAfterProgramName(), StartShowCommand()));
}
