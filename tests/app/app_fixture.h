// A fixture that runs the real main window in the test program: a profile
// in a temporary folder, a fixed clock, and recorders for sounds and the tray.
// Its tests answer the program's message boxes with MessageBoxWatcher.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/support/message_boxes.h"
#include "tests/support/temp_folder.h"

extern std::vector<std::string> PlayedSounds;
extern std::vector<DWORD> TrayOperations;

// Sets the clock the program reads: a full year, month 0-11, day, at noon
// or at the time given.
void SetClock(int year, int month, int day);
void SetClockAt(int year, int month, int day, int hour, int minute, int second = 0);
// Whether a message waits in the window's queue, not yet handled.
bool Queued(HWND window, UINT message);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the profile, loads it and creates the main window.
    void Start(const std::string& profileText, int showCommand = SW_SHOWNORMAL);
    // Handles every queued message as the loop would; true if the quit came.
    bool Pump();
    // Closes the window between the cases of one test and forgets its quit,
    // so that the next Start begins as the first did.
    void CloseWindowForNextStart();
    HWND Window() const;
    HWND Control(int id) const { return GetDlgItem(Window(), id); }
    std::string ProfileText() const { return ReadWholeFile(profile); }
    RECT WindowRect() const;

    TempFolder folder;
    std::string profile;
    bool quitSeen = false;
};
