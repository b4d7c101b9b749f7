#include "app/startup.h"
#include "base/format_text.h"
#include "app/stop_box.h"
#include <cstdio>
#include <cstring>
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "app/command_line.h"
#include "app/ctl3d.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/single_instance.h"
#include "app/system_clock.h"
#include "base/program_folder.h"
#include "base/messages.h"
#include "app/window_proc.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "settings/profile_file.h"
#include "settings/settings.h"
#include "view/background_bitmap.h"
#include "view/event_list.h"

static const char USAGE_TEXT[] = "Error in command line. Usage is:\n\tdaymark [inifile] [timeout]";
static const char PATH_TOO_LONG_TEXT[] = "The profile path on the command line is too long.\n"
                                         "It may have at most 254 characters.";
static const char MISSING_FOLDER_FORMAT[] =
    "The folder of the profile %s does not exist. Daymark will start with no events and cannot save them.";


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

BesideModuleResult SetDefaultProfilePath(HINSTANCE instance)
{
    return FindPathBesideModule(instance, "daymark.ini", ProfilePath, sizeof ProfilePath);
}

// Windows NT 4.0 and every later version have the tray in their shell.
static int IsWindowsNT4OrLater;

void DetectPlatform()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;  // 148
    GetVersionExA(&version);
    IsWindows95 = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    IsWin32s = version.dwPlatformId == VER_PLATFORM_WIN32s;
    IsWindowsNT4OrLater = version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 4;
}

// Full path of a library in the system folder; false when it does not fit.
static bool SystemLibraryPath(const char* name, char* path, size_t size)
{
    UINT length = GetSystemDirectoryA(path, static_cast<UINT>(size));
    if (length == 0 || length >= size)
        return false;
    return FormatBounded(path + length, size - length, "\\%s", name) >= 0;
}

// On Windows NT the shell is kept only when it has the tray call.
static void LoadShellLibrary()
{
    char path[MAX_PATH + 32];
    if (SystemLibraryPath("SHELL32.DLL", path, sizeof path))
        ShellLibrary = LoadLibraryA(path);
    if (IsWindows95 || !ShellLibrary)
        return;
    IsWindowsNTWithTray = GetProcAddress(ShellLibrary, "Shell_NotifyIconA") != nullptr;
    if (!IsWindowsNTWithTray) {
        FreeLibrary(ShellLibrary);
        ShellLibrary = nullptr;
    }
}

void LoadOptionalLibraries()
{
    char path[MAX_PATH + 32];
    if (IsWindows95 || IsWindowsNT4OrLater)
        LoadShellLibrary();
    if (IsWindows95)
        return;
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
    IsWindowsNTWithTray = 0;
}

static bool IsFile(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A relative path is the current folder's: the profile functions would look
// for it in the Windows folder, and the user who types one means the current
// folder. False when the full path does not fit.
static bool ResolveInCurrentFolder(char* path)
{
    char full[PROFILE_PATH_SIZE];
    char* name = nullptr;
    DWORD length = GetFullPathNameA(path, sizeof full, full, &name);
    if (length == 0 || length >= sizeof full)
        return false;
    std::memcpy(path, full, length + 1);
    return true;
}

// A bare name that the current folder does not have may be a profile kept
// in the Windows folder, where the profile functions and earlier versions
// put one.
static void FindBareNameInWindowsFolder(const char* typed)
{
    if (!IsBareFileName(typed) || IsFile(ProfilePath))
        return;
    char inWindows[PROFILE_PATH_SIZE];
    UINT length = GetWindowsDirectoryA(inWindows, sizeof inWindows);
    if (length == 0 || length >= sizeof inWindows)
        return;
    const char* separator = inWindows[length - 1] == '\\' ? "" : "\\";
    if (FormatBounded(inWindows + length, sizeof inWindows - length, "%s%s", separator, typed) < 0)
        return;
    if (IsFile(inWindows))
        lstrcpynA(ProfilePath, inWindows, sizeof ProfilePath);
}

static const char DEVICE_NAME_FORMAT[] =
    "%s names a device of the system, such as NUL or COM1, not a file.\nName another file.";

static void RefuseDeviceName(const char* typed)
{
    char text[sizeof DEVICE_NAME_FORMAT + PROFILE_PATH_SIZE];
    FormatBounded(text, sizeof text, DEVICE_NAME_FORMAT, typed);
    ShowStopBox(nullptr, text, true);
}

// The default profile; false (after telling the user) when it has no path.
static bool FindDefaultProfile(HINSTANCE instance)
{
    BesideModuleResult result = SetDefaultProfilePath(instance);
    if (result == BESIDE_MODULE_NO_ANSI_NAME)
        ShowStopBox(nullptr, "The name of the program's folder has characters outside the system's code page, "
                             "and the folder has no short name.\nMove Daymark to another folder, or name a "
                             "profile file on the command line.", true);
    else if (result != BESIDE_MODULE_OK)
        ShowStopBox(nullptr, "The program's folder has too long a path for the profile file "
                             "daymark.ini.\nName a profile file on the command line.", true);
    return result == BESIDE_MODULE_OK;
}

// Settles ProfilePath, CountdownSeconds and CountdownActive; false (after
// telling the user) when the program must end.
static bool ReadCommandLine(HINSTANCE instance, const char* commandLine)
{
    ProfilePath[0] = '\0';
    CountdownSeconds = 0;
    CountdownActive = 0;
    char typed[PROFILE_PATH_SIZE];
    typed[0] = '\0';
    if (commandLine && commandLine[0] != '\0') {
        CommandLineResult result =
            ParseCommandLine(commandLine, ProfilePath, sizeof ProfilePath, &CountdownSeconds, &CountdownActive);
        if (result == COMMAND_LINE_USAGE) {
            ShowStopBox(nullptr, USAGE_TEXT, true);
            return false;
        }
        if (result == COMMAND_LINE_OK && NamesReservedDevice(ProfilePath)) {
            RefuseDeviceName(ProfilePath);
            return false;
        }
        std::memcpy(typed, ProfilePath, sizeof typed);
        if (result != COMMAND_LINE_OK || (ProfilePath[0] != '\0' && !ResolveInCurrentFolder(ProfilePath))) {
            ShowStopBox(nullptr, PATH_TOO_LONG_TEXT, true);
            return false;
        }
    }
    // A calendar file is imported into the default profile.
    if (!TakeCalendarFileArgument(ProfilePath))
        FindBareNameInWindowsFolder(typed);
    if (CountdownSeconds < 0) {
        ShowStopBox(nullptr, USAGE_TEXT, true);
        return false;
    }
    return ProfilePath[0] != '\0' || FindDefaultProfile(instance);
}

void WarnIfProfileFolderMissing()
{
    if (GetFileAttributesA(ProfilePath) != INVALID_FILE_ATTRIBUTES)
        return;
    char folder[PROFILE_PATH_SIZE];
    lstrcpynA(folder, ProfilePath, sizeof folder);
    char* lastBackslash = std::strrchr(folder, '\\');
    if (!lastBackslash)
        return;
    // A root keeps its backslash: "C:" alone names the current folder there.
    const bool root = lastBackslash > folder && lastBackslash[-1] == ':';
    lastBackslash[root ? 1 : 0] = '\0';
    DWORD attributes = GetFileAttributesA(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    char text[sizeof MISSING_FOLDER_FORMAT + PROFILE_PATH_SIZE];
    FormatBounded(text, sizeof text, MISSING_FOLDER_FORMAT, folder);
    ShowStopBox(nullptr, text, false);
}

// Everything the copy that runs does, from the class to the end of the loop.
static int RunFirstCopy(HINSTANCE instance, const char* commandLine, int showCommand)
{
    RegisterMainWindowClass(instance);
    if (!ReadCommandLine(instance, commandLine))
        return 0;
    WarnIfProfileFolderMissing();

    DetectPlatform();
    LoadOptionalLibraries();
    if (Ctl3dActive) {
        Ctl3dRegisterApp(instance);
        Ctl3dAutoSubclassApp(instance);
    }

    ReadLocalClock = ReadSystemClock;
    ComputeToday();
    RestoreMissingProfile(ProfilePath);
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
    ImportCalendarFileAfterStart(MainWindow());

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

// A later copy reads nothing else of its command line than a calendar file
// to hand over; true when the running copy took the hand-over.
static bool HandOverToRunningCopy(HWND runningWindow, const char* commandLine)
{
    return HandCalendarFileToRunningCopy(runningWindow, commandLine) || ShowRunningCopy(runningWindow);
}

static const char STILL_ENDING_TEXT[] = "Daymark is still closing. Start it again once it has closed.";

int RunDaymark(HINSTANCE instance, const char* commandLine, int showCommand)
{
    AppInstance = instance;
    InstanceClaim claim = ClaimSingleInstance(RUNNING_COPY_WAIT);
    if (!claim.first) {
        if (!claim.runningWindow || HandOverToRunningCopy(claim.runningWindow, commandLine)) {
            ReleaseSingleInstance();
            return 0;
        }
        // The running copy is ending: once it has saved and gone, this copy
        // runs in its place, so that the start is not lost.
        if (!WaitForEndingCopy(ENDING_COPY_WAIT)) {
            ReleaseSingleInstance();
            ShowStopBox(nullptr, STILL_ENDING_TEXT, true);
            return 0;
        }
    }
    // The mutex is held until the window has saved and gone, so that a copy
    // started meanwhile waits and then reads the saved profile.
    int result = RunFirstCopy(instance, commandLine, showCommand);
    ReleaseSingleInstance();
    return result;
}
