#include "app/window_lifecycle.h"
#include <cstring>
#include <ctime>
#include "app/app_globals.h"
#include "app/calendar_refresh.h"
#include "app/last_save.h"
#include "app/program_end.h"
#include "app/reminders.h"
#include "app/subscriptions.h"
#include "app/tray_icon.h"
#include "base/messages.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "settings/display_fonts.h"
#include "settings/settings.h"
#include "view/background_bitmap.h"
#include "resources/resource.h"
#include "view/event_list.h"

// The date is checked every WATCH_INTERVAL, and once more just after
// midnight, so that the new day shows as it begins.
static UINT DateWatchWait(UINT usual)
{
    std::tm local{};
    if (!ReadLocalClock(&local))
        return usual;
    uint64_t untilMidnight = uint64_t(SecondsUntilNextDay(local)) * 1000 + 500;
    return untilMidnight < usual ? static_cast<UINT>(untilMidnight) : usual;
}

LRESULT OnCreate(HWND window)
{
    LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    SetWindowLongA(window, GWL_EXSTYLE, exStyle | WS_EX_APPWINDOW | WS_EX_CONTEXTHELP);
    // Size and Maximize of the standard system menu.
    HMENU systemMenu = GetSystemMenu(window, FALSE);
    EnableMenuItem(systemMenu, 2, MF_BYPOSITION | MF_GRAYED);
    EnableMenuItem(systemMenu, 4, MF_BYPOSITION | MF_GRAYED);

    if (TrayExists())
        FillTrayIconData(window);
    else
        GeneralSettings.UseTray = 0;
    if (GeneralSettings.UseTray)
        AddTrayIcon();

    CreateListBackBrush();
    CreateDisplayFonts();

    if (WindowPos.x != -1)
        SetWindowPos(window, nullptr, WindowPos.x, WindowPos.y, 0, 0, SWP_NOSIZE);
    SetTimer(window, TIMER_ID, CountdownActive ? COUNTDOWN_INTERVAL : DateWatchWait(WATCH_INTERVAL), nullptr);
    // The first look at the reminders comes once the window is shown and
    // active, so that a reminder due at the start appears above it.
    SetTimer(window, REMINDER_TIMER_ID, FIRST_REMINDER_DELAY, nullptr);
    StartSubscriptions(window);
    if (IsWin32s)
        SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_THICKFRAME);
    if (GeneralSettings.UseBitmap && !LoadBackgroundBitmap(window, BitmapPath))
        GeneralSettings.UseBitmap = 0;
    return 0;
}

void StopWindowTimers(HWND window)
{
    KillTimer(window, TIMER_ID);
    KillTimer(window, REMINDER_TIMER_ID);
    StopSubscriptionTimers(window);
}

void NoteWindowPlace(HWND window)
{
    // The restored rectangle, so that a minimised or hidden window stores
    // the place it would come back to.
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window, &placement) &&
        (placement.rcNormalPosition.left != WindowPos.x || placement.rcNormalPosition.top != WindowPos.y)) {
        AppState.dirty = 1;
        WindowPos.x = placement.rcNormalPosition.left;
        WindowPos.y = placement.rcNormalPosition.top;
    }
}

LRESULT OnDestroy(HWND window)
{
    // Only a re-creation goes on running. The end of the program saved
    // before the destruction; a window destroyed otherwise saves now.
    if (Recreating) {
        StopWindowTimers(window);
        NoteWindowPlace(window);
        SaveIfDirty(nullptr);
        if (GeneralSettings.UseTray)
            RemoveTrayIcon();
    } else {
        SaveAtProgramEnd(window);
    }

    DeleteListBackBrush();
    DeleteDisplayFonts();
    // A menu bar taken off with the title is no longer the window's, so the
    // window's destruction would leave it behind.
    if (TitleHidden && SavedMenu && GetMenu(window) != SavedMenu)
        DestroyMenu(SavedMenu);
    SavedMenu = nullptr;

    if (!Recreating) {
        ReleaseBackgroundBitmap();
        PostQuitMessage(0);
        DestroyEventList(Events);
        Events = nullptr;
        AppState.mainWindow = nullptr;
        ProgramEndDone();
    }
    Recreating = 0;
    return 0;
}

static void CountDown(HWND window)
{
    if (--CountdownSeconds > 0)
        return;
    CountdownActive = 0;
    KillTimer(window, TIMER_ID);
    SetTimer(window, TIMER_ID, DateWatchWait(AFTER_COUNTDOWN_INTERVAL), nullptr);
    PostMessageA(window, WM_COMMAND, IDC_CLOSE, 0);
}

static void WatchDate(HWND window)
{
    std::tm local{};
    if (!ReadLocalClock(&local))
        return;
    SetTimer(window, TIMER_ID, DateWatchWait(WATCH_INTERVAL), nullptr);
    // The whole date: a system resumed a month later is on the same day number.
    if (local.tm_mday == Today.day && local.tm_mon == Today.month && local.tm_year == Today.year)
        return;
    // The list as built before the change of date decides.
    if ((GeneralSettings.PopupAt12 == 1 && HasUpcomingEvents) || GeneralSettings.PopupAt12 == 2)
        ShowWindow(window, SW_RESTORE);
    ShowCalendarChange(window, SHOW_TODAY);
}

LRESULT OnTimer(HWND window, WPARAM timer)
{
    if (timer == REMINDER_TIMER_ID)
        CheckReminders(window);
    else if (OnSubscriptionTimer(window, timer))
        return 0;
    else if (CountdownActive)
        CountDown(window);
    else
        WatchDate(window);
    return 0;
}
