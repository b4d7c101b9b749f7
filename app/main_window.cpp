#include "app/main_window.h"
#include "app/reminder_window.h"
#include "app/app_globals.h"
#include "app/calendar_refresh.h"
#include "base/messages.h"
#include "app/title_bar.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/keyboard_cues.h"
#include "view/window_place.h"

bool CreateMainWindow(int showCommand)
{
    const char* templateName = GeneralSettings.AltLayout ? "DLG_ALTCALENDAR" : "DLG_CALENDAR";
    HWND old = MainWindow();
    if (old && IsWindow(old)) {
        Recreating = 1;
        DestroyWindow(old);
        AppState.mainWindow = nullptr;
    }
    // Without a dialog procedure: every message goes to the class's window
    // procedure, which is not the dialog manager's.
    HWND window = CreateDialogParamA(AppInstance, templateName, nullptr, nullptr, 0);
    AppState.mainWindow = window;
    if (!window)
        return false;

    TitleHidden = 0;
    if (Ctl3dActive)
        PostMessageA(window, MSG_CTL3D_SUBCLASS, 0, 0);
    SavedMenu = GetMenu(window);
    SetFocus(GetDlgItem(window, IDC_CLOSE));
    StartKeyboardCues(window);
    ShowCalendarChange(window, SHOW_NEW_WINDOW);
    if (GeneralSettings.HideTitle)
        SetTitleShown(window, false);
    KeepInsideWorkArea(window);
    ShowWindow(window, showCommand);
    // The frame follows the style changes of creation and of the title.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // A reminder that came while a box of the creation was open goes on
    // top of the new window, once the system has put that in front.
    if (ReminderWindow)
        PostMessageA(window, MSG_REMINDER_IN_FRONT, 0, 0);
    return true;
}
