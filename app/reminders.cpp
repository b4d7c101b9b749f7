#include "app/reminders.h"
#include "app/reminder_window.h"
#include "app/tray_icon.h"
#include "base/messages.h"
#include "calendar/event_store.h"
#include "calendar/reminder_schedule.h"
#include "settings/settings.h"

constexpr int DUE_AT_ONCE_MAX = 32;

static bool TrayIconShown()
{
    return GeneralSettings.UseTray && TrayExists();
}

// The tip names the next timed event; answers when that event's time
// comes, when the tip must name the one after it.
static LocalMoment UpdateTrayTip(LocalMoment now)
{
    DueReminder next;
    bool found = FindNextTimedEvent(Events, now, &next);
    char tip[sizeof TrayIconData.szTip];
    FormatTrayTip(tip, sizeof tip, found ? &next : nullptr, now);
    SetTrayTip(tip);
    return found ? next.eventAt : NO_MOMENT;
}

static void SetReminderTimer(HWND window, LocalMoment now, LocalMoment tipChange)
{
    LocalMoment next = NextReminderMoment(Events, Reminders, now, RemindBefore);
    if (TrayIconShown() && tipChange < next)
        next = tipChange;
    if (next == NO_MOMENT) {
        KillTimer(window, REMINDER_TIMER_ID);
        return;
    }
    LocalMoment wait = next - now;
    if (wait < 1)
        wait = 1;
    // A clock put forward or back, for summer time or by hand, is also
    // noticed by the next quarter hour.
    if (wait > LongestReminderWait(now))
        wait = LongestReminderWait(now);
    SetTimer(window, REMINDER_TIMER_ID, static_cast<UINT>(wait * 1000), nullptr);
}

void CheckReminders(HWND window)
{
    LocalMoment now;
    if (!ReadLocalMoment(&now)) {
        KillTimer(window, REMINDER_TIMER_ID);
        return;
    }
    ForgetPastMarks(&Reminders, now);
    DueReminder due[DUE_AT_ONCE_MAX];
    ShowReminders(due, FindDueReminders(Events, Reminders, now, RemindBefore, due, DUE_AT_ONCE_MAX), now);
    SetReminderTimer(window, now, UpdateTrayTip(now));
}
