// The state the pages of the options sheet share, and the pages themselves.
#pragma once
#include <windows.h>
#include "dll/options_values.h"

struct OptionsDialogState {
    OptionsValues original;  // the tables as handed over
    OptionsValues working;   // what the pages have made of them
    bool accepted;           // the sheet was closed with OK
    // The reminders' lead time in minutes, where the program hands it over
    // (DMConfigureEx); a program that calls DMConfigure has none.
    bool hasRemindBefore;
    int32_t remindBefore;
};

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
