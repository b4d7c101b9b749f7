/*
 * Checks the main window's painting by its pixels. The fixture puts known colours, a date and
 * fonts into the program's globals; a small test window hands WM_PAINT and the palette messages to
 * the painting code, and its client area is captured from the screen. Captures are compared with
 * rectangles worked out from the layout's shape and from text measured in the same font. A test
 * that varies a global must set it before PaintShape, which creates, paints and captures the
 * window in one go.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "app/app_globals.h"
#include "calendar/date_names.h"
#include "calendar/dates.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/view/paint_pixels.h"
#include "view/window_paint.h"

namespace {

// These colours all differ, so a pixel of the title, its shadow, a weekday name or a background
// can't be mistaken for another, and InkBox can find a text by colour alone.
constexpr COLORREF DIALOG_BACK = RGB(192, 192, 192);
constexpr COLORREF GRID_BACK = RGB(0, 128, 128);
constexpr COLORREF TITLE = RGB(0, 255, 255);
constexpr COLORREF SHADOW = RGB(128, 128, 128);
constexpr COLORREF WEEKDAY = RGB(255, 255, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr char TEST_CLASS[] = "PaintTestWindow";

// The two layouts' shapes: where the grid, its buttons, the list and the
// Close button lie, in client pixels.
struct Shape {
    const char* name;
    int altLayout;
    SIZE client;
    RECT grid;
    POINT firstButton;
    // The pitch runs from one button's left or top edge to the next one's, gap included: 40 with
    // 36-pixel buttons leaves 4 pixels between columns.
    SIZE button, pitch;
    RECT list, close;
};
constexpr Shape STANDARD = {"standard", 0, {320, 420}, {10, 70, 310, 310}, {18, 100},
                            {36, 30}, {40, 34}, {10, 320, 310, 400}, {250, 402, 310, 418}};
constexpr Shape ALTERNATIVE = {"alternative", 1, {480, 300}, {8, 60, 290, 290}, {14, 90},
                               {36, 30}, {40, 33}, {300, 60, 470, 250}, {400, 260, 470, 285}};

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        return PaintMainWindow(window);
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        return OnPaletteMessage(window, message, wParam, lParam);
    // The test class has no background brush, so the erase has to be done here. The colour is read
    // from ColorTable at each erase, and the 1 tells the system that the background is done.
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(ColorTable[CT_DIALOG_BACK]);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns nothing because ASSERT_NE can only be used in a void function. WS_VISIBLE is left out of
// the style, which keeps the child hidden.
void AddChild(HWND parent, const char* type, int id, DWORD style, const RECT& at)
{
    HWND child = CreateWindowExA(0, type, "", WS_CHILD | style, at.left, at.top, at.right - at.left,
                                 at.bottom - at.top, parent, reinterpret_cast<HMENU>(id),
                                 AppInstance, nullptr);
    ASSERT_NE(child, nullptr) << type << " " << id;
}

// Children stay hidden, so that what shows is the main window's own painting.
// The window stands away from the screen's corner, so that client and screen
// coordinates differ.
HWND CreateShapedWindow(const Shape& shape)
{
    // A popup without a border has a client area as large as the window, so the shape's size can
    // be passed unchanged. Topmost keeps ordinary windows from covering it, which matters because
    // the capture is taken from the screen.
    HWND window = CreateWindowExA(WS_EX_TOPMOST, TEST_CLASS, "Daymark", WS_POPUP, 30, 20,
                                  shape.client.cx, shape.client.cy, nullptr, nullptr, AppInstance,
                                  nullptr);
    EXPECT_NE(window, nullptr);
    if (!window)
        return nullptr;
    AddChild(window, "STATIC", IDC_GRID_FRAME, SS_BLACKFRAME, shape.grid);
    // Seven buttons to a row, with ids counted from IDC_DAY_BASE + 1. In the standard shape k = 8
    // is column 1 of row 1, at x = 18 + 40 = 58 and y = 100 + 34 = 134.
    for (int k = 0; k < DAY_BUTTON_COUNT; ++k) {
        const int x = shape.firstButton.x + (k % 7) * shape.pitch.cx;
        const int y = shape.firstButton.y + (k / 7) * shape.pitch.cy;
        AddChild(window, "BUTTON", IDC_DAY_BASE + 1 + k, BS_OWNERDRAW,
                 RECT{x, y, x + shape.button.cx, y + shape.button.cy});
    }
    // LBS_DISABLENOSCROLL keeps the scroll bar in place while the list is empty; without it the
    // client area would reach to the border and the check of the list's right edge would fail.
    AddChild(window, "LISTBOX", IDC_EVENT_LIST, WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_OWNERDRAWVARIABLE,
             shape.list);
    AddChild(window, "BUTTON", IDC_CLOSE, BS_PUSHBUTTON, shape.close);
    return window;
}

class WindowPaintTest : public ::testing::Test {
protected:
    // The class is registered once for all the tests. AppInstance is set first, as the
    // registration, the windows and the final UnregisterClassA all use it.
    static void SetUpTestSuite()
    {
        AppInstance = GetModuleHandleA(nullptr);
        WNDCLASSA type = {};
        type.lpfnWndProc = TestWindowProc;
        type.hInstance = AppInstance;
        type.hCursor = LoadCursor(nullptr, IDC_ARROW);
        type.lpszClassName = TEST_CLASS;
        ASSERT_NE(RegisterClassA(&type), 0);
    }
    static void TearDownTestSuite() { UnregisterClassA(TEST_CLASS, AppInstance); }

    void SetUp() override
    {
        // The old values are saved before anything is overwritten, so that TearDown can put them
        // back for tests that run later in the same process.
        std::memcpy(savedColours, ColorTable, sizeof savedColours);
        savedGeneral = GeneralSettings;
        savedDate = DisplayedDate;
        ColorTable[CT_DIALOG_BACK] = DIALOG_BACK;
        ColorTable[CT_BACKGROUND] = GRID_BACK;
        ColorTable[CT_MONTH_NAME] = TITLE;
        ColorTable[CT_MONTH_SHADOW] = SHADOW;
        ColorTable[CT_WEEKDAY_NAME] = WEEKDAY;
        GeneralSettings.DropShadow = 5;
        // The year counts from 1900 and the month from zero, so 96 and 5 give the "June, 1996"
        // that the title test expects.
        DisplayedDate = CalendarDate{96, 5, 6, 1};  // June 1996
        TitleHidden = 0;
        CreateDefaultFonts();
    }
    void TearDown() override
    {
        // The window goes first, while the fonts and colours its painting uses are still there.
        if (window)
            DestroyWindow(window);
        DeleteCreatedFonts();
        std::memcpy(ColorTable, savedColours, sizeof savedColours);
        GeneralSettings = savedGeneral;
        DisplayedDate = savedDate;
        TitleHidden = 0;
    }

    // Shows a window of the shape, lets it paint and captures its client area.
    void PaintShape(const Shape& shape, Canvas* canvas)
    {
        // Tests call this several times in a loop; the window of the previous round must not stay
        // on the screen beside or over the new one.
        if (window)
            DestroyWindow(window);
        GeneralSettings.AltLayout = shape.altLayout;
        window = CreateShapedWindow(shape);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        // TRUE asks for an erase as well. UpdateWindow sends the WM_PAINT at once instead of
        // leaving it to a message loop, which the tests don't run, and GdiFlush carries out
        // batched drawing before the screen is read.
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        GdiFlush();
        CaptureClient(window, canvas);
    }

    ColorRef savedColours[COLOR_SLOT_COUNT];
    GeneralSettingsRecord savedGeneral;
    CalendarDate savedDate;
    // The window last shown by PaintShape, or null. A failed creation stores null here too, so a
    // destroyed handle isn't destroyed again in TearDown.
    HWND window = nullptr;
};

TEST_F(WindowPaintTest, ControlRectsAreInTheMainWindowsClientCoordinates)
{
    Canvas canvas(STANDARD.client.cx, STANDARD.client.cy);
    PaintShape(STANDARD, &canvas);
    // RECT has no comparison of its own; comparing the descriptions also makes a failure show both
    // rectangles.
    EXPECT_EQ(Describe(GetControlRect(window, IDC_GRID_FRAME)), Describe(STANDARD.grid));
    // Button 9 is the second in the second row: 58 + 36 = 94 and 134 + 30 = 164 give its right and
    // bottom.
    EXPECT_EQ(Describe(GetControlRect(window, IDC_DAY_BASE + 9)), Describe(RECT{58, 134, 94, 164}));
    // The list box's rectangle lies inside its border and scroll bar.
    RECT list = GetControlRect(window, IDC_EVENT_LIST);
    EXPECT_EQ(list.left, STANDARD.list.left + 1);
    EXPECT_EQ(list.top, STANDARD.list.top + 1);
    EXPECT_EQ(list.bottom, STANDARD.list.bottom - 1);
    // The scroll bar's width depends on the system's settings, so the test only asks that border
    // and bar take more than 11 pixels.
    EXPECT_LT(list.right, STANDARD.list.right - 1 - 10);
    EXPECT_EQ(Describe(GetControlRect(window, 999)), Describe(RECT{0, 0, 0, 0}));
}

// The frame is one pixel thick, with its right and bottom lines on the grid's exclusive edges. In
// the standard shape the black top line runs from x = 10 through 310 and owns the top right
// corner; the white bottom line owns the bottom left one.
TEST_F(WindowPaintTest, GridAreaHasASunkenFrameInBothLayouts)
{
    for (const Shape& shape : {STANDARD, ALTERNATIVE}) {
        Canvas canvas(shape.client.cx, shape.client.cy);
        PaintShape(shape, &canvas);
        const RECT g = shape.grid;
        for (int x = g.left; x <= g.right; ++x)
            EXPECT_EQ(canvas.Pixel(x, g.top), BLACK) << shape.name << " top edge at " << x;
        for (int y = g.top; y < g.bottom; ++y)
            EXPECT_EQ(canvas.Pixel(g.left, y), BLACK) << shape.name << " left edge at " << y;
        for (int x = g.left; x < g.right; ++x)
            EXPECT_EQ(canvas.Pixel(x, g.bottom), WHITE) << shape.name << " bottom edge at " << x;
        for (int y = g.top + 1; y <= g.bottom; ++y)
            EXPECT_EQ(canvas.Pixel(g.right, y), WHITE) << shape.name << " right edge at " << y;

        // Below the weekday names the grid holds nothing but its colour
        // (the day buttons are hidden, and there is no logo resource).
        const RECT below = {g.left + 1, shape.firstButton.y, g.right, g.bottom};
        // Searching the whole canvas also shows that the grid's colour doesn't spill over the
        // frame.
        EXPECT_EQ(Describe(InkBox(canvas, GRID_BACK)), Describe(RECT{g.left + 1, g.top + 1, g.right, g.bottom}))
            << shape.name;
        // The ink box would accept holes inside it, so each pixel is checked here. ASSERT stops at
        // the first wrong one instead of reporting thousands.
        for (int y = below.top; y < below.bottom; ++y)
            for (int x = below.left; x < below.right; ++x)
                ASSERT_EQ(canvas.Pixel(x, y), GRID_BACK) << shape.name << " at " << x << "," << y;

        EXPECT_EQ(canvas.Pixel(g.left - 1, g.top + 10), DIALOG_BACK) << shape.name;
        EXPECT_EQ(canvas.Pixel(g.right + 1, g.top + 10), DIALOG_BACK) << shape.name;
        EXPECT_EQ(canvas.Pixel(g.left + 10, g.bottom + 1), DIALOG_BACK) << shape.name;
    }
}

TEST_F(WindowPaintTest, TitleLinesOnlyWhileTheTitleShows)
{
    // The two rows at the top of the client area: black over white while the title shows, plain
    // background when it is hidden. The grid's frame is drawn in both cases.
    struct Case {
        int titleHidden;
        COLORREF row0, row1;
    } cases[] = {{0, BLACK, WHITE}, {1, DIALOG_BACK, DIALOG_BACK}};
    for (const Case& c : cases) {
        TitleHidden = c.titleHidden;
        Canvas canvas(STANDARD.client.cx, STANDARD.client.cy);
        PaintShape(STANDARD, &canvas);
        for (int x = 0; x < STANDARD.client.cx; ++x) {
            ASSERT_EQ(canvas.Pixel(x, 0), c.row0) << "TitleHidden " << c.titleHidden << " at " << x;
            ASSERT_EQ(canvas.Pixel(x, 1), c.row1) << "TitleHidden " << c.titleHidden << " at " << x;
        }
        EXPECT_EQ(canvas.Pixel(STANDARD.grid.left, STANDARD.grid.top), BLACK);
    }
}

TEST_F(WindowPaintTest, MonthTitleAndShadowAboveTheGrid)
{
    const char title[] = "June, 1996";
    const int length = static_cast<int>(std::strlen(title));
    HFONT font = static_cast<HFONT>(CreatedFonts[FT_MONTH_NAME]);
    // The extent is the size of the text's cell, which decides where the text is placed; the ink
    // box is the part of that cell the glyphs really colour. The test needs both.
    SIZE extent = {};
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    GetTextExtentPoint32A(screen, title, length, &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    const RECT ink = ReferenceInk(font, title, length);
    ASSERT_GT(extent.cy, 0);

    for (int shadow : {5, 0}) {
        GeneralSettings.DropShadow = shadow;
        Canvas canvas(STANDARD.client.cx, STANDARD.client.cy);
        PaintShape(STANDARD, &canvas);
        const RECT g = STANDARD.grid;
        EXPECT_EQ(MonthTitleRect.left, g.left) << shadow;
        EXPECT_EQ(MonthTitleRect.right, g.right) << shadow;
        // The shadow adds to the rectangle's height at the bottom only; its top is worked out from
        // the text's height alone.
        EXPECT_EQ(MonthTitleRect.bottom - MonthTitleRect.top, extent.cy + shadow) << shadow;

        // Centred over the grid's middle column and between the top and the grid.
        const int middleColumn = STANDARD.firstButton.x + 3 * STANDARD.pitch.cx + STANDARD.button.cx / 2;
        RECT expected = ink;
        // The middle column's centre is 18 + 3 * 40 + 18 = 156, not the grid's own centre at 160.
        // A text 100 wide and 20 high would start at x = 156 - 50 = 106 and y = (70 - 20) / 2 =
        // 25.
        OffsetRect(&expected, middleColumn - extent.cx / 2, (g.top - extent.cy) / 2);
        EXPECT_EQ(MonthTitleRect.top, (g.top - extent.cy) / 2) << shadow;
        // Leaves out the two title lines at the top and stops just before the grid's frame.
        const RECT above = {0, 2, STANDARD.client.cx, g.top};
        EXPECT_EQ(Describe(InkBox(canvas, TITLE, above)), Describe(expected)) << shadow;

        const RECT shadowInk = InkBox(canvas, SHADOW, above);
        if (shadow == 0) {
            EXPECT_EQ(shadowInk.right, 0) << "the title hides its shadow";
        } else {
            // Only the right and bottom edges are compared, because the title is drawn over the
            // shadow and may cover its left and top ones.
            EXPECT_EQ(shadowInk.right, expected.right + shadow);
            EXPECT_EQ(shadowInk.bottom, expected.bottom + shadow);
        }
    }
}

// The names over the columns from the grid's first weekday: the English
// ones by three letters or one, regional abbreviations whole (one
// character in the alternative layout) or cut to what fits the column.
TEST_F(WindowPaintTest, WeekdayNamesThreeLettersOrOne)
{
    HFONT font = static_cast<HFONT>(CreatedFonts[FT_WEEKDAY_NAME]);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);

    const char* const english[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* const regional[] = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."};
    DateNamesRecord longNames;
    SetEnglishNames(&longNames);
    longNames.regional = true;
    for (int d = 0; d < 7; ++d)
        CopyDateName(longNames.shortWeekdays[d], regional[d]);
    // Far too wide for a 36-pixel column, so the standard layout has to cut it.
    CopyDateName(longNames.shortWeekdays[3], "Mittwochmittwochmittwoch");
    const struct {
        const char* name;
        int weekStart;
        const DateNamesRecord* names;
    } cases[] = {{"Sunday first", 0, nullptr}, {"Monday first", 1, nullptr},
                 {"Saturday first", 6, nullptr}, {"regional, Monday first", 1, &longNames}};
    // The fixture doesn't save these two globals, so the test restores them itself: the names
    // after each case, the grid at the end.
    const DateNamesRecord savedNames = ShownNames;
    const MonthGridRecord savedGrid = MonthGrid;
    for (const auto& c : cases) {
        MonthGrid.weekStart = c.weekStart;
        if (c.names)
            ShownNames = *c.names;
        for (const Shape& shape : {STANDARD, ALTERNATIVE}) {
            Canvas canvas(shape.client.cx, shape.client.cy);
            PaintShape(shape, &canvas);
            const int y = (shape.grid.top + shape.firstButton.y - metrics.tmHeight) / 2;
            for (int i = 0; i < 7; ++i) {
                // With the week starting on 6, column 0 shows weekday 6 (Saturday) and column 1
                // wraps to 0 (Sunday).
                const int weekday = (i + c.weekStart) % 7;
                const int left = shape.firstButton.x + i * shape.pitch.cx;
                const int right = left + shape.button.cx;
                const char* name = c.names ? ShownNames.shortWeekdays[weekday] : english[weekday];
                int letters = shape.altLayout ? 1 : 3;
                SIZE extent = {};
                if (c.names && !shape.altLayout) {
                    // The longest start that fits the column, one letter at least.
                    letters = static_cast<int>(std::strlen(name));
                    while (letters > 1 && GetTextExtentPoint32A(screen, name, letters, &extent) &&
                           extent.cx > shape.button.cx)
                        --letters;
                }
                // Measured again for the final count: the loop can end at one letter with the
                // extent of two, and the other cases haven't measured anything yet.
                GetTextExtentPoint32A(screen, name, letters, &extent);
                RECT expected = ReferenceInk(font, name, letters);
                OffsetRect(&expected, (left + right - extent.cx) / 2, y);
                // Two pixels more on each side is half the gap between buttons, so neighbouring
                // search areas meet without overlapping: 16 to 56, then 56 to 96.
                const RECT column = {left - 2, shape.grid.top + 1, right + 2, shape.firstButton.y};
                EXPECT_EQ(Describe(InkBox(canvas, WEEKDAY, column)), Describe(expected))
                    << c.name << ", " << shape.name << " " << name;
            }
        }
        ShownNames = savedNames;
    }
    MonthGrid = savedGrid;
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
}

TEST_F(WindowPaintTest, PaletteChangeRedrawsTheWholeWindow)
{
    for (UINT message : {WM_PALETTECHANGED, WM_QUERYNEWPALETTE}) {
        Canvas canvas(STANDARD.client.cx, STANDARD.client.cy);
        PaintShape(STANDARD, &canvas);
        RECT pending = {};
        // Nothing may be waiting beforehand, or the update rectangle found after the message would
        // prove nothing. FALSE keeps the query itself from erasing.
        ASSERT_FALSE(GetUpdateRect(window, &pending, FALSE)) << "painted already";
        // Stale pixels that only an erase removes.
        HDC dc = GetDC(window);
        const RECT stale = {0, 0, 8, 8};
        FillRect(dc, &stale, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(window, dc);

        // Another program's window is not told apart from ours.
        SendMessageA(window, message, reinterpret_cast<WPARAM>(GetDesktopWindow()), 0);
        ASSERT_TRUE(GetUpdateRect(window, &pending, FALSE)) << message;
        EXPECT_EQ(Describe(pending), Describe(RECT{0, 0, STANDARD.client.cx, STANDARD.client.cy}));
        // Runs the erase and the paint that the message made due. The pixel at (5, 5) lies in the
        // black square and below the title lines, so only the erase can turn it back to the
        // background colour.
        UpdateWindow(window);
        CaptureClient(window, &canvas);
        EXPECT_EQ(canvas.Pixel(5, 5), DIALOG_BACK) << message;
    }
}

}  // namespace
