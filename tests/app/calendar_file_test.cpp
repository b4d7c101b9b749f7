// Calendar files in the running window: import through the Config menu
// and the open dialog, a file dropped from the shell, one handed over by a
// second copy, and export through the save dialog, read back. Today is 21
// December 2026 (the fixture's clock).
#include <windows.h>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "tests/app/app_fixture.h"
#include "tests/support/dialogs.h"
#include "tests/view/paint_pixels.h"

namespace {

const char BIRTHDAYS[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19900101\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Anna's birthday\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261222\r\nSUMMARY:Dentist\\, at ten\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260101\r\nSUMMARY:Long gone\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261223\r\nRRULE:FREQ=SECONDLY\r\nSUMMARY:Odd\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

const char BIRTHDAYS_MESSAGE[] =
    "Imported 2 events from birthdays.ics. Skipped 2: 1 lies in the past, 1 repeats in a way Daymark "
    "cannot show.";

class CalendarFiles : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PendingImportPath[0] = '\0';
    }

    std::vector<std::string> Events() const
    {
        std::vector<std::string> lines;
        RewindEvents(::Events);
        while (EventRecord* record = NextEvent(::Events)) {
            char line[300];
            FormatEventLine(line, sizeof line, record);
            lines.push_back(line);
        }
        return lines;
    }

    // The texts of the upcoming-events list.
    std::string ListText() const
    {
        std::string text;
        HWND list = Control(IDC_EVENT_LIST);
        for (int i = 0; i < ListCount(list); ++i) {
            // The line's code is the item's data; its text is what shows.
            text += std::string(1, static_cast<char>(SendMessageA(list, LB_GETITEMDATA, i, 0))) + ListLine(list, i) + "\n";
        }
        return text;
    }
};

// Chooses a file in the common dialog with that caption, as a person
// types its name and presses OK; false when no dialog came.
bool ChooseInFileDialog(const char* caption, const std::string& path)
{
    HWND dialog = WaitForDialog(caption, 20000);
    return dialog && ChooseFile(dialog, path, 20000);
}

// The shell's DROPFILES header (shlobj.h), which the names follow.
struct DropHeader {
    DWORD pFiles;  // offset of the names
    POINT pt;
    BOOL fNC;
    BOOL fWide;
};

// A drop of one file as the shell makes it: the header, then the names,
// each ended, and one more end.
HDROP MakeDrop(const std::string& path)
{
    SIZE_T size = sizeof(DropHeader) + path.size() + 2;
    HGLOBAL memory = GlobalAlloc(GHND | GMEM_SHARE, size);
    auto* header = static_cast<DropHeader*>(GlobalLock(memory));
    header->pFiles = sizeof(DropHeader);
    header->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DropHeader), path.c_str(), path.size());
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(CalendarFiles, ImportThroughTheMenuAndTheOpenDialog)
{
    Start("[Events]\r\nItem0=12/21/0000 Solstice\r\n[General]\r\nLookAhead=7\r\n");
    std::string file = folder.file("birthdays.ics");
    WriteWholeFile(file, BIRTHDAYS);
    bool chosen = false;
    std::thread person([&] { chosen = ChooseInFileDialog("Import calendar file", file); });
    MessageBoxWatcher box("Daymark");
    SendMessageA(Window(), WM_COMMAND, IDM_IMPORT_CALENDAR, 0);
    person.join();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(box.Text(), std::string(BIRTHDAYS_MESSAGE) + "\n");
    EXPECT_EQ(Events(), (std::vector<std::string>{"12/21/0000 Solstice", "01/01/0000 Anna's birthday",
                                                   "12/22/2026 Dentist, at ten"}));
    // Saved at once, and shown in the list.
    EXPECT_EQ(AppState.dirty, 0);
    std::string profileText = ProfileText();
    EXPECT_NE(profileText.find("Item1=01/01/0000 Anna's birthday"), std::string::npos) << profileText;
    EXPECT_NE(profileText.find("Item2=12/22/2026 Dentist, at ten"), std::string::npos) << profileText;
    std::string list = ListText();
    EXPECT_NE(list.find("Dentist, at ten"), std::string::npos) << list;
    EXPECT_NE(list.find("Solstice"), std::string::npos) << list;
}

TEST_F(CalendarFiles, CancellingTheOpenDialogChangesNothing)
{
    Start("[Events]\r\nItem0=12/21/0000 Solstice\r\n");
    std::thread person([] {
        HWND dialog = WaitForDialog("Import calendar file", 20000);
        if (dialog)
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    SendMessageA(Window(), WM_COMMAND, IDM_IMPORT_CALENDAR, 0);
    person.join();
    EXPECT_EQ(Events(), std::vector<std::string>{"12/21/0000 Solstice"});
    EXPECT_EQ(AppState.dirty, 0);
}

TEST_F(CalendarFiles, TheSameFileTwiceAddsNothingTheSecondTime)
{
    Start("");
    std::string file = folder.file("birthdays.ics");
    WriteWholeFile(file, BIRTHDAYS);
    {
        MessageBoxWatcher box("Daymark");
        EXPECT_TRUE(ImportCalendarFile(Window(), file.c_str()));
        EXPECT_EQ(box.Text(), std::string(BIRTHDAYS_MESSAGE) + "\n");
    }
    std::string saved = ProfileText();
    MessageBoxWatcher box("Daymark");
    EXPECT_FALSE(ImportCalendarFile(Window(), file.c_str()));
    EXPECT_EQ(box.Text(), "Imported 0 events from birthdays.ics. Skipped 4: 1 lies in the past, 1 repeats in a "
                          "way Daymark cannot show, 2 are already in Daymark.\n");
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_EQ(ProfileText(), saved);
}

TEST_F(CalendarFiles, FilesThatCannotBeReadAreSaidSo)
{
    Start("");
    std::string letter = folder.file("letter.ics");
    WriteWholeFile(letter, "Dear Anna,\r\nsee you soon.\r\n");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {letter, "letter.ics is not a calendar file (iCalendar). Nothing was imported.\n"},
        {folder.file("missing.ics"),
         "Daymark could not open the calendar file\n" + folder.file("missing.ics") + "\n\nNothing was imported.\n"},
    };
    for (const auto& c : cases) {
        MessageBoxWatcher box("Daymark");
        EXPECT_FALSE(ImportCalendarFile(Window(), c.path.c_str()));
        EXPECT_EQ(box.Text(), c.message);
    }
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(AppState.dirty, 0);
}

TEST_F(CalendarFiles, AFileDroppedOnTheWindowIsImported)
{
    Start("");
    EXPECT_NE(GetWindowLongA(Window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    std::string file = folder.file("birthdays.ics");
    WriteWholeFile(file, BIRTHDAYS);
    MessageBoxWatcher box("Daymark");
    SendMessageA(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(file)), 0);
    EXPECT_EQ(box.Text(), std::string(BIRTHDAYS_MESSAGE) + "\n");
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_NE(ProfileText().find("Dentist, at ten"), std::string::npos);
}

// An imported day's number turns to the event colour at once, in both
// layouts, without anything else making the tile paint again.
TEST_F(CalendarFiles, AnImportedDayIsMarkedOnItsTileAtOnce)
{
    const COLORREF plainNumber = RGB(0, 0, 128);
    const COLORREF eventNumber = RGB(255, 0, 0);
    const char party[] = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20261228\r\n"
                         "SUMMARY:Party\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::string file = folder.file("party.ics");
    WriteWholeFile(file, party);
    for (const char* layout : {"0", "1"}) {
        Start(std::string("[General]\r\nUseTray=0\r\nAltLayout=") + layout +
              "\r\n[Colors]\r\nDateNumber=800000\r\nEventDate=0000ff\r\n");
        HWND tile = Control(IDC_DAY_BASE + MonthGrid.firstColumn + 28);
        ASSERT_GT(PixelsOfColour(Window(), tile, plainNumber), 0) << layout;
        MessageBoxWatcher box("Daymark");
        SendMessageA(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(file)), 0);
        EXPECT_NE(box.Text().find("Imported 1 event"), std::string::npos) << box.Text();
        EXPECT_GT(PixelsOfColour(Window(), tile, eventNumber), 0) << layout;
        EXPECT_EQ(PixelsOfColour(Window(), tile, plainNumber), 0) << layout;
        CloseWindowForNextStart();
    }
}

TEST_F(CalendarFiles, AFileHandedOverByASecondCopyIsImported)
{
    Start("");
    std::string file = folder.file("birthdays.ics");
    WriteWholeFile(file, BIRTHDAYS);
    COPYDATASTRUCT data = {COPYDATA_IMPORT_CALENDAR, static_cast<DWORD>(file.size() + 1),
                           const_cast<char*>(file.c_str())};
    // The answer comes before the import, so the sender is not kept waiting.
    EXPECT_EQ(SendMessageA(Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
    EXPECT_TRUE(Events().empty());
    MessageBoxWatcher box("Daymark");
    Pump();
    EXPECT_EQ(box.Text(), std::string(BIRTHDAYS_MESSAGE) + "\n");
    EXPECT_EQ(Events().size(), 2u);

    // Data of another kind, or a path without its end, is refused.
    COPYDATASTRUCT other = {1, static_cast<DWORD>(file.size() + 1), const_cast<char*>(file.c_str())};
    EXPECT_EQ(SendMessageA(Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)), FALSE);
    COPYDATASTRUCT unended = {COPYDATA_IMPORT_CALENDAR, static_cast<DWORD>(file.size()),
                              const_cast<char*>(file.c_str())};
    EXPECT_EQ(SendMessageA(Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&unended)), FALSE);
    EXPECT_EQ(PendingImportPath[0], '\0');
}

TEST_F(CalendarFiles, ExportThroughTheSaveDialogReadsBack)
{
    Start("[Events]\r\nItem0=12/21/0000 Solstice\r\nItem1=01/05/2027 Caf\xE9; tea, cake\r\n"
          "Item2=04/31/2027 No such day\r\n");
    std::string file = folder.file("out.ics");
    bool chosen = false;
    std::thread person([&] { chosen = ChooseInFileDialog("Export calendar file", file); });
    MessageBoxWatcher box("Daymark");
    SendMessageA(Window(), WM_COMMAND, IDM_EXPORT_CALENDAR, 0);
    person.join();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(box.Text(), "Exported 2 events to out.ics. Left out 1 whose date does not exist on a calendar.\n");
    std::string written = ReadWholeFile(file);
    EXPECT_NE(written.find("DTSTART;VALUE=DATE:20261221\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Solstice\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("SUMMARY:Caf\xC3\xA9\\; tea\\, cake\r\n"), std::string::npos) << written;

    // Read back into an emptied list: the same events.
    std::vector<std::string> before = Events();
    RewindEvents(::Events);
    while (EventRecord* record = NextEvent(::Events))
        RemoveEvent(::Events, record);
    MessageBoxWatcher again("Daymark");
    EXPECT_TRUE(ImportCalendarFile(Window(), file.c_str()));
    EXPECT_EQ(again.Text(), "Imported 2 events from out.ics.\n");
    before.pop_back();  // the day that does not exist was not written
    EXPECT_EQ(Events(), before);
}

TEST_F(CalendarFiles, AFailedExportLeavesTheOldFileWhole)
{
    Start("[Events]\r\nItem0=12/21/0000 Solstice\r\n");
    std::string file = folder.file("kept.ics");
    const std::string old = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    // Both ways of putting the new file in place: in one step, and the old
    // one moved aside first where the platform cannot replace.
    for (int windows95 : {0, 1}) {
        SCOPED_TRACE(windows95);
        IsWindows95 = windows95;
        WriteWholeFile(file, old);
        // Held open by another program that lets nobody else in.
        HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        {
            MessageBoxWatcher box("Daymark");
            EXPECT_FALSE(ExportCalendarFile(Window(), file.c_str()));
            EXPECT_EQ(box.Text().rfind("Daymark could not write the calendar file\n" + file + "\n", 0), 0u)
                << box.Text();
        }
        CloseHandle(held);
        EXPECT_EQ(ReadWholeFile(file), old);

        // Writable again, it is replaced.
        MessageBoxWatcher done("Daymark");
        EXPECT_TRUE(ExportCalendarFile(Window(), file.c_str()));
        EXPECT_EQ(done.Text(), "Exported 1 event to kept.ics.\n");
        EXPECT_NE(ReadWholeFile(file).find("SUMMARY:Solstice"), std::string::npos);
    }
    IsWindows95 = 0;
    // No temporary file is left behind.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder.path() + "\\*.tmp").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

}  // namespace
