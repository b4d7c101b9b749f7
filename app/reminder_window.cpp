#include "app/reminder_window.h"
#include "app/app_globals.h"
#include "app/reminders.h"
#include "app/sounds.h"
#include "resources/resource.h"
#include "settings/settings.h"

HWND ReminderWindow;

// A list longer than this waits: what does not fit is shown after OK.
constexpr int REMINDER_LINES_MAX = 32;
constexpr size_t REMINDER_LINE_SIZE = EVENT_LINE_MAX + 32;  // the text and its day
constexpr UINT FLASH_TIMER_ID = 1;
constexpr UINT FLASH_INTERVAL = 500;
// An odd count leaves the task bar button lit until the window is used.
constexpr int FLASH_TOGGLES = 7;
constexpr int SCREEN_MARGIN = 8;

static int FlashesLeft;

static void FlashMainWindow(HWND dialog)
{
    FlashesLeft = FLASH_TOGGLES;
    if (HWND main = MainWindow())
        FlashWindow(main, TRUE);
    SetTimer(dialog, FLASH_TIMER_ID, FLASH_INTERVAL, nullptr);
}

static void OnFlashTimer(HWND dialog)
{
    if (--FlashesLeft <= 0)
        KillTimer(dialog, FLASH_TIMER_ID);
    if (HWND main = MainWindow())
        FlashWindow(main, TRUE);
}

// The answer of OK (or the close box, or Escape) and of "Remind me again".
static void Answer(HWND dialog, bool again)
{
    LocalMoment now;
    if (again && ReadLocalMoment(&now))
        SnoozeShownReminders(&Reminders, now);
    else
        FinishShownReminders(&Reminders);
    DestroyWindow(dialog);
    CheckReminders(MainWindow());
}

static void OnDestroy(HWND dialog)
{
    KillTimer(dialog, FLASH_TIMER_ID);
    if (HWND main = MainWindow())
        FlashWindow(main, FALSE);
    ReminderWindow = nullptr;
}

static INT_PTR CALLBACK ReminderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // No control gets the focus: the window must not take it from the
        // program in use when it appears.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            Answer(dialog, false);
        else if (LOWORD(wParam) == IDC_REMIND_AGAIN)
            Answer(dialog, true);
        return TRUE;
    case WM_TIMER:
        OnFlashTimer(dialog);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(dialog);
        return TRUE;
    }
    return FALSE;
}

// Bottom right of the work area, near the tray's clock, where it covers
// least of what the user works on.
static void PlaceInCorner(HWND dialog)
{
    RECT work, frame;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) || !GetWindowRect(dialog, &frame))
        return;
    int left = work.right - (frame.right - frame.left) - SCREEN_MARGIN;
    int top = work.bottom - (frame.bottom - frame.top) - SCREEN_MARGIN;
    SetWindowPos(dialog, HWND_TOPMOST, left < work.left ? work.left : left, top < work.top ? work.top : top, 0,
                 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

static HWND MakeReminderWindow()
{
    // Owned by no window: an owned window would hide with a minimised owner
    // and go with a main window that is made anew.
    HWND dialog = CreateDialogParamA(AppInstance, MAKEINTRESOURCEA(IDD_REMINDER), nullptr, ReminderProc, 0);
    if (!dialog)
        return nullptr;
    PlaceInCorner(dialog);
    return dialog;
}

int ReminderRoom()
{
    if (!ReminderWindow)
        return REMINDER_LINES_MAX;
    LRESULT lines = SendMessageA(GetDlgItem(ReminderWindow, IDC_REMINDER_LIST), LB_GETCOUNT, 0, 0);
    return lines < 0 || lines >= REMINDER_LINES_MAX ? 0 : REMINDER_LINES_MAX - static_cast<int>(lines);
}

void ShowReminders(const DueReminder* due, int count, LocalMoment now)
{
    if (count <= 0)
        return;
    bool isNew = ReminderWindow == nullptr;
    if (isNew && !(ReminderWindow = MakeReminderWindow()))
        return;  // nothing marked: the next look at the clock tries again
    HWND list = GetDlgItem(ReminderWindow, IDC_REMINDER_LIST);
    for (int i = 0; i < count; ++i) {
        char line[REMINDER_LINE_SIZE];
        FormatReminderLine(line, sizeof line, due[i], now);
        LRESULT added = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        if (added == LB_ERR || added == LB_ERRSPACE)
            break;
        MarkShown(&Reminders, due[i].occurrence);
    }
    if (isNew)
        ShowWindow(ReminderWindow, SW_SHOWNOACTIVATE);
    PlaySoundSlot(SOUND_TODAY_EVENT);
    FlashMainWindow(ReminderWindow);
}

void CloseReminderWindow()
{
    if (ReminderWindow)
        DestroyWindow(ReminderWindow);
}

bool TakeReminderMessage(MSG* message)
{
    return ReminderWindow && IsDialogMessageA(ReminderWindow, message);
}
