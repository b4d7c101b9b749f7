#include "app/program_end.h"
#include "app/command_wait.h"
#include "app/last_save.h"
#include "app/calendar_file_commands.h"
#include "app/reminder_window.h"
#include "app/single_instance.h"
#include "app/tray_icon.h"
#include "app/window_lifecycle.h"
#include "base/messages.h"
#include "base/program.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/sounds.h"

static bool Ending;

bool ProgramEnding()
{
    return Ending;
}

void ProgramEndDone()
{
    Ending = false;
}

// Nothing reaches the window any more, so that nothing changes the events
// while they are saved and nothing shows or ends the window meanwhile.
static void StopTakingRequests(HWND window)
{
    StopWindowTimers(window);
    if (GeneralSettings.UseTray)
        RemoveTrayIcon();
    CloseReminderWindow();
    EnableWindow(window, FALSE);
}

void SaveAtProgramEnd(HWND window)
{
    if (Ending)
        return;
    Ending = true;
    StopTakingRequests(window);
    NoteWindowPlace(window);
    SaveBeforeExit(window);
}

void EndProgram(HWND window)
{
    // A second Exit or Close while the last save asks the user.
    if (Ending)
        return;
    if (CommandMustWait()) {
        KeepWaitingCommand(IDM_EXIT);
        return;
    }
    SaveAtProgramEnd(window);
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
        // The end saves, with the window's place, in one save.
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

// What may still come while the program ends, from the system, the shell,
// a second copy or a message posted before: none of it is acted on.
static const UINT REFUSED_WHILE_ENDING[] = {
    WM_CLOSE, WM_COMMAND, WM_SYSCOMMAND, WM_TIMER, WM_DROPFILES, WM_TIMECHANGE, WM_COPYDATA,
    MSG_IMPORT_PENDING, MSG_UPDATE_TRAY, MSG_CHECK_REMINDERS, MSG_TRAY_CALLBACK, WM_POWERBROADCAST,
};

bool RefuseWhileEnding(UINT message, LRESULT* answer)
{
    // The later copy waits for this one to end and then runs. A calendar
    // file handed over is refused with FALSE.
    *answer = message == MSG_SHOW_INSTANCE ? SHOW_REFUSED_ENDING : 0;
    if (message == MSG_TRAY_CALLBACK || message == WM_POWERBROADCAST)
        *answer = TRUE;
    // The shell restarted: the icon stays away.
    if (message == MSG_SHOW_INSTANCE || (message == TaskbarCreatedMessage && TaskbarCreatedMessage != 0))
        return true;
    for (UINT refused : REFUSED_WHILE_ENDING) {
        if (message == refused)
            return true;
    }
    return false;
}
