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

// As written, and with the UTF-8 byte-order mark some programs put first.
TEST_F(CalendarFileCommandLine, ImportsIntoTheDefaultProfile)
{
    for (const std::string& start : {std::string(), std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(start.size());
        WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
        WriteWholeFile(calendar, start + CALENDAR);
        HANDLE daymark = StartProgram(program, calendar + " 3");
        ASSERT_NE(daymark, nullptr);
        EXPECT_EQ(DismissBox(20000), MESSAGE);
        EXPECT_EQ(WaitForExit(daymark, 30000), 0);
        ExpectEventsSaved();
    }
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

// A stand-in for a running copy that does not take calendar files: an older
// version refuses them, a busy one does not answer. It holds the copies'
// mutex and has the main window's class, on a thread of its own.
class RunningCopyStandIn {
public:
    explicit RunningCopyStandIn(bool answers) : answers_(answers)
    {
        stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        WaitForSingleObject(ready_, 10000);
    }
    ~RunningCopyStandIn()
    {
        SetEvent(stop_);
        WaitForSingleObject(thread_, 30000);
        CloseHandle(thread_);
        CloseHandle(ready_);
        CloseHandle(stop_);
    }
    RunningCopyStandIn(const RunningCopyStandIn&) = delete;
    RunningCopyStandIn& operator=(const RunningCopyStandIn&) = delete;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COPYDATA)
            return FALSE;
        return DefWindowProcA(window, message, wParam, lParam);
    }

    static DWORD WINAPI Run(void* context)
    {
        auto* self = static_cast<RunningCopyStandIn*>(context);
        HANDLE mutex = CreateMutexA(nullptr, TRUE, "Daymark.SingleInstance");
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "Daymark";
        RegisterClassA(&windowClass);
        HWND window = CreateWindowA("Daymark", "Daymark", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
        SetEvent(self->ready_);
        // The one that answers takes its messages until the test ends; the
        // other takes none.
        while (self->answers_ && MsgWaitForMultipleObjects(1, &self->stop_, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
        }
        WaitForSingleObject(self->stop_, INFINITE);
        DestroyWindow(window);
        UnregisterClassA("Daymark", windowClass.hInstance);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return 0;
    }

    const bool answers_;
    HANDLE stop_;
    HANDLE ready_;
    HANDLE thread_;
};

// The text of the next Daymark box, answered with OK. A copy that waited
// long for an answer counts as hung until its box's loop has run a while,
// so its text is asked for until it comes.
std::string AnswerBoxOfACopyThatWaited(DWORD milliseconds)
{
    HWND box = WaitForShownWindow("#32770", "Daymark", 0, milliseconds);
    if (!box)
        return "";
    std::string text;
    WaitFor([&] { return !(text = ControlText(box, BOX_TEXT_ID)).empty(); });
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    WaitUntilGone(box);
    return text;
}

TEST_F(CalendarFileCommandLine, SaysSoWhenTheRunningCopyDoesNotTakeTheFile)
{
    const struct {
        bool answers;
        std::string message;
    } cases[] = {
        {true, "The copy of Daymark that is already running did not take the calendar file\n" + calendar +
                   "\n\nIt may be an older version, or have too many files waiting. Nothing was imported: open "
                   "the file in that copy with Import calendar file in its Config menu."},
        {false, "The copy of Daymark that is already running did not answer within 10 seconds, so the calendar "
                "file\n" + calendar + "\nmay not have been imported. If its events do not appear, open the file "
                "in that copy with Import calendar file in its Config menu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        RunningCopyStandIn running(c.answers);
        HANDLE second = StartProgram(program, calendar);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(AnswerBoxOfACopyThatWaited(30000), c.message);
        EXPECT_EQ(WaitForExit(second, 20000), 0);
    }
    // Nothing came into the profile.
    EXPECT_EQ(ReadWholeFile(profile), "[General]\r\nUseTray=0\r\n");
}

}  // namespace
