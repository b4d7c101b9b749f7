#include "app/commands.h"
#include "base/format_text.h"
#include <cstdio>
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "app/grid_keys.h"
#include "app/help.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/reminders.h"
#include "view/sounds.h"
#include "app/title_bar.h"
#include "app/tray_icon.h"
#include "calendar/dates.h"
#include "calendar/month_grid.h"
#include "companion/companion_bridge.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/day_button_texts.h"
#include "view/event_list.h"
#include "view/window_paint.h"

int RestoredBySystem;

void RefreshToToday(HWND window, bool rebuildList)
{
    ComputeToday();
    BuildMonthGrid();
    ShowGridRows(window);
    UpdateDayButtonTexts(window);
    if (rebuildList)
        RebuildEventList(window);
    CheckReminders(window);
}

void InvalidateCalendar(HWND window)
{
    InvalidateRect(window, &MonthTitleRect, TRUE);
    for (int k = 1; k <= DAY_BUTTON_COUNT; ++k)
        InvalidateRect(GetDlgItem(window, IDC_DAY_BASE + k), nullptr, FALSE);
}

void RedrawAllOfWindow(HWND window)
{
    // The standard layout clips its children, so invalidating the window
    // alone would leave the day buttons as they were.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

static const char SAVE_FAILED_FORMAT[] =
    "Daymark could not save its settings and events to the profile file\n%s\n\n"
    "Check that the disk has room and the file can be written. "
    "Daymark will try again at the next save.";

void SaveIfDirty(HWND owner)
{
    if (!AppState.dirty || SaveSettings())
        return;
    // Room for the text around the longest path the profile path holds.
    char text[sizeof SAVE_FAILED_FORMAT + PROFILE_PATH_SIZE];
    FormatBounded(text, sizeof text, SAVE_FAILED_FORMAT, ProfilePath);
    MessageBoxA(owner, text, "Daymark", MB_ICONHAND | MB_OK);
}

// Ending or hiding the window under an open companion dialog would pull
// the window and the events from under it; while a re-creation waits, the
// window that the command must act on is the one still to come.
static bool CommandMustWait()
{
    return CompanionCallActive || RecreationWaiting();
}

void EndProgram(HWND window)
{
    if (CommandMustWait()) {
        PendingCommand = IDM_EXIT;
        return;
    }
    DestroyWindow(window);
}

// The tray can bring a hidden window back only where it exists.
static bool TrayUsable()
{
    return GeneralSettings.UseTray && TrayExists() && ShellLibrary;
}

LRESULT CloseCommand(HWND window)
{
    if (CommandMustWait()) {
        // An Exit already waiting ends the program; Close must not soften it.
        if (PendingCommand != IDM_EXIT)
            PendingCommand = IDC_CLOSE;
        return 0;
    }
    PlaySoundSlot(SOUND_CLOSE);
    if (GeneralSettings.MinOnClose) {
        DefWindowProcA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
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
    return 0;
}

static void HideTitleAgain(HWND window)
{
    if (GeneralSettings.HideTitle)
        SetTitleShown(window, false);
}

static LRESULT ChangeMonth(HWND window, bool next)
{
    PlaySoundSlot(SOUND_MONTH_CHANGE);
    CalendarDate n = DisplayedDate;
    if (next) {
        n.weekday = (MonthGrid.daysInMonth + MonthGrid.firstColumn) % 7;
        n.day = 1;
        n.month = DisplayedDate.month + 1;
        if (n.month == 12) {
            n.month = 0;
            ++n.year;
        }
    } else {
        n.weekday = MonthGrid.firstColumn - 1;
        if (n.weekday == -1)
            n.weekday = 6;
        n.month = DisplayedDate.month - 1;
        if (n.month == -1) {
            n.month = 11;
            --n.year;
        }
        n.day = DaysInMonth(n.month, n.year);
    }
    DisplayedDate = n;
    BuildMonthGrid();
    ShowGridRows(window);
    UpdateDayButtonTexts(window);
    InvalidateCalendar(window);
    return 0;
}

static LRESULT GoHome(HWND window)
{
    if (!RestoredBySystem)
        PlaySoundSlot(SOUND_MONTH_CHANGE);
    RestoredBySystem = 0;
    // The grid is entered at today again.
    FocusedDay = 0;
    RefreshToToday(window, false);
    InvalidateCalendar(window);
    return 0;
}

static LRESULT EditDay(HWND window, int k)
{
    if (DayCells[k] == 0)
        return 0;
    PlaySoundSlot(SOUND_DAY_CLICK);
    FocusedDay = k - MonthGrid.firstColumn;
    RunEventEditor(window, FocusedDay);
    SaveIfDirty(window);
    BuildMonthGrid();
    UpdateDayButtonTexts(window);
    RebuildEventList(window);
    RedrawAllOfWindow(window);
    CheckReminders(window);
    return 0;
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    switch (id) {
    case IDC_CLOSE:
        return CloseCommand(window);
    case IDM_ABOUT:
        RunAboutBox(window);
        HideTitleAgain(window);
        return 0;
    case IDM_HELP_TOPICS:
        ShowHelpTopics(window);
        HideTitleAgain(window);
        return 0;
    case IDM_EXIT:
        EndProgram(window);
        return 0;
    case IDM_OPTIONS:
        RunOptionsDialog(window);
        HideTitleAgain(window);
        SaveIfDirty(window);
        CheckReminders(window);
        return 0;
    case IDM_IMPORT_CALENDAR:
        return ImportCalendarCommand(window);
    case IDM_EXPORT_CALENDAR:
        return ExportCalendarCommand(window);
    case IDC_NEXT_MONTH:
        return ChangeMonth(window, true);
    case IDC_PREV_MONTH:
        return ChangeMonth(window, false);
    case IDC_HOME:
        return GoHome(window);
    }
    if (id > IDC_DAY_BASE && id <= IDC_DAY_BASE + DAY_BUTTON_COUNT)
        return EditDay(window, id - IDC_DAY_BASE);
    return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
}
