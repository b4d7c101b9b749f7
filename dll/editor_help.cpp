#include "dll/editor_help.h"
#include <cstring>
#include "dll/dll_instance.h"
#include "dll/editor_ids.h"

namespace {

// Control and context pairs, as WinHelp's HELP_WM_HELP takes them.
DWORD HELP_CONTEXTS[] = {
    IDC_EVENT_ITEMS, HELP_EDITOR_ITEMS, IDC_EVENT_TEXT, HELP_EDITOR_TEXT, IDC_EVENT_YEARLY, HELP_EDITOR_YEARLY,
    IDC_REPEAT_KIND, HELP_EDITOR_REPEAT, IDC_REPEAT_EVERY, HELP_EDITOR_EVERY, IDC_REPEAT_UNIT, HELP_EDITOR_EVERY,
    IDC_REPEAT_DAY_BASE + 0, HELP_EDITOR_WEEKDAYS, IDC_REPEAT_DAY_BASE + 1, HELP_EDITOR_WEEKDAYS,
    IDC_REPEAT_DAY_BASE + 2, HELP_EDITOR_WEEKDAYS, IDC_REPEAT_DAY_BASE + 3, HELP_EDITOR_WEEKDAYS,
    IDC_REPEAT_DAY_BASE + 4, HELP_EDITOR_WEEKDAYS, IDC_REPEAT_DAY_BASE + 5, HELP_EDITOR_WEEKDAYS,
    IDC_REPEAT_DAY_BASE + 6, HELP_EDITOR_WEEKDAYS, IDC_REPEAT_MONTHLY, HELP_EDITOR_MONTHLY,
    IDC_REPEAT_ENDS_NEVER, HELP_EDITOR_ENDS, IDC_REPEAT_ENDS_ON, HELP_EDITOR_ENDS,
    IDC_REPEAT_ENDS_AFTER, HELP_EDITOR_ENDS, IDC_REPEAT_UNTIL, HELP_EDITOR_ENDS, IDC_REPEAT_COUNT, HELP_EDITOR_ENDS,
    IDC_EVENT_ADD, HELP_EDITOR_BUTTONS, IDC_EVENT_CHANGE, HELP_EDITOR_BUTTONS, IDC_EVENT_DELETE, HELP_EDITOR_BUTTONS,
    IDOK, HELP_EDITOR_BUTTONS, IDCANCEL, HELP_EDITOR_BUTTONS, IDC_EVENT_SKIP, HELP_EDITOR_SKIP,
    0, 0,
};

const char HELP_FILE[] = "DAYMARK.HLP";

DWORD ContextOf(int controlId)
{
    for (int i = 0; HELP_CONTEXTS[i] != 0; i += 2)
        if (HELP_CONTEXTS[i] == static_cast<DWORD>(controlId))
            return HELP_CONTEXTS[i + 1];
    return 0;
}

// The help file beside the library (and so beside the program): the viewer
// looks for a bare name in its own folder and the current one, not in ours.
bool HelpFilePath(char* path, size_t size)
{
    DWORD length = GetModuleFileNameA(DllInstance, path, static_cast<DWORD>(size));
    if (length == 0 || length >= size)
        return false;
    char* name = std::strrchr(path, '\\');
    size_t folder = name != nullptr ? static_cast<size_t>(name - path) + 1 : 0;
    if (folder + sizeof HELP_FILE > size)
        return false;
    std::memcpy(path + folder, HELP_FILE, sizeof HELP_FILE);
    return true;
}

}  // namespace

void ShowEditorHelp(HWND dialog, const HELPINFO* help)
{
    if (help == nullptr || help->iContextType != HELPINFO_WINDOW)
        return;
    HWND control = static_cast<HWND>(help->hItemHandle);
    DWORD context = ContextOf(GetDlgCtrlID(control));
    char path[MAX_PATH + sizeof HELP_FILE];
    if (context == 0 || !HelpFilePath(path, sizeof path))
        return;
    if (WinHelpA(control, path, HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(HELP_CONTEXTS)))
        return;
    // A viewer that does not take HELP_WM_HELP (Wine's) still shows the
    // control's topic by its context number, in its own window.
    WinHelpA(dialog, path, HELP_CONTEXT, context);
}
