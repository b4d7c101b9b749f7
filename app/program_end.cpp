#include "app/program_end.h"
#include "app/command_wait.h"
#include "app/last_save.h"
#include "app/tray_icon.h"
#include "base/program.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/sounds.h"

void EndProgram(HWND window)
{
    if (CommandMustWait()) {
        KeepWaitingCommand(IDM_EXIT);
        return;
    }
    DestroyWindow(window);
}

// The tray can bring a hidden window back only where it exists.
static bool TrayUsable()
{
    return GeneralSettings.UseTray && TrayExists() && ShellLibrary;
}

void CloseWindowCommand(HWND window)
{
    if (CommandMustWait()) {
        KeepWaitingCommand(IDC_CLOSE);
        return;
    }
    PlaySoundSlot(SOUND_CLOSE);
    if (GeneralSettings.MinOnClose) {
        DefWindowProcA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    }
    if (TrayUsable()) {
        ShowWindow(window, SW_HIDE);
        DefWindowProcA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ShowWindow(window, SW_HIDE);
        SaveIfDirty(window);
    } else {
        // The destruction saves, with the window's place, in one save.
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}
