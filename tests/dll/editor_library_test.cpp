// The built DAYMARK.DLL: its entry points are exported undecorated, and the
// dialogs it shows come from its own resources.
#include <gtest/gtest.h>
#include <string>
#include "calendar/event_store.h"
#include "companion/companion_api.h"
#include "dll/editor_ids.h"
#include "tests/support/dialogs.h"

namespace {

// The library by full path, from the folder of this test program.
std::string LibraryPath()
{
    char program[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    // A path that does not fit returns the full buffer size, so that counts as failure like 0
    // does.
    if (length == 0 || length >= sizeof program)
        return "";
    std::string path(program, length);
    // Keeps the closing backslash, so the relative path can be appended directly: "C:\t\tests.exe"
    // becomes "C:\t\".
    path.erase(path.find_last_of('\\') + 1);
    for (const char* c = DAYMARK_DLL_RELATIVE_PATH; *c != '\0'; ++c)
        path += *c == '/' ? '\\' : *c;
    return path;
}

// Through a function type without arguments, which any other converts to
// without a warning.
template <typename Function>
Function EntryPoint(HMODULE module, const char* name)
{
    // A missing export stays null through both casts, which lets the tests assert on the result
    // before calling it.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryA(LibraryPath().c_str());
        ASSERT_NE(module, nullptr) << LibraryPath() << " error " << GetLastError();
    }
    void TearDown() override { FreeLibrary(module); }

    HMODULE module = nullptr;
};

TEST_F(Library, ExportsTheThreeEntryPointsUndecorated)
{
    for (const char* name : {"DMConfigure", "DMEditEvents", "DMShowAboutBox"})
        EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
    // The 32-bit stdcall form of the name would carry the size of the arguments: four of 4 bytes
    // each make 16.
    EXPECT_EQ(GetProcAddress(module, "DMEditEvents@16"), nullptr);
}

TEST_F(Library, ShowsItsDialogsFromItsOwnResources)
{
    auto showAbout = EntryPoint<DMShowAboutBoxFunction>(module, "DMShowAboutBox");
    auto editEvents = EntryPoint<DMEditEventsFunction>(module, "DMEditEvents");
    ASSERT_NE(showAbout, nullptr);
    ASSERT_NE(editEvents, nullptr);

    // Written on the helper thread and read after RunBeside has joined it, so a plain bool is
    // enough.
    bool aboutShown = false;
    RunBeside(
        [&] {
            HWND box = WaitForDialog("About Daymark");
            aboutShown = box != nullptr;
            if (box != nullptr)
                Click(box, IDOK);
            return std::string();
        },
        [&] { showAbout(nullptr, TRUE); });
    EXPECT_TRUE(aboutShown);

    EventList* list = CreateEmptyEventList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(AddEvent(list, "03/04/1996 Dentist"), nullptr);
    AppStateRecord state = {};
    // Months count from 0 here: 2 is March, matching both the "03/04/1996" line and the "4 March
    // 1996" caption.
    const EditDate date = {1996, 2, 0, 4};
    std::string shown;
    bool pastNoteShown = false;
    RunBeside(
        [&] {
            HWND dialog = WaitForDialog("Events of Monday, 4 March 1996");
            if (dialog == nullptr)
                return std::string();
            shown = ListLine(GetDlgItem(dialog, IDC_EVENT_ITEMS), 0);
            // A past day by the library's own clock: "Every year" is offered.
            pastNoteShown = IsWindowVisible(GetDlgItem(dialog, IDC_EVENT_PAST_NOTE)) != FALSE;
            // The script sets only the text and leaves the yearly choice as the dialog opened with
            // it; the checks below show what that gives.
            Type(GetDlgItem(dialog, IDC_EVENT_TEXT), "Pay the bill");
            Click(dialog, IDC_EVENT_ADD);
            Click(dialog, IDOK);
            return std::string();
        },
        [&] { editEvents(nullptr, &list->collection, &date, &state); });
    EXPECT_EQ(shown, "Dentist");
    EXPECT_TRUE(pastNoteShown);
    // Looked at once the modal call has returned: the record from the profile line is still there
    // and the new one follows it at the tail.
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->tail->text, "Pay the bill");
    // Year 0 and not 1996: the event added on this past day is stored without a year, while its
    // month stays zero-based.
    EXPECT_EQ(list->tail->year, 0);
    EXPECT_EQ(list->tail->month, 2);
    EXPECT_EQ(state.dirty, 1);
    DestroyEventList(list);
}

}  // namespace
