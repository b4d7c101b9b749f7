// The Sounds page: the file of each sound slot, with Browse, Play and Clear.
#include "dll/options_sounds.h"
#include <mmsystem.h>
#include "dll/options_fields.h"
#include "dll/options_ids.h"
#include "dll/options_sheet.h"

OptionsSoundFunction OptionsPlaySound = sndPlaySoundA;

namespace {

// Which button of which slot a command came from; false for other controls.
bool SlotOf(int control, int base, int* slot)
{
    *slot = control - base;
    // Control 291 with base 290 gives slot 1; with base 280 it gives 11. The bases lie ten apart,
    // so more than ten slots would make the ranges overlap.
    return *slot >= 0 && *slot < SOUND_SLOT_COUNT;
}

void PlayField(HWND page, int slot)
{
    char file[PATH_FIELD_SIZE] = "";
    // Takes the text now in the field, so a file can be heard before working knows of it.
    GetDlgItemTextA(page, IDC_OPT_SOUND_BASE + slot, file, sizeof file);
    if (file[0] != '\0')
        OptionsPlaySound(file, OPTIONS_PLAY_FLAGS);
}

// Reads every slot; with report, a refused slot stops the reading.
bool ReadSounds(HWND page, OptionsValues* working, bool report)
{
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) {
        // Without report a refused slot is passed over and the later ones are still read, so the
        // result is then true.
        if (!ReadPathField(page, IDC_OPT_SOUND_BASE + slot, working->sounds[slot], report)
            && report)
            return false;
    }
    return true;
}

INT_PTR OnInitDialog(HWND page, LPARAM lParam)
{
    // Must come first, since GetOptionsState reads what this stores.
    AttachOptionsState(page, lParam);
    const OptionsValues& working = GetOptionsState(page)->working;
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) {
        // Leaves room for the terminator in a buffer of PATH_FIELD_SIZE.
        SendDlgItemMessageA(page, IDC_OPT_SOUND_BASE + slot, EM_LIMITTEXT, PATH_FIELD_SIZE - 1, 0);
        SetDlgItemTextA(page, IDC_OPT_SOUND_BASE + slot, working.sounds[slot]);
    }
    return TRUE;
}

INT_PTR OnCommand(HWND page, int control, int code)
{
    if (code != BN_CLICKED)
        return FALSE;
    // The buttons act on the field's text alone; working catches up when OnNotify reads the page.
    int slot;
    if (SlotOf(control, IDC_OPT_SOUND_BROWSE, &slot))
        BrowseIntoField(page, IDC_OPT_SOUND_BASE + slot, IDS_OPT_SOUND_FILTER);
    else if (SlotOf(control, IDC_OPT_SOUND_PLAY, &slot))
        PlayField(page, slot);
    else if (SlotOf(control, IDC_OPT_SOUND_CLEAR, &slot))
        SetDlgItemTextA(page, IDC_OPT_SOUND_BASE + slot, "");
    else
        return FALSE;
    return TRUE;
}

INT_PTR OnNotify(HWND page, const NMHDR* header)
{
    OptionsValues& working = GetOptionsState(page)->working;
    switch (header->code) {
    case PSN_KILLACTIVE:
        // A nonzero answer keeps the page active, hence the negation: a refused path holds the
        // user here.
        return AnswerNotify(page, !ReadSounds(page, &working, true));
    case PSN_APPLY:
        // Leaving the page or pressing OK has already brought PSN_KILLACTIVE, where refusals were
        // reported, so this reading is silent.
        ReadSounds(page, &working, false);
        return AcceptOnApply(page);
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK SoundsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(page, lParam);
    case WM_COMMAND:    return OnCommand(page, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY:     return OnNotify(page, reinterpret_cast<const NMHDR*>(lParam));
    }
    return FALSE;
}
