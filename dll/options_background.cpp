// The Background page: whether a bitmap is drawn, its file, and whether it
// is tiled or stretched. A file the program could not draw is named on the
// page itself, and OK is refused while the program would have to load it.
#include <windows.h>
#include <cstring>
#include "dll/bitmap_check.h"
#include "dll/options_fields.h"
#include "dll/options_ids.h"
#include "dll/options_sheet.h"

namespace {

constexpr int TEXT_SIZE = 256;
// Posted to the page after a refused OK, once the sheet has settled its focus.
constexpr UINT MSG_FOCUS_PATH = WM_APP + 1;

struct VerdictText {
    BitmapFileVerdict verdict;
    UINT text;
};

constexpr VerdictText VERDICT_TEXTS[] = {
    {BITMAP_FILE_NOT_OPENED, IDS_OPT_BITMAP_NOT_OPENED},
    {BITMAP_FILE_NOT_BMP, IDS_OPT_BITMAP_NOT_BMP},
    {BITMAP_FILE_DAMAGED, IDS_OPT_BITMAP_DAMAGED},
    {BITMAP_FILE_UNSUPPORTED, IDS_OPT_BITMAP_UNSUPPORTED},
    {BITMAP_FILE_TOO_LARGE, IDS_OPT_BITMAP_TOO_LARGE},
};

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

// The program loads the bitmap after OK when it is switched on or renamed
// while on; a bitmap that stays as it was, or is off, is not read then.
bool WillBeLoaded(const OptionsDialogState& state)
{
    return state.working.general[GS_USE_BITMAP] != 0 &&
           (state.original.general[GS_USE_BITMAP] == 0 ||
            std::strcmp(state.original.bitmapPath, state.working.bitmapPath) != 0);
}

// Checks the file named in the field and says on the page why it cannot be
// drawn, or clears that line; true when it can be.
bool ShowBitmapVerdict(HWND page)
{
    char path[PATH_FIELD_SIZE] = "";
    GetDlgItemTextA(page, IDC_OPT_BITMAP_PATH, path, sizeof path);
    BitmapFileVerdict verdict = CheckBitmapFile(path);
    char text[TEXT_SIZE] = "";
    for (const VerdictText& entry : VERDICT_TEXTS)
        if (entry.verdict == verdict)
            LoadOptionsText(entry.text, text, sizeof text);
    SetDlgItemTextA(page, IDC_OPT_BITMAP_STATUS, text);
    return verdict == BITMAP_FILE_OK;
}

void FocusPath(HWND page)
{
    HWND field = GetDlgItem(page, IDC_OPT_BITMAP_PATH);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

// The sheet stays open on this page; what the other pages applied already
// counts for nothing until an OK goes through.
INT_PTR RefuseBitmap(HWND page)
{
    GetOptionsState(page)->accepted = false;
    MessageBeep(MB_ICONEXCLAMATION);
    FocusPath(page);
    PostMessageA(page, MSG_FOCUS_PATH, 0, 0);
    return AnswerNotify(page, PSNRET_INVALID);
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
    if (control == IDC_OPT_BITMAP_PATH && code == EN_CHANGE) {
        // What the line said was about the name as it was.
        SetDlgItemTextA(page, IDC_OPT_BITMAP_STATUS, "");
        return TRUE;
    }
    if (control != IDC_OPT_BITMAP_BROWSE || code != BN_CLICKED)
        return FALSE;
    if (BrowseIntoField(page, IDC_OPT_BITMAP_PATH, IDS_OPT_BITMAP_FILTER))
        ShowBitmapVerdict(page);
    return TRUE;
}

INT_PTR OnNotify(HWND page, const NMHDR* header)
{
    OptionsDialogState* state = GetOptionsState(page);
    switch (header->code) {
    case PSN_KILLACTIVE:
        return AnswerNotify(page, !ReadBackground(page, &state->working, true));
    case PSN_APPLY:
        ReadBackground(page, &state->working, false);
        if (WillBeLoaded(*state) && !ShowBitmapVerdict(page))
            return RefuseBitmap(page);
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
    case MSG_FOCUS_PATH:
        FocusPath(page);
        return TRUE;
    }
    return FALSE;
}
