// A save onto a full disk: the profile stays byte for byte and the user's
// changes stay marked for the next save. Runs when the test command could
// mount a small disk for it (tests/settings/full_disk.sh), else skips.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "app/app_globals.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "settings/settings.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(FullDisk, ASaveThatDoesNotFitLeavesTheProfileAsItWas)
{
    const char* folder = std::getenv("DAYMARK_FULL_DISK");
    if (!folder || !*folder)
        GTEST_SKIP() << "no small disk mounted for the test";
    std::string profile = std::string(folder) + "\\daymark.ini";
    std::string old = "[General]\r\nUseSound=1\r\n[Events]\r\n";
    char line[80];
    for (int n = 0; n < 1000; ++n) {
        std::snprintf(line, sizeof line, "Item%d=01/%02d/0000 an event of the old profile\r\n", n, n % 28 + 1);
        old += line;
    }
    WriteWholeFile(profile, old);
    // Fill the disk but for a little room.
    std::string filler = std::string(folder) + "\\filler";
    HANDLE file = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string block(4096, 'f');
    DWORD written = 0;
    while (WriteFile(file, block.data(), DWORD(block.size()), &written, nullptr) && written == block.size()) {
    }
    CloseHandle(file);

    ResetSettingsTables();
    Today = CalendarDate{126, 11, 2, 22};
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", profile.c_str());
    ASSERT_TRUE(LoadSettings());
    ASSERT_EQ(Events->count, 1000);
    for (int n = 0; n < 500; ++n)
        AddEvent(Events, "12/24/0000 one of many new events that will not fit on the full disk");
    AppState.dirty = 1;
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(AppState.dirty, 1);
    EXPECT_EQ(ReadWholeFile(profile), old);
    EXPECT_EQ(GetFileAttributesA((profile + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);

    // With room again the same save goes through.
    DeleteFileA(filler.c_str());
    EXPECT_TRUE(SaveSettings());
    EXPECT_NE(ReadWholeFile(profile).find("Item1499=12/24/0000 one of many"), std::string::npos);
    DestroyEventList(Events);
    Events = nullptr;
}

}  // namespace
