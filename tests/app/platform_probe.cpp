// Reports what the start-up decides about the platform, as its exit code:
// 1 Windows 95, 2 Win32s, 4 3-D library active, 8 shell library loaded,
// 16 a 3-D library module present in the process, 32 the tray exists.
#include <windows.h>
#include "app/app_globals.h"
#include "app/startup.h"
#include "app/tray_icon.h"

int main()
{
    AppInstance = GetModuleHandleA(nullptr);
    DetectPlatform();
    LoadOptionalLibraries();
    int result = (IsWindows95 ? 1 : 0) | (IsWin32s ? 2 : 0) | (Ctl3dActive ? 4 : 0) | (ShellLibrary ? 8 : 0) |
                 (GetModuleHandleA("ctl3d32.dll") ? 16 : 0) | (TrayExists() ? 32 : 0);
    ReleaseOptionalLibraries();
    return result;
}
