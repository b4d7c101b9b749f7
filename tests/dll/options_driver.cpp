/*
 * Fills a set of option tables with fixed defaults and drives the modal options sheet against
 * them. SetDefaults has to run first, because the arrays start with no set values, and DeleteFonts
 * later releases the fonts it created. RunOptionsSheet hands RunBeside two callables: one waits
 * for the sheet and runs the script on it, the other makes the blocking configure call. Both share
 * the tables and the result, so the result is read once RunBeside has returned.
 */
#include "tests/dll/options_driver.h"
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include "dll/options_dialog.h"

namespace {

// Fields without a parameter or a fixed value stay zero from the reset. The face name is copied
// unbounded, so with its terminator it must fit LF_FACESIZE.
void SetFont(LOGFONTA* font, int height, int weight, int italic, int out, int pitch, const char* face)
{
    *font = LOGFONTA{};
    font->lfHeight = height;
    font->lfWeight = weight;
    font->lfItalic = static_cast<BYTE>(italic);
    font->lfOutPrecision = static_cast<BYTE>(out);
    font->lfClipPrecision = 2;
    font->lfQuality = 2;
    font->lfPitchAndFamily = static_cast<BYTE>(pitch);
    strcpy(font->lfFaceName, face);
}

}  // namespace

void ProgramTables::SetDefaults()
{
    const int32_t generalDefaults[GENERAL_SETTING_COUNT] = {5, 8, 45, 1, 0, 0, 1, 0, 0, 0, 2, 4};
    memcpy(general, generalDefaults, sizeof general);
    for (int32_t& flag : flags)
        flag = GARBAGE_FLAG;
    const COLORREF colorDefaults[COLOR_SLOT_COUNT] = {
        0xffff00, 0x808080, 0x808000, 0xffffff, 0xffff80, 0x000000, 0x0000ff,
        0x00ffff, 0x000000, 0x0000ff, 0xff0000, 0x008000, 0xe5ffff, 0xc0c0c0};
    memcpy(colors, colorDefaults, sizeof colors);
    // Gives a ramp of near-black greys, so the slots differ from each other: slot 1 is 0x010101
    // and slot 15 is 0x0F0F0F.
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
        customColors[i] = 0x010101 * i;
    SetFont(&fonts[FT_MONTH_NAME], -27, 400, 0, 3, 18, "Times New Roman");
    SetFont(&fonts[FT_DATE_NUMBER], -13, 400, 0, 1, 34, "MS Sans Serif");
    SetFont(&fonts[FT_WEEKDAY_NAME], -13, 700, 255, 3, 18, "Times New Roman");
    SetFont(&fonts[FT_EVENTS], -13, 400, 0, 1, 34, "MS Sans Serif");
    // Handles already held here are overwritten without being deleted, so call DeleteFonts before
    // setting the defaults a second time.
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot)
        created[slot] = CreateFontIndirectA(&fonts[slot]);
    const char* soundDefaults[SOUND_SLOT_COUNT] = {"today.wav", "tomorrow.wav", "other.wav", "",
                                                  "click.wav", "rachet.wav", "hollow.wav",
                                                  "clunk.wav"};
    memset(sounds, 0, sizeof sounds);
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
        strcpy(sounds[slot], soundDefaults[slot]);
    memset(bitmapPath, 0, sizeof bitmapPath);
    strcpy(bitmapPath, "wood.bmp");
    remindBefore = 10;
    handsRemindBefore = true;
    handsMore = false;
    more = MoreSettings{static_cast<int32_t>(sizeof more), 10, 0, 0, 0};
    afterMore[0] = afterMore[1] = GARBAGE_FLAG;
}

void ProgramTables::DeleteFonts()
{
    // Deletes whatever handles the slots hold now, including ones the library put there. Clearing
    // each slot makes a second call harmless.
    for (HFONT& font : created) {
        if (font)
            DeleteObject(font);
        font = nullptr;
    }
}

OptionsTables ProgramTables::View()
{
    // The view refers to this object's own arrays, with the sounds passed as one flat block, so
    // writes through it land here and it must not outlive the tables.
    return {general, flags, colors, customColors, fonts, created, &sounds[0][0], bitmapPath};
}

DriveResult RunOptionsSheet(ProgramTables* tables, const SheetScript& script, HWND owner)
{
    DriveResult result;
    std::string stopped = RunBeside(
        [&] {
            HWND sheet = WaitForDialog("Daymark Options");
            if (!sheet)
                return std::string("no options sheet");
            bool completed = script(sheet, &result);
            if (completed && WaitUntilGone(sheet)) {
                result.finished = true;
                return std::string();
            }
            // A reason the script recorded itself is kept; the general text only fills a gap.
            if (result.failure.empty())
                result.failure = completed ? "sheet stayed open" : "script stopped";
            // Without the cancel the sheet would stay open and the configure call in the other
            // callable would not return.
            PressSheetButton(sheet, PSBTN_CANCEL);
            return result.failure;
        },
        [&] {
            // handsMore is tested first, so it wins even though SetDefaults leaves
            // handsRemindBefore true.
            if (tables->handsMore)
                DMConfigureMore(owner, tables->general, tables->flags, tables->colors, tables->customColors,
                                tables->fonts, tables->created, &tables->sounds[0][0], tables->bitmapPath,
                                &tables->more);
            else if (tables->handsRemindBefore)
                DMConfigureEx(owner, tables->general, tables->flags, tables->colors, tables->customColors,
                              tables->fonts, tables->created, &tables->sounds[0][0], tables->bitmapPath,
                              &tables->remindBefore);
            else
                DMConfigure(owner, tables->general, tables->flags, tables->colors, tables->customColors,
                            tables->fonts, tables->created, &tables->sounds[0][0], tables->bitmapPath);
        });
    // The missing sheet is reported only through the returned text, so it is copied over here.
    if (result.failure.empty())
        result.failure = stopped;
    return result;
}
