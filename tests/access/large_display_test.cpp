// The running program on displays of 96, 120 and 192 dots per inch, set as
// Wine reads it (HKCU\Control Panel\Desktop, LogPixels, at the start of
// each process), read from the screen: its texts grow with the display,
// and everything it draws (title, weekday names, day numbers, list lines,
// corner icons and logo) lies whole inside the window.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "resources/resource.h"
#include "tests/access/outside_view.h"
#include "tests/app/process_helpers.h"
#include "tests/support/display_resolution.h"
#include "tests/support/temp_folder.h"
#include "tests/view/paint_pixels.h"

namespace {

// Colours that nothing else in the window has.
constexpr COLORREF TITLE = RGB(0xe0, 0x00, 0x20);
constexpr COLORREF SHADOW = RGB(0x20, 0x40, 0x60);
constexpr COLORREF WEEKDAY = RGB(0xe0, 0xe0, 0x00);
constexpr COLORREF NUMBER = RGB(0x00, 0x00, 0x80);
constexpr COLORREF HEADING = RGB(0x00, 0xa0, 0x00);
constexpr COLORREF EVENT = RGB(0xa0, 0x00, 0xa0);
constexpr COLORREF DIALOG_BACK = RGB(0xc0, 0xc0, 0xc0);
constexpr COLORREF GRID_BACK = RGB(0x00, 0x80, 0x80);

const char COLOURS[] =
    "[Colors]\r\nMonthName=2000e0\r\nMonthShadow=604020\r\nWeekdayName=00e0e0\r\nDateNumber=800000\r\n"
    "EventDate=0000ff\r\nTodayHeader=00a000\r\nEventLine=a000a0\r\nDialogBack=c0c0c0\r\nBackground=808000\r\n"
    // A title that fits between the icons in both layouts at every size,
    // so that it is never drawn smaller to fit.
    "[Fonts]\r\nMonthName=-14,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,\r\n";

int Height(const RECT& box) { return box.bottom - box.top; }
int Width(const RECT& box) { return box.right - box.left; }

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.right > inner.left && inner.left >= outer.left && inner.top >= outer.top &&
           inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// A control's client rectangle in the main window's client coordinates,
// as the program itself places its drawing.
RECT ControlRect(HWND window, int id)
{
    RECT rect = {};
    HWND control = GetDlgItem(window, id);
    GetClientRect(control, &rect);
    MapWindowPoints(control, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// What one start of the program at one resolution showed.
struct Shot {
    int dpi;
    int width, height;
    RECT title, weekdays, number, heading, event;
    bool iconWhole, logoWhole;
    int itemHeight;
    std::string failure;
};

// The pixels of an icon of the program drawn at the size Wine gives icons
// at that resolution, on the window's background, against the capture.
bool IconShowsWhole(HMODULE program, const char* name, const Canvas& capture, int x, int y, int size)
{
    HICON icon = static_cast<HICON>(LoadImageA(program, name, IMAGE_ICON, size, size, 0));
    if (!icon)
        return false;
    Canvas reference(size, size);
    reference.Fill(DIALOG_BACK);
    DrawIconEx(reference.dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    if (x < 0 || y < 0 || x + size > capture.width() || y + size > capture.height())
        return false;
    int differences = 0;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            differences += capture.Pixel(x + i, y + j) != reference.Pixel(i, j);
    return differences == 0;
}

// The logo's pixels where its mask lets them show, against the capture.
bool LogoShowsWhole(HMODULE program, const Canvas& capture, int x, int y)
{
    HBITMAP logo = static_cast<HBITMAP>(LoadImageA(program, "BMP_LOGO1", IMAGE_BITMAP, 0, 0, 0));
    HBITMAP mask = static_cast<HBITMAP>(LoadImageA(program, "BMP_MASK1", IMAGE_BITMAP, 0, 0, 0));
    bool whole = logo && mask && x >= 0 && y >= 0 && x + 120 <= capture.width() && y + 32 <= capture.height();
    if (whole) {
        Canvas picture(120, 32), shape(120, 32);
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(source, logo);
        BitBlt(picture.dc(), 0, 0, 120, 32, source, 0, 0, SRCCOPY);
        SelectObject(source, mask);
        BitBlt(shape.dc(), 0, 0, 120, 32, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
        int shown = 0;
        for (int j = 0; j < 32; ++j) {
            for (int i = 0; i < 120; ++i) {
                if (shape.Pixel(i, j) != RGB(255, 255, 255))
                    continue;
                ++shown;
                whole = whole && capture.Pixel(x + i, y + j) == picture.Pixel(i, j);
            }
        }
        whole = whole && shown > 100;
    }
    if (logo)
        DeleteObject(logo);
    if (mask)
        DeleteObject(mask);
    return whole;
}

Shot Photograph(int dpi, const char* layout, const std::string& profile)
{
    Shot shot = {};
    shot.dpi = dpi;
    SetLogPixels(dpi);
    RunningProgram daymark(StartProgram(WinePath(DAYMARK_EXE), profile + " 60"));
    HWND window = WaitForShownMainWindow();
    if (!window) {
        shot.failure = "no window";
        return shot;
    }
    RECT client;
    GetClientRect(window, &client);
    shot.width = client.right;
    shot.height = client.bottom;
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    Canvas capture(client.right, client.bottom);
    // Read from the screen once the title has been painted.
    WaitFor([&] {
        HDC screen = GetDC(nullptr);
        BitBlt(capture.dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
        ReleaseDC(nullptr, screen);
        return Height(InkBox(capture, TITLE)) > 0 && Height(InkBox(capture, HEADING)) > 0;
    }, 10000);
    Sleep(300);
    HDC screen = GetDC(nullptr);
    BitBlt(capture.dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);

    shot.title = InkBox(capture, TITLE);
    shot.weekdays = InkBox(capture, WEEKDAY);
    // Day 10 (or 11 when 10 is today, whose square is another colour).
    const LocalDate today = Today();
    const LocalDate plain = OtherDayOfMonth(today, today.day == 10 ? 11 : 10);
    shot.number = InkBox(capture, NUMBER, ControlRect(window, DayButtonId(plain)));
    const RECT list = ControlRect(window, IDC_EVENT_LIST);
    shot.heading = InkBox(capture, HEADING, list);
    shot.event = InkBox(capture, EVENT, list);
    shot.itemHeight = static_cast<int>(SendMessageA(GetDlgItem(window, IDC_EVENT_LIST), LB_GETITEMHEIGHT, 0, 0));

    // Icons as Wine sizes them: 32 pixels at 96 dots per inch, in proportion above.
    const int iconSize = MulDiv(32, dpi, 96);
    HMODULE program = LoadLibraryExA(DAYMARK_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    shot.iconWhole = IconShowsWhole(program, "ICO_UL", capture, 5, 5, iconSize) &&
                     IconShowsWhole(program, "ICO_UR", capture, client.right - iconSize - 5, 5, iconSize);
    const RECT grid = ControlRect(window, IDC_GRID_FRAME);
    POINT logo;
    if (layout[0] == '0') {
        const RECT fifthRow = ControlRect(window, IDC_DAY_BASE + 30);
        logo = {grid.right - 135, (grid.bottom + fifthRow.bottom) / 2 - 16};
    } else {
        const RECT close = ControlRect(window, IDC_CLOSE);
        logo = {(grid.right + close.left) / 2 - 60, (list.bottom + client.bottom) / 2 - 16};
    }
    shot.logoWhole = LogoShowsWhole(program, capture, logo.x, logo.y);
    if (program)
        FreeLibrary(program);

    PostMessageA(window, WM_CLOSE, 0, 0);
    if (daymark.WaitForExit(20000) != 0)
        shot.failure = "did not end";
    return shot;
}

std::string Describe(const Shot& shot, const char* what, const RECT& box)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s at %d dpi: %ld,%ld-%ld,%ld in %dx%d", what, shot.dpi, box.left, box.top,
                  box.right, box.bottom, shot.width, shot.height);
    return text;
}

// A size at the resolution, from the one at 96: in proportion, within a
// pixel or two of rounding and hinting.
void ExpectScaled(const char* what, int at96, int size, int dpi)
{
    const double wanted = at96 * dpi / 96.0;
    const double slack = wanted * 0.12 > 2.0 ? wanted * 0.12 : 2.0;
    EXPECT_GT(at96, 0) << what;
    EXPECT_NEAR(size, wanted, slack) << what << " at " << dpi << " dpi, " << at96 << " at 96";
}

TEST(LargeDisplays, TextsGrowAndEverythingStaysInsideTheWindow)
{
    TempFolder folder;
    const LocalDate today = Today();
    char event[64];
    std::snprintf(event, sizeof event, "[Events]\r\nItem0=%02d/%02d/0000 Dentist\r\n", today.month, today.day);
    for (const char* layout : {"0", "1"}) {
        const std::string profile = folder.file(std::string("display") + layout + ".ini");
        WriteWholeFile(profile, std::string(event) + "[General]\r\nUseTray=0\r\nUseSound=0\r\nAltLayout=" + layout +
                                    "\r\n" + COLOURS);
        std::vector<Shot> shots;
        for (int dpi : {96, 120, 192})
            shots.push_back(Photograph(dpi, layout, profile));
        SetLogPixels(0);

        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string("layout ") + layout + ", " + std::to_string(shot.dpi) + " dpi");
            ASSERT_EQ(shot.failure, "");
            const RECT inside = {1, 1, shot.width - 1, shot.height - 1};
            for (const auto& part : {std::make_pair("title", shot.title), std::make_pair("weekdays", shot.weekdays),
                                     std::make_pair("number", shot.number), std::make_pair("heading", shot.heading),
                                     std::make_pair("event", shot.event)})
                EXPECT_TRUE(Inside(part.second, inside)) << Describe(shot, part.first, part.second);
            const int icon = MulDiv(32, shot.dpi, 96);
            EXPECT_GE(shot.title.left, 5 + icon) << Describe(shot, "title", shot.title);
            EXPECT_LE(shot.title.right, shot.width - 5 - icon) << Describe(shot, "title", shot.title);
            EXPECT_TRUE(shot.iconWhole) << "corner icons";
            EXPECT_TRUE(shot.logoWhole) << "logo";
        }
        const Shot& standard = shots[0];
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string("layout ") + layout);
            // How the title's comma is hinted makes its height at small sizes
            // a poor measure; its width grows as its font does.
            ExpectScaled("title width", Width(standard.title), Width(shot.title), shot.dpi);
            ExpectScaled("weekday names", Height(standard.weekdays), Height(shot.weekdays), shot.dpi);
            ExpectScaled("day number", Height(standard.number), Height(shot.number), shot.dpi);
            ExpectScaled("list heading", Height(standard.heading), Height(shot.heading), shot.dpi);
            ExpectScaled("list item", standard.itemHeight, shot.itemHeight, shot.dpi);
        }
    }
}

}  // namespace
