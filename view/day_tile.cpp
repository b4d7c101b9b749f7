#include "view/day_tile.h"
#include "base/format_text.h"
#include <cstdio>
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/keyboard_cues.h"

namespace {

enum BevelPen { PEN_WHITE, PEN_BLACK, PEN_GREY };
constexpr int BEVEL_SEGMENTS = 10;
constexpr BevelPen RAISED_PENS[BEVEL_SEGMENTS] = {
    PEN_WHITE, PEN_WHITE, PEN_WHITE, PEN_WHITE, PEN_WHITE,
    PEN_BLACK, PEN_BLACK, PEN_GREY, PEN_GREY, PEN_GREY,
};
constexpr BevelPen SUNKEN_PENS[BEVEL_SEGMENTS] = {
    PEN_BLACK, PEN_BLACK, PEN_GREY, PEN_GREY, PEN_GREY,
    PEN_WHITE, PEN_WHITE, PEN_WHITE, PEN_WHITE, PEN_WHITE,
};
constexpr COLORREF BEVEL_GREY = RGB(127, 127, 127);
// ODS_NOFOCUSRECT, which Windows 2000 sets while the window hides its focus.
constexpr UINT NO_FOCUS_RECT = 0x0200;

// Outer and inner edges in one path; each segment leaves out its end pixel,
// so the two one-step diagonals set just the corner pixel they start on.
void DrawBevel(HDC dc, const RECT& tile, int pressed)
{
    const LONG l = tile.left, t = tile.top, r = tile.right, b = tile.bottom;
    const POINT path[BEVEL_SEGMENTS + 1] = {
        {r, t}, {l, t}, {l, b}, {l + 1, b - 1}, {l + 1, t + 1}, {r, t + 1},
        {r, b}, {l + 1, b}, {l + 2, b - 1}, {r - 1, b - 1}, {r - 1, t + 1},
    };
    HPEN grey = CreatePen(PS_SOLID, 1, BEVEL_GREY);
    const HGDIOBJ pens[] = {GetStockObject(WHITE_PEN), GetStockObject(BLACK_PEN),
                            grey ? static_cast<HGDIOBJ>(grey) : GetStockObject(BLACK_PEN)};
    const BevelPen* table = pressed ? SUNKEN_PENS : RAISED_PENS;

    HGDIOBJ previousPen = GetCurrentObject(dc, OBJ_PEN);
    MoveToEx(dc, path[0].x, path[0].y, nullptr);
    for (int i = 0; i < BEVEL_SEGMENTS; ++i) {
        SelectObject(dc, pens[table[i]]);
        LineTo(dc, path[i + 1].x, path[i + 1].y);
    }
    SelectObject(dc, previousPen);
    if (grey)
        DeleteObject(grey);
}

void DrawInnerSquare(HDC dc, const RECT& tile, int32_t cell)
{
    const RECT square = {tile.left + 4, tile.top + 4, tile.right - 3, tile.bottom - 3};
    HBRUSH brush = CreateSolidBrush(ColorTable[(cell & CELL_TODAY) ? CT_TODAY_TILE : CT_DAY_TILE]);
    if (!brush)
        return;
    FillRect(dc, &square, brush);
    DeleteObject(brush);
}

// The number's colour: for the focus too, which stands on the number's square.
COLORREF NumberColour(int32_t cell)
{
    return ColorTable[(cell & CELL_HAS_EVENT) ? CT_EVENT_DATE : CT_DATE_NUMBER];
}

// The number starts at the same origin whatever its width; pressing moves
// it one pixel right and down, the square stays.
void DrawDayNumber(HDC dc, const RECT& tile, int32_t cell, int pressed)
{
    char number[8];
    int length = FormatBounded(number, sizeof number, "%d", static_cast<int>(cell & CELL_DAY_MASK));
    if (length <= 0)
        return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, NumberColour(cell));
    HGDIOBJ previousFont = GetCurrentObject(dc, OBJ_FONT);
    if (HFONT font = static_cast<HFONT>(CreatedFonts[FT_DATE_NUMBER]))
        SelectObject(dc, font);
    TextOutA(dc, tile.left + 6 + pressed, tile.top + 6 + pressed, number, length);
    SelectObject(dc, previousFont);
}

// Every other pixel, as the system's focus rectangles are dotted.
void DrawFocusDot(HDC dc, LONG x, LONG y, COLORREF colour)
{
    if ((x + y) % 2 == 0)
        SetPixelV(dc, x, y, colour);
}

}  // namespace

void DrawDayTile(HDC dc, const RECT& tile, int32_t cell, int pressed)
{
    pressed = pressed ? 1 : 0;
    FillRect(dc, &tile, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    DrawBevel(dc, tile, pressed);
    if (cell == 0)
        return;
    DrawInnerSquare(dc, tile, cell);
    DrawDayNumber(dc, tile, cell, pressed);
}

void DrawTileFocus(HDC dc, const RECT& tile, int32_t cell)
{
    // One pixel inside the square; left and top inclusive, right and bottom
    // exclusive.
    const RECT focus = {tile.left + 5, tile.top + 5, tile.right - 4, tile.bottom - 4};
    if (focus.right <= focus.left || focus.bottom <= focus.top)
        return;
    const COLORREF colour = NumberColour(cell);
    for (LONG x = focus.left; x < focus.right; ++x) {
        DrawFocusDot(dc, x, focus.top, colour);
        DrawFocusDot(dc, x, focus.bottom - 1, colour);
    }
    for (LONG y = focus.top + 1; y < focus.bottom - 1; ++y) {
        DrawFocusDot(dc, focus.left, y, colour);
        DrawFocusDot(dc, focus.right - 1, y, colour);
    }
}

void DrawDayButton(const DRAWITEMSTRUCT* item)
{
    if (!item || item->CtlType != ODT_BUTTON)
        return;
    // Only the day buttons have cells; any other id would index past them.
    if (item->CtlID <= IDC_DAY_BASE || item->CtlID >= IDC_DAY_BASE + DAY_CELL_COUNT)
        return;
    const int32_t cell = DayCells[item->CtlID - IDC_DAY_BASE];

    // A change of the focus draws the tile as a change of the button's
    // state does; a full redraw is always raised.
    int pressed = 0;
    if (item->itemAction == ODA_DRAWENTIRE)
        pressed = 0;
    else if (item->itemAction == ODA_SELECT || item->itemAction == ODA_FOCUS)
        pressed = (cell != 0 && (item->itemState & ODS_SELECTED)) ? 1 : 0;
    else
        return;

    RECT tile = item->rcItem;
    tile.right -= 1;
    tile.bottom -= 1;
    DrawDayTile(item->hDC, tile, cell, pressed);
    if (cell != 0 && (item->itemState & ODS_FOCUS) && !(item->itemState & NO_FOCUS_RECT) &&
        !FocusCuesHidden(item->hwndItem))
        DrawTileFocus(item->hDC, tile, cell);
}
