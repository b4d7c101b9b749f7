/*
 * Fills the dialog's Repeat controls from a choice, reads them back with the first problem found,
 * and greys out what the shown kind does not use. InitRepeatControls must run first: it fills the
 * lists and records the opened day and the order of the monthly ways, which later calls use to
 * turn a list index into a way. The dialog itself holds the user's entries, and RepeatControls
 * holds what is needed to interpret them. Its filling flag keeps the notices caused by the code's
 * own writes from passing as edits by the user.
 */
#include "dll/repeat_controls.h"
#include "dll/bounded_text.h"
#include "dll/dll_instance.h"
#include "dll/editor_ids.h"

namespace {

constexpr size_t LABEL_SIZE = 64;
constexpr int KIND_COUNT = 5;

// A string that cannot be loaded leaves an empty label, so callers can use the buffer without a
// test.
void LoadLabel(UINT id, char* text, size_t size)
{
    if (LoadStringA(DllInstance, id, text, static_cast<int>(size)) <= 0)
        text[0] = '\0';
}

// "On day 26", "On the fourth Saturday", "On the last Saturday", "On the last day".
void WayLabel(uint8_t way, const DayPlace& place, char* text, size_t size)
{
    char format[LABEL_SIZE], weekday[LABEL_SIZE], ordinal[LABEL_SIZE];
    LoadLabel(IDS_WEEKDAY_BASE + place.weekday, weekday, sizeof weekday);
    // Ordinals run from 1 and the strings from the base, so the fourth weekday loads base + 3.
    LoadLabel(IDS_ORDINAL_BASE + place.ordinal - 1, ordinal, sizeof ordinal);
    switch (way) {
    case MONTHLY_ON_DAY:
        LoadLabel(IDS_ON_DAY, format, sizeof format);
        FormatText(text, size, format, static_cast<int>(place.monthDay));
        break;
    case MONTHLY_ON_WEEKDAY:
        LoadLabel(IDS_ON_WEEKDAY, format, sizeof format);
        // The formats come from the string table, so their placeholders must match these arguments
        // in type and order: ordinal first, then weekday. The last-weekday format takes the
        // weekday alone.
        FormatText(text, size, format, ordinal, weekday);
        break;
    case MONTHLY_ON_LAST_WEEKDAY:
        LoadLabel(IDS_ON_LAST_WEEKDAY, format, sizeof format);
        FormatText(text, size, format, weekday);
        break;
    default:
        LoadLabel(IDS_ON_LAST_DAY, text, size);
        break;
    }
}

// Callers treat a line's index as its place in the order added, so these lists must not be sorted.
void AddLine(HWND dialog, int combo, const char* text)
{
    SendDlgItemMessageA(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

int ComboIndex(HWND dialog, int combo)
{
    LRESULT index = SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void Enable(HWND dialog, int id, bool enabled) { EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE); }

// With no end button checked this answers ENDS_NEVER.
uint8_t ShownEnd(HWND dialog)
{
    if (IsChecked(dialog, IDC_REPEAT_ENDS_ON))
        return ENDS_ON_DATE;
    return IsChecked(dialog, IDC_REPEAT_ENDS_AFTER) ? ENDS_AFTER : ENDS_NEVER;
}

void CheckEnd(HWND dialog, uint8_t end)
{
    // Clears the whole id range and checks one button, so the three ids must be consecutive, with
    // Never first and After last.
    CheckRadioButton(dialog, IDC_REPEAT_ENDS_NEVER, IDC_REPEAT_ENDS_AFTER,
                     end == ENDS_ON_DATE ? IDC_REPEAT_ENDS_ON
                     : end == ENDS_AFTER ? IDC_REPEAT_ENDS_AFTER
                                         : IDC_REPEAT_ENDS_NEVER);
}

void FieldText(HWND dialog, int id, char* text, size_t size)
{
    // Emptied beforehand, so a failed call reads as an empty field. Text longer than the buffer is
    // cut to fit.
    text[0] = '\0';
    GetDlgItemTextA(dialog, id, text, static_cast<int>(size));
}

// Answers false so that a caller can record the problem and leave in one statement.
bool Refuse(UINT* problem, int* control, UINT message, int id)
{
    *problem = message;
    *control = id;
    return false;
}

}  // namespace

// Meant to run once for a dialog, since the lists are added to and not emptied first.
void InitRepeatControls(HWND dialog, RepeatControls* controls, bool available, int32_t openedDay)
{
    controls->available = available;
    controls->openedDay = openedDay;
    controls->filling = true;
    char text[LABEL_SIZE];
    // The line index doubles as the RepeatKind value, so the strings must follow the order of that
    // enum.
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        LoadLabel(IDS_REPEAT_KIND_BASE + kind, text, sizeof text);
        AddLine(dialog, IDC_REPEAT_KIND, text);
    }
    // Without repeating events the monthly list stays empty, and a read then falls back to the day
    // of the month.
    controls->wayCount = available ? MonthlyWaysOf(openedDay, controls->ways) : 0;
    const DayPlace place = PlaceOfDay(openedDay);
    for (int i = 0; i < controls->wayCount; ++i) {
        WayLabel(controls->ways[i], place, text, sizeof text);
        AddLine(dialog, IDC_REPEAT_MONTHLY, text);
    }
    // The limits fit the largest values, 99 and 999, and the date buffer less its terminator. They
    // restrain typing only; the text is still checked when read.
    SendDlgItemMessageA(dialog, IDC_REPEAT_EVERY, EM_LIMITTEXT, 2, 0);
    SendDlgItemMessageA(dialog, IDC_REPEAT_COUNT, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessageA(dialog, IDC_REPEAT_UNTIL, EM_LIMITTEXT, CHOICE_DATE_SIZE - 1, 0);
    controls->filling = false;
}

void ShowRepeatChoice(HWND dialog, RepeatControls* controls, const RepeatChoice& choice)
{
    // Setting a field's text sends EN_CHANGE at once. Without the flag, filling the date and then
    // the count would move the end button to After, whatever the choice says.
    controls->filling = true;
    SendDlgItemMessageA(dialog, IDC_REPEAT_KIND, CB_SETCURSEL, choice.kind, 0);
    char text[CHOICE_DATE_SIZE];
    FormatText(text, sizeof text, "%d", static_cast<int>(choice.interval));
    SetDlgItemTextA(dialog, IDC_REPEAT_EVERY, text);
    for (int weekday = 0; weekday < 7; ++weekday)
        CheckDlgButton(dialog, IDC_REPEAT_DAY_BASE + weekday,
                       (choice.weekdays & (1u << weekday)) ? BST_CHECKED : BST_UNCHECKED);
    // A way that the opened day does not offer shows as the first line, its day of the month.
    int way = 0;
    for (int i = 0; i < controls->wayCount; ++i)
        if (controls->ways[i] == choice.monthlyWay)
            way = i;
    SendDlgItemMessageA(dialog, IDC_REPEAT_MONTHLY, CB_SETCURSEL, way, 0);
    CheckEnd(dialog, choice.end);
    FormatChoiceDate(choice.endDay, text, sizeof text);
    SetDlgItemTextA(dialog, IDC_REPEAT_UNTIL, text);
    FormatText(text, sizeof text, "%d", static_cast<int>(choice.count));
    SetDlgItemTextA(dialog, IDC_REPEAT_COUNT, text);
    controls->filling = false;
    // Comes last because it works from what the controls now show, including the interval just
    // written.
    UpdateRepeatControls(dialog, *controls);
}

uint8_t ShownRepeatKind(HWND dialog)
{
    int index = ComboIndex(dialog, IDC_REPEAT_KIND);
    // Both no selection (-1) and the first line (0) answer Never, so the result is always a valid
    // kind.
    return index > 0 && index < KIND_COUNT ? static_cast<uint8_t>(index) : static_cast<uint8_t>(REPEAT_NEVER);
}

bool ReadRepeatChoice(HWND dialog, const RepeatControls& controls, int32_t startDay, RepeatChoice* choice,
                      UINT* problem, int* control)
{
    RepeatChoice read;
    // The settings that are not read below, such as the count when an end date is chosen, keep
    // these defaults. The caller's choice is written only when everything passes.
    DefaultRepeatChoice(controls.openedDay, &read);
    read.kind = ShownRepeatKind(dialog);
    char text[CHOICE_DATE_SIZE];
    FieldText(dialog, IDC_REPEAT_EVERY, text, sizeof text);
    if (!ReadChoiceNumber(text, REPEAT_INTERVAL_MAX, &read.interval))
        return Refuse(problem, control, IDS_BAD_INTERVAL, IDC_REPEAT_EVERY);
    read.weekdays = 0;
    for (int weekday = 0; weekday < 7; ++weekday)
        if (IsChecked(dialog, IDC_REPEAT_DAY_BASE + weekday))
            read.weekdays = static_cast<uint8_t>(read.weekdays | (1u << weekday));
    int way = ComboIndex(dialog, IDC_REPEAT_MONTHLY);
    read.monthlyWay = way >= 0 && way < controls.wayCount ? controls.ways[way] : static_cast<uint8_t>(MONTHLY_ON_DAY);
    read.end = ShownEnd(dialog);
    // Just the field of the chosen end is read, so unreadable text in the other one does not hold
    // the user up.
    if (read.end == ENDS_ON_DATE) {
        FieldText(dialog, IDC_REPEAT_UNTIL, text, sizeof text);
        if (!ReadChoiceDate(text, &read.endDay))
            return Refuse(problem, control, IDS_BAD_UNTIL, IDC_REPEAT_UNTIL);
    }
    if (read.end == ENDS_AFTER) {
        FieldText(dialog, IDC_REPEAT_COUNT, text, sizeof text);
        if (!ReadChoiceNumber(text, REPEAT_COUNT_MAX, &read.count))
            return Refuse(problem, control, IDS_BAD_COUNT, IDC_REPEAT_COUNT);
    }
    // The number and its range were settled while reading, so the interval and count cases repeat
    // a test already passed. Missing weekdays and an end before the start are first found here.
    // For missing weekdays the control reported is the first day's box.
    switch (CheckRepeatChoice(read, startDay)) {
    case CHOICE_OK: break;
    case CHOICE_BAD_INTERVAL: return Refuse(problem, control, IDS_BAD_INTERVAL, IDC_REPEAT_EVERY);
    case CHOICE_NO_WEEKDAY: return Refuse(problem, control, IDS_NO_WEEKDAY, IDC_REPEAT_DAY_BASE);
    case CHOICE_BAD_COUNT: return Refuse(problem, control, IDS_BAD_COUNT, IDC_REPEAT_COUNT);
    case CHOICE_END_BEFORE_START: return Refuse(problem, control, IDS_END_BEFORE_START, IDC_REPEAT_UNTIL);
    }
    *choice = read;
    return true;
}

void UpdateRepeatControls(HWND dialog, const RepeatControls& controls)
{
    // An unavailable dialog counts as Never, which disables all the repeat settings below in one
    // go.
    const uint8_t kind = controls.available ? ShownRepeatKind(dialog) : static_cast<uint8_t>(REPEAT_NEVER);
    const bool repeats = kind != REPEAT_NEVER;
    Enable(dialog, IDC_REPEAT_KIND, controls.available);
    Enable(dialog, IDC_REPEAT_EVERY, repeats);
    for (int weekday = 0; weekday < 7; ++weekday)
        Enable(dialog, IDC_REPEAT_DAY_BASE + weekday, kind == REPEAT_WEEKLY);
    Enable(dialog, IDC_REPEAT_MONTHLY, kind == REPEAT_MONTHLY);
    for (int id = IDC_REPEAT_ENDS_NEVER; id <= IDC_REPEAT_ENDS_AFTER; ++id)
        Enable(dialog, id, repeats);
    // Both end fields are enabled whichever end is chosen, because typing in one is what selects
    // its button in IsRepeatChange.
    Enable(dialog, IDC_REPEAT_UNTIL, repeats);
    Enable(dialog, IDC_REPEAT_COUNT, repeats);
    // A series has its own rule for the years; the box would say otherwise.
    Enable(dialog, IDC_EVENT_YEARLY, !repeats);
    if (repeats)
        CheckDlgButton(dialog, IDC_EVENT_YEARLY, BST_UNCHECKED);
    char every[CHOICE_DATE_SIZE];
    FieldText(dialog, IDC_REPEAT_EVERY, every, sizeof every);
    int32_t interval = 0;
    // An empty or unreadable interval counts as not one, so the plural unit shows while the user
    // is still typing.
    const bool one = ReadChoiceNumber(every, REPEAT_INTERVAL_MAX, &interval) && interval == 1;
    char unit[LABEL_SIZE] = "";
    // The unit strings lie in pairs, singular then plural, from daily on. Weekly is (2 - 1) * 2 =
    // 2, so an interval of 1 loads base + 2 and any other base + 3.
    if (repeats)
        LoadLabel(IDS_UNIT_BASE + (kind - REPEAT_DAILY) * 2 + (one ? 0 : 1), unit, sizeof unit);
    SetDlgItemTextA(dialog, IDC_REPEAT_UNIT, unit);
}

// This is more than a test: a change in the date or count field also moves the end button, so call
// it once for each notice.
bool IsRepeatChange(HWND dialog, const RepeatControls& controls, int id, int code)
{
    // Has to come before the field tests, or text set by ShowRepeatChoice would select an end.
    if (controls.filling)
        return false;
    if (id == IDC_REPEAT_KIND || id == IDC_REPEAT_MONTHLY)
        return code == CBN_SELCHANGE;
    if (id == IDC_REPEAT_EVERY)
        return code == EN_CHANGE;
    if (id == IDC_REPEAT_UNTIL || id == IDC_REPEAT_COUNT) {
        if (code != EN_CHANGE)
            return false;
        CheckEnd(dialog, id == IDC_REPEAT_UNTIL ? ENDS_ON_DATE : ENDS_AFTER);
        return true;
    }
    // Relies on the seven day boxes having consecutive ids, as the three end buttons do.
    const bool button = (id >= IDC_REPEAT_DAY_BASE && id < IDC_REPEAT_DAY_BASE + 7) ||
                        (id >= IDC_REPEAT_ENDS_NEVER && id <= IDC_REPEAT_ENDS_AFTER);
    return button && code == BN_CLICKED;
}
