// Run by release_test.py inside Wine: starts the unpacked release's
// daymark.exe with no command line, from another current folder, and uses
// it as a person would: it must come up without a complaint, open its help
// beside itself and close. The folder comes in DAYMARK_RELEASE_FOLDER.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include "resources/resource.h"
#include "tests/support/help_viewer.h"
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/windows.h"

namespace {

TEST(Release, RunsFromItsFolderAndFindsItsFilesAndHelp)
{
    const char* folder = std::getenv("DAYMARK_RELEASE_FOLDER");
    ASSERT_NE(folder, nullptr);
    char elsewhere[MAX_PATH] = "";
    GetTempPathA(sizeof elsewhere, elsewhere);
    CloseHelpViewer();

    HANDLE daymark = StartProgram(std::string(folder) + "\\daymark.exe", "", elsewhere);
    ASSERT_NE(daymark, nullptr);
    HWND window = WaitForShownWindow("Daymark", nullptr, 0, 20000);
    ASSERT_NE(window, nullptr);
    // A bitmap or a library that cannot be found is reported in a box.
    EXPECT_EQ(DismissBox(3000, nullptr, ProcessOf(window)), "");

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
