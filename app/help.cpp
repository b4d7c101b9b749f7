#include "app/help.h"
#include "base/program_folder.h"
#include "resources/resource.h"

// Help contexts of "What's this?"; all day buttons share the first one's.
static DWORD HELP_CONTEXTS[] = {
    IDC_EVENT_LIST, 568, IDC_PREV_MONTH, 566, IDC_NEXT_MONTH, 565, IDC_HOME, 585, IDC_CLOSE, 579,
    IDC_DAY_BASE + 1, 562, 0, 0,
};

static const char HELP_FILE[] = "DAYMARK.HLP";

// The help file beside the program: the viewer looks for a bare name in its
// own folder and the current one, not in ours.
static const char* HelpFilePath(char* path, size_t size)
{
    return PathBesideModule(nullptr, HELP_FILE, path, size) ? path : HELP_FILE;
}

void ShowHelpTopics(HWND window)
{
    char path[MAX_PATH + sizeof HELP_FILE];
    WinHelpA(window, HelpFilePath(path, sizeof path), HELP_FINDER, 0);
}

void ShowHelpTopic(HWND window, DWORD context)
{
    char path[MAX_PATH + sizeof HELP_FILE];
    WinHelpA(window, HelpFilePath(path, sizeof path), HELP_CONTEXT, context);
}

static DWORD ContextOf(int controlId)
{
    for (int i = 0; HELP_CONTEXTS[i] != 0; i += 2) {
        if (HELP_CONTEXTS[i] == DWORD(controlId))
            return HELP_CONTEXTS[i + 1];
    }
    return 0;
}

void ShowControlHelp(HWND window, HWND control)
{
    int id = GetDlgCtrlID(control);
    HWND target = (id > IDC_DAY_BASE && id <= IDC_DAY_BASE + DAY_BUTTON_COUNT)
                      ? GetDlgItem(window, IDC_DAY_BASE + 1)
                      : control;
    char path[MAX_PATH + sizeof HELP_FILE];
    const char* file = HelpFilePath(path, sizeof path);
    if (WinHelpA(target, file, HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(HELP_CONTEXTS)))
        return;
    // A viewer that does not take HELP_WM_HELP (Wine's) still shows the
    // control's topic by its context number, in its own window.
    DWORD context = ContextOf(GetDlgCtrlID(target));
    if (context != 0)
        WinHelpA(window, file, HELP_CONTEXT, context);
}
