// The about box shows who made what and closes with OK.
#include <gtest/gtest.h>
#include <string>
#include "dll/about_box.h"
#include "dll/editor_ids.h"
#include "tests/dll/editor_driver.h"

namespace {

TEST(AboutBox, ShowsNameVersionAndCopyrightAndClosesWithOk)
{
    std::string name, version, description, copyright;
    bool closed = false;
    RunBeside(
        [&] {
            HWND box = WaitForDialog("About Daymark");
            if (box == nullptr) {
                ADD_FAILURE() << "no about box";
                return;
            }
            name = ItemText(box, IDC_ABOUT_NAME);
            version = ItemText(box, IDC_ABOUT_VERSION);
            description = ItemText(box, IDC_ABOUT_TEXT);
            copyright = ItemText(box, IDC_ABOUT_COPY);
            Click(box, IDOK);
            closed = WaitUntilGone(box);
        },
        [&] { DMShowAboutBox(nullptr, FALSE); });
    EXPECT_EQ(name, "Daymark");
    EXPECT_NE(version.find("1.0"), std::string::npos) << version;
    EXPECT_EQ(description, "A small desktop calendar and reminder.");
    EXPECT_EQ(copyright, "Copyright (C) 2026 the Daymark developers");
    EXPECT_TRUE(closed);
}

}  // namespace
