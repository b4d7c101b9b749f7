// The General page: the flags, the bounded numbers, the bullet, when the
// window is restored at a new day, how long before a timed event its
// reminder shows, the first day of the week, the regional texts and
// whether past events are kept.
#include <windows.h>
#include <cstddef>
#include "dll/options_fields.h"
#include "dll/options_ids.h"
#include "dll/options_sheet.h"

namespace {

struct CheckField {
    int control;
    int index;
};

constexpr CheckField CHECK_FIELDS[] = {
    {IDC_OPT_USE_TRAY, GS_USE_TRAY},         {IDC_OPT_HIDE_TITLE, GS_HIDE_TITLE},
    {IDC_OPT_USE_SOUND, GS_USE_SOUND},       {IDC_OPT_MIN_ON_CLOSE, GS_MIN_ON_CLOSE},
    {IDC_OPT_ALT_LAYOUT, GS_ALT_LAYOUT},
};

struct NumberField {
    int control;
    int index;
    UINT nameId;
    int32_t low;
    int32_t high;
};

constexpr NumberField NUMBER_FIELDS[] = {
    {IDC_OPT_DROP_SHADOW, GS_DROP_SHADOW, IDS_OPT_DROP_SHADOW, 0, 20},
    {IDC_OPT_LOOK_AHEAD, GS_LOOK_AHEAD, IDS_OPT_LOOK_AHEAD, 1, 31},
    {IDC_OPT_EVENT_LINES, GS_EVENT_LINES, IDS_OPT_EVENT_LINES, 1, 20},
};

constexpr int REMIND_CONTROLS[] = {IDC_OPT_REMIND_LABEL, IDC_OPT_REMIND_BEFORE, IDC_OPT_REMIND_UNIT};
constexpr int32_t REMIND_BEFORE_LOW = 0;
constexpr int32_t REMIND_BEFORE_HIGH = 1440;

constexpr int WEEK_CONTROLS[] = {IDC_OPT_WEEK_START_LABEL, IDC_OPT_WEEK_START};
constexpr UINT WEEK_START_CHOICES[] = {IDS_OPT_WEEK_SUNDAY, IDS_OPT_WEEK_MONDAY, IDS_OPT_WEEK_REGIONAL};
constexpr int WEEK_START_CHOICE_COUNT = 3;

constexpr UINT POPUP_CHOICES[] = {IDS_OPT_POPUP_NEVER, IDS_OPT_POPUP_EVENTS, IDS_OPT_POPUP_ALWAYS};
constexpr int POPUP_CHOICE_COUNT = 3;
constexpr int NUMBER_TEXT_LIMIT = 6;

bool IsBulletCode(int32_t code) { return code > 0 && code < 256; }

void ShowGeneralValues(HWND page, const int32_t* general)
{
    for (const CheckField& field : CHECK_FIELDS)
        CheckDlgButton(page, field.control, general[field.index] ? BST_CHECKED : BST_UNCHECKED);
    for (const NumberField& field : NUMBER_FIELDS) {
        SendDlgItemMessageA(page, field.control, EM_LIMITTEXT, NUMBER_TEXT_LIMIT, 0);
        SetDlgItemInt(page, field.control, general[field.index], TRUE);
    }

    // A code that is no character shows as an empty field and stays as it is
    // unless the user types one.
    char bullet[2] = "";
    if (IsBulletCode(general[GS_BULLET_CHAR]))
        bullet[0] = static_cast<char>(general[GS_BULLET_CHAR]);
    SendDlgItemMessageA(page, IDC_OPT_BULLET_CHAR, EM_LIMITTEXT, 1, 0);
    SetDlgItemTextA(page, IDC_OPT_BULLET_CHAR, bullet);

    HWND choices = GetDlgItem(page, IDC_OPT_POPUP_AT_12);
    for (UINT id : POPUP_CHOICES) {
        char text[64];
        LoadOptionsText(id, text, sizeof text);
        SendMessageA(choices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    int32_t popup = general[GS_POPUP_AT_12];
    SendMessageA(choices, CB_SETCURSEL, popup >= 0 && popup < POPUP_CHOICE_COUNT ? popup : -1, 0);
}

void HideControl(HWND page, int control)
{
    ShowWindow(GetDlgItem(page, control), SW_HIDE);
    EnableWindow(GetDlgItem(page, control), FALSE);
}

bool HasRemindBefore(const OptionsDialogState* state)
{
    return HasMoreSetting(state, offsetof(MoreSettings, remindBefore));
}

bool HasWeekStart(const OptionsDialogState* state)
{
    return HasMoreSetting(state, offsetof(MoreSettings, weekStart));
}

bool HasUseRegional(const OptionsDialogState* state)
{
    return HasMoreSetting(state, offsetof(MoreSettings, useRegional));
}

bool HasKeepPastEvents(const OptionsDialogState* state)
{
    return HasMoreSetting(state, offsetof(MoreSettings, keepPastEvents));
}

// A box of a setting of MoreSettings, or none where the program hands it not.
void ShowMoreCheck(HWND page, int control, bool handed, int32_t value)
{
    if (handed)
        CheckDlgButton(page, control, value ? BST_CHECKED : BST_UNCHECKED);
    else
        HideControl(page, control);
}

// The stored value stays while the box says the same.
void ReadMoreCheck(HWND page, int control, bool handed, int32_t* value)
{
    if (!handed)
        return;
    const bool checked = IsDlgButtonChecked(page, control) == BST_CHECKED;
    if (checked != (*value != 0))
        *value = checked ? 1 : 0;
}

// A program that hands over no lead time gets no field for it.
void ShowRemindBefore(HWND page, const OptionsDialogState* state)
{
    if (!HasRemindBefore(state)) {
        for (int control : REMIND_CONTROLS)
            HideControl(page, control);
        return;
    }
    SendDlgItemMessageA(page, IDC_OPT_REMIND_BEFORE, EM_LIMITTEXT, NUMBER_TEXT_LIMIT, 0);
    SetDlgItemInt(page, IDC_OPT_REMIND_BEFORE, state->more.remindBefore, TRUE);
}

bool ReadRemindBefore(HWND page, OptionsDialogState* state, bool report)
{
    if (!HasRemindBefore(state))
        return true;
    return ReadNumberField(page, IDC_OPT_REMIND_BEFORE, IDS_OPT_REMIND_BEFORE, REMIND_BEFORE_LOW,
                           REMIND_BEFORE_HIGH, &state->more.remindBefore, report);
}

// The first day of the week, the regional texts and whether past events
// are kept, where the program hands them over; the group goes when none is.
void ShowCalendarChoices(HWND page, const OptionsDialogState* state)
{
    if (HasWeekStart(state)) {
        HWND choices = GetDlgItem(page, IDC_OPT_WEEK_START);
        for (UINT id : WEEK_START_CHOICES) {
            char text[64];
            LoadOptionsText(id, text, sizeof text);
            SendMessageA(choices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        const int32_t weekStart = state->more.weekStart;
        SendMessageA(choices, CB_SETCURSEL, weekStart >= 0 && weekStart < WEEK_START_CHOICE_COUNT ? weekStart : 0, 0);
    } else {
        for (int control : WEEK_CONTROLS)
            HideControl(page, control);
    }
    ShowMoreCheck(page, IDC_OPT_USE_REGIONAL, HasUseRegional(state), state->more.useRegional);
    ShowMoreCheck(page, IDC_OPT_KEEP_PAST, HasKeepPastEvents(state), state->more.keepPastEvents);
    if (!HasWeekStart(state) && !HasUseRegional(state) && !HasKeepPastEvents(state))
        HideControl(page, IDC_OPT_CALENDAR_GROUP);
}

void ReadCalendarChoices(HWND page, OptionsDialogState* state)
{
    if (HasWeekStart(state)) {
        LRESULT choice = SendDlgItemMessageA(page, IDC_OPT_WEEK_START, CB_GETCURSEL, 0, 0);
        if (choice >= 0 && choice < WEEK_START_CHOICE_COUNT)
            state->more.weekStart = static_cast<int32_t>(choice);
    }
    ReadMoreCheck(page, IDC_OPT_USE_REGIONAL, HasUseRegional(state), &state->more.useRegional);
    ReadMoreCheck(page, IDC_OPT_KEEP_PAST, HasKeepPastEvents(state), &state->more.keepPastEvents);
}

bool ReadBullet(HWND page, int32_t* code, bool report)
{
    char bullet[4] = "";
    GetDlgItemTextA(page, IDC_OPT_BULLET_CHAR, bullet, sizeof bullet);
    if (bullet[0] != '\0') {
        *code = static_cast<unsigned char>(bullet[0]);
        return true;
    }
    if (!IsBulletCode(*code))
        return true;
    if (report) {
        char message[128];
        LoadOptionsText(IDS_OPT_BULLET_NEEDED, message, sizeof message);
        RefuseField(page, IDC_OPT_BULLET_CHAR, message);
    }
    return false;
}

// Reads the page into general. With report, the first refused field is
// named in a message and nothing is written; without, a refused field
// keeps its value and the rest is written.
bool ReadGeneralValues(HWND page, int32_t* general, bool report)
{
    int32_t read[GENERAL_SETTING_COUNT];
    for (int i = 0; i < GENERAL_SETTING_COUNT; ++i)
        read[i] = general[i];

    for (const NumberField& field : NUMBER_FIELDS) {
        if (!ReadNumberField(page, field.control, field.nameId, field.low, field.high,
                             &read[field.index], report) && report)
            return false;
    }
    if (!ReadBullet(page, &read[GS_BULLET_CHAR], report) && report)
        return false;

    // A flag keeps its stored value while its box says the same.
    for (const CheckField& field : CHECK_FIELDS) {
        bool checked = IsDlgButtonChecked(page, field.control) == BST_CHECKED;
        if (checked != (read[field.index] != 0))
            read[field.index] = checked ? 1 : 0;
    }
    LRESULT choice = SendDlgItemMessageA(page, IDC_OPT_POPUP_AT_12, CB_GETCURSEL, 0, 0);
    if (choice >= 0 && choice < POPUP_CHOICE_COUNT)
        read[GS_POPUP_AT_12] = static_cast<int32_t>(choice);

    for (int i = 0; i < GENERAL_SETTING_COUNT; ++i)
        general[i] = read[i];
    return true;
}

INT_PTR OnInitDialog(HWND page, LPARAM lParam)
{
    AttachOptionsState(page, lParam);
    OptionsDialogState* state = GetOptionsState(page);
    ShowGeneralValues(page, state->working.general);
    ShowRemindBefore(page, state);
    ShowCalendarChoices(page, state);
    return TRUE;
}

INT_PTR OnNotify(HWND page, const NMHDR* header)
{
    OptionsDialogState* state = GetOptionsState(page);
    switch (header->code) {
    case PSN_KILLACTIVE: {
        // The first refused field is the one told of.
        bool accepted = ReadGeneralValues(page, state->working.general, true) &&
                        ReadRemindBefore(page, state, true);
        return AnswerNotify(page, !accepted);
    }
    case PSN_APPLY:
        ReadGeneralValues(page, state->working.general, false);
        ReadRemindBefore(page, state, false);
        ReadCalendarChoices(page, state);
        return AcceptOnApply(page);
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page, lParam);
    case WM_NOTIFY:     return OnNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    }
    return FALSE;
}
