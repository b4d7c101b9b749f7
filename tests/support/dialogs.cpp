/*
 * Lets a test work a modal dialog from a second thread while its own thread is held in the modal
 * call. RunBeside pairs the two and clears away dialogs until the modal call has returned. The
 * other functions find windows by polling and drive their controls with messages, which are sent
 * when the caller needs the effect before it goes on, and posted when handling them may open or
 * close a dialog. Key presses go through the system's input instead.
 */
#include "tests/support/dialogs.h"
#include <commctrl.h>
#include <atomic>
#include <thread>

namespace {

const char DIALOG_CLASS[] = "#32770";

BOOL CALLBACK CancelDialog(HWND window, LPARAM)
{
    char className[16] = "";
    // Posted, so that the helper does not wait for the dialog to handle it and can go on to the
    // next window.
    if (GetClassNameA(window, className, sizeof className) > 0 && lstrcmpA(className, DIALOG_CLASS) == 0)
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    // TRUE keeps the enumeration going, so dialogs stacked on one another are each told to cancel
    // in one pass.
    return TRUE;
}

}  // namespace

std::string RunBeside(const std::function<std::string()>& script, const std::function<void()>& modal)
{
    // Taken before the helper starts: inside its lambda the call would name the helper's own
    // thread, which shows no dialogs.
    DWORD modalThread = GetCurrentThreadId();
    std::atomic<bool> modalDone{false};
    std::string failure;
    std::thread helper([&] {
        failure = script();
        // After an empty answer the modal call gets the usual waiting time to return by itself
        // before anything is cancelled; after a failure the flag is only looked at. The round
        // repeats because closing one dialog may bring up another.
        for (;;) {
            if (failure.empty() ? WaitFor([&] { return modalDone.load(); }) : modalDone.load())
                break;
            EnumThreadWindows(modalThread, CancelDialog, 0);
            Sleep(POLL_MS);
        }
    });
    modal();
    // Set before the join, since the helper loops until it sees it. The join also orders the
    // helper's write of the answer before the read below.
    modalDone = true;
    helper.join();
    return failure;
}

HWND WaitForDialog(const char* caption, DWORD milliseconds)
{
    // This program's only: other test programs on the same display show
    // dialogs of the same captions.
    return WaitForShownWindow(DIALOG_CLASS, caption, GetCurrentProcessId(), milliseconds);
}

HWND WaitForOwnedDialog(HWND owner)
{
    HWND found = nullptr;
    WaitFor([&] {
        // The owner tells the dialog apart, so no caption is needed. If time runs out, the result
        // is still null.
        for (HWND window : TopWindows(DIALOG_CLASS)) {
            if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window)) {
                found = window;
                return true;
            }
        }
        return false;
    });
    return found;
}

HWND FocusOf(HWND window)
{
    // GetFocus would know only the calling thread's focus; this call can ask about the dialog's
    // thread. It fails unless cbSize is filled in.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool WaitForFocus(HWND control)
{
    return WaitFor([&] { return FocusOf(control) == control; });
}

std::string ListLine(HWND list, int index)
{
    // An index outside the list gives a text that shows up in a failed comparison. Otherwise the
    // buffer has one byte more than the length, for the terminator the list writes, and is then
    // cut back.
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR)
        return "<no line>";
    std::string line(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&line[0]));
    line.resize(static_cast<size_t>(length));
    return line;
}

int ListCount(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

void Select(HWND dialog, int listId, int index)
{
    HWND list = GetDlgItem(dialog, listId);
    // Setting the selection by message sends the dialog no notice, so the next line sends it;
    // without it the dialog would not react to the choice.
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void Type(HWND field, const char* text)
{
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void TypeLimited(HWND field, const char* text)
{
    // From 0 to -1 selects the whole text, so the replacement leaves nothing of the old.
    // WM_SETTEXT, as Type uses it, is not held to the field's limit.
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

void SetText(HWND dialog, int control, const char* text) { Type(GetDlgItem(dialog, control), text); }

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// A sent click that opens a modal dialog would not return until that dialog closed, and the script
// could never get to work it.
void ClickLater(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void PostClick(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void SetCheck(HWND dialog, int id, bool checked)
{
    HWND button = GetDlgItem(dialog, id);
    SendMessageA(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void ChooseItem(HWND dialog, int comboId, int index)
{
    HWND box = GetDlgItem(dialog, comboId);
    SendMessageA(box, CB_SETCURSEL, index, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

bool ChooseFile(HWND fileDialog, const std::string& path, DWORD milliseconds)
{
    HWND name = GetDlgItem(fileDialog, FILE_NAME_COMBO);
    if (!name)
        name = GetDlgItem(fileDialog, FILE_NAME_EDIT);
    Type(name, path.c_str());
    // If OK does not close the dialog, for instance because it puts up a message, the wait runs
    // out and the answer is false.
    PostClick(fileDialog, IDOK);
    return WaitUntilGone(fileDialog, milliseconds);
}

HWND ShowPage(HWND sheet, int page)
{
    // The order matters: a page's window may be created only when the page is first shown. If the
    // current page refuses to be left, its own window comes back.
    SendMessageA(sheet, PSM_SETCURSEL, page, 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void PressSheetButton(HWND sheet, int button) { PostMessageA(sheet, PSM_PRESSBUTTON, button, 0); }

namespace {

void SendKey(UINT key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, 0));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

bool IsModifier(UINT key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

}  // namespace

void PressKeys(std::initializer_list<UINT> keys)
{
    // Modifiers go down first and up last, around the other keys.
    for (UINT key : keys)
        if (IsModifier(key))
            SendKey(key, false);
    for (UINT key : keys) {
        if (!IsModifier(key)) {
            SendKey(key, false);
            SendKey(key, true);
        }
    }
    for (UINT key : keys)
        if (IsModifier(key))
            SendKey(key, true);
    Sleep(50);  // the input reaches the dialog's thread through its queue
}

void TypeKeys(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        // The low byte is the key and the lowest bit of the high byte says that Shift is needed:
        // on a US layout 'A' gives 0x141, so Shift is held around key 0x41.
        SHORT scan = VkKeyScanA(*c);
        if ((scan >> 8) & 1)
            PressKeys({VK_SHIFT, static_cast<UINT>(scan & 0xFF)});
        else
            PressKeys({static_cast<UINT>(scan & 0xFF)});
    }
}
