// Reading the help viewer from outside, as a person sees it: its visible
// window's caption and text, and closing it between tests.
#pragma once
#include <windows.h>
#include <string>

struct HelpWindowText {
    std::string caption;
    std::string text;
};

// Waits for a visible help viewer window whose text holds `expected`; the
// last one seen when none does in time.
HelpWindowText WaitForHelpText(const std::string& expected, DWORD milliseconds);
// Ends every help viewer, so that the next test starts without one.
void CloseHelpViewer();
