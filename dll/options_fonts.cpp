// The Fonts page: a button per font slot opens the font dialog started from
// that slot's description; a line beside it names the font and its size in
// points, as the font dialog gives it.
#include <windows.h>
#include <commdlg.h>
#include <cstring>
#include "dll/bounded_text.h"
#include "dll/options_fields.h"
#include "dll/options_ids.h"
#include "dll/options_sheet.h"

namespace {

constexpr int STANDARD_DPI = 96;

int DisplayDpi()
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return STANDARD_DPI;
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : STANDARD_DPI;
}

// The size in the font dialog's own unit, so that the line and the dialog agree.
void ShowFontText(HWND page, int slot)
{
    const LOGFONTA& font = GetOptionsState(page)->working.fonts[slot];
    char format[64], bold[32], italic[32], text[160];
    LoadOptionsText(IDS_OPT_FONT_TEXT, format, sizeof format);
    LoadOptionsText(IDS_OPT_FONT_BOLD, bold, sizeof bold);
    LoadOptionsText(IDS_OPT_FONT_ITALIC, italic, sizeof italic);
    FormatText(text, sizeof text, format, font.lfFaceName, FontPointSize(font.lfHeight, DisplayDpi()));
    if (font.lfWeight >= FW_BOLD)
        AppendText(text, sizeof text, bold);
    if (font.lfItalic)
        AppendText(text, sizeof text, italic);
    SetDlgItemTextA(page, IDC_OPT_FONT_TEXT_BASE + slot, text);
}

void PickFont(HWND page, int slot)
{
    LOGFONTA& working = GetOptionsState(page)->working.fonts[slot];
    LOGFONTA chosen = working;
    CHOOSEFONTA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetParent(page);
    dialog.lpLogFont = &chosen;
    dialog.Flags = CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS | CF_EFFECTS;
    if (!ChooseFontA(&dialog))
        return;
    chosen.lfFaceName[LF_FACESIZE - 1] = '\0';
    working = chosen;
    ShowFontText(page, slot);
}

INT_PTR OnInitDialog(HWND page, LPARAM lParam)
{
    AttachOptionsState(page, lParam);
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot)
        ShowFontText(page, slot);
    return TRUE;
}

INT_PTR OnCommand(HWND page, int control, int code)
{
    int slot = control - IDC_OPT_FONT_BASE;
    if (code != BN_CLICKED || slot < 0 || slot >= FONT_SLOT_COUNT)
        return FALSE;
    PickFont(page, slot);
    return TRUE;
}

INT_PTR OnNotify(HWND page, const NMHDR* header)
{
    if (header->code == PSN_APPLY)
        return AcceptOnApply(page);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK FontsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page, lParam);
    case WM_COMMAND:    return OnCommand(page, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY:     return OnNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    }
    return FALSE;
}
