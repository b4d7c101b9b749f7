/*
 * Starts programs as separate processes, waits for their windows, message boxes and exit, and sets
 * the Windows version that Wine reports to them. StartProgram hands out a process handle, which
 * WaitForExit takes over and closes. The window searches cover the whole desktop by class or
 * title, not by process, so another running copy is found as well. A reported version must be set
 * before the program starts and stays in the registry until it is cleared.
 */
#include "tests/app/process_helpers.h"
#include <vector>

std::string WinePath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

HANDLE StartProgram(const std::string& program, const std::string& arguments, const char* folder)
{
    std::string line = "\"" + program + "\" " + arguments;
    // CreateProcessA takes a command line it may write to, hence this copy with its own closing
    // zero.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

int WaitForExit(HANDLE process, DWORD milliseconds)
{
    if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) {
        // The caller sees -1 for a process ended here, not the 99.
        TerminateProcess(process, 99);
        CloseHandle(process);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

static BOOL CALLBACK CountIfMainWindow(HWND window, LPARAM counter)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, "Daymark") == 0)
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

int CountMainWindows()
{
    int count = 0;
    EnumWindows(CountIfMainWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

bool WaitForMainWindow(DWORD milliseconds)
{
    // Only the sleeps are counted: 250 gives three looks, at 0, 100 and 200, and 0 gives none.
    for (DWORD waited = 0; waited < milliseconds; waited += 100) {
        if (FindWindowA("Daymark", nullptr))
            return true;
        Sleep(100);
    }
    return false;
}

std::string DismissDaymarkBox(DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 100) {
        HWND box = FindWindowA("#32770", "Daymark");
        if (box && IsWindowVisible(box)) {
            char text[1024] = "";
            // Read before IDOK is posted, because the text goes away with the box.
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // Gone before the next look, so that it is not read twice.
            for (int tries = 0; tries < 100 && IsWindow(box); ++tries)
                Sleep(20);
            return text;
        }
        Sleep(100);
    }
    return "";
}

static std::string AppDefaultsKey(const char* program)
{
    return std::string("Software\\Wine\\AppDefaults\\") + program;
}

void SetReportedVersion(const char* program, const char* version)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, AppDefaultsKey(program).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    // The size of a REG_SZ value includes the closing zero: 6 bytes for "win95".
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), DWORD(strlen(version) + 1));
    RegCloseKey(key);
}

void ClearReportedVersion(const char* program)
{
    // Removes the program's whole key, along with any other values in it.
    RegDeleteKeyA(HKEY_CURRENT_USER, AppDefaultsKey(program).c_str());
}
