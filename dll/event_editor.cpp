// The event editor: the day's events are copied into the dialog's state when
// it opens, edited there, and written back to the program's list on OK only;
// Cancel simply drops the copy. Changes reach the list through its operation
// table: new and changed events are added as lines, deleted and replaced
// ones removed.
#include "dll/event_editor.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "dll/dll_instance.h"
#include "dll/editor_ids.h"

namespace {

struct EditorItem {
    std::string text;
    bool yearly = false;
    EventRecord* original = nullptr;  // the program's record; null for an added event
    std::string originalText;
    bool originalYearly = false;

    bool Changed() const { return original != nullptr && (text != originalText || yearly != originalYearly); }
    bool NeedsAdding() const { return original == nullptr || Changed(); }
};

struct EditorState {
    EventCollection* events = nullptr;
    EditDate date = {};
    AppStateRecord* state = nullptr;
    std::vector<EditorItem> items;      // in list-box order
    std::vector<EventRecord*> deleted;  // the program's records the user deleted
};

constexpr size_t TEXT_BUFFER_SIZE = 256;

std::string LoadText(UINT id)
{
    char buffer[TEXT_BUFFER_SIZE];
    int length = LoadStringA(DllInstance, id, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

// Plain buffers, as this also reports running out of memory.
void ShowMessage(HWND owner, UINT id, UINT icon)
{
    char text[TEXT_BUFFER_SIZE] = "";
    char caption[TEXT_BUFFER_SIZE] = "";
    if (LoadStringA(DllInstance, id, text, sizeof text) <= 0 ||
        LoadStringA(DllInstance, IDS_CAPTION, caption, sizeof caption) <= 0) {
        MessageBeep(icon);
        return;
    }
    MessageBoxA(owner, text, caption, MB_OK | icon);
}

bool IsLeap(int32_t year) { return year % 4 == 0; }

// A day the list can hold: a real month and day of a four-digit year. The
// program counts every fourth year as a leap year, so 29 February is allowed
// in each of them.
bool IsEditableDate(const EditDate& date)
{
    static const int32_t lengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1 || date.year > 9999 || date.month < 0 || date.month > 11 || date.day < 1)
        return false;
    if (date.month == 1 && date.day == 29)
        return IsLeap(date.year);
    return date.day <= lengths[date.month];
}

// 0 = Sunday, in the Gregorian calendar.
int WeekdayOf(const EditDate& date)
{
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int year = date.year - (date.month < 2 ? 1 : 0);
    return (year + year / 4 - year / 100 + year / 400 + offsets[date.month] + date.day) % 7;
}

std::string CaptionFor(const EditDate& date)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(date.day));
    char year[16];
    std::snprintf(year, sizeof year, "%d", static_cast<int>(date.year));
    return LoadText(IDS_EVENTS_OF) + LoadText(IDS_WEEKDAY_BASE + WeekdayOf(date)) + ", " + number + " " +
           LoadText(IDS_MONTH_BASE + date.month) + " " + year;
}

bool IsOnDay(const EventRecord* record, const EditDate& date)
{
    return record->month == date.month && record->day == date.day &&
           (record->year == 0 || record->year == date.year);
}

bool HasOperations(const EventCollection* events)
{
    const EventOperations* table = events != nullptr ? events->operations : nullptr;
    return table != nullptr && table->AddFromText != nullptr && table->Rewind != nullptr &&
           table->Next != nullptr && table->Remove != nullptr;
}

void CollectDay(EditorState& editor)
{
    EventCollection* events = editor.events;
    events->operations->Rewind(events);
    while (EventRecord* record = events->operations->Next(events)) {
        if (!IsOnDay(record, editor.date))
            continue;
        EditorItem item;
        item.text = record->text != nullptr ? record->text : "";
        item.yearly = record->year == 0;
        item.original = record;
        item.originalText = item.text;
        item.originalYearly = item.yearly;
        editor.items.push_back(item);
    }
}

EditorState* StateOf(HWND dialog) { return reinterpret_cast<EditorState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

std::string ListLine(const EditorItem& item)
{
    return item.yearly ? item.text + LoadText(IDS_EVERY_YEAR) : item.text;
}

int SelectedIndex(HWND dialog, const EditorState& editor)
{
    LRESULT index = SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || index < 0 || static_cast<size_t>(index) >= editor.items.size())
        return -1;
    return static_cast<int>(index);
}

void UpdateButtons(HWND dialog, const EditorState& editor)
{
    BOOL selected = SelectedIndex(dialog, editor) >= 0;
    EnableWindow(GetDlgItem(dialog, IDC_EVENT_CHANGE), selected);
    EnableWindow(GetDlgItem(dialog, IDC_EVENT_DELETE), selected);
}

void ClearInput(HWND dialog)
{
    SetDlgItemTextA(dialog, IDC_EVENT_TEXT, "");
    CheckDlgButton(dialog, IDC_EVENT_YEARLY, BST_UNCHECKED);
}

// The field's text, at most a text's length. A line break would end the
// event's line in the profile, so any that got into the field becomes a blank.
// False, with the user told, when the text is empty or all blank.
bool ReadInput(HWND dialog, std::string& text, bool& yearly)
{
    char buffer[EVENT_TEXT_MAX + 1] = "";
    GetDlgItemTextA(dialog, IDC_EVENT_TEXT, buffer, sizeof buffer);
    bool blank = true;
    for (char* c = buffer; *c != '\0'; ++c) {
        if (*c == '\r' || *c == '\n')
            *c = ' ';
        if (*c != ' ' && *c != '\t')
            blank = false;
    }
    if (blank) {
        // The field takes the focus before the box as well: the dialog gives
        // the focus back to where it was when the box took it, and under
        // some window systems only after the box has returned.
        WPARAM field = reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_EVENT_TEXT));
        SendMessageA(dialog, WM_NEXTDLGCTL, field, TRUE);
        ShowMessage(dialog, IDS_TEXT_MISSING, MB_ICONEXCLAMATION);
        SendMessageA(dialog, WM_NEXTDLGCTL, field, TRUE);
        return false;
    }
    text = buffer;
    yearly = IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY) == BST_CHECKED;
    return true;
}

void OnAdd(HWND dialog, EditorState& editor)
{
    EditorItem item;
    if (!ReadInput(dialog, item.text, item.yearly))
        return;
    std::string line = ListLine(item);
    editor.items.push_back(item);
    LRESULT added = SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(line.c_str()));
    if (added == LB_ERR || added == LB_ERRSPACE) {
        editor.items.pop_back();
        ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
        return;
    }
    SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ClearInput(dialog);
    UpdateButtons(dialog, editor);
    SetFocus(GetDlgItem(dialog, IDC_EVENT_TEXT));
}

void OnChange(HWND dialog, EditorState& editor)
{
    int index = SelectedIndex(dialog, editor);
    if (index < 0)
        return;
    EditorItem& item = editor.items[index];
    std::string text;
    bool yearly = false;
    if (!ReadInput(dialog, text, yearly))
        return;
    std::string line = yearly ? text + LoadText(IDS_EVERY_YEAR) : text;
    item.text.swap(text);
    item.yearly = yearly;
    HWND list = GetDlgItem(dialog, IDC_EVENT_ITEMS);
    SendMessageA(list, LB_DELETESTRING, index, 0);
    SendMessageA(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(line.c_str()));
    SendMessageA(list, LB_SETCURSEL, index, 0);
}

void OnDelete(HWND dialog, EditorState& editor)
{
    int index = SelectedIndex(dialog, editor);
    if (index < 0)
        return;
    if (editor.items[index].original != nullptr)
        editor.deleted.push_back(editor.items[index].original);
    editor.items.erase(editor.items.begin() + index);
    SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_DELETESTRING, index, 0);
    ClearInput(dialog);
    UpdateButtons(dialog, editor);
}

void OnSelect(HWND dialog, EditorState& editor)
{
    int index = SelectedIndex(dialog, editor);
    if (index >= 0) {
        const EditorItem& item = editor.items[index];
        SetDlgItemTextA(dialog, IDC_EVENT_TEXT, item.text.c_str());
        CheckDlgButton(dialog, IDC_EVENT_YEARLY, item.yearly ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateButtons(dialog, editor);
}

// Enter adds while there is text to add, and otherwise means OK.
void OnTextChange(HWND dialog)
{
    bool hasText = GetWindowTextLengthA(GetDlgItem(dialog, IDC_EVENT_TEXT)) > 0;
    SendMessageA(dialog, DM_SETDEFID, hasText ? IDC_EVENT_ADD : IDOK, 0);
}

bool Contains(const std::vector<EventRecord*>& records, const EventRecord* record)
{
    for (const EventRecord* candidate : records)
        if (candidate == record)
            return true;
    return false;
}

// New and changed events are added first, so that a changed event whose new
// line cannot be added keeps its old record. The removals then go by one
// walk, comparing records only by address, so that a record is removed only
// while the list still holds it.
void ApplyChanges(HWND dialog, EditorState& editor)
{
    EventCollection* events = editor.events;
    const EventOperations* table = events->operations;
    std::vector<EventRecord*> removals = editor.deleted;
    removals.reserve(editor.deleted.size() + editor.items.size());  // nothing may fail once adding began
    bool changed = false;
    bool failed = false;
    for (const EditorItem& item : editor.items) {
        if (!item.NeedsAdding())
            continue;
        char line[EVENT_LINE_MAX + 2];
        std::snprintf(line, sizeof line, "%02d/%02d/%04d %s", static_cast<int>(editor.date.month + 1),
                      static_cast<int>(editor.date.day), item.yearly ? 0 : static_cast<int>(editor.date.year),
                      item.text.c_str());
        if (table->AddFromText(events, line) == nullptr) {
            failed = true;
            continue;
        }
        changed = true;
        if (item.original != nullptr)
            removals.push_back(item.original);
    }
    if (!removals.empty()) {
        table->Rewind(events);
        while (EventRecord* record = table->Next(events)) {
            if (Contains(removals, record)) {
                table->Remove(events, record);
                changed = true;
            }
        }
    }
    if (changed && editor.state != nullptr)
        editor.state->dirty = 1;
    if (failed)
        ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
}

BOOL OnInitDialog(HWND dialog, EditorState* editor)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(editor));
    SetWindowTextA(dialog, CaptionFor(editor->date).c_str());
    HWND list = GetDlgItem(dialog, IDC_EVENT_ITEMS);
    for (const EditorItem& item : editor->items)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ListLine(item).c_str()));
    HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
    SendMessageA(field, EM_LIMITTEXT, EVENT_TEXT_MAX, 0);
    UpdateButtons(dialog, *editor);
    SetFocus(field);
    return FALSE;  // the focus is set
}

BOOL OnCommand(HWND dialog, EditorState& editor, WORD id, WORD code)
{
    switch (id) {
    case IDC_EVENT_ADD:    OnAdd(dialog, editor); return TRUE;
    case IDC_EVENT_CHANGE: OnChange(dialog, editor); return TRUE;
    case IDC_EVENT_DELETE: OnDelete(dialog, editor); return TRUE;
    case IDC_EVENT_ITEMS:
        if (code == LBN_SELCHANGE)
            OnSelect(dialog, editor);
        return TRUE;
    case IDC_EVENT_TEXT:
        if (code == EN_CHANGE)
            OnTextChange(dialog);
        return TRUE;
    case IDOK:
        ApplyChanges(dialog, editor);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// The Delete key in the list deletes; other keys keep their usual meaning.
INT_PTR OnListKey(HWND dialog, EditorState& editor, WORD key)
{
    if (key != VK_DELETE)
        return -1;
    OnDelete(dialog, editor);
    return -2;
}

INT_PTR DispatchEditor(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog(dialog, reinterpret_cast<EditorState*>(lParam));
    EditorState* editor = StateOf(dialog);
    if (editor == nullptr)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        return OnCommand(dialog, *editor, LOWORD(wParam), HIWORD(wParam));
    case WM_VKEYTOITEM:
        return OnListKey(dialog, *editor, LOWORD(wParam));
    }
    return FALSE;
}

// No exception may leave a dialog procedure; the one that can arise here is
// running out of memory for the working copy.
INT_PTR CALLBACK EventEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return DispatchEditor(dialog, message, wParam, lParam);
    } catch (...) {
        ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
        return message == WM_VKEYTOITEM ? -2 : TRUE;
    }
}

}  // namespace

extern "C" void WINAPI DMEditEvents(HWND owner, EventCollection* events, const EditDate* date, AppStateRecord* state)
{
    if (date == nullptr || !HasOperations(events))
        return;
    if (!IsEditableDate(*date)) {
        ShowMessage(owner, IDS_BAD_DATE, MB_ICONSTOP);
        return;
    }
    try {
        EditorState editor;
        editor.events = events;
        editor.date = *date;
        editor.state = state;
        CollectDay(editor);
        if (DialogBoxParamA(DllInstance, "DLG_EVENT_EDITOR", owner, EventEditorProc,
                            reinterpret_cast<LPARAM>(&editor)) == -1)
            MessageBeep(MB_ICONSTOP);
    } catch (...) {
        ShowMessage(owner, IDS_NO_MEMORY, MB_ICONSTOP);
    }
}
