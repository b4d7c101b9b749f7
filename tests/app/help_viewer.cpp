/*
 * Reads and ends help viewer windows from outside their process, and starts programs for the
 * tests. Top-level windows are enumerated through callbacks that get a search record by pointer
 * and fill it in. The two waits repeat such a search, with a short sleep between rounds, until it
 * succeeds or the time is used up.
 */
#include "tests/app/help_viewer.h"
#include <vector>

namespace {

// The viewer's main window class and the id of its text control.
const char VIEWER_CLASS[] = "MS_WINHELP";
const int VIEWER_TEXT_ID = 0x701;

struct Search {
    std::vector<HWND> found;
    bool visibleOnly;
};

BOOL CALLBACK CollectViewer(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, VIEWER_CLASS) == 0 && (!search->visibleOnly || IsWindowVisible(window)))
        search->found.push_back(window);
    return TRUE;
}

std::vector<HWND> Viewers(bool visibleOnly)
{
    Search search{{}, visibleOnly};
    EnumWindows(CollectViewer, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Asks by message with a time limit, since GetWindowText does not read a control in another
// process and a hung viewer would block a plain SendMessage. Each of the two requests may take up
// to 5 seconds.
std::string TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "";
    // One more than the length, for the terminating null that WM_GETTEXT writes but does not
    // count.
    std::vector<char> text(length + 1);
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        5000, &copied);
    return std::string(text.data(), copied);
}

struct MenuSearch {
    DWORD thread;
    bool found;
};

BOOL CALLBACK FindMenu(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<MenuSearch*>(parameter);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    // "#32768" is the system's window class for menus; the thread check keeps out a menu that
    // another program has open.
    if (lstrcmpA(name, "#32768") == 0 && IsWindowVisible(window) &&
        GetWindowThreadProcessId(window, nullptr) == search->thread) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HelpWindowText WaitForHelpText(const std::string& expected, DWORD milliseconds)
{
    HelpWindowText last;
    // Counts only the sleeps, so slow replies from a viewer lengthen the real wait. On timeout the
    // caller gets the last texts read, for its failure message.
    for (DWORD waited = 0; waited < milliseconds; waited += 100) {
        for (HWND viewer : Viewers(true)) {
            HWND text = GetDlgItem(viewer, VIEWER_TEXT_ID);
            last = {TextOf(viewer), text ? TextOf(text) : ""};
            if (last.text.find(expected) != std::string::npos)
                return last;
        }
        Sleep(100);
    }
    return last;
}

void CloseHelpViewer()
{
    // Hidden viewers are ended too. Waiting for the process to end keeps its windows out of the
    // next search.
    for (HWND viewer : Viewers(false)) {
        DWORD id = 0;
        GetWindowThreadProcessId(viewer, &id);
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (process) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
}

bool WaitForPopupMenu(HWND owner, DWORD milliseconds)
{
    MenuSearch search{GetWindowThreadProcessId(owner, nullptr), false};
    for (DWORD waited = 0; waited < milliseconds && !search.found; waited += 50) {
        EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(50);
    }
    return search.found;
}

HANDLE StartProgramIn(const std::string& program, const std::string& arguments, const std::string& folder)
{
    std::string line = "\"" + program + "\" " + arguments;
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    // The caller owns this handle and must close it.
    return process.hProcess;
}
