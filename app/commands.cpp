#include "app/commands.h"
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "app/subscriptions_dialog.h"
#include "app/calendar_refresh.h"
#include "app/command_wait.h"
#include "app/find_dialog.h"
#include "app/grid_keys.h"
#include "app/help.h"
#include "app/last_save.h"
#include "app/options_change.h"
#include "app/program_end.h"
#include "app/title_bar.h"
#include "calendar/grid_navigation.h"
#include "calendar/month_grid.h"
#include "companion/companion_bridge.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/event_list.h"
#include "view/sounds.h"

namespace {

void HideTitleAgain(HWND window)
{
    if (GeneralSettings.HideTitle)
        SetTitleShown(window, false);
}

void ChangeMonth(HWND window, bool next)
{
    PlaySoundSlot(SOUND_MONTH_CHANGE);
    DisplayedDate = MonthBeside(DisplayedDate, MonthGrid, next);
    ShowCalendarChange(window, SHOW_MONTH);
}

void GoHome(HWND window)
{
    if (!RestoredBySystem)
        PlaySoundSlot(SOUND_MONTH_CHANGE);
    RestoredBySystem = 0;
    // The grid is entered at today again.
    FocusedDay = 0;
    ShowCalendarChange(window, SHOW_TODAY);
}

void EditDay(HWND window, int k)
{
    if (DayCells[k] == 0)
        return;
    PlaySoundSlot(SOUND_DAY_CLICK);
    FocusedDay = k - MonthGrid.firstColumn;
    const bool changed = RunEventEditor(window, FocusedDay);
    SaveIfDirty(window);
    if (changed)
        ShowCalendarChange(window, SHOW_EVENTS);
}

void ShowAbout(HWND window)
{
    RunAboutBox(window);
    HideTitleAgain(window);
}

void ShowHelp(HWND window)
{
    ShowHelpTopics(window);
    HideTitleAgain(window);
}

// The chosen event's month shown, with its sound when it is another, and
// its day focused, as the grid's keys leave it.
void FindEvent(HWND window)
{
    CalendarDate chosen;
    const bool found = RunFindDialog(window, &chosen);
    HideTitleAgain(window);
    if (!found)
        return;
    if (!SameMonth(chosen, DisplayedDate)) {
        PlaySoundSlot(SOUND_MONTH_CHANGE);
        DisplayedDate = chosen;
        ShowCalendarChange(window, SHOW_MONTH);
    }
    FocusedDay = chosen.day;
    FocusGrid(window);
}

// A window hidden in the tray comes back up to date, with the list's sound.
void RestoreFromTray(HWND window)
{
    ShowCalendarChange(window, SHOW_TODAY);
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    PlayListSound(window);
}

// One case a command; false for an id that is no command of the window.
bool DispatchCommand(HWND window, int id)
{
    switch (id) {
    case IDC_CLOSE: CloseWindowCommand(window); break;
    case IDM_EXIT:
    case IDM_TRAY_EXIT: EndProgram(window); break;
    case IDM_ABOUT: ShowAbout(window); break;
    case IDM_TRAY_ABOUT: RunAboutBox(window); break;
    case IDM_HELP_TOPICS: ShowHelp(window); break;
    case IDM_OPTIONS: ShowOptions(window); break;
    case IDM_IMPORT_CALENDAR: ImportCalendarCommand(window); break;
    case IDM_EXPORT_CALENDAR: ExportCalendarCommand(window); break;
    case IDM_FIND: FindEvent(window); break;
    case IDM_SUBSCRIPTIONS: SubscriptionsCommand(window); break;
    case IDC_NEXT_MONTH: ChangeMonth(window, true); break;
    case IDC_PREV_MONTH: ChangeMonth(window, false); break;
    case IDC_HOME: GoHome(window); break;
    case IDM_TRAY_RESTORE: RestoreFromTray(window); break;
    default:
        if (id <= IDC_DAY_BASE || id > IDC_DAY_BASE + DAY_BUTTON_COUNT)
            return false;
        EditDay(window, id - IDC_DAY_BASE);
    }
    return true;
}

}  // namespace

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (!DispatchCommand(window, LOWORD(wParam)))
        return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
    // A Close or Exit that came during a dialog of this command runs now.
    PostWaitingCommand(window);
    return 0;
}
