// The state the pages of the options sheet share, and the pages themselves.
#pragma once
#include <windows.h>
#include "dll/options_values.h"

struct OptionsDialogState {
    OptionsValues original;  // the tables as handed over
    OptionsValues working;   // what the pages have made of them
    bool accepted;           // the sheet was closed with OK
    // The settings beyond the general table that the program hands over
    // (DMConfigureMore, or DMConfigureEx with the lead time alone); a page
    // shows a setting only where more.size holds it.
    MoreSettings more;
};

// Whether the program handed over the field of MoreSettings at offset.
inline bool HasMoreSetting(const OptionsDialogState* state, size_t offset)
{
    return MoreSettingsHold(state->more.size, offset);
}

// Every page keeps the shared state in DWLP_USER, set from its page lParam.
void AttachOptionsState(HWND page, LPARAM initParam);
OptionsDialogState* GetOptionsState(HWND page);

// Answers a page's notification: dwlResult goes back to the sheet.
INT_PTR AnswerNotify(HWND page, LONG_PTR dwlResult);

// Every page answers PSN_APPLY, which only OK sends, through this.
INT_PTR AcceptOnApply(HWND page);

// The page procedures, one per file.
INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ColorsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FontsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SoundsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK BackgroundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
