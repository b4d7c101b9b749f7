#include "app/last_save.h"
#include "base/format_text.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include "app/app_globals.h"
#include "app/command_wait.h"
#include "resources/resource.h"
#include "settings/settings.h"

static const char SAVE_FAILED_FORMAT[] =
    "Daymark could not save its settings and events to the profile file\n%s\n\n"
    "Check that the disk has room and the file can be written. "
    "Daymark will try again at the next save.";

void SaveIfDirty(HWND owner)
{
    if (!AppState.dirty || SaveSettings())
        return;
    // A read-only or unreadable profile was told of once, at the load; its
    // changes stay in memory without a box at every save point.
    if (ProfileIsProtected())
        return;
    // Room for the text around the longest path the profile path holds.
    char text[sizeof SAVE_FAILED_FORMAT + PROFILE_PATH_SIZE];
    FormatBounded(text, sizeof text, SAVE_FAILED_FORMAT, ProfilePath);
    // The box's loop runs the window's messages: a Close or Exit that comes
    // meanwhile waits until the box is answered.
    BeginModalWait();
    MessageBoxA(owner, text, "Daymark", MB_ICONHAND | MB_OK);
    EndModalWait();
}

static INT_PTR CALLBACK LastSaveProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        char text[PROFILE_PATH_SIZE + 200];
        FormatBounded(text, sizeof text,
                      "Daymark could not save its events and settings to the profile file\n%s\n\n"
                      "Daymark is closing. Try again (for example after making room on the disk), "
                      "save them into another file, or quit without saving the changes.",
                      ProfilePath);
        SetDlgItemTextA(dialog, IDC_LAST_SAVE_TEXT, text);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        int id = LOWORD(wParam);
        // Escape and the close box drop nothing: only a button says what happens.
        if (id == IDC_RETRY_SAVE || id == IDC_SAVE_ELSEWHERE || id == IDC_QUIT_UNSAVED)
            EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

// Saves everything into a file the user names; the profile path stays.
static bool SaveInChosenFile()
{
    char chosen[MAX_PATH] = "daymark copy.ini";
    OPENFILENAMEA request = {};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    request.lpstrFilter = "Profile files (*.ini)\0*.ini\0All files (*.*)\0*.*\0";
    request.lpstrFile = chosen;
    request.nMaxFile = sizeof chosen;
    request.lpstrTitle = "Save Daymark's events and settings in";
    request.lpstrDefExt = "ini";
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&request) || std::strlen(chosen) >= PROFILE_PATH_SIZE)
        return false;
    char profile[PROFILE_PATH_SIZE];
    std::memcpy(profile, ProfilePath, sizeof profile);
    FormatBounded(ProfilePath, sizeof ProfilePath, "%s", chosen);
    bool saved = SaveSettings();
    std::memcpy(ProfilePath, profile, sizeof profile);
    return saved;
}

static bool QuitPending()
{
    MSG quit;
    return PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

void SaveBeforeExit(HWND window)
{
    while (AppState.dirty && !SaveSettings()) {
        // No one is left to ask for: a dialog would end at once, again and
        // again.
        if (!IsWindow(window) || QuitPending())
            return;
        INT_PTR choice = DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_LAST_SAVE), nullptr, LastSaveProc, 0);
        if (choice == IDC_QUIT_UNSAVED || choice <= 0)
            return;
        if (choice == IDC_SAVE_ELSEWHERE && SaveInChosenFile())
            return;
    }
}
