// The common dialogs the options sheet opens, driven like the sheet: the
// colour dialog with its custom colours, the font dialog, and Play.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>
#include "dll/options_ids.h"
#include "dll/options_sounds.h"
#include "tests/dll/options_driver.h"

namespace {

// PickColorInDialog types these three channels as the texts 10, 20 and 30, so the value and the
// texts must change together.
constexpr COLORREF PICKED = RGB(10, 20, 30);

// The sheet edits tables; before keeps the state it started from for comparison. Both hold the
// same font handles, so TearDown deletes through tables alone.
class OptionsCommonDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables.SetDefaults();
        before = tables;
    }
    void TearDown() override { tables.DeleteFonts(); }

    ProgramTables tables;
    ProgramTables before;
};

// Opens the colour dialog for one slot, mixes PICKED, adds it to the custom
// colours and confirms it.
bool PickColorInDialog(HWND sheet, int slot, DriveResult* result)
{
    HWND page = ShowPage(sheet, PAGE_COLORS);
    // The colour dialog is modal: a click sent and waited for would come back only after it
    // closed, so the click is posted and the dialog waited for.
    PostClick(page, IDC_OPT_COLOR_BASE + slot);
    HWND dialog = WaitForOwnedDialog(sheet);
    if (!dialog) {
        result->failure = "no colour dialog";
        return false;
    }
    SetText(dialog, COLOR_RED_EDIT, "10");
    SetText(dialog, COLOR_GREEN_EDIT, "20");
    SetText(dialog, COLOR_BLUE_EDIT, "30");
    // Sent rather than posted, so the colour is among the custom colours before OK is queued.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(COLOR_ADD_CUSTOM, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, COLOR_ADD_CUSTOM)));
    PostClick(dialog, IDOK);
    // The sheet receives the colour only when the dialog returns, so the page must not be read
    // earlier.
    if (!WaitUntilGone(dialog)) {
        result->failure = "colour dialog stayed open";
        return false;
    }
    return true;
}

// Selects a listed text in a combo box as a person would.
bool ChooseListed(HWND dialog, int control, const char* text)
{
    // Starting at -1 searches from the first entry, and whole entries are compared, so 8 does not
    // stop at 80. An unlisted text gives CB_ERR.
    LRESULT index = SendDlgItemMessageA(dialog, control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(text));
    if (index == CB_ERR)
        return false;
    ChooseItem(dialog, control, static_cast<int>(index));
    return true;
}

// The centre pixel of what a control draws for itself into a memory bitmap.
COLORREF PrintedCentre(HWND control)
{
    RECT rect;
    GetClientRect(control, &rect);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen, not the memory context: a new memory context holds a
    // monochrome bitmap, and one made to match it would lose the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    // The pixel must be read while the bitmap is still selected. A client area starts at 0, 0, so
    // right and bottom are its width and height: 40 by 20 gives the point 20, 10.
    COLORREF pixel = GetPixel(memory, rect.right / 2, rect.bottom / 2);
    // A bitmap still selected into a context cannot be deleted, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixel;
}

TEST_F(OptionsCommonDialogs, ColourDialogChangesTheSlotAndTheCustomColours)
{
    // Differs from PICKED, so the comparison below cannot pass unless the swatch was really read.
    COLORREF swatch = CLR_INVALID;
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
        if (!PickColorInDialog(sheet, CT_TODAY_TILE, failed))
            return false;
        HWND page = ShowPage(sheet, PAGE_COLORS);
        // Read before OK is pressed, so the swatch has to be drawn from the choice pending in the
        // sheet, not from the program's table.
        swatch = PrintedCentre(GetDlgItem(page, IDC_OPT_SWATCH_BASE + CT_TODAY_TILE));
        PressSheetButton(sheet, PSBTN_OK);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    EXPECT_EQ(swatch, PICKED);
    EXPECT_EQ(tables.colors[CT_TODAY_TILE], PICKED);
    for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) {
        if (slot != CT_TODAY_TILE) {
            EXPECT_EQ(tables.colors[slot], before.colors[slot]) << slot;
        }
    }
    // Which custom slot receives the colour is the dialog's choice, so the whole array is
    // searched.
    bool customAdded = false;
    for (COLORREF custom : tables.customColors)
        customAdded = customAdded || custom == PICKED;
    EXPECT_TRUE(customAdded);
    EXPECT_NE(tables.flags[CHANGE_LOOKS], 0);
    for (int i = 0; i < CHANGE_LOOKS; ++i)
        EXPECT_EQ(tables.flags[i], 0) << i;
}

TEST_F(OptionsCommonDialogs, CancelDropsEveryChangeEvenTheCustomColours)
{
    DriveResult result = RunOptionsSheet(&tables, [](HWND sheet, DriveResult* failed) {
        HWND general = ShowPage(sheet, PAGE_GENERAL);
        SetCheck(general, IDC_OPT_USE_TRAY, false);
        SetText(general, IDC_OPT_LOOK_AHEAD, "20");
        HWND background = ShowPage(sheet, PAGE_BACKGROUND);
        SetText(background, IDC_OPT_BITMAP_PATH, "sky.bmp");
        SetCheck(background, IDC_OPT_USE_BITMAP, true);
        HWND sounds = ShowPage(sheet, PAGE_SOUNDS);
        SetText(sounds, IDC_OPT_SOUND_BASE + SOUND_CLOSE, "gong.wav");
        // The colour dialog itself is confirmed with OK, so the colour is a pending change of the
        // sheet like the others, and the sheet's Cancel has to drop it.
        if (!PickColorInDialog(sheet, CT_MONTH_NAME, failed))
            return false;
        PressSheetButton(sheet, PSBTN_CANCEL);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    for (int i = 0; i < CHANGE_FLAG_COUNT; ++i)
        EXPECT_EQ(tables.flags[i], 0) << i;
    EXPECT_EQ(memcmp(tables.general, before.general, sizeof tables.general), 0);
    EXPECT_EQ(memcmp(tables.colors, before.colors, sizeof tables.colors), 0);
    EXPECT_EQ(memcmp(tables.customColors, before.customColors, sizeof tables.customColors), 0);
    // The comparison is byte by byte over the whole array, so even what lies behind a face name's
    // terminator must be as it was.
    EXPECT_EQ(memcmp(tables.fonts, before.fonts, sizeof tables.fonts), 0);
    EXPECT_EQ(memcmp(tables.created, before.created, sizeof tables.created), 0);
    EXPECT_EQ(memcmp(tables.sounds, before.sounds, sizeof tables.sounds), 0);
    EXPECT_STREQ(tables.bitmapPath, before.bitmapPath);
}

TEST_F(OptionsCommonDialogs, FontDialogReplacesDescriptionAndCreatedFont)
{
    std::string shown;
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
        HWND page = ShowPage(sheet, PAGE_FONTS);
        PostClick(page, IDC_OPT_FONT_BASE + FT_EVENTS);
        HWND dialog = WaitForOwnedDialog(sheet);
        if (!dialog) {
            failed->failure = "no font dialog";
            return false;
        }
        if (!ChooseListed(dialog, FONT_FACE_BOX, "Arial") || !ChooseListed(dialog, FONT_SIZE_BOX, "24")) {
            failed->failure = "font dialog lists no Arial 24";
            return false;
        }
        PostClick(dialog, IDOK);
        if (!WaitUntilGone(dialog)) {
            failed->failure = "font dialog stayed open";
            return false;
        }
        shown = ControlText(page, IDC_OPT_FONT_TEXT_BASE + FT_EVENTS);
        PressSheetButton(sheet, PSBTN_OK);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    const LOGFONTA& chosen = tables.fonts[FT_EVENTS];
    EXPECT_STREQ(chosen.lfFaceName, "Arial");
    // Character heights are negative, so a larger font has the smaller number: 24 points at 96
    // dots per inch are 24 * 96 / 72 = 32 pixels, stored as -32.
    EXPECT_LT(chosen.lfHeight, before.fonts[FT_EVENTS].lfHeight);  // larger, as a character height
    EXPECT_EQ(shown, "Arial, 24 points") << "in the font dialog's own unit";
    EXPECT_NE(tables.flags[CHANGE_LOOKS], 0);

    // The created font is a new one made from the new description; the old is gone.
    ASSERT_NE(tables.created[FT_EVENTS], before.created[FT_EVENTS]);
    LOGFONTA made = {};
    ASSERT_EQ(GetObjectA(tables.created[FT_EVENTS], sizeof made, &made), (int)sizeof made);
    EXPECT_EQ(made.lfHeight, chosen.lfHeight);
    EXPECT_EQ(made.lfWeight, chosen.lfWeight);
    EXPECT_STREQ(made.lfFaceName, chosen.lfFaceName);
    LOGFONTA gone = {};
    // A deleted handle gives 0 here. The ASSERT_NE above matters for this: had the new font the
    // same handle, the call would describe the new font.
    EXPECT_EQ(GetObjectA(before.created[FT_EVENTS], sizeof gone, &gone), 0);
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        if (slot != FT_EVENTS) {
            EXPECT_EQ(tables.created[slot], before.created[slot]) << slot;
        }
    }
}

// Each font's line on the page gives its size as the font dialog shows it
// for that font: in points, at the display's resolution, from a character
// height (negative) or a cell height alike.
TEST_F(OptionsCommonDialogs, FontLinesGiveTheSizeTheFontDialogShows)
{
    // Three rows give a character height and one, 20, a cell height, so both ways to a point size
    // are covered. The loop below sets neither weight nor slant; the extras name what the defaults
    // already hold for that slot.
    const struct {
        const char* face;
        int height;
        const char* extras;
    } fonts[FONT_SLOT_COUNT] = {
        {"Times New Roman", -27, ""},
        {"Arial", -16, ""},
        {"Times New Roman", -13, ", bold, italic"},
        {"Arial", 20, ""},
    };
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        std::strcpy(tables.fonts[slot].lfFaceName, fonts[slot].face);
        tables.fonts[slot].lfHeight = fonts[slot].height;
    }
    std::vector<std::string> lines, faces, sizes;
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult* failed) {
        HWND page = ShowPage(sheet, PAGE_FONTS);
        for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
            lines.push_back(ControlText(page, IDC_OPT_FONT_TEXT_BASE + slot));
            PostClick(page, IDC_OPT_FONT_BASE + slot);
            HWND dialog = WaitForOwnedDialog(sheet);
            if (!dialog) {
                failed->failure = "no font dialog";
                return false;
            }
            faces.push_back(ControlText(dialog, FONT_FACE_BOX));
            sizes.push_back(ControlText(dialog, FONT_SIZE_BOX));
            PostClick(dialog, IDCANCEL);
            if (!WaitUntilGone(dialog)) {
                failed->failure = "font dialog stayed open";
                return false;
            }
        }
        PressSheetButton(sheet, PSBTN_CANCEL);
        return true;
    });
    ASSERT_TRUE(result.finished) << result.failure;
    // Stops here if a size is missing, since the lines below index the lists by slot.
    ASSERT_EQ(sizes.size(), static_cast<size_t>(FONT_SLOT_COUNT));
    // 27 * 72 / 96 is 20.25, which the dialog shows as 20.
    EXPECT_EQ(sizes[FT_MONTH_NAME], "20") << "27 pixels high at 96 dots per inch";
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        ASSERT_EQ(faces[slot], fonts[slot].face) << "the font dialog starts from the slot's font";
        EXPECT_EQ(lines[slot], std::string(fonts[slot].face) + ", " + sizes[slot] + " points" + fonts[slot].extras)
            << slot;
    }
}

struct PlayedSound {
    std::string file;
    UINT flags = 0;
    int calls = 0;
};
// A global, because the sound function is a plain pointer with no room for a context; the test
// clears it before use.
PlayedSound Played;

BOOL WINAPI RecordSound(LPCSTR file, UINT flags)
{
    Played.file = file;
    Played.flags = flags;
    ++Played.calls;
    return TRUE;
}

TEST_F(OptionsCommonDialogs, PlayPlaysWhatTheFieldNamesAndEmptyPlaysNothing)
{
    Played = PlayedSound();
    // The hook outlives this test, so it is put back before the first ASSERT, which would leave
    // the test early.
    OptionsSoundFunction real = OptionsPlaySound;
    OptionsPlaySound = RecordSound;
    PlayedSound afterEmpty;
    DriveResult result = RunOptionsSheet(&tables, [&](HWND sheet, DriveResult*) {
        HWND page = ShowPage(sheet, PAGE_SOUNDS);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_OPT_SOUND_PLAY + SOUND_NO_EVENT, BN_CLICKED), 0);
        // The click was sent, so its handler has finished; the copy keeps the count for the empty
        // field apart from the later play.
        afterEmpty = Played;
        SetText(page, IDC_OPT_SOUND_BASE + SOUND_CLOSE, "gong.wav");
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_OPT_SOUND_PLAY + SOUND_CLOSE, BN_CLICKED), 0);
        PressSheetButton(sheet, PSBTN_CANCEL);
        return true;
    });
    OptionsPlaySound = real;
    ASSERT_TRUE(result.finished) << result.failure;
    EXPECT_EQ(afterEmpty.calls, 0);
    EXPECT_EQ(Played.calls, 1);
    EXPECT_EQ(Played.file, "gong.wav");
    EXPECT_EQ(Played.flags, static_cast<UINT>(SND_ASYNC | SND_NODEFAULT));
    // Play took the text typed in the field, while the stored name stays, since the sheet was
    // cancelled.
    EXPECT_STREQ(tables.sounds[SOUND_CLOSE], "clunk.wav");
}

}  // namespace
