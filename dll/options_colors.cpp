// The Colours page: a button per colour slot opens the colour dialog with
// the sixteen custom colours; a swatch beside it shows the colour.
#include <windows.h>
#include <commdlg.h>
#include "dll/options_ids.h"
#include "dll/options_sheet.h"

namespace {

HWND Swatch(HWND page, int slot) { return GetDlgItem(page, IDC_OPT_SWATCH_BASE + slot); }

void PickColor(HWND page, int slot)
{
    OptionsValues& working = GetOptionsState(page)->working;
    CHOOSECOLORA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetParent(page);
    dialog.rgbResult = working.colors[slot];
    // The dialog edits the working copy's custom colours, so Cancel on the
    // sheet drops them with everything else.
    dialog.lpCustColors = working.customColors;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&dialog))
        return;
    working.colors[slot] = dialog.rgbResult & 0x00FFFFFF;
    InvalidateRect(Swatch(page, slot), nullptr, TRUE);
}

INT_PTR OnDrawItem(HWND page, const DRAWITEMSTRUCT* item)
{
    int slot = static_cast<int>(item->CtlID) - IDC_OPT_SWATCH_BASE;
    if (item->CtlType != ODT_STATIC || slot < 0 || slot >= COLOR_SLOT_COUNT)
        return FALSE;
    HBRUSH fill = CreateSolidBrush(GetOptionsState(page)->working.colors[slot]);
    if (fill) {
        FillRect(item->hDC, &item->rcItem, fill);
        DeleteObject(fill);
    }
    FrameRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

INT_PTR OnCommand(HWND page, int control, int code)
{
    int slot = control - IDC_OPT_COLOR_BASE;
    if (code != BN_CLICKED || slot < 0 || slot >= COLOR_SLOT_COUNT)
        return FALSE;
    PickColor(page, slot);
    return TRUE;
}

INT_PTR OnNotify(HWND page, const NMHDR* header)
{
    if (header->code == PSN_APPLY)
        return AcceptOnApply(page);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK ColorsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        AttachOptionsState(page, lParam);
        return TRUE;
    case WM_DRAWITEM: return OnDrawItem(page, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND:  return OnCommand(page, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY:   return OnNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    }
    return FALSE;
}
