// Profiles that must not be written: one that could not be read and one
// that is read-only are said so once and never written over, while the
// changes stay in memory and can be saved in another file; a backup that
// cannot be replaced is told.
#include <functional>
#include "settings/profile_file.h"
#include "tests/settings/profile_fixture.h"

namespace {

const char OLD_PROFILE[] = "[General]\r\nUseSound=1\r\n[Events]\r\nItem0=12/25/0000 Christmas\r\n; my notes\r\n";

class ProfileProtection : public ProfileSettings {
protected:
    void TearDown() override
    {
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        ProfileReplaceMethod = REPLACE_BY_PLATFORM;
        ProfileSettings::TearDown();
    }
    HANDLE lock = INVALID_HANDLE_VALUE;
};

TEST_F(ProfileProtection, AProfileThatMustNotBeWrittenIsSaidSoOnceAndOnlyAnotherFileIsWritten)
{
    const struct {
        const char* name;
        const char* told;  // in the box at the load
        int32_t loaded;    // events read from it
        std::function<void()> protect;
    } cases[] = {
        {"read-only", "read-only", 1,
         [this] { ASSERT_TRUE(SetFileAttributesA(profile.c_str(), FILE_ATTRIBUTE_READONLY)); }},
        {"unreadable", "could not read", 0,
         [this] {
             // Opened by another program that shares it with nobody.
             lock = CreateFileA(profile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             ASSERT_NE(lock, INVALID_HANDLE_VALUE);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseProfile(folder.file(std::string(c.name) + ".ini"));
        WriteWholeFile(profile, OLD_PROFILE);
        c.protect();
        const DWORD attributes = GetFileAttributesA(profile.c_str());
        {
            MessageBoxWatcher box("Daymark");
            Reload();
            const std::string told = box.Text();
            EXPECT_NE(told.find(c.told), std::string::npos) << told;
        }
        AddEvent(Events, "07/04/2027 picnic");
        AppState.dirty = 1;
        {
            MessageBoxWatcher boxes;
            EXPECT_FALSE(SaveSettings());
            if (lock != INVALID_HANDLE_VALUE) {
                CloseHandle(lock);  // readable now, but what it holds was never read
                lock = INVALID_HANDLE_VALUE;
            }
            EXPECT_FALSE(SaveSettings());
            EXPECT_EQ(boxes.Text(), "") << "said once, at the load";
        }
        EXPECT_EQ(AppState.dirty, 1);
        EXPECT_EQ(Events->count, c.loaded + 1) << "the changes stay in memory";
        EXPECT_EQ(ReadWholeFile(profile), OLD_PROFILE);
        EXPECT_EQ(GetFileAttributesA(profile.c_str()), attributes);
        EXPECT_FALSE(Exists(profile + ".bak"));
        EXPECT_FALSE(Exists(profile + ".tmp"));

        // "Save in another file" at the end points the path elsewhere.
        const std::string original = profile;
        UseProfile(folder.file(std::string(c.name) + " copy.ini"));
        EXPECT_TRUE(SaveSettings());
        EXPECT_NE(ReadWholeFile(profile).find("=07/04/2027 picnic\r\n"), std::string::npos);
        UseProfile(original);
        AppState.dirty = 1;
        EXPECT_FALSE(SaveSettings());
        EXPECT_EQ(ReadWholeFile(profile), OLD_PROFILE);
    }
}

TEST_F(ProfileProtection, ABackupThatCannotBeReplacedIsTold)
{
    const std::string older = "[Events]\r\nItem0=01/01/0000 an older backup\r\n";
    for (ReplaceMethod method : {REPLACE_BY_PLATFORM, REPLACE_BY_RENAMES}) {
        SCOPED_TRACE(method);
        ProfileReplaceMethod = method;
        const std::string backup = profile + ".bak";
        SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteWholeFile(profile, OLD_PROFILE);
        WriteWholeFile(backup, older);
        ASSERT_TRUE(SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_READONLY));
        Reload();
        AddEvent(Events, "07/04/2027 picnic");
        AppState.dirty = 1;
        {
            MessageBoxWatcher box("Daymark");
            EXPECT_TRUE(SaveSettings());
            const std::string told = box.Text();
            EXPECT_NE(told.find(backup), std::string::npos) << told;
        }
        EXPECT_EQ(AppState.dirty, 0);
        EXPECT_NE(ReadWholeFile(profile).find("Item1=07/04/2027 picnic\r\n"), std::string::npos);
        EXPECT_EQ(ReadWholeFile(backup), older);
        EXPECT_FALSE(Exists(profile + ".tmp"));
    }
}

}  // namespace
