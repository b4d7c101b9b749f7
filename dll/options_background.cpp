// The Background page: whether a bitmap is drawn, its file, and whether it
// is tiled or stretched.
#include <windows.h>
#include "dll/options_fields.h"
#include "dll/options_ids.h"
#include "dll/options_sheet.h"

namespace {

// A flag keeps its stored value while its control says the same.
void ReadFlag(bool on, int32_t* value)
{
    if (on != (*value != 0))
        *value = on ? 1 : 0;
}

bool ReadBackground(HWND page, OptionsValues* working, bool report)
{
    if (!ReadPathField(page, IDC_OPT_BITMAP_PATH, working->bitmapPath, report) && report)
        return false;
    ReadFlag(IsDlgButtonChecked(page, IDC_OPT_USE_BITMAP) == BST_CHECKED,
             &working->general[GS_USE_BITMAP]);
    ReadFlag(IsDlgButtonChecked(page, IDC_OPT_TILE) == BST_CHECKED,
             &working->general[GS_TILE_BITMAP]);
    return true;
}

INT_PTR OnInitDialog(HWND page, LPARAM lParam)
{
    AttachOptionsState(page, lParam);
    const OptionsValues& working = GetOptionsState(page)->working;
    CheckDlgButton(page, IDC_OPT_USE_BITMAP,
                   working.general[GS_USE_BITMAP] ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(page, IDC_OPT_TILE, IDC_OPT_STRETCH,
                     working.general[GS_TILE_BITMAP] ? IDC_OPT_TILE : IDC_OPT_STRETCH);
    SendDlgItemMessageA(page, IDC_OPT_BITMAP_PATH, EM_LIMITTEXT, PATH_FIELD_SIZE - 1, 0);
    SetDlgItemTextA(page, IDC_OPT_BITMAP_PATH, working.bitmapPath);
    return TRUE;
}

INT_PTR OnCommand(HWND page, int control, int code)
{
    if (control != IDC_OPT_BITMAP_BROWSE || code != BN_CLICKED)
        return FALSE;
    BrowseIntoField(page, IDC_OPT_BITMAP_PATH, IDS_OPT_BITMAP_FILTER);
    return TRUE;
}

INT_PTR OnNotify(HWND page, const NMHDR* header)
{
    OptionsValues& working = GetOptionsState(page)->working;
    switch (header->code) {
    case PSN_KILLACTIVE:
        return AnswerNotify(page, !ReadBackground(page, &working, true));
    case PSN_APPLY:
        ReadBackground(page, &working, false);
        return AcceptOnApply(page);
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK BackgroundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page, lParam);
    case WM_COMMAND:    return OnCommand(page, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY:     return OnNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    }
    return FALSE;
}
