/*
 * Runs the built program as a separate process and judges it from outside, by its windows, its
 * exit code and the profile it leaves. A typical test writes a small profile, starts the program
 * with that profile and a time-out, looks at the window while it is up, then waits for the exit.
 * The profile is read back only after that wait, once the program has finished saving. As a second
 * copy ends at once while a first is running, one run must be over before the next starts, except
 * where that rule is itself tested.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

const std::string Program() { return WinePath(DAYMARK_EXE); }

TEST(EndToEnd, RunsForItsTimeOutAndLeavesAFullProfile)
{
    TempFolder folder;
    std::string profile = folder.file("e2e.ini");
    // Year 0000 makes the event a yearly one. Apart from this item, the keys looked for below are
    // absent here, so finding them shows that the program wrote them.
    WriteWholeFile(profile, "[Events]\r\nItem0=01/01/0000 New year\r\n[General]\r\nUseTray=0\r\n");
    HANDLE daymark = StartProgram(Program(), profile + " 2");
    ASSERT_NE(daymark, nullptr);
    ASSERT_TRUE(WaitForMainWindow(20000));
    EXPECT_EQ(WaitForExit(daymark, 30000), 0);
    std::string text = ReadWholeFile(profile);
    for (const char* key : {"Item0=01/01/0000 New year", "Position=", "Bitmap=wood.bmp", "EventLines=4",
                            "Color15=000000", "DialogBack=c0c0c0", "Events=-13,", "LookAhead=clunk.wav"})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
}

TEST(EndToEnd, StartsInBothLayoutsOnEveryPlatform)
{
    TempFolder folder;
    for (const char* version : {"win95", "nt40", "win31"}) {
        SetReportedVersion("daymark.exe", version);
        for (const char* layout : {"0", "1"}) {
            // A profile for each of the six runs: win95 with layout 1 uses win951.ini.
            std::string profile = folder.file(std::string(version) + layout + ".ini");
            WriteWholeFile(profile, std::string("[General]\r\nUseTray=0\r\nAltLayout=") + layout + "\r\n");
            HANDLE daymark = StartProgram(Program(), profile + " 1");
            ASSERT_NE(daymark, nullptr);
            EXPECT_TRUE(WaitForMainWindow(20000)) << version << " " << layout;
            // The window is found as soon as it exists; its buttons follow.
            HWND window = FindWindowA("Daymark", nullptr);
            // Waits at most 100 times 20 ms, about two seconds. Without a window the loop ends at
            // once and the check below fails.
            for (int i = 0; i < 100 && window && !GetDlgItem(window, 1001); ++i)
                Sleep(20);
            EXPECT_NE(GetDlgItem(window, 1001), nullptr) << version;
            EXPECT_EQ(WaitForExit(daymark, 30000), 0) << version << " " << layout;
        }
    }
    // The version is set by program name and would otherwise still apply to later tests.
    ClearReportedVersion("daymark.exe");
}

TEST(EndToEnd, ASecondCopyEndsAtOnceAndLeavesOneWindow)
{
    TempFolder folder;
    std::string profile = folder.file("first.ini");
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
    HANDLE first = StartProgram(Program(), profile + " 6");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitForMainWindow(20000));
    // If it were read, -5 would bring up the usage box, as -3 does further down, and the process
    // would wait there instead of ending.
    HANDLE second = StartProgram(Program(), "-5");  // not even its command line is read
    EXPECT_EQ(WaitForExit(second, 20000), 0);
    // Counted before the wait for the first copy, whose window must still be up.
    EXPECT_EQ(CountMainWindows(), 1);
    EXPECT_EQ(WaitForExit(first, 30000), 0);
}

// The program's name ends at the first blank outside double quotes, as
// the system's start-up code has it, wherever the program lies; what
// follows is the profile and the time-out.
TEST(EndToEnd, TheCommandLineIsReadAfterTheProgramsNameHoweverItIsWritten)
{
    TempFolder folder;
    std::string place = folder.file("With blank");
    ASSERT_TRUE(CreateDirectoryA(place.c_str(), nullptr));
    std::string program = place + "\\daymark.exe";
    ASSERT_TRUE(CopyFileA(Program().c_str(), program.c_str(), FALSE));
    std::string profile = folder.file("named.ini");
    // The quotes enclose the whole path, then only the folder, so that the name runs on past the
    // closing quote; last, a tab and several blanks precede the profile.
    const std::string lines[] = {
        "\"" + program + "\" " + profile + " 1",
        "\"" + place + "\"\\daymark.exe " + profile + " 1",
        "\"" + program + "\" \t  " + profile + " 1",
    };
    for (const std::string& line : lines) {
        // Written anew for each line, or the Position= saved by the previous run would satisfy the
        // check.
        WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
        HANDLE daymark = StartProgramWithLine(program, line);
        ASSERT_NE(daymark, nullptr) << line;
        EXPECT_EQ(WaitForExit(daymark, 30000), 0) << line;
        // The named profile was read and saved, so the time-out ended the run.
        EXPECT_NE(ReadWholeFile(profile).find("Position="), std::string::npos) << line;
    }
}

// The show command the starting program asks for reaches the window.
TEST(EndToEnd, StartsMinimisedWhenAskedTo)
{
    TempFolder folder;
    std::string profile = folder.file("minimised.ini");
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
    HANDLE daymark = StartProgramWithLine(Program(), "\"" + Program() + "\" " + profile + " 2", SW_SHOWMINNOACTIVE);
    ASSERT_NE(daymark, nullptr);
    ASSERT_TRUE(WaitForMainWindow(20000));
    HWND window = FindWindowA("Daymark", nullptr);
    // The window exists before it is shown, and a minimised window still counts as visible, so
    // this wait suits both outcomes.
    for (int i = 0; i < 100 && window && !IsWindowVisible(window); ++i)
        Sleep(20);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(WaitForExit(daymark, 30000), 0);
}

TEST(EndToEnd, BadCommandLinesAreRefusedWithTheUsage)
{
    const std::string usage = "Error in command line. Usage is:\n\tdaymark [inifile] [timeout]";
    // A negative time-out is refused with or without a profile before it; the long path has 300 +
    // 4 = 304 characters, over the limit of 254.
    const struct { std::string arguments; std::string message; } cases[] = {
        {"my.ini -1", usage},
        {"-3", usage},
        {std::string(300, 'x') + ".ini", "The profile path on the command line is too long.\n"
                                         "It may have at most 254 characters."},
    };
    for (const auto& c : cases) {
        HANDLE daymark = StartProgram(Program(), c.arguments);
        ASSERT_NE(daymark, nullptr);
        // The box holds the process open, so it must be dismissed before the wait. A refusal also
        // exits with 0, so only the message tells it from a normal run.
        EXPECT_EQ(DismissBox(20000), c.message);
        EXPECT_EQ(WaitForExit(daymark, 20000), 0);
        EXPECT_EQ(CountMainWindows(), 0);
    }
}

}  // namespace
