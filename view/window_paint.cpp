#include "view/window_paint.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstring>
#include "base/program.h"
#include "calendar/dates.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/paint_geometry.h"

RECT MonthTitleRect;

namespace {

constexpr int FIRST_ROW_MIDDLE_BUTTON = IDC_DAY_BASE + 4;  // first row, fourth column
constexpr int FIFTH_ROW_BUTTON = IDC_DAY_BASE + 30;         // fifth row, second column

EdgeBox BoxOf(const RECT& rect)
{
    return EdgeBox{rect.left, rect.top, rect.right, rect.bottom};
}

void DrawResourceIcon(HDC dc, const char* name, int x, int y)
{
    HICON icon = LoadIconA(AppInstance, name);
    if (icon)
        DrawIcon(dc, x, y, icon);
}

// DrawIcon draws at the system's icon size, which grows on larger displays.
int CornerIconWidth()
{
    const int width = GetSystemMetrics(SM_CXICON);
    return width > 0 ? width : CORNER_ICON_SIZE;
}

void DrawCornerIcons(HDC dc, int width)
{
    DrawResourceIcon(dc, "ICO_UL", CORNER_ICON_MARGIN, CORNER_ICON_MARGIN);
    DrawResourceIcon(dc, "ICO_UR", RightIconLeft(width, CornerIconWidth()), CORNER_ICON_MARGIN);
}

// A white row under a black one, the edge under the menu bar.
void DrawTitleLines(HDC dc, int width)
{
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, width, 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, width, 0);
    SelectObject(dc, previousPen);
}

// The top and left edges lie on the fill's first row and column, the bottom
// and right ones just outside it: a one-pixel sunken border.
void DrawGridArea(HDC dc, const RECT& grid)
{
    if (HBRUSH brush = CreateSolidBrush(ColorTable[CT_BACKGROUND])) {
        FillRect(dc, &grid, brush);
        DeleteObject(brush);
    }
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, grid.right, grid.top, nullptr);
    LineTo(dc, grid.left, grid.top);
    LineTo(dc, grid.left, grid.bottom);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    LineTo(dc, grid.right, grid.bottom);
    LineTo(dc, grid.right, grid.top);
    SelectObject(dc, previousPen);
}

PixelPoint LogoPosition(HWND window, const RECT& grid, int clientHeight)
{
    if (GeneralSettings.AltLayout == 0)
        return StandardLogoPosition(BoxOf(grid), BoxOf(GetControlRect(window, FIFTH_ROW_BUTTON)));
    return AlternativeLogoPosition(BoxOf(grid), BoxOf(GetControlRect(window, IDC_CLOSE)),
                                   BoxOf(GetControlRect(window, IDC_EVENT_LIST)), clientHeight);
}

void DrawLogo(HDC dc, PixelPoint at)
{
    HBITMAP logo = LoadBitmapA(AppInstance, "BMP_LOGO1");
    HBITMAP mask = LoadBitmapA(AppInstance, "BMP_MASK1");
    if (logo)
        DrawMaskedBitmap(dc, logo, mask, at.x, at.y);
    if (logo)
        DeleteObject(logo);
    if (mask)
        DeleteObject(mask);
}

void SelectFontIfMade(HDC dc, FontSlot slot)
{
    if (HFONT font = static_cast<HFONT>(CreatedFonts[slot]))
        SelectObject(dc, font);
}

// How many bytes of name, cut at a character's end, fit in width: at least
// one character, so that every column keeps a letter.
int LengthThatFits(HDC dc, const char* name, int width)
{
    const int whole = static_cast<int>(std::strlen(name));
    int fits = 0;
    for (const char* next = name; *next != '\0';) {
        const char* after = CharNextA(next);
        if (after == next)
            break;
        const int length = static_cast<int>(after - name);
        SIZE extent = {};
        if (fits > 0 && (!GetTextExtentPointA(dc, name, length, &extent) || extent.cx > width))
            break;
        fits = length;
        next = after;
    }
    return fits < whole ? fits : whole;
}

// The English names give their first three letters in the standard layout,
// the first one in the narrower alternative one; regional abbreviations
// come whole (one character in the alternative layout) and are cut to what
// fits their column.
int WeekdayNameLength(HDC dc, const char* name, int columnWidth)
{
    const int whole = static_cast<int>(std::strlen(name));
    if (!ShownNames.regional) {
        const int letters = GeneralSettings.AltLayout == 0 ? 3 : 1;
        return letters < whole ? letters : whole;
    }
    if (GeneralSettings.AltLayout != 0 && whole > 0)
        return static_cast<int>(CharNextA(name) - name);
    return LengthThatFits(dc, name, columnWidth);
}

// The week's days over the columns, from the grid's first weekday.
// Returns the grid's horizontal centre.
int DrawWeekdayNames(HDC dc, HWND window, int gridTop)
{
    SelectFontIfMade(dc, FT_WEEKDAY_NAME);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SetTextColor(dc, ColorTable[CT_WEEKDAY_NAME]);

    const RECT middle = GetControlRect(window, FIRST_ROW_MIDDLE_BUTTON);
    const int y = CentredTop(gridTop, middle.top, metrics.tmHeight);
    for (int i = 0; i < 7; ++i) {
        const RECT column = GetControlRect(window, IDC_DAY_BASE + 1 + i);
        const int weekday = WeekdayOfColumn(i, MonthGrid.weekStart);
        const char* name = ShownNames.regional ? ShownShortWeekdayName(weekday) : WEEKDAY_NAMES[weekday];
        const int length = WeekdayNameLength(dc, name, column.right - column.left);
        SIZE extent = {};
        GetTextExtentPointA(dc, name, length, &extent);
        TextOutA(dc, Half(column.left + column.right - extent.cx), y, name, length);
    }
    return Half(middle.left + middle.right);
}

// The month font at another height: a character or a cell height as the
// font has it, and a set width shrinking with it.
HFONT MonthFontAtHeight(const LOGFONTA& font, int fullHeight, int height)
{
    LOGFONTA scaled = font;
    scaled.lfHeight = font.lfHeight < 0 ? -height : height;
    scaled.lfWidth = MulDiv(font.lfWidth, height, fullHeight);
    return CreateFontIndirectA(&scaled);
}

// What trying a height of the month font needs.
struct TitleProbe {
    HDC dc;
    const char* text;
    int length;
    LOGFONTA font;
    int fullHeight;
    int centreX;
    int shadow;
    ColumnSpan room;
};

bool TitleFitsAtHeight(int32_t height, void* context)
{
    const TitleProbe* probe = static_cast<const TitleProbe*>(context);
    HFONT font = MonthFontAtHeight(probe->font, probe->fullHeight, height);
    if (!font)
        return false;
    HGDIOBJ previous = SelectObject(probe->dc, font);
    SIZE extent = {};
    const bool measured = GetTextExtentPointA(probe->dc, probe->text, probe->length, &extent) != 0;
    SelectObject(probe->dc, previous);
    DeleteObject(font);
    return measured && TitleFits(MonthTitleColumns(probe->centreX, extent.cx, probe->shadow), probe->room);
}

// The month font, scaled down just enough for the title to fit the room,
// made for this paint only (the stored font stays as it is). Null when the
// font is not known or no height fits.
HFONT FittedMonthFont(HDC dc, const char* title, int length, int centreX, int shadow, ColumnSpan room)
{
    HFONT font = static_cast<HFONT>(CreatedFonts[FT_MONTH_NAME]);
    TitleProbe probe = {dc, title, length, {}, 0, centreX, shadow, room};
    if (!font || GetObjectA(font, sizeof probe.font, &probe.font) != sizeof probe.font)
        return nullptr;
    if (probe.font.lfHeight == 0) {
        // The face's own size: scaled from the cell height it has.
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        probe.font.lfHeight = metrics.tmHeight;
    }
    probe.fullHeight = probe.font.lfHeight < 0 ? -probe.font.lfHeight : probe.font.lfHeight;
    const int height = LargestFittingHeight(probe.fullHeight, TitleFitsAtHeight, &probe);
    return height > 0 ? MonthFontAtHeight(probe.font, probe.fullHeight, height) : nullptr;
}

// A title wider than the room between the corner icons is drawn in a
// smaller copy of the month font; one that fits is drawn as it is.
void DrawMonthTitle(HDC dc, int centreX, const RECT& grid, int clientWidth)
{
    SelectFontIfMade(dc, FT_MONTH_NAME);
    const int month = DisplayedDate.month;
    const char* name = ShownMonthName(month);
    char title[64];
    int length = FormatBounded(title, sizeof title, "%s, %d", name,
                               static_cast<int>(DisplayedDate.year + 1900));
    if (length < 0)
        length = static_cast<int>(std::strlen(title));

    SIZE extent = {};
    GetTextExtentPointA(dc, title, length, &extent);
    const int shadow = GeneralSettings.DropShadow;
    const ColumnSpan room = MonthTitleRoom(clientWidth, CornerIconWidth());
    // The area a month change invalidates: what any title can cover.
    const EdgeBox area = MonthTitleArea(BoxOf(grid), room, extent.cy, shadow);
    MonthTitleRect = RECT{area.left, area.top, area.right, area.bottom};

    HFONT fitted = nullptr;
    if (!TitleFits(MonthTitleColumns(centreX, extent.cx, shadow), room)) {
        fitted = FittedMonthFont(dc, title, length, centreX, shadow, room);
        if (fitted) {
            SelectObject(dc, fitted);
            GetTextExtentPointA(dc, title, length, &extent);
        }
    }
    const int x = centreX - Half(extent.cx);
    const int top = CentredTop(0, grid.top, extent.cy);

    // Nothing may be left outside that area for the next month to leave behind.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetTextColor(dc, ColorTable[CT_MONTH_SHADOW]);
    TextOutA(dc, x + shadow, top + shadow, title, length);
    SetTextColor(dc, ColorTable[CT_MONTH_NAME]);
    TextOutA(dc, x, top, title, length);
    if (saved)
        RestoreDC(dc, saved);
    if (fitted) {
        SelectFontIfMade(dc, FT_MONTH_NAME);
        DeleteObject(fitted);
    }
}

}  // namespace

RECT GetControlRect(HWND window, int id)
{
    RECT rect = {0, 0, 0, 0};
    HWND control = GetDlgItem(window, id);
    if (!control || !GetClientRect(control, &rect))
        return rect;
    MapWindowPoints(control, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Each step draws over the ones before: icons, lines, grid, logo, names, title.
LRESULT PaintMainWindow(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return 0;
    SetBkMode(dc, TRANSPARENT);
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);

    DrawCornerIcons(dc, client.right);
    if (TitleHidden == 0)
        DrawTitleLines(dc, client.right);

    const RECT grid = GetControlRect(window, IDC_GRID_FRAME);
    DrawGridArea(dc, grid);

    // The mask needs the default black text and white background still set.
    DrawLogo(dc, LogoPosition(window, grid, client.bottom));

    HGDIOBJ previousFont = GetCurrentObject(dc, OBJ_FONT);
    const int centreX = DrawWeekdayNames(dc, window, grid.top);
    DrawMonthTitle(dc, centreX, grid, client.right);
    SelectObject(dc, previousFont);

    EndPaint(window, &paint);
    return 0;
}

LRESULT OnPaletteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    InvalidateRect(window, nullptr, TRUE);
    return DefWindowProcA(window, message, wParam, lParam);
}
