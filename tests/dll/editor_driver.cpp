/*
 * Works modal dialogs from a second thread: RunBeside starts the script on a helper, blocks its
 * own thread in the modal call and joins the helper once that call returns. The script finds a
 * window with WaitForDialog, then reads or changes its controls by window messages, or by
 * SendInput for keys that must follow the focus. A sent message returns after the dialog's thread
 * has handled it, a posted one at once. WaitForDialog and WaitUntilGone both rest on the polling
 * in WaitFor.
 */
#include "tests/dll/editor_driver.h"
#include <atomic>
#include <thread>

// The dialogs are linked into the test program, so their resources are too.
HINSTANCE DllInstance = GetModuleHandleA(nullptr);

namespace {

constexpr int POLL_MS = 10;
constexpr int PATIENCE_MS = 5000;

BOOL CALLBACK CancelDialog(HWND window, LPARAM)
{
    char className[16] = "";
    if (GetClassNameA(window, className, sizeof className) > 0 && std::string(className) == "#32770")
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition)
{
    for (int waited = 0; waited < PATIENCE_MS; waited += POLL_MS) {
        if (condition())
            return true;
        Sleep(POLL_MS);
    }
    // One more look after the 500th sleep, so a condition that came true during that sleep still
    // counts.
    return condition();
}

void RunBeside(const std::function<void()>& script, const std::function<void()>& modal)
{
    // Read before the helper starts: inside the lambda the same call would give the helper's own
    // id, and the enumeration would miss the dialogs.
    DWORD modalThread = GetCurrentThreadId();
    std::atomic<bool> modalDone{false};
    std::thread helper([&] {
        script();
        // Each round that times out cancels whatever dialogs are open then, so one that appears
        // after an earlier round is caught by the next.
        while (!WaitFor([&] { return modalDone.load(); }))
            EnumThreadWindows(modalThread, CancelDialog, 0);
    });
    modal();
    // Must come before the join: the helper loops until it sees this flag, and the join would wait
    // forever.
    modalDone = true;
    helper.join();
}

HWND WaitForDialog(const char* caption)
{
    HWND found = nullptr;
    WaitFor([&] {
        found = FindWindowA("#32770", caption);
        return found != nullptr && IsWindowVisible(found);
    });
    // Tested again because found keeps the last handle even when the wait ran out on a window that
    // was still hidden.
    return found != nullptr && IsWindowVisible(found) ? found : nullptr;
}

bool WaitUntilGone(HWND window)
{
    return WaitFor([&] { return !IsWindow(window); });
}

std::string TextOf(HWND window)
{
    char buffer[1024] = "";
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

std::string ItemText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

std::string ListLine(HWND list, int index)
{
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR)
        return "<no line>";
    // LB_GETTEXT also writes a closing null: "Dentist" has length 7, needs 8 bytes and is cut back
    // to 7.
    std::string line(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&line[0]));
    line.resize(static_cast<size_t>(length));
    return line;
}

int ListCount(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }

HWND FocusOf(HWND dialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

void Type(HWND field, const char* text)
{
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void TypeLimited(HWND field, const char* text)
{
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void ClickLater(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void Select(HWND dialog, int listId, int index)
{
    HWND list = GetDlgItem(dialog, listId);
    SendMessageA(list, LB_SETCURSEL, index, 0);
    // LB_SETCURSEL sends no notification, so the dialog is told of the new selection by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void PressKey(HWND control, UINT key)
{
    // Posted, because a sent key would go straight to the control and bypass the loop that turns
    // keys such as Enter and Tab into dialog actions.
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

std::string DismissMessageBox()
{
    HWND box = WaitForDialog("Daymark");
    if (box == nullptr)
        return "<no message box>";
    std::string text = ItemText(box, 0xFFFF);
    Click(box, IDOK);
    // Without this wait a following call could find the same box again.
    WaitUntilGone(box);
    return text;
}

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
        SHORT scan = VkKeyScanA(*c);
        // Bit 0 of the high byte means Shift: on a US keyboard 'A' gives 0x0141, so Shift and key
        // 0x41.
        if ((scan >> 8) & 1)
            PressKeys({VK_SHIFT, static_cast<UINT>(scan & 0xFF)});
        else
            PressKeys({static_cast<UINT>(scan & 0xFF)});
    }
}
