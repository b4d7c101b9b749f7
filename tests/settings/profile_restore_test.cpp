// A missing profile at start-up: the copy of an unfinished save is put back
// silently only when it is known to be whole; a cut copy is said to be
// incomplete, and a backup comes back only when the user says so.
#include <vector>
#include "settings/profile_file.h"
#include "tests/settings/profile_fixture.h"

namespace {

const char OLDER_BACKUP[] = "[Events]\r\nItem0=01/01/0000 from the backup\r\n";

class ProfileRestore : public ProfileSettings {
protected:
    // A profile as the program saves it, with a setting and two events.
    std::string SaveTwoEvents()
    {
        WriteWholeFile(profile, "[General]\r\nUseSound=1\r\n");
        Reload();
        AddEvent(Events, "01/02/0000 first");
        AddEvent(Events, "01/03/0000 second event");
        EXPECT_TRUE(SaveSettings());
        ForgetLoad();
        DeleteFileA((profile + ".bak").c_str());
        return ReadWholeFile(profile);
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        RewindEvents(Events);
        while (EventRecord* record = NextEvent(Events))
            texts.push_back(record->text);
        return texts;
    }
    bool Restore() { return RestoreMissingProfile(profile.c_str()); }
};

TEST_F(ProfileRestore, NothingToPutBackAsksNothing)
{
    MessageBoxWatcher boxes;
    EXPECT_FALSE(Restore());
    WriteWholeFile(profile, "[General]\r\nUseSound=1\r\n");
    WriteWholeFile(profile + ".bak", OLDER_BACKUP);
    EXPECT_FALSE(Restore()) << "the profile is there";
    EXPECT_EQ(boxes.Text(), "");
}

TEST_F(ProfileRestore, AWholeCopyOfAnUnfinishedSaveIsPutBackSilently)
{
    // Between the two renames of a save: the new profile under the
    // temporary name, the old one as the backup.
    const std::string saved = SaveTwoEvents();
    WriteWholeFile(profile + ".bak", OLDER_BACKUP);
    ASSERT_TRUE(MoveFileA(profile.c_str(), (profile + ".tmp").c_str()));
    MessageBoxWatcher boxes;
    EXPECT_TRUE(Restore());
    EXPECT_EQ(boxes.Text(), "");
    EXPECT_EQ(ReadWholeFile(profile), saved);
    EXPECT_FALSE(Exists(profile + ".tmp"));
    Reload();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first", "second event"}));
    EXPECT_EQ(GeneralSettings.UseSound, 1);
}

TEST_F(ProfileRestore, ACutCopyAloneComesBackWithoutItsCutLineAndIsSaidToBeIncomplete)
{
    // A first save killed while it wrote: no profile and no backup yet.
    const std::string saved = SaveTwoEvents();
    DeleteFileA(profile.c_str());
    const size_t cut = saved.find("second event") + 3;
    WriteWholeFile(profile + ".tmp", saved.substr(0, cut));
    MessageBoxWatcher box("Daymark");
    EXPECT_TRUE(Restore());
    const std::string told = box.Text();
    EXPECT_NE(told.find("incomplete"), std::string::npos) << told;
    EXPECT_EQ(ReadWholeFile(profile), saved.substr(0, saved.rfind("\r\n", cut) + 2));
    Reload();
    EXPECT_EQ(Texts(), std::vector<std::string>{"first"}) << "the cut line is no event";
    EXPECT_EQ(GeneralSettings.UseSound, 1);
}

TEST_F(ProfileRestore, ACutCopyBesideABackupLeavesTheChoiceOfTheBackupToTheUser)
{
    const std::string saved = SaveTwoEvents();
    DeleteFileA(profile.c_str());
    WriteWholeFile(profile + ".tmp", saved.substr(0, saved.find("second event") + 3));
    WriteWholeFile(profile + ".bak", OLDER_BACKUP);
    BoxAnswer answer(IDYES);
    EXPECT_TRUE(Restore());
    const AnsweredBox& box = answer.Box();
    EXPECT_TRUE(box.came && box.yesAndNo) << box.text;
    Reload();
    EXPECT_EQ(Texts(), std::vector<std::string>{"from the backup"});
    EXPECT_EQ(ReadWholeFile(profile + ".bak"), OLDER_BACKUP);
}

TEST_F(ProfileRestore, ADeletedProfileComesBackFromItsBackupOnlyWhenTheUserSaysSo)
{
    const struct {
        const char* name;
        int button;  // 0: Enter, the default button
        bool restored;
    } cases[] = {
        {"Yes", IDYES, true},
        {"Enter", 0, true},
        {"No", IDNO, false},
    };
    for (const auto& c : cases) {
        DeleteFileA(profile.c_str());
        WriteWholeFile(profile + ".bak", OLDER_BACKUP);
        BoxAnswer answer(c.button);
        EXPECT_EQ(Restore(), c.restored) << c.name;
        const AnsweredBox& box = answer.Box();
        EXPECT_TRUE(box.came && box.yesAndNo) << c.name << ": " << box.text;
        EXPECT_NE(box.text.find(profile + ".bak"), std::string::npos) << box.text;
        EXPECT_EQ(Exists(profile), c.restored) << c.name;
        EXPECT_EQ(ReadWholeFile(profile + ".bak"), OLDER_BACKUP) << "the backup stays as it is";
        Reload();
        EXPECT_EQ(Texts().size(), c.restored ? 1u : 0u) << c.name;
    }
}

}  // namespace
