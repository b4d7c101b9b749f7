/*
 * Looks for top-level windows and waits on them by polling. WaitFor is the one loop behind the
 * waits; the others hand it a condition built on the search functions. Searches read captions
 * without messages, while TextOf does ask the window and so sets a time limit on each message.
 */
#include "tests/support/windows.h"

bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += POLL_MS) {
        if (condition())
            return true;
        Sleep(POLL_MS);
    }
    // One last look counts a condition that came true during the final sleep, and lets a wait of 0
    // ms still check once.
    return condition();
}

std::vector<HWND> TopWindows(const char* className, const char* caption)
{
    // FindWindowEx compares the stored caption without sending a message,
    // so a busy or hung window cannot hold up the search.
    std::vector<HWND> found;
    for (HWND window = FindWindowExA(nullptr, nullptr, className, caption); window;
         window = FindWindowExA(nullptr, window, className, caption))
        found.push_back(window);
    return found;
}

HWND FindShownWindow(const char* className, const char* caption, DWORD process)
{
    for (HWND window : TopWindows(className, caption)) {
        if (IsWindowVisible(window) && (process == 0 || ProcessOf(window) == process))
            return window;
    }
    return nullptr;
}

HWND WaitForShownWindow(const char* className, const char* caption, DWORD process, DWORD milliseconds)
{
    HWND found = nullptr;
    WaitFor([&] { return (found = FindShownWindow(className, caption, process)) != nullptr; }, milliseconds);
    return found;
}

bool WaitUntilGone(HWND window, DWORD milliseconds)
{
    return WaitFor([&] { return !IsWindow(window); }, milliseconds);
}

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

std::string TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "";
    // WM_GETTEXT counts the terminating null in the buffer size, hence one more than the length.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG,
                             5000, &copied))
        return "";
    // The text may change between the two messages; the smaller count wins, so neither the null
    // nor unused filler stays in the result.
    text.resize(copied < length ? static_cast<size_t>(copied) : static_cast<size_t>(length));
    return text;
}

std::string ControlText(HWND dialog, int control)
{
    HWND item = GetDlgItem(dialog, control);
    return item ? TextOf(item) : "";
}

void PressKey(HWND window, UINT key)
{
    PostMessageA(window, WM_KEYDOWN, key, 1);
    // Repeat count 1, with bits 30 and 31 set: the key was down before and is now being released.
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

int CountMainWindows()
{
    return static_cast<int>(TopWindows("Daymark").size());
}

bool WaitForMainWindow(DWORD milliseconds)
{
    return WaitFor([] { return FindWindowA("Daymark", nullptr) != nullptr; }, milliseconds);
}
