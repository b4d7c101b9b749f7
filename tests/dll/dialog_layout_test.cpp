// Every dialog of the library whole on displays of 96, 120 and 144 dots per
// inch. Wine reads the resolution (HKCU\Control Panel\Desktop, LogPixels)
// when a process starts, so each one is looked at by a program of its own,
// which opens the dialogs on the screen and reports what it found cut or
// covered.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "tests/support/processes.h"
#include "tests/support/display_resolution.h"
#include "tests/support/temp_folder.h"

namespace {

// The probe, from the folder of this test program.
std::string ProbePath()
{
    char program[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    std::string path(program, length);
    return path.substr(0, path.find_last_of('\\') + 1) + "dialog_layout_probe.exe";
}

TEST(DialogLayout, EveryDialogIsWholeAtEveryResolution)
{
    TempFolder folder;
    StandardResolutionAfterwards restore;
    for (int dpi : {96, 120, 144}) {
        SetLogPixels(static_cast<DWORD>(dpi));
        const std::string report = folder.file("layout" + std::to_string(dpi) + ".txt");
        HANDLE probe = StartProgram(ProbePath(), "\"" + report + "\"");
        ASSERT_NE(probe, nullptr) << ProbePath();
        EXPECT_EQ(WaitForExit(probe, 120000), 0) << dpi;
        const std::string text = ReadWholeFile(report);
        const size_t firstEnd = text.find('\n');
        ASSERT_NE(firstEnd, std::string::npos) << dpi << " dpi: no report";
        int seenDpi = 0, dialogs = 0, controls = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%d dpi, %d dialogs, %d controls", &seenDpi, &dialogs, &controls), 3)
            << text;
        EXPECT_EQ(seenDpi, dpi);
        // The editor, the about box, and the sheet and each of its five pages.
        EXPECT_EQ(dialogs, 12) << text;
        EXPECT_GT(controls, 120) << text;
        EXPECT_EQ(text.substr(firstEnd + 1), "") << dpi << " dpi";
    }
}

}  // namespace
