// Run by release_test.py inside Wine: starts the unpacked release's
// daymark.exe with no command line, from another current folder, and uses
// it as a person would: it must come up without a complaint, open its help
// beside itself and close. The folder comes in DAYMARK_RELEASE_FOLDER.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include "resources/resource.h"
#include "tests/app/help_viewer.h"
#include "tests/app/process_helpers.h"

namespace {

struct BoxSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindProgramBox(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    char name[16] = "";
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    GetClassNameA(window, name, sizeof name);
    if (process == search->process && lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The text of a message box that the program of `window` shows within `milliseconds`, which
// is pressed away; "" when none comes.
std::string MessageBoxText(HWND window, DWORD milliseconds)
{
    BoxSearch search{0, nullptr};
    GetWindowThreadProcessId(window, &search.process);
    for (DWORD waited = 0; waited < milliseconds && !search.found; waited += 100) {
        EnumWindows(FindProgramBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(100);
    }
    if (!search.found)
        return "";
    char text[512] = "";
    GetDlgItemTextA(search.found, 0xFFFF, text, sizeof text);
    PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    return text;
}

TEST(Release, RunsFromItsFolderAndFindsItsFilesAndHelp)
{
    const char* folder = std::getenv("DAYMARK_RELEASE_FOLDER");
    ASSERT_NE(folder, nullptr);
    char elsewhere[MAX_PATH] = "";
    GetTempPathA(sizeof elsewhere, elsewhere);
    CloseHelpViewer();

    HANDLE daymark = StartProgramIn(std::string(folder) + "\\daymark.exe", "", elsewhere);
    ASSERT_NE(daymark, nullptr);
    HWND window = nullptr;
    for (int waited = 0; waited < 200 && !window; ++waited, Sleep(100))
        window = FindWindowA("Daymark", nullptr);
    ASSERT_NE(window, nullptr);
    // A bitmap or a library that cannot be found is reported in a box.
    EXPECT_EQ(MessageBoxText(window, 3000), "");

    PostMessageA(window, WM_COMMAND, IDM_HELP_TOPICS, 0);
    HelpWindowText shown = WaitForHelpText("Daymark User's Guide", 20000);
    EXPECT_NE(shown.text.find("Getting started"), std::string::npos) << shown.text;
    CloseHelpViewer();

    // Exit ends the program (Close would hide it in the tray, which Wine's
    // Windows has), and the end saves the profile.
    PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(WaitForExit(daymark, 20000), 0);
}

}  // namespace
