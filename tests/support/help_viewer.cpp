/*
 * Finds the viewer's windows by their class, whichever process owns them, reads them until the
 * expected text appears, and ends their processes on request.
 */
#include "tests/support/help_viewer.h"
#include "tests/support/windows.h"

namespace {

// The viewer's main window class and the id of its text control.
const char VIEWER_CLASS[] = "MS_WINHELP";
const int VIEWER_TEXT_ID = 0x701;

}  // namespace

HelpWindowText WaitForHelpText(const std::string& expected, DWORD milliseconds)
{
    // Kept outside the polling so that a timeout hands back the text that did not match; both
    // strings are empty if no visible viewer came.
    HelpWindowText last;
    WaitFor(
        [&] {
            for (HWND viewer : TopWindows(VIEWER_CLASS)) {
                if (!IsWindowVisible(viewer))
                    continue;
                last = {TextOf(viewer), ControlText(viewer, VIEWER_TEXT_ID)};
                if (last.text.find(expected) != std::string::npos)
                    return true;
            }
            return false;
        },
        milliseconds);
    return last;
}

void CloseHelpViewer()
{
    for (HWND viewer : TopWindows(VIEWER_CLASS)) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, ProcessOf(viewer));
        if (process) {
            TerminateProcess(process, 0);
            // Termination may still be under way when the call returns, so the wait keeps an old
            // window from being found by the next test.
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
}
