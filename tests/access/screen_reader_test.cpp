// What a screen reader reads of the running program, from another process:
// the window texts of the day buttons through WM_GETTEXT, their names
// through the accessibility interface, and the lines of the events list.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <cstdio>
#include <string>
#include "resources/resource.h"
#include "tests/access/outside_view.h"
#include "tests/app/process_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

std::string Narrow(BSTR text)
{
    if (!text)
        return "";
    char buffer[512] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return buffer;
}

// The accessible name of a window's client object, or of one of its
// children; "<none>" when the interface gives no name.
std::string AccessibleName(HWND window, LONG child = CHILDID_SELF)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return "<no object>";
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    BSTR name = nullptr;
    HRESULT result = accessible->get_accName(id, &name);
    std::string text = result == S_OK ? Narrow(name) : "<none>";
    SysFreeString(name);
    accessible->Release();
    return text;
}

// A list item's text as a screen reader asks for it, in Unicode.
std::string ListItem(HWND list, int index)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, index, 0, SMTO_ABORTIFHUNG, 5000, &length) || length > 255)
        return "<no text>";
    WCHAR text[256] = L"";
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &copied);
    char narrow[512] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(ScreenReader, ReadsTheDaysAndTheListFromOutside)
{
    const LocalDate today = Today();
    const LocalDate other = OtherDayOfMonth(today, today.day == 1 ? 2 : 1);
    char events[256];
    std::snprintf(events, sizeof events,
                  "[Events]\r\nItem0=%02d/%02d/0000 Dentist\r\nItem1=%02d/%02d/0000 Call home\r\n"
                  "Item2=%02d/%02d/0000 Haircut\r\n",
                  today.month, today.day, today.month, today.day, other.month, other.day);
    TempFolder folder;
    const std::string profile = folder.file("reader.ini");
    WriteWholeFile(profile, std::string(events) + "[General]\r\nUseTray=0\r\nUseSound=0\r\nLookAhead=1\r\n");

    RunningProgram daymark(StartProgram(WinePath(DAYMARK_EXE), profile + " 120"));
    ASSERT_NE(daymark.get(), nullptr);
    HWND window = WaitForShownMainWindow();
    ASSERT_NE(window, nullptr);

    // A blank: the position before the first when the month does not begin
    // on a Sunday, else one after its last day.
    const int blank = today.firstColumn > 0 ? IDC_DAY_BASE + 1 : IDC_DAY_BASE + 32;
    const int plainDay = today.day == 15 ? 16 : 15;
    const struct {
        const char* name;
        int id;
        std::string spoken;
    } cases[] = {
        {"today", DayButtonId(today), SpokenDay(today, true, 2)},
        {"a day with an event", DayButtonId(other), SpokenDay(other, false, 1)},
        {"a day", DayButtonId(OtherDayOfMonth(today, plainDay)), SpokenDay(OtherDayOfMonth(today, plainDay), false, 0)},
        {"a blank", blank, ""},
    };
    for (const auto& c : cases) {
        HWND button = GetDlgItem(window, c.id);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(TextOf(button), c.spoken) << c.name;
        EXPECT_EQ(AccessibleName(button), c.spoken.empty() ? "<none>" : c.spoken) << c.name;
    }

    // The list keeps its lines' texts (an owner-drawn list without
    // LBS_HASSTRINGS would hold only numbers), and they are the lines as
    // they show, without the codes that colour them. Screen readers read a
    // list box's items this way; Wine's accessibility library has no list
    // box children to ask.
    HWND list = GetDlgItem(window, IDC_EVENT_LIST);
    EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & LBS_HASSTRINGS, 0);
    EXPECT_EQ(ListItem(list, 0), "Today -");
    EXPECT_EQ(ListItem(list, 1), "- Dentist");
    EXPECT_EQ(ListItem(list, 2), "- Call home");

    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(daymark.WaitForExit(20000), 0);
}

}  // namespace
