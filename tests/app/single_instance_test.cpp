// Copies of daymark.exe started at the same moment: one runs, the others hand
// over to it and end, and the profile that the one running copy saves keeps
// every event.
#include <gtest/gtest.h>
#include <windows.h>
#include <set>
#include <string>
#include <vector>
#include "resources/resource.h"
#include "tests/app/process_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string Program() { return WinePath(DAYMARK_EXE); }

constexpr int EVENT_COUNT = 40;
constexpr WPARAM CLOSE_COMMAND = 1;  // the Close button, IDC_CLOSE

// Forty yearly events and one past event, whose purge makes the running copy
// save at its end.
std::string ProfileWithEvents()
{
    std::string text = "[Events]\r\nItem0=01/01/1990 Long gone\r\n";
    for (int i = 0; i < EVENT_COUNT; ++i) {
        char line[64];
        wsprintfA(line, "Item%d=%02d/%02d/0000 Event number %d\r\n", i + 1, i % 12 + 1, i % 28 + 1, i);
        text += line;
    }
    return text + "[General]\r\nUseTray=0\r\n";
}

// The profile with events, written in the folder under the name given.
std::string WriteProfile(const TempFolder& folder, const char* name)
{
    std::string profile = folder.file(name);
    WriteWholeFile(profile, ProfileWithEvents());
    return profile;
}

void ExpectEveryEvent(const std::string& profile)
{
    std::string text = ReadWholeFile(profile);
    for (int i = 0; i < EVENT_COUNT; ++i) {
        std::string event = "Event number " + std::to_string(i) + "\r\n";
        EXPECT_NE(text.find(event), std::string::npos) << event << text;
    }
    // The purge was saved, so the copy that ran wrote the profile.
    EXPECT_EQ(text.find("Long gone"), std::string::npos) << text;
}

// The copies, watched until they end: how many main windows were there at
// once, and which windows were there at all.
struct Watch {
    std::vector<HANDLE> copies;
    std::vector<int> exitCodes;
    int mostWindowsAtOnce = 0;
    std::set<HWND> windowsSeen;

    Watch() = default;
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    // A check that failed half-way leaves no copy running into the next test.
    ~Watch()
    {
        for (HANDLE copy : copies)
            WaitForExit(copy, 0);
    }
};

void StartCopies(Watch& watch, int count, const std::string& arguments)
{
    for (int i = 0; i < count; ++i) {
        HANDLE copy = StartProgram(Program(), arguments);
        ASSERT_NE(copy, nullptr);
        watch.copies.push_back(copy);
    }
}

// Polls until no more than `running` copies are left or the time is out;
// closeAtOnce sends the Close command to every main window as it appears.
void WatchUntil(Watch& watch, size_t running, DWORD milliseconds, bool closeAtOnce)
{
    for (DWORD waited = 0; watch.copies.size() > running && waited < milliseconds; waited += 20) {
        int windows = CountMainWindows();
        if (windows > watch.mostWindowsAtOnce)
            watch.mostWindowsAtOnce = windows;
        if (HWND window = FindWindowA("Daymark", nullptr)) {
            watch.windowsSeen.insert(window);
            if (closeAtOnce)
                PostMessageA(window, WM_COMMAND, CLOSE_COMMAND, 0);
        }
        for (size_t i = 0; i < watch.copies.size();) {
            if (WaitForSingleObject(watch.copies[i], 0) == WAIT_OBJECT_0) {
                watch.exitCodes.push_back(WaitForExit(watch.copies[i], 0));
                watch.copies.erase(watch.copies.begin() + i);
            } else {
                ++i;
            }
        }
        Sleep(20);
    }
}

void EndLeftovers(Watch& watch)
{
    for (HANDLE copy : watch.copies)
        watch.exitCodes.push_back(WaitForExit(copy, 0));
    watch.copies.clear();
}

// Every copy has ended well, no two windows were up at once, and the
// profile the running copy saved keeps every event.
void ExpectCleanEnd(Watch& watch, int started, const std::string& profile)
{
    EndLeftovers(watch);
    EXPECT_EQ(watch.mostWindowsAtOnce, 1);
    EXPECT_EQ(watch.exitCodes, std::vector<int>(started, 0));
    ExpectEveryEvent(profile);
}

TEST(SingleInstance, TenCopiesStartedTogetherRunAsOne)
{
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempFolder folder;
        std::string profile = WriteProfile(folder, "ten.ini");
        Watch watch;
        StartCopies(watch, 10, profile);

        // Nine hand over and end; the one left runs its window.
        WatchUntil(watch, 1, 60000, false);
        ASSERT_EQ(watch.copies.size(), 1u);
        ASSERT_TRUE(WaitForMainWindow(20000));
        HWND window = FindWindowA("Daymark", nullptr);
        watch.windowsSeen.insert(window);
        EXPECT_EQ(CountMainWindows(), 1);
        EXPECT_EQ(watch.windowsSeen.size(), 1u);

        PostMessageA(window, WM_COMMAND, CLOSE_COMMAND, 0);
        WatchUntil(watch, 0, 30000, false);
        ExpectCleanEnd(watch, 10, profile);
    }
}

TEST(SingleInstance, TwoCopiesStartedTogetherAndClosedAtOnceKeepTheProfile)
{
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        TempFolder folder;
        std::string profile = WriteProfile(folder, "two.ini");
        Watch watch;
        StartCopies(watch, 2, profile);

        // Whichever copy runs is closed as soon as its window shows; a copy
        // that waited for it to end may then run, and is closed too.
        WatchUntil(watch, 0, 60000, true);
        ExpectCleanEnd(watch, 2, profile);
    }
}

// A copy that holds the mutex with no window yet: here one that shows its
// usage box for a bad time-out.
HANDLE StartRefusedCopy()
{
    HANDLE refused = StartProgram(Program(), "-3");
    for (DWORD waited = 0; refused && waited < 20000; waited += 50) {
        HWND box = FindWindowA("#32770", "Daymark");
        if (box && IsWindowVisible(box))
            return refused;
        Sleep(50);
    }
    ADD_FAILURE() << "no usage box";
    return refused;
}

const char USAGE[] = "Error in command line. Usage is:\n\tdaymark [inifile] [timeout]";

TEST(SingleInstance, ALaterCopyGivesUpWhenNoWindowComes)
{
    TempFolder folder;
    std::string profile = WriteProfile(folder, "later.ini");
    HANDLE refused = StartRefusedCopy();
    ASSERT_NE(refused, nullptr);
    HANDLE later = StartProgram(Program(), profile);
    ASSERT_NE(later, nullptr);
    // It waits a few seconds for a window that never comes, then ends.
    EXPECT_EQ(WaitForExit(later, 20000), 0);
    EXPECT_EQ(CountMainWindows(), 0);
    EXPECT_EQ(DismissBox(5000), USAGE);
    EXPECT_EQ(WaitForExit(refused, 20000), 0);
    EXPECT_EQ(ReadWholeFile(profile), ProfileWithEvents());
}

TEST(SingleInstance, ALaterCopyRunsWhenTheCopyItWaitsForEnds)
{
    TempFolder folder;
    std::string profile = WriteProfile(folder, "later.ini");
    HANDLE refused = StartRefusedCopy();
    ASSERT_NE(refused, nullptr);
    HANDLE later = StartProgram(Program(), profile + " 1");
    ASSERT_NE(later, nullptr);
    Sleep(1000);  // long enough for the later copy to be waiting
    EXPECT_EQ(CountMainWindows(), 0);
    EXPECT_EQ(DismissBox(5000), USAGE);
    EXPECT_EQ(WaitForExit(refused, 20000), 0);
    // The mutex passed on; the later copy runs its second and ends.
    EXPECT_TRUE(WaitForMainWindow(20000));
    EXPECT_EQ(WaitForExit(later, 30000), 0);
    ExpectEveryEvent(profile);
}

// A copy that is ending: its profile's folder is missing, so its last save
// fails and asks the user, and it holds on to its mutex meanwhile.
HANDLE StartCopyThatEndsAsking(const TempFolder& folder)
{
    HANDLE copy = StartProgram(Program(), "\"" + folder.file("no such folder") + "\\daymark.ini\"");
    if (!copy)
        return nullptr;
    EXPECT_NE(DismissBox(20000).find("does not exist"), std::string::npos);
    EXPECT_TRUE(WaitForMainWindow(20000));
    PostMessageA(FindWindowA("Daymark", nullptr), WM_COMMAND, IDM_EXIT, 0);
    HWND asking = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        asking = FindShownWindow("#32770", "Daymark");
        return asking && GetDlgItem(asking, IDC_QUIT_UNSAVED);
    }, 20000)) << "no last-save dialog";
    return copy;
}

const char CALENDAR[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                        "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20990704\r\nSUMMARY:Far ahead\r\nEND:VEVENT\r\n"
                        "END:VCALENDAR\r\n";

// A copy started while the running one ends is not handed over to it: it
// waits until that copy has gone and then runs, with its own command line.
TEST(SingleInstance, ACopyStartedWhileTheRunningOneEndsRunsAfterIt)
{
    TempFolder folder;
    // The later copy from its own folder, so that its default profile, into
    // which a calendar file goes, is the test's.
    const std::string program = folder.file("daymark.exe");
    ASSERT_TRUE(CopyFileA(Program().c_str(), program.c_str(), FALSE));
    const std::string ownProfile = folder.file("own.ini");
    const std::string defaultProfile = folder.file("daymark.ini");
    WriteWholeFile(folder.file("later.ics"), CALENDAR);
    const struct { std::string arguments; std::string box; std::string profile, saved; } cases[] = {
        {ownProfile + " 1", "", ownProfile, "Position="},
        {folder.file("later.ics") + " 3", "Imported 1 event from later.ics.", defaultProfile,
         "Item0=07/04/2099 Far ahead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        WriteWholeFile(c.profile, "[General]\r\nUseTray=0\r\n");
        HANDLE ending = StartCopyThatEndsAsking(folder);
        ASSERT_NE(ending, nullptr);
        HANDLE later = StartProgram(program, c.arguments);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(WaitForSingleObject(later, 1500), static_cast<DWORD>(WAIT_TIMEOUT)) << "it ended at once";

        std::string asked;
        EXPECT_TRUE(PressLastSaveButton(IDC_QUIT_UNSAVED, 20000, &asked));
        EXPECT_EQ(WaitForExit(ending, 20000), 0);
        if (!c.box.empty()) {
            EXPECT_EQ(DismissBox(20000), c.box);
        }
        EXPECT_EQ(WaitForExit(later, 30000), 0);
        EXPECT_NE(ReadWholeFile(c.profile).find(c.saved), std::string::npos) << ReadWholeFile(c.profile);
    }
}

}  // namespace
