// Entry point of daymark.exe.
#include <windows.h>
#include "app/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    return RunDaymark(instance, commandLine, showCommand);
}
