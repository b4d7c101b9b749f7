#include "app/reminder_window.h"
#include "app/app_globals.h"
#include "app/last_save.h"
#include "base/messages.h"
#include "view/sounds.h"
#include "resources/resource.h"
#include "settings/settings.h"

HWND ReminderWindow;

// A list longer than this waits: what does not fit is shown after OK.
constexpr int REMINDER_LINES_MAX = 32;
constexpr size_t REMINDER_LINE_SIZE = EVENT_LINE_MAX + 32;  // the text and its day

// The answer of OK (or the close box, or Escape) and of "Remind me again".
static void Answer(HWND dialog, bool again)
{
    // Without a clock there is no "later": the answer is OK.
    LocalMoment now = 0;
    again = again && ReadLocalMoment(&now);
    AnswerShownReminders(&Reminders, again ? MARK_SNOOZED : MARK_DONE, now + SNOOZE_SECONDS);
    DestroyWindow(dialog);
    // The answer is kept at once: a start after a crash or a log-off does
    // not remind of it again.
    AppState.dirty = 1;
    SaveIfDirty(MainWindow());
    if (HWND main = MainWindow())
        PostMessageA(main, MSG_CHECK_REMINDERS, 0, 0);
}

static void OnDestroy()
{
    if (HWND main = MainWindow())
        FlashWindow(main, FALSE);
    ReminderWindow = nullptr;
}

// WM_INITDIALOG is answered FALSE with every other message: no control gets
// the focus, which the window must not take from the program in use.
static INT_PTR CALLBACK ReminderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDC_REMIND_AGAIN)
            Answer(dialog, LOWORD(wParam) == IDC_REMIND_AGAIN);
        return TRUE;
    case WM_DESTROY:
        OnDestroy();
        return TRUE;
    }
    return FALSE;
}

// Owned by no window: an owned window would hide with a minimised owner and
// go with a main window that is made anew. The template centres it on the
// screen.
static HWND MakeReminderWindow()
{
    return CreateDialogParamA(AppInstance, MAKEINTRESOURCEA(IDD_REMINDER), nullptr, ReminderProc, 0);
}

// On top of every window, the program's own included; but a box or dialog
// of the program that has the keyboard (a message box of the start, say)
// stays in front of it, and the reminder goes just behind that.
static void PlaceReminderWindow()
{
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    HWND active = GetActiveWindow();
    if (active && active != MainWindow() && active != ReminderWindow && IsWindowVisible(active)) {
        // The box comes back in front of it (placing the reminder behind the
        // box is not kept by every system).
        SetWindowPos(ReminderWindow, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
        SetWindowPos(active, HWND_TOP, 0, 0, 0, 0, flags);
    } else {
        SetWindowPos(ReminderWindow, HWND_TOPMOST, 0, 0, 0, 0, flags);
    }
}

void KeepReminderInFront()
{
    if (ReminderWindow)
        PlaceReminderWindow();
}

void ShowReminders(const DueReminder* due, int count, LocalMoment now)
{
    if (count <= 0)
        return;
    bool isNew = ReminderWindow == nullptr;
    // Every mark is a snoozed one: they are answered first.
    if (isNew && !HasRoomForMark(Reminders, due[0].occurrence))
        return;
    if (isNew && !(ReminderWindow = MakeReminderWindow()))
        return;  // nothing marked: the next look at the clock tries again
    HWND list = GetDlgItem(ReminderWindow, IDC_REMINDER_LIST);
    for (int i = 0; i < count; ++i) {
        // What does not fit, or is not added, stays unmarked and comes later.
        if (SendMessageA(list, LB_GETCOUNT, 0, 0) >= REMINDER_LINES_MAX ||
            !HasRoomForMark(Reminders, due[i].occurrence))
            break;
        char line[REMINDER_LINE_SIZE];
        FormatReminderLine(line, sizeof line, due[i], now);
        LRESULT added = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        if (added == LB_ERR || added == LB_ERRSPACE)
            break;
        MarkShown(&Reminders, due[i].occurrence);
    }
    // Placed once shown: showing it brings it in front of every window.
    if (isNew) {
        ShowWindow(ReminderWindow, SW_SHOWNOACTIVATE);
        PlaceReminderWindow();
    }
    PlaySoundSlot(SOUND_TODAY_EVENT);
    // Once: the task bar button stays lit until the main window is used or
    // the reminder is answered.
    if (HWND main = MainWindow())
        FlashWindow(main, TRUE);
}
