#include "dll/dialog_position.h"

namespace {

// The work area of the primary screen; the whole screen where the system
// cannot say (Win32s).
RECT WorkArea()
{
    RECT area = {};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) || area.right <= area.left ||
        area.bottom <= area.top)
        SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return area;
}

bool IsShownOnScreen(HWND window)
{
    return window != nullptr && IsWindow(window) && IsWindowVisible(window) && !IsIconic(window);
}

// Moves start so that a span of the given length lies within [low, high);
// a span longer than that keeps its start at low, so its top-left shows.
LONG KeepInside(LONG start, LONG length, LONG low, LONG high)
{
    if (start + length > high)
        start = high - length;
    return start < low ? low : start;
}

}  // namespace

void CentreOverOwner(HWND dialog, HWND owner)
{
    RECT box = {};
    if (!GetWindowRect(dialog, &box))
        return;
    LONG width = box.right - box.left;
    LONG height = box.bottom - box.top;
    RECT area = WorkArea();
    RECT around = area;
    if (IsShownOnScreen(owner))
        GetWindowRect(owner, &around);

    LONG left = around.left + (around.right - around.left - width) / 2;
    LONG top = around.top + (around.bottom - around.top - height) / 2;
    // An owner on another screen than the primary one keeps its dialog over
    // it; the work area known here is the primary screen's.
    RECT overlap = {};
    if (IntersectRect(&overlap, &around, &area)) {
        left = KeepInside(left, width, area.left, area.right);
        top = KeepInside(top, height, area.top, area.bottom);
    }
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
