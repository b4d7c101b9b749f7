/*
 * Starts programs and waits for their exit codes, and keeps per-program settings in Wine's part of
 * the registry. Both ways of starting meet in Start, which gives the caller a process handle or
 * null; WaitForExit takes that handle over and closes it. Settings are stored under the program's
 * name, so they should be written before it starts.
 */
#include "tests/support/processes.h"
#include <cstring>
#include <vector>

std::string WinePath(const std::string& unixPath)
{
    // Wine by default maps drive Z: to the Unix root, so "/tmp/a" becomes "Z:\tmp\a".
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

static HANDLE Start(const std::string& program, const std::string& line, const char* folder, int showCommand)
{
    // CreateProcessA takes the command line as a non-const pointer, so it gets a terminated copy
    // of its own.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // A negative value leaves the show command out, and the program then starts with the default
    // one.
    if (showCommand >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder && *folder ? folder : nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

HANDLE StartProgram(const std::string& program, const std::string& arguments, const char* folder)
{
    // The quotes keep a program path with blanks together as the first argument.
    return Start(program, "\"" + program + "\" " + arguments, folder, -1);
}

HANDLE StartProgramWithLine(const std::string& program, const std::string& commandLine, int showCommand)
{
    return Start(program, commandLine, nullptr, showCommand);
}

int WaitForExit(HANDLE process, DWORD milliseconds)
{
    // The handle is closed on both paths and must not be used afterwards. A program that overstays
    // is ended with exit code 99, but the caller gets -1.
    if (WaitForSingleObject(process, milliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process, 99);
        CloseHandle(process);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

static std::string AppDefaultsKey(const char* program)
{
    return std::string("Software\\Wine\\AppDefaults\\") + program;
}

bool SetAppDefault(const char* program, const char* part, const char* name, const char* value)
{
    std::string path = AppDefaultsKey(program);
    if (part)
        path += std::string("\\") + part;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size of a REG_SZ value includes the terminator, hence the one added.
    LONG written = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                  static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}

bool SetReportedVersion(const char* program, const char* version)
{
    return SetAppDefault(program, nullptr, "Version", version);
}

void ClearReportedVersion(const char* program)
{
    // The key itself is deleted, not just its Version, so other values set directly under the
    // program go with it.
    RegDeleteKeyA(HKEY_CURRENT_USER, AppDefaultsKey(program).c_str());
}
