// The real program with the system's clock: a timed event of the coming
// minute is reminded by its own timer at that minute, without taking the
// focus.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "resources/resource.h"
#include "tests/access/outside_view.h"
#include "tests/app/process_helpers.h"
#include "tests/support/local_clock.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string Program() { return WinePath(DAYMARK_EXE); }

HWND ShownReminder()
{
    HWND found = FindWindowA("#32770", "Daymark reminder");
    return found && IsWindowVisible(found) ? found : nullptr;
}

TEST(ReminderEndToEnd, TheTimerShowsTheReminderAtTheEventsMinute)
{
    // The start of a minute at least ten seconds away, so that the program
    // is up well before it.
    int64_t now = UtcSecondsNow();
    int64_t due = now - now % 60 + 60;
    if (due - now < 10)
        due += 60;
    std::tm local = LocalOfUtcSeconds(due);
    const bool turnedBack = WallSeconds(local) < WallSeconds(LocalNow());
    char line[64];
    std::snprintf(line, sizeof line, "%02d/%02d/%04d %d:%02d Call the dentist", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);

    TempFolder folder;
    std::string profile = folder.file("timed.ini");
    WriteWholeFile(profile, std::string("[Events]\r\nItem0=") + line +
                                "\r\n[General]\r\nUseTray=0\r\nRemindBefore=0\r\n");
    // A test that stops early ends the program, which would otherwise keep
    // the test run waiting for its output.
    RunningProgram daymark(StartProgram(Program(), profile));
    ASSERT_NE(daymark.get(), nullptr);
    ASSERT_TRUE(WaitForMainWindow(20000));
    HWND main = FindWindowA("Daymark", nullptr);
    SetForegroundWindow(main);

    HWND reminder = nullptr;
    int64_t appeared = 0;
    while (UtcSecondsNow() < due + 15 && !(reminder = ShownReminder()))
        Sleep(100);
    appeared = UtcSecondsNow();
    ASSERT_NE(reminder, nullptr) << "no reminder by " << line;
    // Where the clock was put back meanwhile, the event's time of day came
    // first an hour ago: it is reminded at once, as one missed within the hour.
    if (!turnedBack) {
        EXPECT_GE(appeared, due) << "not before its minute";
    }
    EXPECT_LE(appeared, due + 3);
    EXPECT_EQ(GetForegroundWindow(), main) << "the program in use keeps the keyboard";

    // Asked from another process, Wine hands the narrow form back cut
    // short; the wide form comes whole, and the text is plain ASCII.
    wchar_t wide[128] = L"";
    SendDlgItemMessageW(reminder, IDC_REMINDER_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide));
    std::string text;
    for (const wchar_t* c = wide; *c; ++c)
        text += static_cast<char>(*c);
    EXPECT_EQ(text, std::string(line + 11));
    PostMessageA(GetDlgItem(reminder, IDOK), BM_CLICK, 0, 0);
    for (int i = 0; i < 100 && ShownReminder(); ++i)
        Sleep(50);
    EXPECT_EQ(ShownReminder(), nullptr);

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(daymark.WaitForExit(30000), 0);
    EXPECT_NE(ReadWholeFile(profile).find("RemindBefore=0"), std::string::npos);
}

}  // namespace
