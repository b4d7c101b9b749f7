/*
 * Polls for the pop-up menu window of one thread and asks that window for its menu handle.
 */
#include "tests/support/menus.h"
#include "tests/support/windows.h"

namespace {

HWND FindPopupMenu(DWORD thread, HWND skip)
{
    for (HWND window : TopWindows("#32768")) {
        if (window != skip && IsWindowVisible(window) && GetWindowThreadProcessId(window, nullptr) == thread)
            return window;
    }
    return nullptr;
}

}  // namespace

HWND WaitForPopupMenu(HWND owner, DWORD milliseconds, HWND skip)
{
    // The menu is matched by thread, because a pop-up menu window belongs to the thread that shows
    // it, here the one that owns the given window.
    DWORD thread = GetWindowThreadProcessId(owner, nullptr);
    HWND found = nullptr;
    WaitFor([&] { return (found = FindPopupMenu(thread, skip)) != nullptr; }, milliseconds);
    return found;
}

HMENU MenuOfWindow(HWND menuWindow)
{
    return reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
}
