// A writable profile in a folder where no file can be created (shared and
// managed folders): it is saved in place, written, flushed, read back and
// checked, and an existing backup beside it is kept up to date. Runs where
// the test command could make such a folder (tests/settings/read_only_folder.sh),
// else skips.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "app/app_globals.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "settings/settings.h"
#include "tests/support/message_boxes.h"
#include "tests/support/temp_folder.h"

namespace {

bool CanCreateFileIn(const std::string& folder)
{
    std::string probe = folder + "\\probe.txt";
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    DeleteFileA(probe.c_str());
    return true;
}

TEST(ReadOnlyFolder, AWritableProfileIsSavedInPlace)
{
    const char* folder = std::getenv("DAYMARK_READ_ONLY_FOLDER");
    if (!folder || !*folder)
        GTEST_SKIP() << "no read-only folder made for the test";
    ASSERT_FALSE(CanCreateFileIn(folder)) << "the folder takes new files";
    const struct {
        const char* name;  // a writable profile in the folder
        bool withBackup;   // a writable backup is there beside it
    } cases[] = {{"daymark.ini", false}, {"kept.ini", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string profile = std::string(folder) + "\\" + c.name;
        std::string old = "[General]\r\nUseSound=1\r\n; my notes\r\n[Events]\r\nItem0=12/25/0000 Christmas\r\n";
        WriteWholeFile(profile, old);
        ASSERT_EQ(ReadWholeFile(profile), old);
        ResetSettingsTables();
        Today = CalendarDate{126, 11, 2, 22};
        std::snprintf(ProfilePath, sizeof ProfilePath, "%s", profile.c_str());
        ASSERT_TRUE(LoadSettings());
        AddEvent(Events, "07/04/2027 picnic");
        AppState.dirty = 1;
        {
            MessageBoxWatcher boxes;
            EXPECT_TRUE(SaveSettings());
            EXPECT_EQ(boxes.Text(), "");
        }
        EXPECT_EQ(AppState.dirty, 0);
        std::string text = ReadWholeFile(profile);
        EXPECT_EQ(text.find("[General]\r\nUseSound=1\r\n; my notes\r\n"), 0u) << text;
        EXPECT_NE(text.find("Item0=12/25/0000 Christmas\r\nItem1=07/04/2027 picnic\r\n"), std::string::npos) << text;
        EXPECT_EQ(GetFileAttributesA((profile + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
        if (c.withBackup)
            EXPECT_EQ(ReadWholeFile(profile + ".bak"), old);
        else
            EXPECT_EQ(GetFileAttributesA((profile + ".bak").c_str()), INVALID_FILE_ATTRIBUTES);
        DestroyEventList(Events);
        Events = nullptr;
    }
}

}  // namespace
