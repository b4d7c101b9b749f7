/*
 * Hides and shows the caption and menu bar, and lets the mouse move the window while they are
 * hidden. A press starts a drag and captures the mouse, each move shifts the window by the
 * cursor's travel since the last, and the release ends it. A double click, if the settings allow
 * it, ends a drag still running and flips the title.
 */
#include "app/title_bar.h"
#include "app/app_globals.h"
#include "view/sounds.h"
#include "settings/settings.h"

int Dragging;
POINT DragAnchor;

void SetTitleShown(HWND window, bool shown)
{
    // Equal when the title is already as asked; going on would change the height a second time.
    if (!shown == (TitleHidden != 0))
        return;
    TitleHidden = !shown;

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    // With a 19-pixel menu and a 19-pixel caption, the bottom edge moves by 38.
    int bars = GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (shown) {
        SetWindowLongA(window, GWL_STYLE, style | WS_CAPTION);
        SetMenu(window, SavedMenu);
        placement.rcNormalPosition.bottom += bars;
    } else {
        SetWindowLongA(window, GWL_STYLE, style & ~WS_CAPTION);
        SetMenu(window, nullptr);
        placement.rcNormalPosition.bottom -= bars;
    }
    // The top edge and the client area stay; the window grows or shrinks.
    SetWindowPlacement(window, &placement);

    RECT lines;
    GetClientRect(window, &lines);
    lines.bottom = lines.top + 2;
    InvalidateRect(window, &lines, TRUE);
}

LRESULT OnLeftButtonDown(HWND window)
{
    if (TitleHidden) {
        Dragging = 1;
        // Screen coordinates, because client ones would shift along with the moving window.
        GetCursorPos(&DragAnchor);
        SetCapture(window);
    }
    return 0;
}

LRESULT OnMouseMove(HWND window)
{
    if (!Dragging)
        return 0;
    POINT cursor;
    GetCursorPos(&cursor);
    int dx = cursor.x - DragAnchor.x;
    int dy = cursor.y - DragAnchor.y;
    // The next move counts from here: 100 to 107 moves 7, then 107 to 110 moves 3.
    DragAnchor = cursor;
    RECT frame;
    GetWindowRect(window, &frame);
    OffsetRect(&frame, dx, dy);
    MoveWindow(window, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    return 0;
}

LRESULT OnLeftButtonUp(HWND)
{
    if (Dragging) {
        Dragging = 0;
        ReleaseCapture();
    }
    return 0;
}

LRESULT OnLeftButtonDoubleClick(HWND window)
{
    if (!GeneralSettings.HideTitle)
        return 0;
    PlaySoundSlot(SOUND_TITLE_TOGGLE);
    if (Dragging) {
        Dragging = 0;
        ReleaseCapture();
    }
    SetTitleShown(window, TitleHidden != 0);
    return 0;
}

void PaintMenuLine(HWND window)
{
    RECT frame;
    GetWindowRect(window, &frame);
    int width = frame.right - frame.left;
    HDC dc = GetWindowDC(window);
    HBRUSH menuBrush = CreateSolidBrush(GetSysColor(COLOR_MENU));
    // Window coordinates, counted from the frame's own corner, as GetWindowDC draws.
    int bottom = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYMENU) + 1;
    int left = GetSystemMetrics(SM_CXDLGFRAME) + 1;
    RECT band = {left, bottom - 2, width - left, bottom};
    FillRect(dc, &band, menuBrush);
    RECT column = {width - left - 1, bottom - GetSystemMetrics(SM_CYMENU) - 1, width - left, bottom};
    FillRect(dc, &column, menuBrush);
    DeleteObject(menuBrush);
    ReleaseDC(window, dc);
}
