// The help file as a person meets it: the real daymark.exe started from
// another folder, Help Topics from its menu and "What's this?" from a
// right-click, and the help viewer's window read from outside.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <sstream>
#include <string>
#include "resources/resource.h"
#include "tests/support/help_viewer.h"
#include "tests/support/menus.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

// The heading and first words of a "What's this?" text, read from the guide.
struct ControlText {
    std::string heading;
    std::string firstWords;
};

ControlText GuideText(const std::string& marker)
{
    std::ifstream guide(DAYMARK_SOURCE_DIR "/docs/guide.md");
    std::stringstream all;
    all << guide.rdbuf();
    std::string text = all.str();
    size_t at = text.find("<!-- help: " + marker + " -->");
    if (at == std::string::npos)
        return {};
    size_t heading = text.find("### ", at);
    size_t headingEnd = text.find('\n', heading);
    size_t body = text.find_first_not_of('\n', headingEnd);
    std::istringstream words(text.substr(body, text.find('\n', body) - body));
    ControlText result{text.substr(heading + 4, headingEnd - heading - 4), ""};
    std::string word;
    for (int i = 0; i < 4 && words >> word; ++i)
        result.firstWords += (i ? " " : "") + word;
    return result;
}

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseHelpViewer();
        std::string profile = folder.file("help.ini");
        WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
        // Started in the test's folder, not the program's: the help file
        // must be found beside the program all the same.
        daymark = StartProgram(WinePath(DAYMARK_EXE), profile, folder.path().c_str());
        ASSERT_NE(daymark, nullptr);
        // Shown once it is whole, with its controls.
        window = WaitForShownWindow("Daymark", nullptr, 0, 20000);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        CloseHelpViewer();
        if (window)
            PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
        if (daymark) {
            EXPECT_EQ(WaitForExit(daymark, 20000), 0);
        }
    }

    // Right-clicks a control and chooses "What's this?" from the menu.
    void WhatsThis(int controlId)
    {
        HWND control = GetDlgItem(window, controlId);
        ASSERT_NE(control, nullptr);
        RECT box;
        GetClientRect(control, &box);
        LPARAM middle = MAKELPARAM(box.right / 2, box.bottom / 2);
        PostMessageA(control, WM_RBUTTONDOWN, MK_RBUTTON, middle);
        PostMessageA(control, WM_RBUTTONUP, 0, middle);
        ASSERT_NE(WaitForPopupMenu(window, 20000), nullptr);
        for (UINT key : {VK_DOWN, VK_RETURN})
            PressKey(window, key);
    }

    TempFolder folder;
    HANDLE daymark = nullptr;
    HWND window = nullptr;
};

TEST_F(HelpFile, HelpTopicsOpensTheContents)
{
    // What the menu's "Help Topics..." sends.
    PostMessageA(window, WM_COMMAND, IDM_HELP_TOPICS, 0);
    HelpWindowText shown = WaitForHelpText("Daymark User's Guide", 20000);
    EXPECT_NE(shown.text.find("Daymark User's Guide"), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find("Getting started"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.caption, "Daymark Help");
}

TEST_F(HelpFile, WhatsThisShowsTheControlsText)
{
    struct Case {
        int controlId;
        const char* marker;
    };
    for (const Case& c : {Case{IDC_DAY_BASE + 17, "day_button 562"}, Case{IDC_CLOSE, "close_button 579"}}) {
        ControlText expected = GuideText(c.marker);
        ASSERT_FALSE(expected.heading.empty()) << c.marker;
        WhatsThis(c.controlId);
        HelpWindowText shown = WaitForHelpText(expected.firstWords, 20000);
        EXPECT_EQ(shown.text.rfind(expected.heading, 0), 0u) << c.marker << ":\n" << shown.text;
        EXPECT_NE(shown.text.find(expected.firstWords), std::string::npos) << c.marker << ":\n" << shown.text;
        EXPECT_EQ(shown.text.find("Daymark User's Guide"), std::string::npos) << "not the contents";
    }
}

}  // namespace
