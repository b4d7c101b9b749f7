// The about box shows who made what, the program's own icon and version,
// opens over the program's window and closes with OK.
#include <gtest/gtest.h>
#include <string>
#include "base/version.h"
#include "dll/about_box.h"
#include "dll/editor_ids.h"
#include "tests/dll/dialog_placement.h"
#include "tests/support/dialogs.h"

namespace {

// Calls the entry point directly and without an owner, so there is no window to take an icon or
// version from, and the version must be that of the running test program.
TEST(AboutBox, ShowsNameVersionAndCopyrightAndClosesWithOk)
{
    std::string name, version, description, copyright;
    bool closed = false;
    std::string failure = RunBeside(
        [&] {
            HWND box = WaitForDialog("About Daymark");
            if (box == nullptr)
                return std::string("no about box");
            name = ControlText(box, IDC_ABOUT_NAME);
            version = ControlText(box, IDC_ABOUT_VERSION);
            description = ControlText(box, IDC_ABOUT_TEXT);
            copyright = ControlText(box, IDC_ABOUT_COPY);
            Click(box, IDOK);
            closed = WaitUntilGone(box);
            return std::string();
        },
        [&] { DMShowAboutBox(nullptr, FALSE); });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(name, "Daymark");
    EXPECT_EQ(version, "Version " DAYMARK_VERSION_TEXT) << "this program's own version resource";
    EXPECT_EQ(description, "A small desktop calendar and reminder.");
    EXPECT_EQ(copyright, "Copyright (C) 2026 the Daymark developers");
    EXPECT_TRUE(closed);
}

// A stand-in for the program: a window of a module with its own version
// (2.5.1) whose class carries an icon of its own.
class AboutOwner : public ::testing::Test {
protected:
    // Builds in order of dependence: module, icon, window class, window. A failed assertion ends
    // it early and leaves the later members null for TearDown to skip.
    void SetUp() override
    {
        char path[MAX_PATH] = "";
        DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
        ASSERT_GT(length, 0u);
        std::string folder(path, length);
        // Keeps the backslash, so "bin\tests.exe" becomes "bin\" and the library's name can be put
        // straight after it.
        folder.erase(folder.find_last_of('\\') + 1);
        module = LoadLibraryA((folder + "about_owner.dll").c_str());
        ASSERT_NE(module, nullptr) << folder;

        // A 32 x 32 icon of our own, so that no other icon can pass for it.
        BYTE andMask[128], xorMask[128];
        // One bit per pixel makes 32 * 32 / 8 = 128 bytes a mask. A zero AND mask makes every
        // pixel opaque, so the XOR pattern alone is the picture.
        for (int i = 0; i < 128; ++i) {
            andMask[i] = 0;
            xorMask[i] = static_cast<BYTE>(i % 2 ? 0xF0 : 0x0F);
        }
        icon = CreateIcon(module, 32, 32, 1, 1, andMask, xorMask);
        ASSERT_NE(icon, nullptr);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        // Class and window belong to the loaded module and not to the test program, whose version
        // the other test expects.
        windowClass.hInstance = module;
        windowClass.hIcon = icon;
        windowClass.lpszClassName = "DaymarkAboutOwner";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        const RECT area = WorkArea();
        // Placed well inside the work area, so that a box centred over it can also lie wholly on
        // the screen, as the test requires of both.
        owner = CreateWindowA("DaymarkAboutOwner", "Owner", WS_OVERLAPPEDWINDOW, area.left + 100,
                              area.top + 80, 500, 400, nullptr, nullptr, module, nullptr);
        ASSERT_NE(owner, nullptr);
        ShowWindow(owner, SW_SHOWNOACTIVATE);
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: a class cannot be unregistered while a window of it exists, the
        // class uses the icon, and the module must outlast all three. It also runs after a SetUp
        // that stopped halfway, hence the null checks.
        if (owner != nullptr)
            DestroyWindow(owner);
        UnregisterClassA("DaymarkAboutOwner", module);
        if (icon != nullptr)
            DestroyIcon(icon);
        if (module != nullptr)
            FreeLibrary(module);
    }

    HMODULE module = nullptr;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

TEST_F(AboutOwner, ShowsTheProgramsIconAndVersionCentredOverItsWindow)
{
    HICON shown = nullptr;
    std::string version;
    RECT placed = {};
    std::string failure = RunBeside(
        [&] {
            HWND box = WaitForDialog("About Daymark");
            if (box == nullptr)
                return std::string("no about box");
            shown = reinterpret_cast<HICON>(SendDlgItemMessageA(box, IDC_ABOUT_ICON, STM_GETICON, 0, 0));
            version = ControlText(box, IDC_ABOUT_VERSION);
            // Taken before OK is pressed, since the box has no position once it is closed.
            placed = WindowRectOf(box);
            Click(box, IDOK);
            return std::string();
        },
        [&] { DMShowAboutBox(owner, FALSE); });
    EXPECT_EQ(failure, "");
    // The very handle made in SetUp must come back, which neither a copy nor a default icon would
    // satisfy.
    EXPECT_EQ(shown, icon);
    EXPECT_EQ(version, "Version 2.5.1");
    EXPECT_TRUE(IsCentredOver(placed, WindowRectOf(owner)));
    EXPECT_TRUE(IsInside(placed, WorkArea()));
}

}  // namespace
