// Whether the keyboard's focus is shown on the day tiles. As Windows does
// it, the focus is shown only once the user has used the keyboard in the
// window and hidden again after a click; where the platform keeps that
// state for each window (WM_CHANGEUISTATE and WM_QUERYUISTATE, Windows 2000
// on) the tiles follow it, elsewhere the program's own record.
#pragma once
#include <windows.h>

extern int KeyboardCuesShown;  // the program's own record: a key came after the last click
extern int PlatformUiState;    // the platform answers for the window's focus cues

// At window creation: hidden, and whether the platform keeps the state.
void StartKeyboardCues(HWND window);
// A key (shown) or a click (hidden) in the window; the focused tile is
// redrawn when that changes what it shows.
void SetKeyboardCues(HWND window, bool shown);
// WM_UPDATEUISTATE: the platform changed the window's cues itself.
void NoteUiStateUpdate(HWND window, WPARAM wParam);
// Whether a control's focus rectangle is hidden now.
bool FocusCuesHidden(HWND control);
