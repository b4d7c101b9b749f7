// Calendar files in the running window: import through the Config menu
// and the open dialog, a file dropped from the shell, one handed over by a
// second copy, and export through the save dialog, read back. Today is 21
// December 2026 (the fixture's clock).
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "calendar/event_store.h"
#include "calendar/ics_reader.h"
#include "calendar/month_grid.h"
#include "companion/companion_bridge.h"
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
        ForgetQueuedCalendarFiles();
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

// A hand-over as a second copy sends it; the window's answer.
LRESULT HandOver(HWND window, const std::string& path)
{
    COPYDATASTRUCT data = {COPYDATA_IMPORT_CALENDAR, static_cast<DWORD>(path.size() + 1),
                           const_cast<char*>(path.c_str())};
    return SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// A calendar of one event on the given day of January 2027.
std::string OneEventCalendar(int day, const std::string& text)
{
    char date[16];
    wsprintfA(date, "202701%02d", day);
    return std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:") + date +
           "\r\nSUMMARY:" + text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Daymark's message boxes shown at this moment.
int ShownBoxes()
{
    int shown = 0;
    for (HWND box : TopWindows("#32770", "Daymark")) {
        if (IsWindowVisible(box) && ProcessOf(box) == GetCurrentProcessId())
            ++shown;
    }
    return shown;
}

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
    EXPECT_EQ(QueuedCalendarFileCount(), 0);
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

// Ten second copies started at once hand over ten files before the window
// gets to the first: each is imported once, in the order they came.
TEST_F(CalendarFiles, FilesHandedOverTogetherAreEachImportedOnceInOrder)
{
    Start("[General]\r\nUseTray=0\r\n");
    std::string expected;
    std::vector<std::string> events;
    for (int i = 0; i < 10; ++i) {
        std::string name = "file" + std::to_string(i) + ".ics";
        std::string text = "Handed over " + std::to_string(i);
        WriteWholeFile(folder.file(name), OneEventCalendar(i + 1, text));
        EXPECT_EQ(HandOver(Window(), folder.file(name)), TRUE) << i;
        expected += "Imported 1 event from " + name + ".\n";
        char line[64];
        wsprintfA(line, "01/%02d/2027 %s", i + 1, text.c_str());
        events.push_back(line);
    }
    EXPECT_EQ(QueuedCalendarFileCount(), 10);
    MessageBoxWatcher boxes("Daymark", 10);
    Pump();
    EXPECT_EQ(boxes.Text(), expected);
    EXPECT_EQ(Events(), events);
    EXPECT_EQ(QueuedCalendarFileCount(), 0);
}

// The queue has room for IMPORT_QUEUE_SIZE files; one more is refused, so
// that the second copy can say so.
TEST_F(CalendarFiles, AHandOverBeyondTheQueueIsRefused)
{
    Start("[General]\r\nUseTray=0\r\n");
    std::string file = folder.file("birthdays.ics");
    for (int i = 0; i < IMPORT_QUEUE_SIZE; ++i)
        ASSERT_EQ(HandOver(Window(), file), TRUE) << i;
    EXPECT_EQ(HandOver(Window(), file), FALSE);
    EXPECT_EQ(QueuedCalendarFileCount(), IMPORT_QUEUE_SIZE);
    ForgetQueuedCalendarFiles();
    Pump();
    EXPECT_TRUE(Events().empty());
}

// Files handed over while an import's box is open wait until it is closed:
// one box at a time, each file once, in order.
TEST_F(CalendarFiles, AnImportWaitsUntilTheBoxBeforeItIsClosed)
{
    Start("[General]\r\nUseTray=0\r\n");
    const int count = 5;
    std::vector<std::string> missing;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
        missing.push_back(folder.file("missing" + std::to_string(i) + ".ics"));
        expected.push_back("Daymark could not open the calendar file\n" + missing.back() + "\n\nNothing was imported.");
    }
    HWND window = Window();
    std::vector<std::string> texts;
    int mostAtOnce = 0;
    std::atomic<bool> done{false};
    std::thread person([&] {
        while (static_cast<int>(texts.size()) < count) {
            HWND box = WaitForShownWindow("#32770", "Daymark", GetCurrentProcessId(), 10000);
            if (!box)
                break;
            if (texts.empty()) {
                for (int i = 1; i < count; ++i)
                    HandOver(window, missing[i]);
            }
            // Time for a box opened inside this one to show.
            Sleep(300);
            mostAtOnce = std::max(mostAtOnce, ShownBoxes());
            texts.push_back(PressOk(box));
        }
        done = true;
    });
    EXPECT_EQ(HandOver(window, missing[0]), TRUE);
    while (!done) {
        Pump();
        Sleep(10);
    }
    person.join();
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(mostAtOnce, 1);
}

// A device, a pipe or a folder is never read: it could keep the window
// waiting for ever.
TEST_F(CalendarFiles, OnlyFilesOnADiskAreRead)
{
    Start("[General]\r\nUseTray=0\r\n");
    const char pipeName[] = "\\\\.\\pipe\\daymark-test.ics";
    HANDLE pipe = CreateNamedPipeA(pipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                   nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // The other end writes nothing; it lets go after a while, so that a read
    // that waits for it ends.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread server([pipe, done] {
        if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED)
            WaitForSingleObject(done, 3000);
        DisconnectNamedPipe(pipe);
    });
    const std::string device = "\nbecause it is a device or a pipe, not a file on a disk. Nothing was imported.\n";
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {pipeName, std::string("Daymark cannot import\n") + pipeName + device},
        {"NUL", "Daymark cannot import\nNUL" + device},
        {"COM1", "Daymark cannot import\nCOM1" + device},
        {"\\\\.\\COM1", "Daymark cannot import\n\\\\.\\COM1" + device},
        {"Z:\\dev\\zero", "Daymark cannot import\nZ:\\dev\\zero" + device},
        {folder.path(), "Daymark cannot import\n" + folder.path() + "\nbecause it is a folder. Nothing was imported.\n"},
    };
    for (const auto& c : cases) {
        MessageBoxWatcher box("Daymark");
        EXPECT_FALSE(ImportCalendarFile(Window(), c.path.c_str()));
        EXPECT_EQ(box.Text(), c.message);
    }
    // An end that never connected is let go by connecting to it.
    SetEvent(done);
    HANDLE client = CreateFileA(pipeName, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (client != INVALID_HANDLE_VALUE)
        CloseHandle(client);
    server.join();
    CloseHandle(pipe);
    CloseHandle(done);
    EXPECT_TRUE(Events().empty());
}

// A file larger than any calendar is refused by its size, before a byte of
// it is read; one that does not begin as a calendar by its first line.
TEST_F(CalendarFiles, AFileIsJudgedByItsSizeAndItsFirstLine)
{
    Start("[General]\r\nUseTray=0\r\n");
    const struct {
        const char* name;
        std::string start;
        LONGLONG size;  // 0: as written
        std::string message;
    } cases[] = {
        {"big.ics", BIRTHDAYS, LONGLONG(ICS_FILE_SIZE_LIMIT) + 1,
         "big.ics is larger than 64 MB, more than any calendar file, so Daymark did not read it. Nothing was "
         "imported.\n"},
        {"huge.ics", BIRTHDAYS, (LONGLONG(1) << 32) + 17,
         "huge.ics is larger than 64 MB, more than any calendar file, so Daymark did not read it. Nothing was "
         "imported.\n"},
        {"mail.ics", std::string("Subject: our calendar\r\n") + BIRTHDAYS, 0,
         "mail.ics is not a calendar file (iCalendar). Nothing was imported.\n"},
    };
    for (const auto& c : cases) {
        std::string path = folder.file(c.name);
        WriteWholeFile(path, c.start);
        if (c.size) {
            // Sparse where the disk allows: quick to make, and as large as it says.
            HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            LONG high = static_cast<LONG>(c.size >> 32);
            SetFilePointer(file, static_cast<LONG>(c.size & 0xFFFFFFFF), &high, FILE_BEGIN);
            ASSERT_TRUE(SetEndOfFile(file));
            CloseHandle(file);
        }
        MessageBoxWatcher box("Daymark");
        EXPECT_FALSE(ImportCalendarFile(Window(), path.c_str()));
        EXPECT_EQ(box.Text(), c.message);
        DeleteFileA(path.c_str());
    }
    EXPECT_TRUE(Events().empty());
}

// While a companion dialog borrows the events, neither a drop nor a
// hand-over changes them.
TEST_F(CalendarFiles, NoImportWhileADialogBorrowsTheEvents)
{
    Start("[General]\r\nUseTray=0\r\n");
    std::string file = folder.file("birthdays.ics");
    WriteWholeFile(file, BIRTHDAYS);
    const std::string refusal = "Daymark cannot import\n" + file +
                                "\nwhile one of its dialogs is open. Close the dialog and open the file again.\n";
    CompanionCallActive = 1;
    {
        MessageBoxWatcher box("Daymark");
        SendMessageA(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(file)), 0);
        Pump();
        EXPECT_EQ(box.Text(), refusal);
    }
    {
        MessageBoxWatcher box("Daymark");
        EXPECT_EQ(HandOver(Window(), file), TRUE);
        Pump();
        EXPECT_EQ(box.Text(), refusal);
    }
    CompanionCallActive = 0;
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(AppState.dirty, 0);
}

// A UTF-8 byte-order mark, as some programs write one, on every way a file
// comes in: the menu, a drop and a hand-over (the command line is the
// end-to-end test's).
TEST_F(CalendarFiles, AByteOrderMarkIsTakenOnEveryPath)
{
    std::string file = folder.file("birthdays.ics");
    WriteWholeFile(file, std::string("\xEF\xBB\xBF") + BIRTHDAYS);
    const std::function<void(HWND)> paths[] = {
        [&](HWND window) {
            std::thread person([&] { ChooseInFileDialog("Import calendar file", file); });
            SendMessageA(window, WM_COMMAND, IDM_IMPORT_CALENDAR, 0);
            person.join();
        },
        [&](HWND window) { SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(file)), 0); },
        [&](HWND window) {
            HandOver(window, file);
            Pump();
        },
    };
    for (const auto& path : paths) {
        Start("[General]\r\nUseTray=0\r\n");
        MessageBoxWatcher box("Daymark");
        path(Window());
        EXPECT_EQ(box.Text(), std::string(BIRTHDAYS_MESSAGE) + "\n");
        EXPECT_EQ(Events().size(), 2u);
        CloseWindowForNextStart();
    }
}

// The profile, its backup and its temporary file are never the target of an
// export, however their paths are written.
TEST_F(CalendarFiles, TheProfileAndItsSideFilesAreNoExportTarget)
{
    profile = folder.file("My Daymark Profile.ini");
    lstrcpynA(ProfilePath, profile.c_str(), sizeof ProfilePath);
    Start("[Events]\r\nItem0=12/21/0000 Solstice\r\n[General]\r\nUseTray=0\r\n");
    WriteWholeFile(profile + ".bak", "the backup");
    const std::string profileText = ProfileText();
    char shortFolder[MAX_PATH];
    ASSERT_NE(GetShortPathNameA(folder.path().c_str(), shortFolder, sizeof shortFolder), 0u);
    char shortProfile[MAX_PATH];
    ASSERT_NE(GetShortPathNameA(profile.c_str(), shortProfile, sizeof shortProfile), 0u);
    std::string upper = profile;
    CharUpperA(&upper[0]);
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.path().c_str()));
    const std::string targets[] = {
        profile,
        upper,
        shortProfile,
        "my daymark profile.INI",
        "..\\" + folder.path().substr(folder.path().rfind('\\') + 1) + "\\My Daymark Profile.ini",
        profile + ".bak",
        std::string(shortFolder) + "\\My Daymark Profile.ini.bak",
        profile + ".tmp",
        std::string(shortFolder) + "\\my daymark profile.ini.tmp",
    };
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        MessageBoxWatcher box("Daymark");
        EXPECT_FALSE(ExportCalendarFile(Window(), target.c_str()));
        EXPECT_EQ(box.Text(), "Daymark cannot export to\n" + target +
                                  "\nbecause that is its own profile file, its backup or its temporary copy. "
                                  "Choose another name. Nothing was written.\n");
    }
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(ProfileText(), profileText);
    EXPECT_EQ(ReadWholeFile(profile + ".bak"), "the backup");
    EXPECT_EQ(GetFileAttributesA((profile + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);

    // As a person does it: the profile chosen in the save dialog, and Yes
    // to its question whether to replace the file.
    std::string answered;
    std::thread person([&] {
        HWND dialog = WaitForDialog("Export calendar file", 20000);
        if (!dialog)
            return;
        Type(GetDlgItem(dialog, FILE_NAME_COMBO) ? GetDlgItem(dialog, FILE_NAME_COMBO)
                                                 : GetDlgItem(dialog, FILE_NAME_EDIT),
             profile.c_str());
        PostClick(dialog, IDOK);
        HWND question = nullptr;
        WaitFor([&] {
            question = FindShownWindow("#32770", nullptr, GetCurrentProcessId());
            return question && question != dialog && GetDlgItem(question, IDYES);
        });
        if (question && question != dialog) {
            answered = ControlText(question, BOX_TEXT_ID);
            PostMessageA(question, WM_COMMAND, IDYES, 0);
        }
        if (!WaitUntilGone(dialog, 20000))
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    MessageBoxWatcher box("Daymark");
    SendMessageA(Window(), WM_COMMAND, IDM_EXPORT_CALENDAR, 0);
    person.join();
    EXPECT_NE(answered.find("exists"), std::string::npos) << answered;
    EXPECT_EQ(box.Text(), "Daymark cannot export to\n" + profile +
                              "\nbecause that is its own profile file, its backup or its temporary copy. "
                              "Choose another name. Nothing was written.\n");
    EXPECT_EQ(ProfileText(), profileText);
}

}  // namespace
