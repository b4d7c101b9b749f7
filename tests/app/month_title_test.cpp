// The month title on the real main window, in both layouts: it stays
// between the corner icons, centred where it always was; a title that fits
// is drawn as it always was; a month change leaves no pixels of the old one.
#include "tests/app/app_fixture.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "app/app_globals.h"
#include "calendar/dates.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/view/paint_pixels.h"
#include "view/window_paint.h"

namespace {

constexpr COLORREF DIALOG_BACK = RGB(192, 192, 192);
// The [Colors] values are hexadecimal with blue first, as in a COLORREF: 1ec80a is blue 30, green
// 200 and red 10.
constexpr COLORREF TITLE = RGB(10, 200, 30);
constexpr COLORREF SHADOW = RGB(90, 20, 140);
// The title's colours are in no icon, so that their ink is the title's alone.
const char TITLE_COLOURS[] = "[Colors]\r\nMonthName=1ec80a\r\nMonthShadow=8c145a\r\nDialogBack=c0c0c0\r\n";
constexpr int ICON_LEFT = 5;
constexpr int ICON_SIZE = 32;

// The measures kept here hold only after StartLayout, so each test starts a layout before it sizes
// a canvas or draws a reference.
class MonthTitle : public MainWindowTest {
protected:
    // `more` lands after the [Colors] section, so it has to open a section of its own, as the
    // [Fonts] cases do.
    void StartLayout(int altLayout, const std::string& more = "")
    {
        Start("[General]\r\nUseTray=0\r\nDropShadow=5\r\nAltLayout=" + std::to_string(altLayout) + "\r\n" +
              TITLE_COLOURS + more);
        RECT client;
        GetClientRect(Window(), &client);
        width = client.right;
        height = client.bottom;
        gridTop = GetControlRect(Window(), IDC_GRID_FRAME).top;
        // Day button 4 stands in the fourth of seven columns, so its middle is the grid's middle,
        // which need not be that of the window.
        const RECT middle = GetControlRect(Window(), IDC_DAY_BASE + 4);
        centreX = (middle.left + middle.right) / 2;
    }

    // What shows once every pending paint is done.
    void Capture(Canvas* canvas)
    {
        // Without RDW_INVALIDATE only the areas already marked for painting are drawn, so old
        // pixels that a month change failed to mark stay in the capture.
        RedrawWindow(Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        CaptureClient(Window(), canvas);
    }
    void CaptureFullRepaint(Canvas* canvas)
    {
        // Everything is invalidated and erased, child windows too, so that nothing painted earlier
        // survives.
        RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Capture(canvas);
    }

    static std::string TitleText()
    {
        char title[64];
        // Months count from 0 and years from 1900: month 11 of year 126 gives "December, 2026".
        std::snprintf(title, sizeof title, "%s, %d", MONTH_NAMES[DisplayedDate.month], DisplayedDate.year + 1900);
        return title;
    }

    void DrawIcons(Canvas* reference) const
    {
        reference->Fill(DIALOG_BACK);
        DrawIcon(reference->dc(), ICON_LEFT, ICON_LEFT, LoadIconA(AppInstance, "ICO_UL"));
        // Mirrors the left icon: in a client area 400 wide it starts at 363 and ends at 395, 5
        // pixels short of the edge.
        DrawIcon(reference->dc(), width - ICON_SIZE - ICON_LEFT, ICON_LEFT, LoadIconA(AppInstance, "ICO_UR"));
    }

    // The band above the grid as the title has always been drawn there: the
    // background, the two icons, then the shadow and the title in the font.
    void DrawUnscaledTitleBand(Canvas* reference, HFONT font) const
    {
        DrawIcons(reference);
        const std::string title = TitleText();
        HDC dc = reference->dc();
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent = {};
        GetTextExtentPointA(dc, title.c_str(), int(title.size()), &extent);
        const int x = centreX - extent.cx / 2;
        const int top = (gridTop - extent.cy) / 2;
        SetBkMode(dc, TRANSPARENT);
        // The shadow goes first, so that the title covers it where they overlap; the offset of 5
        // matches DropShadow=5 in StartLayout's profile.
        SetTextColor(dc, SHADOW);
        TextOutA(dc, x + 5, top + 5, title.c_str(), int(title.size()));
        SetTextColor(dc, TITLE);
        TextOutA(dc, x, top, title.c_str(), int(title.size()));
        // The font is the caller's, so the canvas must not keep it selected.
        SelectObject(dc, previous);
    }

    // Pixels of the area that differ between two captures.
    static int Differences(const Canvas& a, const Canvas& b, const RECT& area)
    {
        // The right and bottom edges are excluded, as usual for a RECT; the area must lie within
        // both canvases.
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
        return count;
    }

    int width = 0, height = 0, gridTop = 0, centreX = 0;
};

TEST_F(MonthTitle, EveryMonthStaysBetweenTheIconsCentredWhereItWas)
{
    for (int layout : {0, 1}) {
        SetClock(2026, 11, 21);
        StartLayout(layout);
        Canvas reference(width, height);
        DrawIcons(&reference);
        // However the titles are made to fit, the window's own font and its description must be
        // the same after all thirteen of them.
        const void* storedFont = CreatedFonts[FT_MONTH_NAME];
        const LogFontA storedDescription = FontTable[FT_MONTH_NAME];
        const RECT leftIcon = {ICON_LEFT, ICON_LEFT, ICON_LEFT + ICON_SIZE, ICON_LEFT + ICON_SIZE};
        const RECT rightIcon = {width - ICON_LEFT - ICON_SIZE, ICON_LEFT, width - ICON_LEFT, ICON_LEFT + ICON_SIZE};
        const RECT above = {0, 2, width, gridTop};
        for (int step = 0; step <= 12; ++step) {  // December 2026 and every month of 2027
            const std::string name = std::to_string(layout) + " " + TitleText();
            Canvas canvas(width, height);
            CaptureFullRepaint(&canvas);
            EXPECT_EQ(Differences(canvas, reference, leftIcon), 0) << name << ": the clock is drawn over";
            EXPECT_EQ(Differences(canvas, reference, rightIcon), 0) << name << ": the bell is drawn over";

            const RECT title = InkBox(canvas, TITLE, above);
            // The shadow lies 5 pixels lower than the title, so the search goes on 5 rows past the
            // grid's top.
            const RECT shadow = InkBox(canvas, SHADOW, RECT{0, 2, width, gridTop + 5});
            // Without any title ink the edges compared below would mean nothing, so the test stops
            // here.
            ASSERT_GT(title.right, title.left) << name;
            EXPECT_GE(title.left, leftIcon.right + 2) << name << " " << Describe(title);
            // The shadow reaches further right than the title, so it is held to the right limit
            // and the title to the left one, which is 5 + 32 + 2 = 39.
            EXPECT_LE(shadow.right, rightIcon.left - 2) << name << " " << Describe(shadow);
            // Letters need not fill their text box evenly, so the middle of the ink may be off by
            // 2 pixels across and by 3 in height.
            EXPECT_LE(std::abs((title.left + title.right) / 2 - centreX), 2) << name << " " << Describe(title);
            const int middleY = (title.top + title.bottom) / 2;
            EXPECT_LE(std::abs(middleY - gridTop / 2), 3) << name << " " << Describe(title);
            // SendMessageA returns only when the command is handled, so the next round's TitleText
            // already names the new month. The last step goes on to January 2028, which is not
            // checked.
            SendMessageA(Window(), WM_COMMAND, IDC_NEXT_MONTH, 0);
        }
        EXPECT_EQ(CreatedFonts[FT_MONTH_NAME], storedFont) << "the window's font is kept";
        EXPECT_EQ(std::memcmp(&FontTable[FT_MONTH_NAME], &storedDescription, sizeof storedDescription), 0);
        CloseWindowForNextStart();
    }
}

TEST_F(MonthTitle, ATitleThatFitsIsDrawnAsItAlwaysWas)
{
    // A short month in the default font, and a long one in a small font that
    // must not grow to fill the room.
    const struct { int layout; int month; const char* font; } cases[] = {
        {0, 4, ""},
        {0, 8, "[Fonts]\r\nMonthName=-12,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,\r\n"},
        {1, 8, "[Fonts]\r\nMonthName=-12,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,\r\n"},
        {1, 4, "[Fonts]\r\nMonthName=-20,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,\r\n"},
    };
    for (const auto& c : cases) {
        // Months 4 and 8 are May and September.
        SetClock(2027, c.month, 10);
        StartLayout(c.layout, c.font);
        Canvas canvas(width, height);
        CaptureFullRepaint(&canvas);
        Canvas reference(width, height);
        // The reference uses the window's stored font at its full size, so a title drawn smaller
        // or larger shows up as differing pixels.
        DrawUnscaledTitleBand(&reference, static_cast<HFONT>(CreatedFonts[FT_MONTH_NAME]));
        const std::string name = std::to_string(c.layout) + " " + TitleText() + " " + c.font;
        EXPECT_EQ(Differences(canvas, reference, RECT{0, 2, width, gridTop}), 0) << name;
        // Two bands that both lack the title would be equal as well, so its ink must be found.
        EXPECT_GT(InkBox(canvas, TITLE).right, 0) << name;
        CloseWindowForNextStart();
    }
}

TEST_F(MonthTitle, AMonthChangeLeavesWhatAFullRepaintShows)
{
    for (int layout : {0, 1}) {
        SetClock(2026, 7, 15);  // August: the longest titles follow
        StartLayout(layout);
        Canvas settled(width, height);
        // Gets the first paint out of the way; still pending, it would redraw the window at the
        // first step and hide leftover pixels.
        Capture(&settled);
        for (int step = 0; step < 12; ++step) {
            SendMessageA(Window(), WM_COMMAND, IDC_NEXT_MONTH, 0);
            Canvas stepped(width, height);
            // Has to come before the full repaint, which would wipe out any leftovers. That
            // repaint in turn gives the next step a clean start.
            Capture(&stepped);
            Canvas full(width, height);
            CaptureFullRepaint(&full);
            // The whole client area is compared, so leftovers in the day grid or the list count
            // too.
            EXPECT_EQ(Differences(stepped, full, RECT{0, 0, width, height}), 0)
                << "layout " << layout << ", " << TitleText();
        }
        CloseWindowForNextStart();
    }
}

}  // namespace
