// The profile document against the system's own profile functions: the same
// files loaded both ways give the same tables and events, and saved both
// ways give files that the system reads alike.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "app/app_globals.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "settings/settings.h"
#include "tests/settings/profile_reference.h"
#include "tests/support/temp_folder.h"

namespace {

// A copy of what one load produced. Both loads fill the same globals, so the first result has to
// be copied out before the second load starts.
struct Loaded {
    std::vector<char> tables;
    std::vector<std::string> events;  // "month day year text"
};

Loaded TakeLoaded(EventList* list)
{
    Loaded loaded;
    // Appends raw bytes, so the later comparison covers each table in full. It tells that the
    // tables differ, not which one does.
    auto add = [&](const void* p, size_t n) {
        const char* c = static_cast<const char*>(p);
        loaded.tables.insert(loaded.tables.end(), c, c + n);
    };
    add(&WindowPos, sizeof WindowPos);
    add(BitmapPath, sizeof BitmapPath);
    add(&GeneralSettings, sizeof GeneralSettings);
    add(CustomColors, sizeof CustomColors);
    add(ColorTable, sizeof ColorTable);
    add(FontTable, sizeof FontTable);
    add(SoundTable, sizeof SoundTable);
    add(&RemindBefore, sizeof RemindBefore);
    // NextEvent goes on from the list's current position, so the walk has to start with a rewind.
    RewindEvents(list);
    while (EventRecord* r = NextEvent(list))
        loaded.events.push_back(std::to_string(r->month) + " " + std::to_string(r->day) + " " +
                                std::to_string(r->year) + " " + r->text);
    return loaded;
}

// What the system's reader sees in a file: every section name in order and
// the keys and values of the first section of each name, the first key of
// each name (later ones are never read).
std::string SystemListing(const std::string& path)
{
    std::vector<char> names(1 << 16);
    DWORD length = GetPrivateProfileSectionNamesA(names.data(), DWORD(names.size()), path.c_str());
    std::string listing;
    std::vector<char> lines(1 << 20);
    // The names lie one behind the other, each with its own zero, and an empty name ends them. The
    // loop steps by the length of the name plus that zero, and the lines of a section below are
    // walked in the same way.
    for (const char* name = names.data(); name < names.data() + length && *name; name += std::strlen(name) + 1) {
        listing += "[" + std::string(name) + "]\n";
        DWORD n = GetPrivateProfileSectionA(name, lines.data(), DWORD(lines.size()), path.c_str());
        // A key without '=' cannot be written through the system's writer,
        // which the reference must use; the document keeps it as it is.
        std::vector<std::string> seen;
        for (const char* line = lines.data(); line < lines.data() + n && *line; line += std::strlen(line) + 1) {
            // Without '=' strcspn gives the length of the whole line, so the line itself is the
            // key.
            std::string key(line, std::strcspn(line, "="));
            bool again = false;
            for (const std::string& other : seen)
                again |= lstrcmpiA(other.c_str(), key.c_str()) == 0;
            seen.push_back(key);
            if (!again)
                listing += std::string(line) + (std::strchr(line, '=') ? "\n" : "=\n");
        }
    }
    return listing;
}

// Gives the tests a fixed date and a temporary folder. Compare does the work: it runs one text
// through the reference functions and through the profile document, each on its own file, and then
// compares the loaded state and the saved files.
class ProfileDifferential : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The month counts from 0, the year from 1900, and the 2 is the weekday. With a fixed date
        // the outcome does not hang on the day of the run.
        Today = CalendarDate{126, 11, 2, 22};  // Tuesday 22 December 2026
        AppState.dirty = 0;
    }

    // Loads and saves one profile text both ways and compares.
    void Compare(const std::string& text, const std::string& label)
    {
        // The serial number gives each comparison two file names of its own, so no text is read
        // from a file that an earlier one has saved.
        std::string reference = folder.file("reference" + std::to_string(serial) + ".ini");
        std::string ours = folder.file("document" + std::to_string(serial) + ".ini");
        ++serial;
        WriteWholeFile(reference, text);
        WriteWholeFile(ours, text);

        // The tables are globals, reset before each of the two loads. Otherwise a key missing from
        // the text would keep the value from the load before, and a difference could stay hidden.
        ResetSettingsTables();
        EventList* list = ReferenceLoad(reference.c_str());
        Loaded expected = TakeLoaded(list);
        ReferenceSave(list, reference.c_str());
        DestroyEventList(list);

        ResetSettingsTables();
        // LoadSettings and SaveSettings take no path but work on ProfilePath, so it must be set
        // before either is called.
        std::snprintf(ProfilePath, sizeof ProfilePath, "%s", ours.c_str());
        // A failed ASSERT here leaves Compare but not the test that called it. A caller with a
        // loop has to look at HasFailure itself if it wants to stop.
        ASSERT_TRUE(LoadSettings());
        // Taken before the save, so that it shows what the load alone produced.
        Loaded actual = TakeLoaded(Events);
        ASSERT_TRUE(SaveSettings()) << label;
        DestroyEventList(Events);
        Events = nullptr;

        EXPECT_EQ(actual.events, expected.events) << label << "\n" << text;
        EXPECT_TRUE(actual.tables == expected.tables) << "settings differ: " << label << "\n" << text;
        // The files are compared by what the system reads from them, not byte by byte, so
        // comments, blank lines and spacing may differ.
        EXPECT_EQ(SystemListing(ours), SystemListing(reference))
            << label << "\n" << text << "\n--- written by the document:\n" << ReadWholeFile(ours)
            << "\n--- written key by key:\n" << ReadWholeFile(reference);
    }

    TempFolder folder;
    int serial = 0;
};

TEST_F(ProfileDifferential, HandEditedOddities)
{
    const char* texts[] = {
        "",
        "; Daymark's profile\r\n\r\n[General]\r\n; the bitmap\r\nBitMap=sky.bmp\r\n\r\nUseSound = 1\r\n",
        "[General]\r\n  LookAhead   =   12  \r\nPopupAt12=\"1\"\r\nBitmap='x.bmp'\r\n",
        "[General]\r\nUseTray\r\nHideTitle=1\r\n",  // a key without '='
        "[General]\r\nDropShadow=3\r\n[GENERAL]\r\nDropShadow=9\r\nEventLines=7\r\n",
        "[General]\r\nUseSound=1\r\nusesound=0\r\nUSESOUND=1\r\n",
        "[events]\r\nItem0=12/25/0000 Christmas\r\nItem2=01/01/0000 New Year\r\n",
        "[Events]\r\nItem1=03/04/2027 a\r\nItem0=\r\nItem2=  \r\nItem3=05/06/2027 b\r\nNote=x\r\n",
        "[Events]\r\nItem0=07/04/2027 first\r\n[Events]\r\nItem0=07/05/2027 second\r\nItem1=07/06/2027 third\r\n",
        "[Sounds]\r\nClose=" "C:\\Program Files\\" "with a rather long folder name that goes on and on and on "
        "and on and on and on and on and on and on and on and on and on and on and on and on and on and on and "
        "on and on and on and on and on and on and on and on and on and on.wav\r\n",
        "[Events]\r\nItem0=12/25/0000 " "a text well over two hundred and fifty-four characters long, written "
        "by hand into the profile file, which the reader cuts at the limit that every value of the profile has, "
        "so that only the first part of it is seen by the program and saved back by it afterwards\r\n",
        "[General]\nLookAhead=10\n[Colors]\nMonthName=ff\n",                  // LF line ends
        "[General]\r\nLookAhead=10",                                          // no final line end
        "\xEF\xBB\xBF[General]\r\nLookAhead=11\r\n[Events]\r\nItem0=02/02/0000 bom\r\n",
        "[Custom Colors]\r\nColor3=123456\r\n[ Custom Colors ]\r\nColor4=654321\r\n",
        "[Unknown]\r\nSomething=kept\r\n[General]\r\nUseBitmap=1\r\n[Other]\r\n;comment\r\nx=y\r\n",
        "top=level\r\n[General]\r\nbitmap=a.bmp\r\nBITMAP=b.bmp\r\n",
        "[Fonts]\r\nEvents=-15,0,0,0,700,0,0,0,0,1,2,2,34,Arial,\r\nMonthName=garbage\r\n",
        "[Events]\r\nItem0=12/25/99999 x\r\nItem1=12/25/2147483647 text\r\nItem2=01/01/2020 past\r\n",
        "[ General ]\r\nUseSound=1\r\nLookAhead=3\r\n[\tColors\t]\r\nMonthName=ff\r\n",
        "[General]\r\nDropShadow=3\r\n[ general ]\r\nDropShadow=9\r\nEventLines=7\r\n",
        "[ Events ]\r\nItem0=12/25/0000 spaced\r\n[Events]\r\nItem0=01/01/0000 second\r\n",
        "[Events]\r\nItem0=garbage\r\nItem1=12/25/0000 Christmas\r\nItem2=13/01/0000 month 13\r\n"
        "Item4 = 'quoted junk' \r\nItem1=shadowed junk\r\n",
    };
    // The number in the label is the position in the table: "oddity 0" is the empty file and
    // "oddity 3" the one with a key without '='.
    int n = 0;
    for (const char* text : texts)
        Compare(text, "oddity " + std::to_string(n++));
}

// A profile made of random pieces: known and unknown sections and keys in
// any case, numbering with gaps and duplicates, comments, blank lines,
// quotes, blanks around '=', long values and both kinds of line end.
std::string RandomProfile(std::mt19937& random)
{
    // Gives a number from 0 to n - 1. The cast keeps the remainder unsigned, and n must be above
    // 0.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The sizes of these three tables, 10, 26 and 19, are repeated as plain numbers in the pick
    // calls below. An entry added here is not used until its number is raised, and one removed
    // would let an index run past the end.
    const char* sections[] = {"General", "general", "Events", "EVENTS", "Colors", "Fonts", "Sounds",
                              "Custom Colors", "Unknown", "Notes"};
    const char* keys[] = {"Position", "BitMap", "bitmap", "DropShadow", "LookAhead", "BulletChar", "UseTray",
                          "UseSound", "AltLayout", "EventLines", "MonthName", "Background", "Events",
                          "Close", "NoEvent", "Color0", "Color15", "Other", "Item0", "Item1", "Item2",
                          "Item3", "item5", "ITEM7", "Item10", "Item01"};
    const char* values[] = {"", "0", "1", "-1 0", "100 200", "ff", "FFFFFF", "abc", "12/25/0000 Christmas",
                            "01/01/2020 past", "07/04/2027 picnic", "\"quoted\"", "'single'", "sky.bmp",
                            "-13,0,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,", "  spaced  ", "a=b",
                            "12/25/99999 x", "03/03/2027 "};
    // Chosen once for the whole text, about one in three with a bare LF, so a single profile does
    // not mix the two.
    const char* newline = pick(3) == 0 ? "\n" : "\r\n";
    std::string text;
    int lines = 1 + pick(40);
    for (int i = 0; i < lines; ++i) {
        // Kinds 4 to 11 share the last branch, so about two lines in three are a key with a value
        // and one in twelve is a section. Keys ahead of the first section are therefore common.
        int kind = pick(12);
        if (kind == 0) {
            text += std::string("[") + sections[pick(10)] + "]";
        } else if (kind == 1) {
            text += "; comment " + std::to_string(i);
        } else if (kind == 2) {
            text += pick(2) ? "" : "   ";
        } else if (kind == 3) {
            text += keys[pick(26)];  // no '='
        } else {
            std::string value = values[pick(19)];
            // About one value in fifteen is replaced by 250 to 269 equal letters, which puts its
            // length on both sides of the limit of 254 characters.
            if (pick(15) == 0)
                value = std::string(250 + pick(20), char('a' + pick(26)));
            text += std::string(keys[pick(26)]) + (pick(4) ? "=" : " = ") + value;
        }
        // The last line goes without a line end in about one text of four.
        if (i + 1 < lines || pick(4))
            text += newline;
    }
    return text;
}

TEST_F(ProfileDifferential, RandomProfilesFromAFixedSeed)
{
    // The fixed seed makes a failing run repeatable, and the label gives the number of the text.
    std::mt19937 random(20261222);
    for (int n = 0; n < 300; ++n) {
        std::string text = RandomProfile(random);
        Compare(text, "random " + std::to_string(n));
        // Stops at the first text that differs, as each failure prints the profile and both saved
        // files.
        if (HasFailure())
            break;
    }
}

}  // namespace
