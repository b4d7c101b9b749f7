// The real program as a user starts it: profile paths as typed on the
// command line, the usage box, a profile whose folder is missing, and the
// tray on Windows NT.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <string>
#include "resources/resource.h"
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

const std::string Program() { return WinePath(DAYMARK_EXE); }

const char USAGE[] = "Error in command line. Usage is:\n\tdaymark [inifile] [timeout]";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(StartUp, AQuotedProfilePathMayHoldBlanks)
{
    TempFolder folder;
    const std::string files = folder.file("My Files");
    ASSERT_TRUE(CreateDirectoryA(files.c_str(), nullptr));
    const std::string profile = files + "\\my calendar.ini";
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
    HANDLE daymark = StartProgram(Program(), "\"" + profile + "\" 1");
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(WaitForExit(daymark, 20000), 0) << "the time-out after the quoted path ends the program";
    EXPECT_TRUE(Contains(ReadWholeFile(profile), "Position=")) << ReadWholeFile(profile);
}

TEST(StartUp, ARelativeProfilePathIsInTheCurrentFolder)
{
    TempFolder folder;
    WriteWholeFile(folder.file("mine.ini"), "[General]\r\nUseTray=0\r\n");
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    const std::string stray = std::string(windows) + "\\mine.ini";
    DeleteFileA(stray.c_str());

    HANDLE daymark = StartProgram(Program(), "mine.ini 1", folder.path().c_str());
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(WaitForExit(daymark, 20000), 0);
    EXPECT_TRUE(Contains(ReadWholeFile(folder.file("mine.ini")), "Position="));
    EXPECT_EQ(GetFileAttributesA(stray.c_str()), INVALID_FILE_ATTRIBUTES) << "written into the Windows folder";
    DeleteFileA(stray.c_str());
}

TEST(StartUp, AskingForHelpShowsTheUsage)
{
    TempFolder folder;
    for (const char* asking : {"/?", "-?", "-h"}) {
        HANDLE daymark = StartProgram(Program(), asking, folder.path().c_str());
        ASSERT_NE(daymark, nullptr);
        EXPECT_EQ(DismissBox(20000), USAGE) << asking;
        EXPECT_EQ(WaitForExit(daymark, 20000), 0) << asking;
        EXPECT_EQ(FindWindowA("Daymark", nullptr), nullptr) << asking;
    }
}

TEST(StartUp, AProfileInAMissingFolderIsToldAtOnce)
{
    TempFolder folder;
    const std::string missing = folder.file("no such folder");
    HANDLE daymark = StartProgram(Program(), "\"" + missing + "\\daymark.ini\"");
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(DismissBox(20000), "The folder of the profile " + missing +
                                     " does not exist. Daymark will start with no events and cannot save them.");
    // It goes on: the window comes, and the save at its end fails as
    // foretold; the user is asked and quits without saving.
    ASSERT_TRUE(WaitForMainWindow(20000));
    PostMessageA(FindWindowA("Daymark", nullptr), WM_COMMAND, 143, 0);  // Exit
    std::string asked;
    PressLastSaveButton(IDC_QUIT_UNSAVED, 20000, &asked);
    EXPECT_TRUE(Contains(asked, "could not save")) << asked;
    EXPECT_EQ(WaitForExit(daymark, 20000), 0);
}

// Asks the shell to change the tip of Daymark's icon: it can only when the
// icon is there.
bool TrayIconShown(HWND window)
{
    using NotifyFunction = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*);
    HMODULE shell = LoadLibraryA("shell32.dll");
    auto notify = reinterpret_cast<NotifyFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(shell, "Shell_NotifyIconA")));
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = 0x7F05;
    data.uFlags = NIF_TIP;
    lstrcpynA(data.szTip, "Daymark", sizeof data.szTip);
    bool shown = notify && notify(NIM_MODIFY, &data);
    FreeLibrary(shell);
    return shown;
}

bool WaitUntilHidden(HWND window)
{
    for (int tries = 0; tries < 100 && IsWindowVisible(window); ++tries)
        Sleep(50);
    return IsWindow(window) && !IsWindowVisible(window);
}

TEST(StartUp, OnWindowsNTCloseLeavesTheTrayIcon)
{
    TempFolder folder;
    for (const char* version : {"nt40", "win10"}) {
        SetReportedVersion("daymark.exe", version);
        const std::string profile = folder.file(std::string(version) + ".ini");
        WriteWholeFile(profile, "[General]\r\nUseTray=1\r\nMinOnClose=0\r\n");
        HANDLE daymark = StartProgram(Program(), profile);
        ASSERT_NE(daymark, nullptr);
        ASSERT_TRUE(WaitForMainWindow(20000)) << version;
        HWND window = FindWindowA("Daymark", nullptr);

        SendMessageA(window, WM_COMMAND, 1, 0);  // Close
        EXPECT_TRUE(WaitUntilHidden(window)) << version << ": Close ended the program";
        EXPECT_TRUE(TrayIconShown(window)) << version;
        // The shell's message for a click on the icon.
        SendMessageA(window, 1124, 0x7F05, WM_LBUTTONDOWN);
        EXPECT_TRUE(IsWindowVisible(window)) << version;

        PostMessageA(window, WM_COMMAND, 143, 0);  // Exit
        EXPECT_EQ(WaitForExit(daymark, 20000), 0) << version;
        EXPECT_FALSE(TrayIconShown(window)) << version << ": the icon stayed behind";
    }
    ClearReportedVersion("daymark.exe");
}

}  // namespace
