// The about box: a dialog from the library's template; its one drawn control
// is the calendar page standing in for the program's icon.
#include "dll/about_box.h"
#include "dll/dll_instance.h"
#include "dll/editor_ids.h"

namespace {

constexpr COLORREF PAGE_BAND = RGB(192, 0, 0);
constexpr COLORREF PAGE_PAPER = RGB(255, 255, 255);
constexpr COLORREF PAGE_EDGE = RGB(0, 0, 0);

// A calendar page: a red band across the top of a white sheet with an edge.
void DrawCalendarPage(const DRAWITEMSTRUCT* item)
{
    const RECT& area = item->rcItem;
    HBRUSH edge = CreateSolidBrush(PAGE_EDGE);
    HBRUSH paper = CreateSolidBrush(PAGE_PAPER);
    HBRUSH band = CreateSolidBrush(PAGE_BAND);
    if (edge != nullptr && paper != nullptr && band != nullptr) {
        FillRect(item->hDC, &area, edge);
        RECT inside = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
        FillRect(item->hDC, &inside, paper);
        RECT top = {inside.left, inside.top, inside.right, inside.top + (inside.bottom - inside.top) / 3};
        FillRect(item->hDC, &top, band);
    }
    if (edge != nullptr)
        DeleteObject(edge);
    if (paper != nullptr)
        DeleteObject(paper);
    if (band != nullptr)
        DeleteObject(band);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != IDC_ABOUT_ICON)
            return FALSE;
        DrawCalendarPage(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

// The 3-D controls, when the program uses them, subclass the box by
// themselves, so the flag needs no handling here.
extern "C" void WINAPI DMShowAboutBox(HWND owner, BOOL)
{
    if (DialogBoxParamA(DllInstance, "DLG_ABOUT", owner, AboutProc, 0) == -1)
        MessageBeep(MB_ICONSTOP);
}
