// The event editor: the day's events are copied into a working copy when it
// opens (dll/editor_model.h), edited there, and written back to the
// program's list only by its OK button, which reads "Save changes" and
// keeps what the field still holds too; "Discard changes", Escape and the
// close button drop the copy, after asking when it holds a change, so a
// delete can still be taken back. Changes reach the list through its
// operation table: new and changed events are added as lines, deleted and
// replaced ones removed (dll/editor_lists.h).
//
// Given the program's repeating events (DMEditEventsEx), the list shows the
// day's series too and the Repeat controls make and change them; a series
// selected offers "Change the whole series" and "Skip this day".
#include "dll/event_editor.h"
#include "calendar/recurrence.h"
#include "dll/bounded_text.h"
#include "dll/dialog_position.h"
#include "dll/dll_instance.h"
#include "dll/editor_help.h"
#include "dll/editor_ids.h"
#include "dll/editor_lists.h"
#include "dll/editor_model.h"
#include "dll/repeat_controls.h"

LocalTimeFunction EditorLocalTime = GetLocalTime;

namespace {

constexpr size_t TEXT_BUFFER_SIZE = 256;
constexpr size_t LIST_LINE_SIZE = EDITOR_TEXT_SIZE + TEXT_BUFFER_SIZE;  // text and the yearly mark
constexpr int EXTENT_MARGIN = 4;  // pixels beside the longest line, as the list box leaves at its left
constexpr WPARAM CTRL_A = 1;      // the character Ctrl+A types

struct EditorState {
    EventCollection* events;
    RepeatingCollection* repeating;  // null: the program handed over no repeating events
    EditDate date;
    int32_t dayNumber;       // the date for the rule engine
    bool pastDay;            // the next start drops the day's one-off events
    AppStateRecord* state;
    EditorModel model;
    WNDPROC fieldProc;       // the field's own procedure, under the one that adds Ctrl+A
    RepeatControls repeat;
    bool repeatChosen;       // the user changed the Repeat controls since they were filled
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

void ListLineOf(const EditorState& editor, const EditorItem& item, char* line, size_t size)
{
    CopyText(line, size, item.text);
    if (item.series != nullptr)
        AppendLoaded(line, size, CoversDay(item.series->recurrence, editor.dayNumber) ? IDS_REPEATS : IDS_REPEATS_SKIPPED);
    else if (item.yearly)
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
    return {text, IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY) == BST_CHECKED, SelectedIndex(dialog, editor),
            editor.repeatChosen};
}

const EditorItem* SelectedItem(HWND dialog, const EditorState& editor)
{
    int index = SelectedIndex(dialog, editor);
    return index >= 0 ? &editor.model.items[index] : nullptr;
}

void SetLoadedText(HWND dialog, int control, UINT id)
{
    char text[TEXT_BUFFER_SIZE] = "";
    AppendLoaded(text, sizeof text, id);
    SetDlgItemTextA(dialog, control, text);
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

// The buttons say what they do to a series: the whole of it, or this day.
// A disabled control cannot keep the focus; the system would leave the
// dialog with none, where no key works, so it moves on first.
void UpdateButtons(HWND dialog, const EditorState& editor)
{
    const EditorItem* item = SelectedItem(dialog, editor);
    BOOL selected = item != nullptr;
    const bool series = item != nullptr && item->series != nullptr;
    BOOL skippable = series && CoversDay(item->series->recurrence, editor.dayNumber);
    HWND change = GetDlgItem(dialog, IDC_EVENT_CHANGE);
    HWND remove = GetDlgItem(dialog, IDC_EVENT_DELETE);
    HWND skip = GetDlgItem(dialog, IDC_EVENT_SKIP);
    HWND focus = GetFocus();
    if ((!selected && (focus == change || focus == remove)) || (!skippable && focus == skip))
        FocusAfterEdit(dialog, editor);
    SetLoadedText(dialog, IDC_EVENT_CHANGE, series ? IDS_CHANGE_SERIES : IDS_CHANGE);
    SetLoadedText(dialog, IDC_EVENT_DELETE, series ? IDS_DELETE_SERIES : IDS_DELETE);
    EnableWindow(change, selected);
    EnableWindow(remove, selected);
    EnableWindow(skip, skippable);
    UpdateDefaultButton(dialog, editor);
}

// The Repeat controls for a new event: Never, ready for a series from the day.
void ShowNoRepeat(HWND dialog, EditorState& editor)
{
    RepeatChoice choice;
    DefaultRepeatChoice(editor.dayNumber, &choice);
    ShowRepeatChoice(dialog, &editor.repeat, choice);
    ShowWindow(GetDlgItem(dialog, IDC_REPEAT_KEPT_NOTE), SW_HIDE);
    editor.repeatChosen = false;
}

// A series' rule on the controls; one they cannot show is named by its
// frequency alone, and a note says the rule is kept.
void ShowSeriesRepeat(HWND dialog, EditorState& editor, const RepeatingEvent& series)
{
    const Recurrence& recurrence = series.recurrence;
    RepeatChoice choice;
    const bool shown = ChoiceOfRule(recurrence.rule, recurrence.startDay, editor.dayNumber, &choice);
    if (!shown) {
        DefaultRepeatChoice(editor.dayNumber, &choice);
        choice.kind = static_cast<uint8_t>(REPEAT_DAILY + recurrence.rule.frequency - RULE_DAILY);
    }
    ShowRepeatChoice(dialog, &editor.repeat, choice);
    ShowWindow(GetDlgItem(dialog, IDC_REPEAT_KEPT_NOTE), shown ? SW_HIDE : SW_SHOWNA);
    editor.repeatChosen = false;
}

// The field made ready for a new event; on a past day a yearly one, as a
// one-off event there would not outlive the next start.
void ClearInput(HWND dialog, EditorState& editor)
{
    SetDlgItemTextA(dialog, IDC_EVENT_TEXT, "");
    ShowNoRepeat(dialog, editor);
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

// The user is told what a field holds wrong, with the focus on that field
// (before the box and after it, as for a missing text).
void ShowProblem(HWND dialog, UINT message, int control)
{
    WPARAM field = reinterpret_cast<WPARAM>(GetDlgItem(dialog, control));
    SendMessageA(dialog, WM_NEXTDLGCTL, field, TRUE);
    ShowMessage(dialog, message, MB_ICONEXCLAMATION);
    SendMessageA(dialog, WM_NEXTDLGCTL, field, TRUE);
}

// True when the change to a series went through; else the user is told why.
bool Report(HWND dialog, SeriesEdit result)
{
    switch (result) {
    case SERIES_DONE: return true;
    case SERIES_FULL: ShowMessage(dialog, IDS_SKIP_FULL, MB_ICONEXCLAMATION); return false;
    case SERIES_NO_MEMORY: ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP); return false;
    case SERIES_REFUSED:
    case SERIES_NOT_A_SERIES: break;
    }
    ShowMessage(dialog, IDS_SERIES_REFUSED, MB_ICONEXCLAMATION);
    return false;
}

bool RepeatIsChosen(HWND dialog, const EditorState& editor)
{
    return editor.repeat.available && ShownRepeatKind(dialog) != REPEAT_NEVER;
}

// The rule the Repeat controls hold for a series from startDay; false, with
// the user told what to put right, when they hold none.
bool ReadRule(HWND dialog, const EditorState& editor, int32_t startDay, RecurrenceRule* rule)
{
    RepeatChoice choice;
    UINT problem = 0;
    int control = 0;
    if (!ReadRepeatChoice(dialog, editor.repeat, startDay, &choice, &problem, &control)) {
        ShowProblem(dialog, problem, control);
        return false;
    }
    if (!RuleOfChoice(choice, startDay, editor.dayNumber, rule))
        return Report(dialog, SERIES_REFUSED);
    return true;
}

// The input as a new event at the end of the copy, a series when a Repeat
// is chosen; false, with the user told, when it could not be added.
bool AddToCopy(HWND dialog, EditorState& editor, const EditorInput& input)
{
    if (RepeatIsChosen(dialog, editor)) {
        RecurrenceRule rule;
        if (!ReadRule(dialog, editor, editor.dayNumber, &rule))
            return false;
        return AppendNewSeries(editor.model, editor.dayNumber, input.text, rule) != nullptr ||
               Report(dialog, SERIES_REFUSED);
    }
    if (AppendItem(editor.model, input.text, input.yearly, nullptr) != nullptr)
        return true;
    ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
    return false;
}

// The selected event takes the input. A series keeps its rule unless the
// user chose a repeat anew, and becomes a one-off event of the day with
// Never; a one-off event with a repeat becomes a series from the day.
bool ChangeInCopy(HWND dialog, EditorState& editor, const EditorInput& input)
{
    EditorModel& model = editor.model;
    const EditorItem& item = model.items[input.selected];
    const bool repeats = RepeatIsChosen(dialog, editor);
    RecurrenceRule rule;
    if (item.series != nullptr) {
        if (!repeats)
            return Report(dialog, MakeOneOff(model, input.selected, input.text, input.yearly));
        if (!editor.repeatChosen)
            return Report(dialog, ChangeSeries(model, input.selected, input.text, nullptr));
        return ReadRule(dialog, editor, item.series->recurrence.startDay, &rule) &&
               Report(dialog, ChangeSeries(model, input.selected, input.text, &rule));
    }
    if (repeats)
        return ReadRule(dialog, editor, editor.dayNumber, &rule) &&
               Report(dialog, MakeSeries(model, input.selected, editor.dayNumber, input.text, rule));
    ChangeItem(model, input.selected, input.text, input.yearly);
    return true;
}

// The selected event's text and Repeat on the controls.
void ShowItem(HWND dialog, EditorState& editor, int index)
{
    const EditorItem& item = editor.model.items[index];
    SetDlgItemTextA(dialog, IDC_EVENT_TEXT, item.text);
    if (item.series != nullptr) {
        ShowSeriesRepeat(dialog, editor, *item.series);
    } else {
        ShowNoRepeat(dialog, editor);
        CheckDlgButton(dialog, IDC_EVENT_YEARLY, item.yearly ? BST_CHECKED : BST_UNCHECKED);
    }
}

// The list's line of an item made again, the item selected.
void RefreshLine(HWND dialog, const EditorState& editor, int index)
{
    char line[LIST_LINE_SIZE];
    ListLineOf(editor, editor.model.items[index], line, sizeof line);
    HWND list = GetDlgItem(dialog, IDC_EVENT_ITEMS);
    SendMessageA(list, LB_DELETESTRING, index, 0);
    SendMessageA(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(line));
    SendMessageA(list, LB_SETCURSEL, index, 0);
    UpdateListExtent(dialog);
}

void OnAdd(HWND dialog, EditorState& editor)
{
    char text[EDITOR_TEXT_SIZE];
    EditorInput input = InputOf(dialog, editor, text);
    if (!CheckInputText(dialog, input) || !AddToCopy(dialog, editor, input))
        return;
    char line[LIST_LINE_SIZE];
    ListLineOf(editor, editor.model.items[editor.model.itemCount - 1], line, sizeof line);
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
    if (input.selected < 0 || !CheckInputText(dialog, input) || !ChangeInCopy(dialog, editor, input))
        return;
    RefreshLine(dialog, editor, input.selected);
    ShowItem(dialog, editor, input.selected);
    MoveFocus(dialog, IDC_EVENT_ITEMS);
    UpdateButtons(dialog, editor);
}

void OnSkip(HWND dialog, EditorState& editor)
{
    int index = SelectedIndex(dialog, editor);
    if (index < 0 || !Report(dialog, SkipSeriesDay(editor.model, index, editor.dayNumber)))
        return;
    RefreshLine(dialog, editor, index);
    ShowItem(dialog, editor, index);
    UpdateButtons(dialog, editor);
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
    if (index >= 0)
        ShowItem(dialog, editor, index);
    UpdateButtons(dialog, editor);
}

// The user changed a Repeat control: the field's event will take it.
void OnRepeatChange(HWND dialog, EditorState& editor)
{
    editor.repeatChosen = true;
    UpdateRepeatControls(dialog, editor.repeat);
    UpdateDefaultButton(dialog, editor);
}

// Save changes keeps what the field still holds as well: a typed text is
// added, a changed text, mark or repeat of the selected event goes to it.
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
        if (!ChangeInCopy(dialog, editor, input))
            return;
        break;
    case PENDING_NONE:
        break;
    }
    if (!ApplyChanges(editor.events, editor.repeating, editor.date, editor.model, editor.state))
        ShowMessage(dialog, IDS_NO_MEMORY, MB_ICONSTOP);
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
        ListLineOf(*editor, editor->model.items[i], line, sizeof line);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
    UpdateListExtent(dialog);
    HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
    SendMessageA(field, EM_LIMITTEXT, EVENT_TEXT_MAX, 0);
    editor->fieldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
    ShowWindow(GetDlgItem(dialog, IDC_EVENT_PAST_NOTE), editor->pastDay ? SW_SHOWNA : SW_HIDE);
    InitRepeatControls(dialog, &editor->repeat, editor->repeating != nullptr, editor->dayNumber);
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
    case IDC_EVENT_SKIP:   OnSkip(dialog, editor); return TRUE;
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
    if (IsRepeatChange(dialog, editor.repeat, id, code)) {
        OnRepeatChange(dialog, editor);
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
    case WM_HELP:
        ShowEditorHelp(dialog, reinterpret_cast<const HELPINFO*>(lParam));
        return TRUE;
    }
    return FALSE;
}

// The editor's work, for either entry point; repeating is null when the
// program handed over no repeating events.
void EditDay(HWND owner, EventCollection* events, RepeatingCollection* repeating, const EditDate* date,
             AppStateRecord* state)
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
    // A day the rule engine does not follow has no repeating events.
    editor.repeating = HasRepeatingOperations(repeating) && RepeatDayOf(*date, &editor.dayNumber) ? repeating : nullptr;
    editor.pastDay = IsPastDay(*date) && (date->flags & EDIT_KEEPS_PAST_EVENTS) == 0;
    editor.state = state;
    if (!CollectDay(events, editor.repeating, editor.date, editor.model))
        ShowMessage(owner, IDS_NO_MEMORY, MB_ICONSTOP);
    else if (DialogBoxParamA(DllInstance, "DLG_EVENT_EDITOR", owner, EventEditorProc,
                             reinterpret_cast<LPARAM>(&editor)) == -1)
        MessageBeep(MB_ICONSTOP);
    FreeEditorModel(editor.model);
}

}  // namespace

extern "C" void WINAPI DMEditEvents(HWND owner, EventCollection* events, const EditDate* date, AppStateRecord* state)
{
    EditDay(owner, events, nullptr, date, state);
}

extern "C" void WINAPI DMEditEventsEx(HWND owner, EventCollection* events, RepeatingCollection* repeating,
                                      const EditDate* date, AppStateRecord* state)
{
    EditDay(owner, events, repeating, date, state);
}
