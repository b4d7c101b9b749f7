/*
 * Runs the options property sheet and carries its result back to the program's tables. The
 * exported entry points pack their arguments into OptionsTables and meet in Configure, which
 * copies the tables into one OptionsDialogState on its stack, runs the sheet modally and writes
 * back only if a page has set accepted. The pages reach that state through their lParam, which
 * AttachOptionsState stores in the page window; GetOptionsState is of use only after that.
 */
#include "dll/options_sheet.h"
#include <commctrl.h>
#include <cstddef>
#include "dll/dialog_position.h"
#include "dll/options_dialog.h"
#include "dll/options_fields.h"
#include "dll/options_ids.h"

namespace {

struct PageTemplate {
    const char* name;
    DLGPROC procedure;
};

// The order here is the order of the tabs.
constexpr PageTemplate PAGES[] = {
    {"DLG_OPTIONS_GENERAL", GeneralPageProc},
    {"DLG_OPTIONS_COLORS", ColorsPageProc},
    {"DLG_OPTIONS_FONTS", FontsPageProc},
    {"DLG_OPTIONS_SOUNDS", SoundsPageProc},
    {"DLG_OPTIONS_BACKGROUND", BackgroundPageProc},
};
constexpr int PAGE_COUNT = sizeof PAGES / sizeof PAGES[0];

// The sheet, once made, opens over the program's window.
int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM)
{
    // Earlier callback messages come before the sheet has a window, so its owner can be asked for
    // only now.
    if (message == PSCB_INITIALIZED)
        CentreOverOwner(sheet, GetWindow(sheet, GW_OWNER));
    return 0;
}

// Runs the sheet modally; true when it was closed with OK.
bool RunOptionsSheet(HWND owner, OptionsDialogState* state)
{
    PROPSHEETPAGEA pages[PAGE_COUNT] = {};
    for (int i = 0; i < PAGE_COUNT; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_DEFAULT;
        pages[i].hInstance = DllInstance;
        pages[i].pszTemplate = PAGES[i].name;
        pages[i].pfnDlgProc = PAGES[i].procedure;
        // The pages share this one pointer, so the state must outlive the PropertySheetA call.
        pages[i].lParam = reinterpret_cast<LPARAM>(state);
    }

    char caption[128];
    LoadOptionsText(IDS_OPT_SHEET_CAPTION, caption, sizeof caption);
    PROPSHEETHEADERA sheet = {};
    sheet.dwSize = sizeof sheet;
    // PSH_PROPSHEETPAGE makes ppsp an array of descriptions instead of handles, and without
    // PSH_USECALLBACK the centring callback would not run.
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK;
    sheet.hwndParent = owner;
    sheet.hInstance = DllInstance;
    sheet.pszCaption = caption;
    sheet.nPages = PAGE_COUNT;
    sheet.ppsp = pages;
    sheet.pfnCallback = SheetCallback;
    if (PropertySheetA(&sheet) < 0)
        return false;
    // A page that was never opened is not created and gets no PSN_APPLY, so its part of working is
    // still the copy made in Configure.
    return state->accepted;
}

}  // namespace

void AttachOptionsState(HWND page, LPARAM initParam)
{
    // WM_INITDIALOG hands a property page its whole PROPSHEETPAGE; the state pointer is the lParam
    // inside it.
    const PROPSHEETPAGEA* description = reinterpret_cast<const PROPSHEETPAGEA*>(initParam);
    SetWindowLongPtrA(page, DWLP_USER, description->lParam);
}

OptionsDialogState* GetOptionsState(HWND page)
{
    return reinterpret_cast<OptionsDialogState*>(GetWindowLongPtrA(page, DWLP_USER));
}

INT_PTR AnswerNotify(HWND page, LONG_PTR dwlResult)
{
    // A dialog procedure's return value only says that the message was handled; the sheet reads
    // the answer itself from DWLP_MSGRESULT.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, dwlResult);
    return TRUE;
}

INT_PTR AcceptOnApply(HWND page)
{
    GetOptionsState(page)->accepted = true;
    return AnswerNotify(page, PSNRET_NOERROR);
}

// Every entry point: more is null when the program hands no more settings.
static void Configure(HWND owner, const OptionsTables& tables, MoreSettings* more)
{
    if (!tables.changeFlags)
        return;
    // Cleared before the other tables are checked, so a null table, Cancel or a failed sheet
    // leaves no flag set.
    ClearChangeFlags(tables.changeFlags);
    if (!tables.general || !tables.colors || !tables.customColors || !tables.fontDescriptions
        || !tables.fonts || !tables.sounds || !tables.bitmapPath)
        return;

    OptionsDialogState state = {};
    ReadOptionsTables(tables, &state.original);
    // The pages change working alone; original stays as the side that changes are measured
    // against.
    state.working = state.original;
    ReadMoreSettings(more, &state.more);
    if (RunOptionsSheet(owner, &state)) {
        WriteOptionsTables(state.original, state.working, tables);
        WriteMoreSettings(state.more, more);
    }
}

extern "C" void WINAPI DMConfigure(HWND owner, int32_t* general, int32_t* changeFlags,
                                   COLORREF* colors, COLORREF* customColors,
                                   LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                   char* bitmapPath)
{
    OptionsTables tables = {general, changeFlags, colors, customColors,
                            fontDescriptions, fonts, sounds, bitmapPath};
    Configure(owner, tables, nullptr);
}

extern "C" void WINAPI DMConfigureEx(HWND owner, int32_t* general, int32_t* changeFlags,
                                     COLORREF* colors, COLORREF* customColors,
                                     LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                     char* bitmapPath, int32_t* remindBefore)
{
    OptionsTables tables = {general, changeFlags, colors, customColors,
                            fontDescriptions, fonts, sounds, bitmapPath};
    if (!remindBefore) {
        Configure(owner, tables, nullptr);
        return;
    }
    // The lead time alone, as the first field of the record.
    MoreSettings more = {};
    // The size ends right behind remindBefore, so the fields after it count as not handed over.
    more.size = static_cast<int32_t>(offsetof(MoreSettings, remindBefore) + sizeof more.remindBefore);
    more.remindBefore = *remindBefore;
    // After Cancel the local record is unchanged, and the caller gets its own number back.
    Configure(owner, tables, &more);
    *remindBefore = more.remindBefore;
}

extern "C" void WINAPI DMConfigureMore(HWND owner, int32_t* general, int32_t* changeFlags,
                                       COLORREF* colors, COLORREF* customColors,
                                       LOGFONTA* fontDescriptions, HFONT* fonts, char* sounds,
                                       char* bitmapPath, MoreSettings* more)
{
    OptionsTables tables = {general, changeFlags, colors, customColors,
                            fontDescriptions, fonts, sounds, bitmapPath};
    // A null record gives the same dialog as DMConfigure; otherwise the program's record is
    // updated in place, after OK only.
    Configure(owner, tables, more);
}
