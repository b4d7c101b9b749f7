// The event editor: the day's events are copied into a working copy when it
// opens (dll/editor_model.h), edited there, and written back to the
// program's list only by its OK button, which reads "Save changes" and
// keeps what the field still holds too; "Discard changes", Escape and the
// close button drop the copy, after asking when it holds a change, so a
// delete can still be taken back. Changes reach the list through its
// operation table: new and changed events are added as lines, deleted and
// replaced ones removed.
#include "dll/event_editor.h"
#include <cstdlib>
#include "calendar/event_days.h"
#include "dll/bounded_text.h"
#include "dll/dialog_position.h"
#include "dll/dll_instance.h"
#include "dll/editor_ids.h"
#include "dll/editor_model.h"

LocalTimeFunction EditorLocalTime = GetLocalTime;

namespace {

constexpr size_t TEXT_BUFFER_SIZE = 256;
constexpr size_t LIST_LINE_SIZE = EDITOR_TEXT_SIZE + TEXT_BUFFER_SIZE;  // text and the yearly mark
constexpr int EXTENT_MARGIN = 4;  // pixels beside the longest line, as the list box leaves at its left
constexpr WPARAM CTRL_A = 1;      // the character Ctrl+A types

struct EditorState {
    EventCollection* events;
    EditDate date;
    bool pastDay;            // the next start drops the day's one-off events
    AppStateRecord* state;
    EditorModel model;
    WNDPROC fieldProc;       // the field's own procedure, under the one that adds Ctrl+A
};

// Appends a text of the library's string table; nothing when it is missing.
void AppendLoaded(char* to, size_t size, UINT id)
{
    char text[TEXT_BUFFER_SIZE] = "";
    if (LoadStringA(DllInstance, id, text, sizeof text) <= 0)
        text[0] = '\0';
    AppendText(to, size, text);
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

// Before today by the local clock, as the program's start-up compares it
// when it drops past one-off events.
bool IsPastDay(const EditDate& date)
{
    SYSTEMTIME now = {};
    EditorLocalTime(&now);
    int32_t day = (date.year * 100 + date.month + 1) * 100 + date.day;
    int32_t today = (static_cast<int32_t>(now.wYear) * 100 + now.wMonth) * 100 + now.wDay;
    return day < today;
}

void CaptionFor(const EditDate& date, char* caption, size_t size)
{
    char number[16];
    caption[0] = '\0';
    AppendLoaded(caption, size, IDS_EVENTS_OF);
    AppendLoaded(caption, size, IDS_WEEKDAY_BASE + WeekdayOf(date));
    FormatText(number, sizeof number, ", %d ", static_cast<int>(date.day));
    AppendText(caption, size, number);
    AppendLoaded(caption, size, IDS_MONTH_BASE + date.month);
    FormatText(number, sizeof number, " %d", static_cast<int>(date.year));
    AppendText(caption, size, number);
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

int CountDay(EditorState& editor)
{
    EventCollection* events = editor.events;
    int count = 0;
    events->operations->Rewind(events);
    while (EventRecord* record = events->operations->Next(events))
        count += IsOnDay(record, editor.date) ? 1 : 0;
    return count;
}

// False when the working copy could not be made for want of memory. The
// day's events are listed as the main window lists them: all-day events
// first, then timed ones by their time.
bool CollectDay(EditorState& editor)
{
    const int count = CountDay(editor);
    DayEvent* day = static_cast<DayEvent*>(std::malloc(sizeof(DayEvent) * (count > 0 ? count : 1) * 2));
    if (day == nullptr)
        return false;
    EventCollection* events = editor.events;
    int gathered = 0;
    events->operations->Rewind(events);
    while (EventRecord* record = events->operations->Next(events)) {
        if (gathered < count && IsOnDay(record, editor.date))
            day[gathered++] = DayEvent{DayOrderOf(*record), record};
    }
    OrderDayEvents(day, gathered, day + count);
    bool collected = true;
    for (int i = 0; i < gathered && collected; ++i) {
        EventRecord* record = const_cast<EventRecord*>(day[i].record);
        const char* text = record->text != nullptr ? record->text : "";
        collected = AppendItem(editor.model, text, record->year == 0, record) != nullptr;
    }
    std::free(day);
    return collected;
}

EditorState* StateOf(HWND dialog) { return reinterpret_cast<EditorState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Through the dialog manager, so that the default button follows the focus.
void MoveFocus(HWND dialog, int control)
{
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, control)), TRUE);
}

// Where the focus goes when an action took away the control that had it:
// the list while it holds events, else the field for a new one.
void FocusAfterEdit(HWND dialog, const EditorState& editor)
{
    MoveFocus(dialog, editor.model.itemCount > 0 ? IDC_EVENT_ITEMS : IDC_EVENT_TEXT);
}

void ListLineOf(const EditorItem& item, char* line, size_t size)
{
    CopyText(line, size, item.text);
    if (item.yearly)
        AppendLoaded(line, size, IDS_EVERY_YEAR);
}

int SelectedIndex(HWND dialog, const EditorState& editor)
{
    LRESULT index = SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || index < 0 || index >= editor.model.itemCount)
        return -1;
    return static_cast<int>(index);
}

// The field's text as it would be stored (text holds EDITOR_TEXT_SIZE
// bytes), the box and the selection.
EditorInput InputOf(HWND dialog, const EditorState& editor, char* text)
{
    text[0] = '\0';
    GetDlgItemTextA(dialog, IDC_EVENT_TEXT, text, static_cast<int>(EDITOR_TEXT_SIZE));
    FlattenText(text);
    return {text, IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY) == BST_CHECKED, SelectedIndex(dialog, editor)};
}

// Enter presses Change while an event is selected, Add while the field
// holds a text, and Save changes otherwise.
void UpdateDefaultButton(HWND dialog, const EditorState& editor)
{
    char text[EDITOR_TEXT_SIZE];
    int button = IDOK;
    switch (EnterActionOf(InputOf(dialog, editor, text))) {
    case ENTER_CHANGES: button = IDC_EVENT_CHANGE; break;
    case ENTER_ADDS: button = IDC_EVENT_ADD; break;
    case ENTER_SAVES: button = IDOK; break;
    }
    SendMessageA(dialog, DM_SETDEFID, button, 0);
}

// A disabled control cannot keep the focus; the system would leave the
// dialog with none, where no key works, so it moves on first.
void UpdateButtons(HWND dialog, const EditorState& editor)
{
    BOOL selected = SelectedIndex(dialog, editor) >= 0;
    HWND change = GetDlgItem(dialog, IDC_EVENT_CHANGE);
    HWND remove = GetDlgItem(dialog, IDC_EVENT_DELETE);
    HWND focus = GetFocus();
    if (!selected && (focus == change || focus == remove))
        FocusAfterEdit(dialog, editor);
    EnableWindow(change, selected);
    EnableWindow(remove, selected);
    UpdateDefaultButton(dialog, editor);
}

// The field made ready for a new event; on a past day a yearly one, as a
// one-off event there would not outlive the next start.
void ClearInput(HWND dialog, const EditorState& editor)
{
    SetDlgItemTextA(dialog, IDC_EVENT_TEXT, "");
    CheckDlgButton(dialog, IDC_EVENT_YEARLY, editor.pastDay ? BST_CHECKED : BST_UNCHECKED);
}

// Wide enough for the longest line, so that the list scrolls sideways to
// show a long text whole.
void UpdateListExtent(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_EVENT_ITEMS);
    HDC dc = GetDC(list);
    if (dc == nullptr)
        return;
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char line[LIST_LINE_SIZE];
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
        if (length < 0 || length >= static_cast<LRESULT>(sizeof line))
            continue;
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
        SIZE size = {};
        if (GetTextExtentPoint32A(dc, line, static_cast<int>(length), &size) && size.cx > widest)
            widest = size.cx;
    }
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, widest > 0 ? widest + EXTENT_MARGIN : 0, 0);
}

// False, with the user told, when the field holds no text for an event.
bool CheckInputText(HWND dialog, const EditorInput& input)
{
    if (!IsBlankText(input.text))
        return true;
    // The field takes the focus before the box as well: the dialog gives
    // the focus back to where it was when the box took it, and under some
    // window systems only after the box has returned.
    WPARAM field = reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_EVENT_TEXT));
    SendMessageA(dialog, WM_NEXTDLGCTL, field, TRUE);
    ShowMessage(dialog, IDS_TEXT_MISSING, MB_ICONEXCLAMATION);
    SendMessageA(dialog, WM_NEXTDLGCTL, field, TRUE);
    return false;
}

// The input as a new event at the end of the copy; false, with the user
// told, when there was no memory for it.
bool AddToCopy(HWND dialog, EditorState& editor, const EditorInput& input)
{
    if (AppendItem(editor.model, input.text, input.yearly, nullptr) != nullptr)
        return true;
    ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
    return false;
}

void OnAdd(HWND dialog, EditorState& editor)
{
    char text[EDITOR_TEXT_SIZE];
    EditorInput input = InputOf(dialog, editor, text);
    if (!CheckInputText(dialog, input) || !AddToCopy(dialog, editor, input))
        return;
    char line[LIST_LINE_SIZE];
    ListLineOf(editor.model.items[editor.model.itemCount - 1], line, sizeof line);
    LRESULT added = SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    if (added == LB_ERR || added == LB_ERRSPACE) {
        DeleteItem(editor.model, editor.model.itemCount - 1);
        ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
        return;
    }
    SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    UpdateListExtent(dialog);
    ClearInput(dialog, editor);
    MoveFocus(dialog, IDC_EVENT_TEXT);
    UpdateButtons(dialog, editor);
}

void OnChange(HWND dialog, EditorState& editor)
{
    char text[EDITOR_TEXT_SIZE];
    EditorInput input = InputOf(dialog, editor, text);
    if (input.selected < 0 || !CheckInputText(dialog, input))
        return;
    ChangeItem(editor.model, input.selected, input.text, input.yearly);
    char line[LIST_LINE_SIZE];
    ListLineOf(editor.model.items[input.selected], line, sizeof line);
    HWND list = GetDlgItem(dialog, IDC_EVENT_ITEMS);
    SendMessageA(list, LB_DELETESTRING, input.selected, 0);
    SendMessageA(list, LB_INSERTSTRING, input.selected, reinterpret_cast<LPARAM>(line));
    SendMessageA(list, LB_SETCURSEL, input.selected, 0);
    UpdateListExtent(dialog);
    MoveFocus(dialog, IDC_EVENT_ITEMS);
}

void OnDelete(HWND dialog, EditorState& editor)
{
    int index = SelectedIndex(dialog, editor);
    if (index < 0)
        return;
    if (!DeleteItem(editor.model, index)) {
        ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
        return;
    }
    SendDlgItemMessageA(dialog, IDC_EVENT_ITEMS, LB_DELETESTRING, index, 0);
    UpdateListExtent(dialog);
    ClearInput(dialog, editor);
    FocusAfterEdit(dialog, editor);
    UpdateButtons(dialog, editor);
}

void OnSelect(HWND dialog, EditorState& editor)
{
    int index = SelectedIndex(dialog, editor);
    if (index >= 0) {
        const EditorItem& item = editor.model.items[index];
        SetDlgItemTextA(dialog, IDC_EVENT_TEXT, item.text);
        CheckDlgButton(dialog, IDC_EVENT_YEARLY, item.yearly ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateButtons(dialog, editor);
}

// A record goes when the user deleted it or when OK added its changed line.
bool IsToBeRemoved(const EditorModel& model, const EventRecord* record)
{
    for (int i = 0; i < model.deletedCount; ++i)
        if (model.deleted[i] == record)
            return true;
    for (int i = 0; i < model.itemCount; ++i)
        if (model.items[i].replaced && model.items[i].original == record)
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
    bool changed = false;
    bool failed = false;
    for (int i = 0; i < editor.model.itemCount; ++i) {
        EditorItem& item = editor.model.items[i];
        if (!NeedsAdding(item))
            continue;
        char line[EVENT_LINE_MAX + 2];
        FormatText(line, sizeof line, "%02d/%02d/%04d ", static_cast<int>(editor.date.month + 1),
                   static_cast<int>(editor.date.day), item.yearly ? 0 : static_cast<int>(editor.date.year));
        AppendText(line, sizeof line, item.text);
        if (table->AddFromText(events, line) == nullptr) {
            failed = true;
            continue;
        }
        changed = true;
        item.replaced = item.original != nullptr;
    }
    table->Rewind(events);
    while (EventRecord* record = table->Next(events)) {
        if (IsToBeRemoved(editor.model, record)) {
            table->Remove(events, record);
            changed = true;
        }
    }
    if (changed && editor.state != nullptr)
        editor.state->dirty = 1;
    if (failed)
        ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
}

// Save changes keeps what the field still holds as well: a typed text is
// added, a changed text or mark of the selected event goes to it.
void OnSave(HWND dialog, EditorState& editor)
{
    char text[EDITOR_TEXT_SIZE];
    EditorInput input = InputOf(dialog, editor, text);
    switch (PendingEditOf(editor.model, input)) {
    case PENDING_ADD:
        if (!AddToCopy(dialog, editor, input))
            return;
        break;
    case PENDING_CHANGE:
        ChangeItem(editor.model, input.selected, input.text, input.yearly);
        break;
    case PENDING_NONE:
        break;
    }
    ApplyChanges(dialog, editor);
    EndDialog(dialog, IDOK);
}

// True when the user wants the changes dropped. The box has no Cancel
// button; a box closed without an answer was closed by a program closing
// every window, and the editor then goes as well.
bool ConfirmDiscard(HWND dialog)
{
    char text[TEXT_BUFFER_SIZE] = "";
    char caption[TEXT_BUFFER_SIZE] = "";
    if (LoadStringA(DllInstance, IDS_DISCARD_CHANGES, text, sizeof text) <= 0 ||
        LoadStringA(DllInstance, IDS_CAPTION, caption, sizeof caption) <= 0)
        return false;
    int answer = MessageBoxA(dialog, text, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    return answer == IDYES || answer == IDCANCEL;
}

// "Discard changes", Escape and the close button: at once when nothing
// would be lost, else only when the user says so.
void OnCancel(HWND dialog, const EditorState& editor)
{
    char text[EDITOR_TEXT_SIZE];
    if (HasUnsavedChanges(editor.model, InputOf(dialog, editor, text)) && !ConfirmDiscard(dialog))
        return;
    EndDialog(dialog, IDCANCEL);
}

// The field as the system makes it, with Ctrl+A to select its whole text.
LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditorState* editor = StateOf(GetParent(field));
    if (editor == nullptr || editor->fieldProc == nullptr)
        return DefWindowProcA(field, message, wParam, lParam);
    if (message == WM_CHAR && wParam == CTRL_A) {
        SendMessageA(field, EM_SETSEL, 0, -1);
        return 0;
    }
    return CallWindowProcA(editor->fieldProc, field, message, wParam, lParam);
}

BOOL OnInitDialog(HWND dialog, EditorState* editor)
{
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(editor));
    char caption[TEXT_BUFFER_SIZE];
    CaptionFor(editor->date, caption, sizeof caption);
    SetWindowTextA(dialog, caption);
    HWND list = GetDlgItem(dialog, IDC_EVENT_ITEMS);
    for (int i = 0; i < editor->model.itemCount; ++i) {
        char line[LIST_LINE_SIZE];
        ListLineOf(editor->model.items[i], line, sizeof line);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    UpdateListExtent(dialog);
    HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
    SendMessageA(field, EM_LIMITTEXT, EVENT_TEXT_MAX, 0);
    editor->fieldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
    ShowWindow(GetDlgItem(dialog, IDC_EVENT_PAST_NOTE), editor->pastDay ? SW_SHOWNA : SW_HIDE);
    ClearInput(dialog, *editor);
    UpdateButtons(dialog, *editor);
    CentreOverOwner(dialog, GetWindow(dialog, GW_OWNER));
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
            UpdateDefaultButton(dialog, editor);
        return TRUE;
    case IDOK:     OnSave(dialog, editor); return TRUE;
    case IDCANCEL: OnCancel(dialog, editor); return TRUE;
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

INT_PTR CALLBACK EventEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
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

}  // namespace

extern "C" void WINAPI DMEditEvents(HWND owner, EventCollection* events, const EditDate* date, AppStateRecord* state)
{
    if (date == nullptr || !HasOperations(events))
        return;
    if (!IsEditableDate(*date)) {
        ShowMessage(owner, IDS_BAD_DATE, MB_ICONSTOP);
        return;
    }
    EditorState editor = {};
    editor.events = events;
    editor.date = *date;
    editor.pastDay = IsPastDay(*date);
    editor.state = state;
    if (!CollectDay(editor))
        ShowMessage(owner, IDS_NO_MEMORY, MB_ICONSTOP);
    else if (DialogBoxParamA(DllInstance, "DLG_EVENT_EDITOR", owner, EventEditorProc,
                             reinterpret_cast<LPARAM>(&editor)) == -1)
        MessageBeep(MB_ICONSTOP);
    FreeEditorModel(editor.model);
}
