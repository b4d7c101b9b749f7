#include "app/startup.h"
#include <cstdio>
#include <cstring>
#include "app/app_globals.h"
#include "app/command_line.h"
#include "app/ctl3d.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/program_folder.h"
#include "app/single_instance.h"
#include "app/messages.h"
#include "app/window_proc.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "settings/settings.h"
#include "view/background_bitmap.h"
#include "view/event_list.h"

static const char USAGE_TEXT[] = "Error in command line. Usage is:\n\tdaymark [inifile] [timeout]";

void ShowStopBox(HWND owner, const char* text, bool beep)
{
    if (beep)
        MessageBeep(MB_ICONHAND);
    MessageBoxA(owner, text, APP_CAPTION, MB_ICONHAND | MB_OK);
}

void RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_DBLCLKS | CS_PARENTDC;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;  // 30: a window made from a dialog template needs them
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "daymark");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = MAIN_CLASS_NAME;
    RegisterClassA(&windowClass);
}

bool SetDefaultProfilePath(HINSTANCE instance)
{
    return PathBesideModule(instance, "daymark.ini", ProfilePath, sizeof ProfilePath);
}

void DetectPlatform()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;  // 148
    GetVersionExA(&version);
    IsWindows95 = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    IsWin32s = version.dwPlatformId == VER_PLATFORM_WIN32s;
}

// Full path of a library in the system folder; false when it does not fit.
static bool SystemLibraryPath(const char* name, char* path, size_t size)
{
    UINT length = GetSystemDirectoryA(path, static_cast<UINT>(size));
    if (length == 0 || length >= size)
        return false;
    return std::snprintf(path + length, size - length, "\\%s", name) < int(size - length);
}

void LoadOptionalLibraries()
{
    char path[MAX_PATH + 32];
    if (IsWindows95) {
        if (SystemLibraryPath("SHELL32.DLL", path, sizeof path))
            ShellLibrary = LoadLibraryA(path);
        return;
    }
    // Loaded from the folder just checked, never by a bare name that the
    // current folder could answer.
    if (SystemLibraryPath("CTL3D32.DLL", path, sizeof path) && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        Ctl3dLibrary = LoadLibraryA(path);
    Ctl3dActive = Ctl3dLibrary != nullptr;
}

void ReleaseOptionalLibraries()
{
    if (Ctl3dActive) {
        Ctl3dUnregisterApp(AppInstance);
        FreeLibrary(Ctl3dLibrary);
        Ctl3dLibrary = nullptr;
        Ctl3dActive = 0;
    }
    if (ShellLibrary) {
        FreeLibrary(ShellLibrary);
        ShellLibrary = nullptr;
    }
}

// Settles ProfilePath, CountdownSeconds and CountdownActive; false (after
// telling the user) when the program must end.
static bool ReadCommandLine(HINSTANCE instance, const char* commandLine)
{
    ProfilePath[0] = '\0';
    CountdownSeconds = 0;
    CountdownActive = 0;
    if (commandLine && commandLine[0] != '\0') {
        if (ParseCommandLine(commandLine, ProfilePath, sizeof ProfilePath, &CountdownSeconds, &CountdownActive) !=
            COMMAND_LINE_OK) {
            ShowStopBox(nullptr, "The profile path on the command line is too long.\n"
                                 "It may have at most 254 characters.", true);
            return false;
        }
    }
    if (CountdownSeconds < 0) {
        ShowStopBox(nullptr, USAGE_TEXT, true);
        return false;
    }
    if (ProfilePath[0] == '\0' && !SetDefaultProfilePath(instance)) {
        ShowStopBox(nullptr, "The program's folder has too long a path for the profile file "
                             "daymark.ini.\nName a profile file on the command line.", true);
        return false;
    }
    return true;
}

// Everything the copy that runs does, from the class to the end of the loop.
static int RunFirstCopy(HINSTANCE instance, const char* commandLine, int showCommand)
{
    RegisterMainWindowClass(instance);
    if (!ReadCommandLine(instance, commandLine))
        return 0;

    DetectPlatform();
    LoadOptionalLibraries();
    if (Ctl3dActive) {
        Ctl3dRegisterApp(instance);
        Ctl3dAutoSubclassApp(instance);
    }

    ComputeToday();
    if (!LoadSettings()) {
        ShowStopBox(nullptr, "Error: could not initialize!", true);
        ReleaseOptionalLibraries();
        return 0;
    }
    BuildMonthGrid();
    if (!CreateMainWindow(showCommand)) {
        ShowStopBox(nullptr, "Daymark could not create its window.", true);
        ReleaseBackgroundBitmap();
        DestroyEventList(Events);
        Events = nullptr;
        ReleaseOptionalLibraries();
        return 0;
    }
    PlayListSound(MainWindow());

    int result = RunMessageLoop();
    // A failed re-creation ends the loop without the final destruction.
    if (Events) {
        ReleaseBackgroundBitmap();
        DestroyEventList(Events);
        Events = nullptr;
    }
    ReleaseOptionalLibraries();
    return result;
}

int RunDaymark(HINSTANCE instance, const char* commandLine, int showCommand)
{
    AppInstance = instance;
    // A later copy reads nothing else, not even its own command line.
    InstanceClaim claim = ClaimSingleInstance(RUNNING_COPY_WAIT);
    if (!claim.first) {
        if (claim.runningWindow)
            ShowRunningCopy(claim.runningWindow);
        return 0;
    }
    // The mutex is held until the window has saved and gone, so that a copy
    // started meanwhile waits and then reads the saved profile.
    int result = RunFirstCopy(instance, commandLine, showCommand);
    ReleaseSingleInstance();
    return result;
}
