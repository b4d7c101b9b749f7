// The command line "daymark file.ics": imported into the default profile
// beside the program, or handed to the copy that is already running.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

// A yearly event, one far ahead and one long past, so that the outcome
// does not depend on the day the test runs.
const char CALENDAR[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19900101\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:New year\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20990704\r\nSUMMARY:Far ahead\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20010101\r\nSUMMARY:Long past\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";
const char MESSAGE[] = "Imported 2 events from birthdays.ics. Skipped 1: 1 lies in the past.";

// The program copied into its own folder, so that its default profile is
// a file of the test's.
class CalendarFileCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = folder.file("daymark.exe");
        ASSERT_TRUE(CopyFileA(WinePath(DAYMARK_EXE).c_str(), program.c_str(), FALSE));
        profile = folder.file("daymark.ini");
        WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
        calendar = folder.file("birthdays.ics");
        WriteWholeFile(calendar, CALENDAR);
    }

    void ExpectEventsSaved()
    {
        std::string text = ReadWholeFile(profile);
        EXPECT_NE(text.find("Item0=01/01/0000 New year"), std::string::npos) << text;
        EXPECT_NE(text.find("Item1=07/04/2099 Far ahead"), std::string::npos) << text;
        EXPECT_EQ(text.find("Long past"), std::string::npos) << text;
    }

    TempFolder folder;
    std::string program;
    std::string profile;
    std::string calendar;
};

TEST_F(CalendarFileCommandLine, ImportsIntoTheDefaultProfile)
{
    HANDLE daymark = StartProgram(program, calendar + " 3");
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(DismissBox(20000), MESSAGE);
    EXPECT_EQ(WaitForExit(daymark, 30000), 0);
    ExpectEventsSaved();
}

TEST_F(CalendarFileCommandLine, HandsTheFileToTheRunningCopy)
{
    HANDLE first = StartProgram(program, "8");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitForMainWindow(20000));
    HANDLE second = StartProgram(program, calendar);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WaitForExit(second, 20000), 0);
    EXPECT_EQ(DismissBox(20000), MESSAGE);
    EXPECT_EQ(CountMainWindows(), 1);
    // The running copy saved at once.
    ExpectEventsSaved();
    EXPECT_EQ(WaitForExit(first, 30000), 0);
}

}  // namespace
