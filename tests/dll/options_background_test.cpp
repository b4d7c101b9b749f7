// The Background page with real files: a bitmap the program could not draw
// is named on the page and keeps the sheet open, a good one goes through, and
// the sheet opens over the program's window; Browse opens where the file is.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <cstdint>
#include <cstring>
#include <string>
#include "dll/options_ids.h"
#include "tests/dll/dialog_placement.h"
#include "tests/dll/options_driver.h"
#include "tests/support/temp_folder.h"

namespace {

// These texts are compared word for word with the page's status line, so a change of wording there
// has to be made here as well.
constexpr const char* CANNOT_OPEN =
    "Daymark cannot open this file. Check the name and the folder, or choose the file with Browse.";
constexpr const char* NOT_A_BITMAP =
    "This file is not a Windows bitmap (.bmp), so Daymark cannot draw it. Choose a bitmap file.";
constexpr const char* DAMAGED = "This bitmap file is damaged or incomplete, so Daymark cannot draw it.";
constexpr const char* UNSUPPORTED =
    "Daymark cannot draw this kind of bitmap. Save it again as a 256-colour or 24-bit bitmap.";

// Writes the low byte first, as bitmap headers require: 54 in 4 bytes becomes 36 00 00 00 in
// hexadecimal. The caller must see to it that all the bytes lie within the string.
void PutWord(std::string& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A plain bottom-up 24-bit bitmap, rows padded to 32 bits.
std::string Bitmap24(int width, int height)
{
    // Rounds up to a multiple of 4: a width of 5 takes 15 bytes, and (15 + 3) / 4 * 4 gives 16.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    // The headers take 14 + 40 = 54 bytes. With 3 rows of 16 bytes, a 5 by 3 bitmap comes to 102.
    std::string bytes(54 + rowSize * height, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The size of the whole file, which has to agree with the bytes really there for the bitmap to
    // be well formed.
    PutWord(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    // Where the pixels begin, right behind the two headers.
    PutWord(bytes, 10, 54, 4);
    // The size of the second header, which starts here at byte 14.
    PutWord(bytes, 14, 40, 4);
    PutWord(bytes, 18, static_cast<uint32_t>(width), 4);
    // A positive height means that the rows are stored from the bottom up.
    PutWord(bytes, 22, static_cast<uint32_t>(height), 4);
    // The number of colour planes, which the format fixes at 1. The bits for each pixel follow at
    // byte 28.
    PutWord(bytes, 26, 1, 2);
    PutWord(bytes, 28, 24, 2);
    for (size_t i = 54; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

// Changes only the bit count in a copy. The sizes and the pixels still belong to the 24-bit
// bitmap, so the depth is the one thing altered.
std::string WithBitCount(std::string bytes, int bitCount)
{
    PutWord(bytes, 28, static_cast<uint32_t>(bitCount), 2);
    return bytes;
}

class BackgroundPage : public ::testing::Test {
protected:
    // Lays out one good bitmap and three bad ones, each meant to bring a different message. A
    // fourth bad name, absent.bmp, is never written.
    void SetUp() override
    {
        tables.SetDefaults();
        good = folder.file("sky.bmp");
        WriteWholeFile(good, Bitmap24(5, 3));
        WriteWholeFile(folder.file("notes.bmp"), "Not a picture at all\r\n");
        // 60 of the 102 bytes: both headers are whole, but only 6 of the 48 bytes of pixels are
        // left.
        WriteWholeFile(folder.file("cut.bmp"), Bitmap24(5, 3).substr(0, 60));
        // Seven is no bit count of a Windows bitmap, so the header is recognised but its kind is
        // not supported.
        WriteWholeFile(folder.file("seven.bmp"), WithBitCount(Bitmap24(5, 3), 7));
    }
    // Pairs with SetDefaults. A test that sets the defaults again calls DeleteFonts first, so each
    // set of fonts is released before it is replaced.
    void TearDown() override { tables.DeleteFonts(); }

    TempFolder folder;
    std::string good;
    ProgramTables tables;
};

// The line under the bitmap's name. It is empty when there is nothing to complain about.
std::string Status(HWND page) { return ControlText(page, IDC_OPT_BITMAP_STATUS); }

struct BadBitmap {
    const char* name;
    const char* file;  // in the test's folder
    const char* said;
};

// Presses OK once from the Background page and once from General, as the check must work whichever
// page is in front. After the refusal a good name is typed and OK pressed again, which must then
// succeed in the same sheet.
TEST_F(BackgroundPage, OkRefusesABitmapThatCannotBeDrawnAndSaysWhyOnThePage)
{
    const BadBitmap cases[] = {
        {"missing", "absent.bmp", CANNOT_OPEN},
        {"a folder", "", CANNOT_OPEN},
        {"text", "notes.bmp", NOT_A_BITMAP},
        {"cut short", "cut.bmp", DAMAGED},
        {"seven bits", "seven.bmp", UNSUPPORTED},
    };
    for (const BadBitmap& bad : cases) {
        for (OptionsPage pressedOn : {PAGE_BACKGROUND, PAGE_GENERAL}) {
            // The last round ended with the good bitmap saved, so the tables are reset. Otherwise
            // the bitmap would already be on, and its change flag set, when the next round starts.
            tables.DeleteFonts();
            tables.SetDefaults();
            const std::string path = folder.file(bad.file);
            std::string said, afterFix;
            bool stayedOpen = false, focused = false, backOnPage = false;
            DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
                HWND page = ShowPage(sheet, PAGE_BACKGROUND);
                SetCheck(page, IDC_OPT_USE_BITMAP, true);
                SetText(page, IDC_OPT_BITMAP_PATH, path.c_str());
                // With General in front the Background page is hidden when OK is pressed, so the
                // sheet has to bring it back to show what is wrong.
                ShowPage(sheet, pressedOn);
                PressSheetButton(sheet, PSBTN_OK);
                // The focus arriving in the field marks the end of the refusal, so the status and
                // the current page are read only after it.
                focused = WaitForFocus(GetDlgItem(page, IDC_OPT_BITMAP_PATH));
                said = Status(page);
                stayedOpen = IsWindow(sheet) && IsWindowVisible(sheet);
                backOnPage = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)) == page;
                SetText(page, IDC_OPT_BITMAP_PATH, good.c_str());
                // Read before OK is pressed again: typing a new name must clear the old complaint
                // by itself.
                afterFix = Status(page);
                PressSheetButton(sheet, PSBTN_OK);
                return true;
            });
            const std::string where = std::string(bad.name) + (pressedOn == PAGE_GENERAL ? ", from General" : "");
            ASSERT_TRUE(result.finished) << where << ": " << result.failure;
            EXPECT_EQ(said, bad.said) << where;
            EXPECT_TRUE(stayedOpen) << where;
            EXPECT_TRUE(focused) << where;
            EXPECT_TRUE(backOnPage) << where;
            EXPECT_EQ(afterFix, "") << where << ": a new name clears the line";
            // These values come from the second OK, showing that the refusal left the sheet fully
            // usable and that only the good name was stored.
            EXPECT_EQ(tables.general[GS_USE_BITMAP], 1) << where;
            EXPECT_STREQ(tables.bitmapPath, good.c_str()) << where;
            EXPECT_NE(tables.flags[CHANGE_BITMAP], 0) << where;
        }
    }
}

// After a refused OK, Cancel still discards everything the pages hold.
TEST_F(BackgroundPage, CancelAfterARefusalChangesNothing)
{
    const ProgramTables before = tables;
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
        HWND general = ShowPage(sheet, PAGE_GENERAL);
        // A change on another page, which the refused OK must not have written into the tables.
        SetCheck(general, IDC_OPT_ALT_LAYOUT, true);
        HWND page = ShowPage(sheet, PAGE_BACKGROUND);
        SetCheck(page, IDC_OPT_USE_BITMAP, true);
        SetText(page, IDC_OPT_BITMAP_PATH, folder.file("absent.bmp").c_str());
        PressSheetButton(sheet, PSBTN_OK);
        // Cancel may come only after OK has been refused, or the test would not show what a
        // refusal leaves behind.
        if (!WaitForFocus(GetDlgItem(page, IDC_OPT_BITMAP_PATH))) {
            failed->failure = "OK was not refused";
            return false;
        }
        PressSheetButton(sheet, PSBTN_CANCEL);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    EXPECT_EQ(std::memcmp(tables.general, before.general, sizeof tables.general), 0);
    EXPECT_STREQ(tables.bitmapPath, before.bitmapPath);
    // No flag may be set, as each would tell the program of a change that was cancelled.
    for (int32_t flag : tables.flags)
        EXPECT_EQ(flag, 0);
}

// Only a bitmap the program will load after OK is checked: one that is off,
// or on and unchanged (the program keeps what it holds), is not read.
TEST_F(BackgroundPage, OkTakesABitmapThatWillNotBeLoaded)
{
    // Both names would be refused if they were checked, so the sheet closing on the first OK shows
    // that the check was passed over.
    const struct {
        const char* name;
        bool wasOn;
        bool turnOn;
        bool rename;
    } cases[] = {
        {"off, renamed", false, false, true},
        {"on and unchanged", true, true, false},
    };
    for (const auto& c : cases) {
        tables.DeleteFonts();
        tables.SetDefaults();
        tables.general[GS_USE_BITMAP] = c.wasOn ? 1 : 0;
        // Set directly in the tables before the sheet opens, so the page starts with it as the
        // program's present bitmap.
        std::strcpy(tables.bitmapPath, "absent.bmp");
        DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
            HWND page = ShowPage(sheet, PAGE_BACKGROUND);
            SetCheck(page, IDC_OPT_USE_BITMAP, c.turnOn);
            // This file exists but holds plain text. With the bitmap switched off, its contents
            // must not matter.
            if (c.rename)
                SetText(page, IDC_OPT_BITMAP_PATH, folder.file("notes.bmp").c_str());
            PressSheetButton(sheet, PSBTN_OK);
            return true;
        });
        EXPECT_TRUE(result.finished) << c.name << ": " << result.failure;
    }
}

// A name without a folder is found where the program looks for it, the
// current folder among them.
TEST_F(BackgroundPage, ANameWithoutAFolderIsLookedForAsTheProgramDoes)
{
    char previous[MAX_PATH] = "";
    // The current folder belongs to the whole process, so it is remembered and put back before the
    // test ends. The temporary folder could not be removed while it was the current one.
    GetCurrentDirectoryA(sizeof previous, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.path().c_str()));
    std::string said = "<not checked>";
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
        HWND page = ShowPage(sheet, PAGE_BACKGROUND);
        SetCheck(page, IDC_OPT_USE_BITMAP, true);
        SetText(page, IDC_OPT_BITMAP_PATH, "sky.bmp");
        PressSheetButton(sheet, PSBTN_OK);
        // If the sheet stays open, its status line is kept for the failure message, as it gives
        // the reason for the refusal.
        if (!WaitUntilGone(sheet))
            said = Status(page);
        return true;
    });
    SetCurrentDirectoryA(previous);
    EXPECT_TRUE(result.finished) << result.failure << ": " << said;
    // The name is stored as typed, without the folder in which it was found.
    EXPECT_STREQ(tables.bitmapPath, "sky.bmp");
}

// Picks a file in the open-file dialog that Browse opens.
bool BrowseTo(HWND sheet, HWND page, const std::string& path, DriveResult* result)
{
    // The click is posted because the open-file dialog is modal: a click that waited for its
    // handler would not return until the dialog was closed, and nobody would be there to answer
    // it.
    PostClick(page, IDC_OPT_BITMAP_BROWSE);
    // The dialog is looked for by its owner, which is the sheet and not the page that holds the
    // button.
    HWND dialog = WaitForOwnedDialog(sheet);
    if (!dialog) {
        result->failure = "no open-file dialog";
        return false;
    }
    if (!ChooseFile(dialog, path)) {
        result->failure = "the open-file dialog stayed open";
        return false;
    }
    return true;
}

// The verdict must come with the choice itself, without OK being pressed. Choosing a good file
// afterwards has to clear it.
TEST_F(BackgroundPage, BrowseSaysAtOnceWhenTheChosenFileCannotBeDrawn)
{
    // These starting values differ from any status text, the empty one included, so a status that
    // was never read cannot pass for a right one.
    std::string saidForBad = "<none>", saidForGood = "<none>", field;
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
        HWND page = ShowPage(sheet, PAGE_BACKGROUND);
        if (!BrowseTo(sheet, page, folder.file("cut.bmp"), failed))
            return false;
        saidForBad = Status(page);
        if (!BrowseTo(sheet, page, good, failed))
            return false;
        saidForGood = Status(page);
        field = ControlText(page, IDC_OPT_BITMAP_PATH);
        PressSheetButton(sheet, PSBTN_CANCEL);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    EXPECT_EQ(saidForBad, DAMAGED);
    EXPECT_EQ(saidForGood, "");
    // Compared without regard to case, since Windows file names do not depend on it and the dialog
    // may return another spelling.
    EXPECT_EQ(_stricmp(field.c_str(), good.c_str()), 0) << field;
}

// The folder a file dialog shows, without a trailing separator.
std::string FolderShownBy(HWND fileDialog)
{
    char folder[MAX_PATH] = "";
    SendMessageA(fileDialog, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    std::string shown = folder;
    // Takes off the separator that a path may end in, so that the result can be compared with
    // ProgramFolder, which has none.
    if (!shown.empty() && shown.back() == '\\')
        shown.pop_back();
    return shown;
}

std::string ProgramFolder()
{
    // A null module means the running executable, here the test program, which stands where the
    // program would in normal use.
    char program[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    std::string path(program, length);
    // Cuts the name off at the last backslash and leaves that out too.
    return path.substr(0, path.find_last_of('\\'));
}

// A file chosen in another folder with the system's open-file dialog, as
// the program's calendar files are: the dialog remembers that folder for
// the program, and the current folder moves there.
void ChooseACalendarFileIn(const TempFolder& elsewhere)
{
    const std::string calendar = elsewhere.file("holidays.ics");
    // The dialog accepts only existing files because of OFN_FILEMUSTEXIST, so the calendar has to
    // be written first.
    WriteWholeFile(calendar, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    char file[MAX_PATH] = "";
    // GetOpenFileNameA does not return until its dialog closes, so the part that answers the
    // dialog has to run beside the call.
    std::string failure = RunBeside(
        [&] {
            HWND dialog = WaitForDialog("Open");
            if (!dialog)
                return std::string("no open-file dialog");
            return ChooseFile(dialog, calendar) ? std::string() : std::string("the open-file dialog stayed open");
        },
        [&] {
            OPENFILENAMEA open = {};
            open.lStructSize = sizeof open;
            // The filter is a list of pairs that ends in two nulls: one is written out and the
            // string literal adds the other.
            open.lpstrFilter = "Calendars (*.ics)\0*.ics\0";
            open.lpstrFile = file;
            open.nMaxFile = sizeof file;
            // OFN_NOCHANGEDIR is left out on purpose here: without it the dialog may move the
            // current folder, which is the situation the test needs.
            open.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
            GetOpenFileNameA(&open);
        });
    ASSERT_EQ(failure, "");
    ASSERT_EQ(_stricmp(file, calendar.c_str()), 0) << file;
}

// Browse opens where the file is: in the folder its name gives, and in the
// program's own folder, where the files it comes with lie, for a name
// without one; never in the folder of the last calendar file.
TEST_F(BackgroundPage, BrowseOpensInTheFoldersOfTheFiles)
{
    // The sounds and wood.bmp are not created by the test, because only the folder in which the
    // dialog opens is compared.
    const struct {
        const char* name;
        OptionsPage page;
        int field;
        int browse;
        std::string file;
        // The folder expected, without a trailing separator, just as FolderShownBy returns it.
        std::string folder;
    } cases[] = {
        {"the bitmap by name alone", PAGE_BACKGROUND, IDC_OPT_BITMAP_PATH, IDC_OPT_BITMAP_BROWSE, "wood.bmp",
         ProgramFolder()},
        {"the bitmap by its full name", PAGE_BACKGROUND, IDC_OPT_BITMAP_PATH, IDC_OPT_BITMAP_BROWSE, good,
         folder.path()},
        {"no bitmap", PAGE_BACKGROUND, IDC_OPT_BITMAP_PATH, IDC_OPT_BITMAP_BROWSE, "", ProgramFolder()},
        {"a sound by name alone", PAGE_SOUNDS, IDC_OPT_SOUND_BASE + SOUND_CLOSE,
         IDC_OPT_SOUND_BROWSE + SOUND_CLOSE, "clunk.wav", ProgramFolder()},
        {"a sound by its full name", PAGE_SOUNDS, IDC_OPT_SOUND_BASE + SOUND_CLOSE,
         IDC_OPT_SOUND_BROWSE + SOUND_CLOSE, folder.file("gong.wav"), folder.path()},
    };
    TempFolder elsewhere;
    char previous[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof previous, previous);
    for (const auto& c : cases) {
        // Repeated before every case, because the dialog opened by Browse in the case before may
        // have changed the folder that the system remembers.
        ChooseACalendarFileIn(elsewhere);
        std::string shown = "<no file dialog>";
        DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
            HWND page = ShowPage(sheet, c.page);
            SetText(page, c.field, c.file.c_str());
            PostClick(page, c.browse);
            HWND dialog = WaitForOwnedDialog(sheet);
            if (!dialog) {
                failed->failure = "no open-file dialog";
                return false;
            }
            // Has to be asked while the dialog is open. The dialog is then cancelled, so no file
            // is chosen.
            shown = FolderShownBy(dialog);
            PostClick(dialog, IDCANCEL);
            // The sheet is the owner of the modal dialog and stays disabled until that has closed,
            // so Cancel on the sheet must wait for it.
            if (!WaitUntilGone(dialog)) {
                failed->failure = "the open-file dialog stayed open";
                return false;
            }
            PressSheetButton(sheet, PSBTN_CANCEL);
            return true;
        });
        EXPECT_TRUE(result.finished) << c.name << ": " << result.failure;
        EXPECT_EQ(_stricmp(shown.c_str(), c.folder.c_str()), 0) << c.name << ": " << shown << ", not " << c.folder;
    }
    // Moves out of the temporary folder before elsewhere is destroyed at the end of the test, as
    // Windows does not remove a current folder.
    SetCurrentDirectoryA(previous);
}

TEST_F(BackgroundPage, TheSheetOpensCentredOverTheProgramsWindow)
{
    const RECT area = WorkArea();
    HWND owner = CreateWindowA("STATIC", "Options test owner", WS_OVERLAPPEDWINDOW, area.left + 150,
                               area.top + 100, 600, 450, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    // The same owner is used twice. While it is visible the sheet is centred over it, and while it
    // is hidden the work area takes its place.
    for (bool shown : {true, false}) {
        ShowWindow(owner, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
        RECT placed = {};
        DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
            // Measured before Cancel, since the window is gone once the sheet has closed.
            placed = WindowRectOf(sheet);
            PressSheetButton(sheet, PSBTN_CANCEL);
            return true;
        }, owner);
        ASSERT_TRUE(result.finished) << result.failure;
        EXPECT_TRUE(IsCentredOver(placed, shown ? WindowRectOf(owner) : area)) << shown;
        // Holds in both rounds: being centred must not push any part of the sheet out of the work
        // area.
        EXPECT_TRUE(IsInside(placed, area)) << shown;
    }
    DestroyWindow(owner);
}

}  // namespace
