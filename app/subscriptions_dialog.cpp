/*
 * Runs the modal dialog in which the user adds, removes and refreshes followed calendars and sets
 * the refresh period. The list box mirrors the shared Subscriptions list index for index, and
 * actions go through the functions of app/subscriptions.h with the dialog's owner as their window.
 * While the dialog is open it is registered as the watcher, so a read that ends in the background
 * updates the state line. Changes take effect at once and mark the profile dirty; the period is
 * taken when the dialog closes.
 */
#include "app/subscriptions_dialog.h"
#include <cstdlib>
#include <cstring>
#include "app/app_globals.h"
#include "app/calendar_file_commands.h"
#include "app/subscriptions.h"
#include "base/format_text.h"
#include "base/messages.h"
#include "calendar/imported_events.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "settings/subscriptions.h"

namespace {

constexpr size_t STATE_SIZE = 512;

// Index of the chosen source, or -1 for no choice. The test against the count keeps a row the list
// no longer has from being used as an index.
int32_t Chosen(HWND dialog)
{
    LRESULT at = SendDlgItemMessageA(dialog, IDC_SUBSCRIPTION_LIST, LB_GETCURSEL, 0, 0);
    return at == LB_ERR || at >= Subscriptions.count ? -1 : static_cast<int32_t>(at);
}

// "Read 12/26/2026 10:15; 14 events." or the failure, with the events kept.
void FormatState(char* out, size_t size, const Subscription& item)
{
    int32_t events = CountImportedEvents(ImportedEvents, item.source);
    const char* noun = events == 1 ? "event" : "events";
    // Starts as a file, so the web notice at the end needs ClassifySource to say otherwise.
    SourceKind kind = SOURCE_FILE;
    const char* refusal;
    ClassifySource(item.address, &kind, &refusal);
    // The order matters: a running read hides older results, and an error with an earlier success
    // must be tested before an error alone. The error text brings its own time and full stop,
    // giving "Last read failed at 12/26/2026 10:15: The server did not answer in time. Its 14
    // events of 12/25/2026 10:15 are kept."
    if (item.busy)
        FormatBounded(out, size, "Reading now...");
    else if (item.error[0] && item.refreshed[0])
        FormatBounded(out, size, "Last read failed at %s Its %ld %s of %s are kept.", item.error,
                      static_cast<long>(events), noun, item.refreshed);
    else if (item.error[0])
        FormatBounded(out, size, "Reading failed at %s", item.error);
    else if (item.refreshed[0])
        FormatBounded(out, size, "Read %s; %ld %s.", item.refreshed, static_cast<long>(events), noun);
    else
        FormatBounded(out, size, "Not read yet.");
    // Comes last and overwrites the text above, since without the library no refresh of a web
    // address can succeed.
    if (kind == SOURCE_WEB && !WebSourcesAvailable())
        FormatBounded(out, size, "Unavailable: this system has no internet library (WININET.DLL), so Daymark "
                                 "cannot read calendars from the web.");
}

// Also called when the watcher message arrives, so it reads the state afresh. With nothing chosen
// the text is blank and both buttons are disabled.
void ShowState(HWND dialog)
{
    int32_t at = Chosen(dialog);
    char state[STATE_SIZE] = "";
    if (at >= 0)
        FormatState(state, sizeof state, Subscriptions.items[at]);
    SetDlgItemTextA(dialog, IDC_SUBSCRIPTION_STATE, state);
    EnableWindow(GetDlgItem(dialog, IDC_SUBSCRIPTION_REFRESH), at >= 0);
    EnableWindow(GetDlgItem(dialog, IDC_SUBSCRIPTION_REMOVE), at >= 0);
}

// Rebuilds the list box and chooses a row. Rows must stay in the order of Subscriptions, because
// Chosen uses the row number as an index there.
void FillList(HWND dialog, int32_t choose)
{
    HWND list = GetDlgItem(dialog, IDC_SUBSCRIPTION_LIST);
    // Drawing is off while the rows are replaced, to avoid flicker; the box must be invalidated
    // after it is switched on again.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < Subscriptions.count; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Subscriptions.items[i].address));
    // Removing the last of three leaves choose at 2 with a count of 2, so row 1 is chosen. An
    // empty list gives -1, which clears the choice.
    if (choose >= Subscriptions.count)
        choose = Subscriptions.count - 1;
    SendMessageA(list, LB_SETCURSEL, choose, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // Needed because LB_SETCURSEL sends no LBN_SELCHANGE.
    ShowState(dialog);
}

void Refuse(HWND dialog, const char* refusal)
{
    char text[STATE_SIZE];
    FormatBounded(text, sizeof text, "Daymark cannot follow that calendar. %s", refusal);
    MessageBoxA(dialog, text, "Subscriptions", MB_ICONHAND | MB_OK);
}

void Subscribe(HWND dialog, const char* address)
{
    const char* refusal = nullptr;
    Subscription* item = AddSubscription(&Subscriptions, address, &refusal);
    if (!item) {
        Refuse(dialog, refusal);
        return;
    }
    // The number is noted now and identifies the source for the refresh below, after the list box
    // has been rebuilt.
    int32_t source = item->source;
    AppState.dirty = 1;
    SetDlgItemTextA(dialog, IDC_SUBSCRIPTION_ADDRESS, "");
    FillList(dialog, Subscriptions.count - 1);
    // The owner, not the dialog, gets the read: its message and timers are handled there, and it
    // is still there when the dialog has closed.
    RefreshSubscriptions(GetParent(dialog), source);
}

void OnAdd(HWND dialog)
{
    char address[SUBSCRIPTION_ADDRESS_SIZE + 1];
    GetDlgItemTextA(dialog, IDC_SUBSCRIPTION_ADDRESS, address, sizeof address);
    // Blanks around a pasted address are no part of it.
    char* start = address;
    while (*start == ' ')
        ++start;
    // Trimmed in place from the end; "  a.ics " becomes "a.ics". The length test stops the loop on
    // a text of blanks alone.
    size_t length = std::strlen(start);
    while (length > 0 && start[length - 1] == ' ')
        start[--length] = '\0';
    Subscribe(dialog, start);
}

void OnBrowse(HWND dialog)
{
    char path[MAX_PATH + 1];
    if (AskForCalendarFileToOpen(dialog, "Follow a calendar file", path, sizeof path))
        Subscribe(dialog, path);
}

void OnRemove(HWND dialog)
{
    int32_t at = Chosen(dialog);
    if (at < 0)
        return;
    char text[STATE_SIZE];
    FormatBounded(text, sizeof text, "Stop following\n%s\n\nThe events it brought are removed.",
                  Subscriptions.items[at].address);
    if (MessageBoxA(dialog, text, "Subscriptions", MB_ICONQUESTION | MB_OKCANCEL) != IDOK)
        return;
    UnsubscribeAt(GetParent(dialog), at);
    // The same index now names the source that followed the removed one; FillList corrects it if
    // there is none.
    FillList(dialog, at);
}

void OnRefresh(HWND dialog)
{
    int32_t at = Chosen(dialog);
    if (at >= 0)
        RefreshSubscriptions(GetParent(dialog), Subscriptions.items[at].source);
}

// The period as typed, when it changed.
void TakeHours(HWND dialog)
{
    BOOL read = FALSE;
    UINT hours = GetDlgItemInt(dialog, IDC_SUBSCRIPTION_HOURS, &read, FALSE);
    // An empty field or one that is no number leaves the period as it was.
    if (!read)
        return;
    // Large values are replaced before the cast, since an unsigned number above the int32_t range
    // would turn negative and be clamped to the wrong end.
    int32_t clamped = ClampSubscriptionHours(hours > 100000 ? SUBSCRIPTION_HOURS_MAX : static_cast<int32_t>(hours));
    // An unchanged period must not restart the timer, which would put off the next refresh
    // whenever the dialog is closed.
    if (clamped == SubscriptionHours)
        return;
    SubscriptionHours = clamped;
    AppState.dirty = 1;
    RestartSubscriptionTimer(GetParent(dialog));
}

BOOL OnInit(HWND dialog)
{
    // One less than the stored size, to leave room for the closing null.
    SendDlgItemMessageA(dialog, IDC_SUBSCRIPTION_ADDRESS, EM_LIMITTEXT, SUBSCRIPTION_ADDRESS_SIZE - 1, 0);
    SendDlgItemMessageA(dialog, IDC_SUBSCRIPTION_HOURS, EM_LIMITTEXT, 3, 0);
    SetDlgItemInt(dialog, IDC_SUBSCRIPTION_HOURS, static_cast<UINT>(SubscriptionHours), FALSE);
    FillList(dialog, 0);
    SetSubscriptionWatcher(dialog);
    return TRUE;
}

INT_PTR OnCommand(HWND dialog, WORD id, WORD code)
{
    switch (id) {
    case IDC_SUBSCRIPTION_LIST:
        if (code == LBN_SELCHANGE)
            ShowState(dialog);
        return TRUE;
    case IDC_SUBSCRIPTION_ADD: OnAdd(dialog); return TRUE;
    case IDC_SUBSCRIPTION_BROWSE: OnBrowse(dialog); return TRUE;
    case IDC_SUBSCRIPTION_REMOVE: OnRemove(dialog); return TRUE;
    case IDC_SUBSCRIPTION_REFRESH: OnRefresh(dialog); return TRUE;
    case IDOK:
        // Enter in the address field adds what was typed there.
        if (GetFocus() == GetDlgItem(dialog, IDC_SUBSCRIPTION_ADDRESS) &&
            GetWindowTextLengthA(GetDlgItem(dialog, IDC_SUBSCRIPTION_ADDRESS)) > 0) {
            OnAdd(dialog);
            return TRUE;
        }
        // The period is read from the field, so this has to come before EndDialog.
        TakeHours(dialog);
        SetSubscriptionWatcher(nullptr);
        EndDialog(dialog, id);
        return TRUE;
    // Cancel keeps the period too and takes nothing back, as additions and removals have already
    // been carried out.
    case IDCANCEL:
        TakeHours(dialog);
        SetSubscriptionWatcher(nullptr);
        EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK SubscriptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG: return OnInit(dialog);
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case MSG_SUBSCRIPTION_STATE:
        ShowState(dialog);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

LRESULT SubscriptionsCommand(HWND window)
{
    // Modal, but its message loop still serves the owner window, so reads are taken in and timers
    // run while it is open.
    DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_SUBSCRIPTIONS), window, SubscriptionsProc, 0);
    return 0;
}
