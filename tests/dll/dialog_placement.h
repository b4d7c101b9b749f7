// Where a dialog opened, for the tests of the library's dialogs: its rectangle
// against the owner's and against the work area.
#pragma once
#include <windows.h>
#include <cstdlib>

inline RECT WorkArea()
{
    RECT area = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

inline RECT WindowRectOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

inline bool IsInside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Centres agree within a pixel, as halving an odd size rounds.
inline bool IsCentredOver(const RECT& inner, const RECT& outer)
{
    return std::abs((inner.left + inner.right) - (outer.left + outer.right)) <= 2 &&
           std::abs((inner.top + inner.bottom) - (outer.top + outer.bottom)) <= 2;
}
