#include "tests/dll/options_driver.h"
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <thread>
#include "dll/options_dialog.h"

HINSTANCE DllInstance = GetModuleHandleA(nullptr);

namespace {

constexpr int POLL_MS = 20;
constexpr int WAIT_MS = 10000;

DWORD SheetThread = 0;

struct OwnedSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwned(HWND window, LPARAM lParam)
{
    OwnedSearch* search = reinterpret_cast<OwnedSearch*>(lParam);
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0 && GetWindow(window, GW_OWNER) == search->owner
        && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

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
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
        customColors[i] = 0x010101 * i;
    SetFont(&fonts[FT_MONTH_NAME], -27, 400, 0, 3, 18, "Times New Roman");
    SetFont(&fonts[FT_DATE_NUMBER], -13, 400, 0, 1, 34, "MS Sans Serif");
    SetFont(&fonts[FT_WEEKDAY_NAME], -13, 700, 255, 3, 18, "Times New Roman");
    SetFont(&fonts[FT_EVENTS], -13, 400, 0, 1, 34, "MS Sans Serif");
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
}

void ProgramTables::DeleteFonts()
{
    for (HFONT& font : created) {
        if (font)
            DeleteObject(font);
        font = nullptr;
    }
}

OptionsTables ProgramTables::View()
{
    return {general, flags, colors, customColors, fonts, created, &sounds[0][0], bitmapPath};
}

DriveResult RunOptionsSheet(ProgramTables* tables, const SheetScript& script, HWND owner)
{
    SheetThread = GetCurrentThreadId();
    DriveResult result;
    std::thread driver([&] {
        HWND sheet = WaitForDialog(nullptr, "Daymark Options");
        if (!sheet) {
            result.failure = "no options sheet";
            return;
        }
        bool completed = script(sheet, &result);
        if (completed && WaitForClosed(sheet)) {
            result.finished = true;
            return;
        }
        if (result.failure.empty())
            result.failure = completed ? "sheet stayed open" : "script stopped";
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    if (tables->handsRemindBefore)
        DMConfigureEx(owner, tables->general, tables->flags, tables->colors, tables->customColors,
                      tables->fonts, tables->created, &tables->sounds[0][0], tables->bitmapPath,
                      &tables->remindBefore);
    else
        DMConfigure(owner, tables->general, tables->flags, tables->colors, tables->customColors,
                    tables->fonts, tables->created, &tables->sounds[0][0], tables->bitmapPath);
    driver.join();
    return result;
}

HWND ShowPage(HWND sheet, OptionsPage page)
{
    SendMessageA(sheet, PSM_SETCURSEL, page, 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void SetCheck(HWND page, int control, bool checked)
{
    HWND button = GetDlgItem(page, control);
    SendMessageA(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void SetText(HWND page, int control, const char* text)
{
    SendMessageA(GetDlgItem(page, control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void ChooseItem(HWND page, int control, int index)
{
    HWND box = GetDlgItem(page, control);
    SendMessageA(box, CB_SETCURSEL, index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(control, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

void Click(HWND page, int control)
{
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, control)));
}

void PressSheetButton(HWND sheet, int button)
{
    PostMessageA(sheet, PSM_PRESSBUTTON, button, 0);
}

HWND WaitForDialog(HWND owner, const char* caption)
{
    for (int waited = 0; waited < WAIT_MS; waited += POLL_MS) {
        HWND found = nullptr;
        if (owner) {
            OwnedSearch search = {owner, nullptr};
            EnumThreadWindows(SheetThread, FindOwned, reinterpret_cast<LPARAM>(&search));
            found = search.found;
        } else {
            found = FindWindowA("#32770", caption);
        }
        if (found && IsWindowVisible(found))
            return found;
        Sleep(POLL_MS);
    }
    return nullptr;
}

bool WaitForClosed(HWND window)
{
    for (int waited = 0; waited < WAIT_MS; waited += POLL_MS) {
        if (!IsWindow(window))
            return true;
        Sleep(POLL_MS);
    }
    return false;
}

bool WaitForFocus(HWND window)
{
    for (int waited = 0; waited < WAIT_MS; waited += POLL_MS) {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (GetGUIThreadInfo(SheetThread, &info) && info.hwndFocus == window)
            return true;
        Sleep(POLL_MS);
    }
    return false;
}

std::string ControlText(HWND dialog, int control)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}
