#include "view/keyboard_cues.h"
#include "resources/resource.h"

int KeyboardCuesShown;
int PlatformUiState;

namespace {

// The user-interface state messages of Windows 2000; the headers of the
// older platforms the program is built for do not have them.
constexpr UINT UI_STATE_CHANGE = 0x0127;  // WM_CHANGEUISTATE
constexpr UINT UI_STATE_QUERY = 0x0129;   // WM_QUERYUISTATE
constexpr WORD UI_STATE_SET = 1;          // UIS_SET
constexpr WORD UI_STATE_CLEAR = 2;        // UIS_CLEAR
constexpr WORD UI_HIDE_FOCUS = 1;         // UISF_HIDEFOCUS

bool HidesFocus(HWND window)
{
    return (SendMessageA(window, UI_STATE_QUERY, 0, 0) & UI_HIDE_FOCUS) != 0;
}

void RedrawFocusedDay(HWND window)
{
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != window)
        return;
    const int id = GetDlgCtrlID(focus);
    if (id > IDC_DAY_BASE && id <= IDC_DAY_BASE + DAY_BUTTON_COUNT)
        InvalidateRect(focus, nullptr, FALSE);
}

}  // namespace

void StartKeyboardCues(HWND window)
{
    KeyboardCuesShown = 0;
    // A platform without the state answers 0 to the query: nothing hidden.
    SendMessageA(window, UI_STATE_CHANGE, MAKEWPARAM(UI_STATE_SET, UI_HIDE_FOCUS), 0);
    PlatformUiState = HidesFocus(window) ? 1 : 0;
}

void SetKeyboardCues(HWND window, bool shown)
{
    if (KeyboardCuesShown == (shown ? 1 : 0))
        return;
    KeyboardCuesShown = shown ? 1 : 0;
    SendMessageA(window, UI_STATE_CHANGE, MAKEWPARAM(shown ? UI_STATE_CLEAR : UI_STATE_SET, UI_HIDE_FOCUS), 0);
    RedrawFocusedDay(window);
}

void NoteUiStateUpdate(HWND window, WPARAM wParam)
{
    if ((HIWORD(wParam) & UI_HIDE_FOCUS) == 0)
        return;
    if (LOWORD(wParam) == UI_STATE_SET)
        KeyboardCuesShown = 0;
    else if (LOWORD(wParam) == UI_STATE_CLEAR)
        KeyboardCuesShown = 1;
    RedrawFocusedDay(window);
}

bool FocusCuesHidden(HWND control)
{
    if (PlatformUiState && control)
        return HidesFocus(control);
    return KeyboardCuesShown == 0;
}
