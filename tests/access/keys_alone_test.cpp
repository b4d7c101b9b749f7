// By keys alone, as a person without a mouse works: from the start of the
// real program to an event added on a day of next month with the real
// event editor, the editor closed and the program ended, the profile read
// back at each step.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "dll/editor_ids.h"
#include "resources/resource.h"
#include "tests/access/outside_view.h"
#include "tests/app/process_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

std::string EventLine(const LocalDate& date, const char* text)
{
    char line[64];
    std::snprintf(line, sizeof line, "Item0=%02d/%02d/%04d %s", date.month, date.day, date.year, text);
    return line;
}

TEST(KeysAlone, AnEventOnADayOfNextMonth)
{
    TempFolder folder;
    const std::string profile = folder.file("keys.ini");
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\nUseSound=0\r\n");
    const LocalDate today = Today();
    const LocalDate target = SameDayNextMonth(today);

    // The time-out only ends a copy that the keys failed to close.
    RunningProgram daymark(StartProgram(WinePath(DAYMARK_EXE), profile + " 120"));
    ASSERT_NE(daymark.get(), nullptr);
    HWND window = WaitForShownMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BringToFront(window));
    EXPECT_EQ(FocusOf(window), GetDlgItem(window, IDC_CLOSE)) << "the focus starts on Close";

    // Close, Home, <, > and then the grid, at today.
    for (int i = 0; i < 4; ++i)
        PressKeys({VK_TAB});
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == GetDlgItem(window, DayButtonId(today)); }))
        << TextOf(FocusOf(window));
    EXPECT_EQ(TextOf(FocusOf(window)), SpokenDay(today, true, 0));

    PressKeys({VK_NEXT});
    ASSERT_TRUE(WaitFor([&] { return TextOf(FocusOf(window)) == SpokenDay(target, false, 0); }))
        << TextOf(FocusOf(window));
    HWND day = FocusOf(window);

    PressKeys({VK_RETURN});
    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (editor = OwnedDialog(window)) != nullptr; })) << "no editor";
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == editor; })) << "the editor has the keyboard";
    ASSERT_TRUE(WaitFor([&] { return FocusOf(editor) == GetDlgItem(editor, IDC_EVENT_TEXT); }));
    TypeKeys("Dentist");
    PressKeys({VK_RETURN});  // Add
    ASSERT_TRUE(WaitFor([&] { return SendDlgItemMessageA(editor, IDC_EVENT_ITEMS, LB_GETCOUNT, 0, 0) == 1; }));
    PressKeys({VK_RETURN});  // Save changes
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); })) << "the editor stays open";

    const std::string line = EventLine(target, "Dentist");
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(profile).find(line) != std::string::npos; }))
        << line << "\n" << ReadWholeFile(profile);
    // Back on its day, which now speaks of its event.
    EXPECT_TRUE(WaitFor([&] { return FocusOf(window) == day; }));
    EXPECT_EQ(TextOf(day), SpokenDay(target, false, 1));

    // From the grid Tab goes to Close, and Enter there ends the program.
    PressKeys({VK_TAB});
    EXPECT_TRUE(WaitFor([&] { return FocusOf(window) == GetDlgItem(window, IDC_CLOSE); }));
    PressKeys({VK_RETURN});
    EXPECT_EQ(daymark.WaitForExit(20000), 0);
    EXPECT_NE(ReadWholeFile(profile).find(line), std::string::npos) << ReadWholeFile(profile);
}

}  // namespace
