// The real program's saves: killed at any moment, on the platform branches
// of the replacement, once per exit, and a last save that fails.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "resources/resource.h"
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

const std::string Program() { return WinePath(DAYMARK_EXE); }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A profile whose load purges one past event, so that the program saves when it ends.
std::string ProfileWithEvents(int count)
{
    std::string text = "[General]\r\nUseTray=0\r\n[Events]\r\nItem0=01/01/2001 long past\r\n";
    char line[64];
    for (int n = 1; n <= count; ++n) {
        std::snprintf(line, sizeof line, "Item%d=%02d/%02d/0000 event number %d\r\n", n, n % 12 + 1, n % 28 + 1, n);
        text += line;
    }
    return text;
}

int CountEvents(const std::string& text)
{
    int count = 0;
    for (size_t at = text.find("\nItem"); at != std::string::npos; at = text.find("\nItem", at + 1))
        ++count;
    return count;
}

TEST(ProfileSaves, KilledAtAnyMomentTheProfileIsTheOldOrTheNewOneWhole)
{
    TempFolder folder;
    const std::string old = ProfileWithEvents(10000);
    int sawOld = 0, sawNew = 0;
    for (int delay = 850; delay <= 1350; delay += 50) {
        std::string profile = folder.file("killed" + std::to_string(delay) + ".ini");
        WriteWholeFile(profile, old);
        HANDLE daymark = StartProgram(Program(), profile + " 1");
        ASSERT_NE(daymark, nullptr);
        ASSERT_TRUE(WaitForMainWindow(20000));
        Sleep(delay);
        TerminateProcess(daymark, 9);
        WaitForSingleObject(daymark, 10000);
        CloseHandle(daymark);
        ASSERT_TRUE(Exists(profile)) << delay;
        std::string text = ReadWholeFile(profile);
        if (text == old) {
            ++sawOld;
            continue;
        }
        ++sawNew;
        EXPECT_EQ(CountEvents(text), 10000) << delay;
        EXPECT_EQ(text.find("long past"), std::string::npos) << delay;
        EXPECT_NE(text.find("Item9999=05/05/0000 event number 10000\r\n"), std::string::npos) << delay;
        EXPECT_NE(text.find("LookAhead=clunk.wav\r\n"), std::string::npos) << delay;
        EXPECT_EQ(ReadWholeFile(profile + ".bak"), old) << delay;
    }
    std::printf("killed runs: %d left the old profile, %d the new one\n", sawOld, sawNew);
}

TEST(ProfileSaves, EveryPlatformKeepsTheOldProfileAsBackupAndSavesOncePerExit)
{
    TempFolder folder;
    const std::string old = ProfileWithEvents(3);
    for (const char* version : {"win95", "nt40", "win10"}) {
        SetReportedVersion("daymark.exe", version);
        std::string profile = folder.file(std::string(version) + ".ini");
        WriteWholeFile(profile, old);
        HANDLE daymark = StartProgram(Program(), profile + " 1");
        ASSERT_NE(daymark, nullptr);
        EXPECT_EQ(WaitForExit(daymark, 30000), 0) << version;
        std::string text = ReadWholeFile(profile);
        EXPECT_EQ(CountEvents(text), 3) << version << "\n" << text;
        // A second save at the exit would have made the first one's file the backup.
        EXPECT_EQ(ReadWholeFile(profile + ".bak"), old) << version;
        EXPECT_FALSE(Exists(profile + ".tmp")) << version;
    }
    ClearReportedVersion("daymark.exe");
}

// Starts the program on a profile of two events in `folder`, then moves the
// folder to `away`, so that the last save of the run fails; the process, or
// null when it did not start or the folder could not be moved.
HANDLE StartThenTakeTheFolderAway(const std::string& folder, const std::string& away)
{
    if (!CreateDirectoryA(folder.c_str(), nullptr))
        return nullptr;
    std::string profile = folder + "\\daymark.ini";
    WriteWholeFile(profile, ProfileWithEvents(2));
    HANDLE daymark = StartProgram(Program(), profile + " 1");
    if (!daymark)
        return nullptr;
    if (!WaitForMainWindow(20000) || !MoveFileA(folder.c_str(), away.c_str())) {
        TerminateProcess(daymark, 9);
        CloseHandle(daymark);
        return nullptr;
    }
    return daymark;
}

TEST(ProfileSaves, AFailedLastSaveAsksAndRetries)
{
    // The profile's folder is taken away while the program runs, so its
    // last save fails; "Try again" after the folder is back saves.
    TempFolder folder;
    std::string inner = folder.file("inner");
    std::string moved = folder.file("moved");
    HANDLE daymark = StartThenTakeTheFolderAway(inner, moved);
    ASSERT_NE(daymark, nullptr);
    std::string profile = inner + "\\daymark.ini";
    std::string text;
    ASSERT_TRUE(PressLastSaveButton(IDC_RETRY_SAVE, 20000, &text));  // "Try again" while the folder is away
    EXPECT_NE(text.find("could not save"), std::string::npos) << text;
    EXPECT_NE(text.find("Daymark is closing"), std::string::npos) << text;
    ASSERT_TRUE(MoveFileA(moved.c_str(), inner.c_str()));
    ASSERT_TRUE(PressLastSaveButton(IDC_RETRY_SAVE, 20000, &text));
    EXPECT_EQ(WaitForExit(daymark, 20000), 0);
    EXPECT_EQ(CountEvents(ReadWholeFile(profile)), 2);
}

TEST(ProfileSaves, QuitWithoutSavingIsTheUsersChoice)
{
    TempFolder folder;
    HANDLE daymark = StartThenTakeTheFolderAway(folder.file("gone"), folder.file("elsewhere"));
    ASSERT_NE(daymark, nullptr);
    std::string text;
    ASSERT_TRUE(PressLastSaveButton(IDC_QUIT_UNSAVED, 20000, &text));
    EXPECT_EQ(WaitForExit(daymark, 20000), 0);
}

// Exit and Close again while the last save asks: nothing more happens, no
// second dialog comes, and the answer ends the program.
TEST(ProfileSaves, AnExitWhileTheLastSaveAsksChangesNothing)
{
    TempFolder folder;
    HANDLE daymark = StartProgram(Program(), "\"" + folder.file("no such folder") + "\\daymark.ini\"");
    ASSERT_NE(daymark, nullptr);
    EXPECT_NE(DismissBox(20000).find("does not exist"), std::string::npos);
    ASSERT_TRUE(WaitForMainWindow(20000));
    HWND window = FindWindowA("Daymark", nullptr);
    PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_TRUE(WaitFor([] {
        HWND dialog = FindShownWindow("#32770", "Daymark");
        return dialog && GetDlgItem(dialog, IDC_QUIT_UNSAVED);
    }, 20000));
    PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    Sleep(1000);
    int asking = 0;
    for (HWND dialog : TopWindows("#32770", "Daymark"))
        asking += IsWindowVisible(dialog) && GetDlgItem(dialog, IDC_QUIT_UNSAVED) ? 1 : 0;
    EXPECT_EQ(asking, 1);
    std::string text;
    EXPECT_TRUE(PressLastSaveButton(IDC_QUIT_UNSAVED, 20000, &text));
    EXPECT_EQ(WaitForExit(daymark, 20000), 0) << "the program did not end";
}

}  // namespace
