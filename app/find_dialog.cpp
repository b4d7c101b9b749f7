/*
 * RunFindDialog keeps the whole search in a FindState on its own stack and lends its address to
 * the dialog, where the handlers get it back through StateOf. OnInit builds the search entries
 * once; after that each change of the words only reruns the search and refills the list and the
 * status text. A choice copies one entry's date into the state and ends the dialog, and
 * RunFindDialog then frees the search and hands the date on.
 */
#include "app/find_dialog.h"
#include "base/format_text.h"
#include "app/app_globals.h"
#include "app/command_wait.h"
#include "app/help.h"
#include "calendar/event_search.h"
#include "calendar/event_store.h"
#include "calendar/repeating_events.h"
#include "resources/resource.h"
#include "settings/settings.h"

namespace {

// Room for the words the field takes.
constexpr int FIND_TEXT_MAX = 255;

struct FindState {
    EventSearch search;
    CalendarDate chosen;
    WNDPROC fieldProc;  // the edit control's own procedure
};

FindState* StateOf(HWND dialog)
{
    return reinterpret_cast<FindState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// A text of the string table; "" when it is missing.
void LoadText(UINT id, char* text, int size)
{
    if (LoadStringA(AppInstance, id, text, size) <= 0)
        text[0] = '\0';
}

// The texts for no match and for one are used as they stand; the other two are formats that take
// strings, the shown count before the total. With 100 rows shown of 250 matches the first-of
// format gets "100" and "250"; with 30 of 30 the count format gets "30" alone.
void ShowStatus(HWND status, const EventSearch& search)
{
    char format[128], text[192], shown[16], all[16];
    FormatCount(shown, sizeof shown, search.shownCount);
    FormatCount(all, sizeof all, search.matchCount);
    if (search.matchCount == 0) {
        LoadText(IDS_FIND_NONE, text, sizeof text);
    } else if (search.matchCount == 1) {
        LoadText(IDS_FIND_ONE, text, sizeof text);
    } else if (search.shownCount < search.matchCount) {
        LoadText(IDS_FIND_FIRST_OF, format, sizeof format);
        FormatBounded(text, sizeof text, format, shown, all);
    } else {
        LoadText(IDS_FIND_COUNT, format, sizeof format);
        FormatBounded(text, sizeof text, format, all);
    }
    SetWindowTextA(status, text);
}

void FindTyped(HWND dialog)
{
    FindState* state = StateOf(dialog);
    char words[FIND_TEXT_MAX + 1];
    GetDlgItemTextA(dialog, IDC_FIND_TEXT, words, sizeof words);
    RunEventSearch(&state->search, words);
    ShowSearchHits(GetDlgItem(dialog, IDC_FIND_LIST), GetDlgItem(dialog, IDC_FIND_STATUS), state->search);
}

bool IsListKey(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
}

// The field hands the list's keys to the list, so that the arrows choose an
// event while the words are still being typed.
LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(field);
    // Returning here keeps the key from the edit control, which would otherwise move its caret
    // too.
    if (message == WM_KEYDOWN && IsListKey(wParam))
        return SendDlgItemMessageA(dialog, IDC_FIND_LIST, WM_KEYDOWN, wParam, lParam);
    return CallWindowProcA(StateOf(dialog)->fieldProc, field, message, wParam, lParam);
}

BOOL OnInit(HWND dialog, FindState* state)
{
    // The state must be stored before the field's procedure is replaced, because FieldProc finds
    // the old procedure through it.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    HWND field = GetDlgItem(dialog, IDC_FIND_TEXT);
    SendMessageA(field, EM_LIMITTEXT, FIND_TEXT_MAX, 0);
    state->fieldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
    // Past events are there to be found only where the start keeps them.
    if (!BuildEventSearch(&state->search, Events, &RepeatingEvents, Today, KeepPastEvents != 0)) {
        char text[128];
        LoadText(IDS_FIND_NO_MEMORY, text, sizeof text);
        MessageBoxA(dialog, text, "Daymark", MB_ICONHAND | MB_OK);
    }
    FindTyped(dialog);
    return TRUE;  // the focus to the field
}

// The selected event, or the first when none is: Enter in the field goes
// to the first event found.
void ChooseEvent(HWND dialog)
{
    FindState* state = StateOf(dialog);
    LRESULT index = SendDlgItemMessageA(dialog, IDC_FIND_LIST, LB_GETCURSEL, 0, 0);
    // LB_ERR is -1, so it becomes row 0 before the range test; with no hits row 0 fails that test,
    // and the dialog beeps and stays open.
    if (index == LB_ERR)
        index = 0;
    if (index < 0 || index >= state->search.shownCount) {
        MessageBeep(MB_OK);
        return;
    }
    // A row number is an index into hits, so the list must keep the order in which ShowSearchHits
    // added the lines.
    const SearchEntry& entry = state->search.entries[state->search.hits[index]];
    // CalendarDate counts years from 1900, so an entry of 2025 gives 125. The values go in by
    // position, the weekday before the day.
    state->chosen = CalendarDate{entry.year - 1900, entry.month, entry.weekday, entry.day};
    EndDialog(dialog, IDOK);
}

BOOL OnCommand(HWND dialog, int id, int notice)
{
    switch (id) {
    case IDC_FIND_TEXT:
        if (notice == EN_CHANGE)
            FindTyped(dialog);
        return TRUE;
    case IDC_FIND_LIST:
        if (notice == LBN_DBLCLK)
            ChooseEvent(dialog);
        return TRUE;
    case IDOK: ChooseEvent(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<FindState*>(lParam));
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP: ShowHelpTopic(dialog, FIND_HELP_CONTEXT); return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowSearchHits(HWND list, HWND status, const EventSearch& search)
{
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Reserves 48 bytes a line in advance, 960 for 20 lines; this is no limit, and longer lines
    // are still taken.
    SendMessageA(list, LB_INITSTORAGE, search.shownCount, search.shownCount * 48);
    for (int32_t i = 0; i < search.shownCount; ++i) {
        char line[EVENT_LINE_MAX + 32];
        FormatSearchLine(line, sizeof line, search.entries[search.hits[i]]);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    if (search.shownCount > 0)
        SendMessageA(list, LB_SETCURSEL, 0, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    ShowStatus(status, search);
}

bool RunFindDialog(HWND owner, CalendarDate* chosen)
{
    // Zeroed so that FreeEventSearch gets a defined state even when the dialog could not be
    // created and OnInit never ran.
    FindState state = {};
    // A Close or Exit that comes while the dialog is open waits for it.
    BeginModalWait();
    INT_PTR answer = DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(IDD_FIND), owner, FindDialogProc,
                                     reinterpret_cast<LPARAM>(&state));
    EndModalWait();
    FreeEventSearch(&state.search);
    if (answer != IDOK)
        return false;
    *chosen = state.chosen;
    return true;
}
