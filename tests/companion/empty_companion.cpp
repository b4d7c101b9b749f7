// A library of the right name without the entry points.
#include <windows.h>

extern "C" int WINAPI NothingUseful()
{
    return 0;
}
