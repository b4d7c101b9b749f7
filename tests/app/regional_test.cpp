// The regional texts on the real main window, run once under Wine's German
// locale and once under its English (US) one (DAYMARK_TEST_LOCALE says
// which): the month title, the weekday row and the list's headings on the
// screen's pixels, the day buttons' texts, and the first day of the week.
#include "tests/app/app_fixture.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "app/app_globals.h"
#include "calendar/dates.h"
#include "calendar/grid_navigation.h"
#include "calendar/month_grid.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "tests/view/paint_pixels.h"
#include "view/window_paint.h"

namespace {

constexpr COLORREF TITLE = RGB(10, 200, 30);
constexpr COLORREF WEEKDAY = RGB(200, 30, 90);
constexpr COLORREF HEADING = RGB(20, 40, 160);
// Colours in no icon or tile, so that their ink is the texts' alone.
const char COLOURS[] =
    "[Colors]\r\nMonthName=1ec80a\r\nWeekdayName=5a1ec8\r\nOtherHeader=a02814\r\nDialogBack=c0c0c0\r\n";
// Five days after the fixture's day in March 2027.
const char EVENTS[] = "[Events]\r\nItem0=03/15/2027 Concert\r\n";

// What each locale writes for 10 March 2027 and the concert on the 15th.
struct LocaleTexts {
    const char* name;
    const char* title;
    const char* dayText;        // the 15th's button
    const char* heading;        // as the list shows it
    const char* firstWeekday;   // over the first column, with WeekStart=2
    int firstColumn;            // of 1 March 2027, a Monday, with WeekStart=2
};
const LocaleTexts GERMAN = {"de", "M\xe4rz, 2027", "Montag, 15 M\xe4rz 2027, 1 event",
                            "5 days from today (15.03) -", "Mo.", 0};
const LocaleTexts ENGLISH = {"en", "March, 2027", "Monday, 15 March 2027, 1 event",
                             "5 days from today (3/15) -", "Sun", 1};
const LocaleTexts AS_ALWAYS = {"as always", "March, 2027", "Monday, 15 March 2027, 1 event",
                               "5 days from today (3/15) -", "Sun", 1};

bool IsGerman()
{
    const char* locale = std::getenv("DAYMARK_TEST_LOCALE");
    return locale && std::strcmp(locale, "de") == 0;
}

const LocaleTexts& ThisLocale()
{
    return IsGerman() ? GERMAN : ENGLISH;
}

// A value of the user's regional settings changed as the Control Panel
// changes it, and put back at the end.
class RegionalValue {
public:
    RegionalValue(LCTYPE type, const char* value) : type_(type)
    {
        saved_[0] = '\0';
        GetLocaleInfoA(LOCALE_USER_DEFAULT, type_, saved_, sizeof saved_);
        EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, type_, value)) << value;
    }
    ~RegionalValue() { SetLocaleInfoA(LOCALE_USER_DEFAULT, type_, saved_); }
    RegionalValue(const RegionalValue&) = delete;
    RegionalValue& operator=(const RegionalValue&) = delete;

private:
    LCTYPE type_;
    char saved_[80];
};

class RegionalTexts : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Wine keeps the short date and the first day of the week of the
        // prefix's own (English) session as the user's choices; a German
        // user's are those of German Windows.
        if (IsGerman()) {
            shortDate = new RegionalValue(LOCALE_SSHORTDATE, "dd.MM.yyyy");
            firstDay = new RegionalValue(LOCALE_IFIRSTDAYOFWEEK, "0");
        }
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        delete shortDate;
        delete firstDay;
    }
    RegionalValue* shortDate = nullptr;
    RegionalValue* firstDay = nullptr;

    void StartMarch(const std::string& general)
    {
        SetClock(2027, 2, 10);
        Start(std::string(EVENTS) + "[General]\r\nUseTray=0\r\nDropShadow=0\r\n" + general + COLOURS);
        RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        GdiFlush();
    }
    std::string DayText(int day) const
    {
        char text[128] = "";
        GetWindowTextA(Control(IDC_DAY_BASE + CellOfDay(MonthGrid, day)), text, sizeof text);
        return text;
    }
    std::string ListText(int index) const
    {
        char text[300] = "";
        HWND list = Control(IDC_EVENT_LIST);
        if (SendMessageA(list, LB_GETTEXTLEN, index, 0) < LRESULT(sizeof text))
            SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
        return text;
    }

    // Where a text in a font shows when drawn with its top-left at (x, y).
    static RECT InkAt(HFONT font, const std::string& text, int x, int y)
    {
        RECT ink = ReferenceInk(font, text.c_str(), static_cast<int>(text.size()));
        OffsetRect(&ink, x, y);
        return ink;
    }
    static SIZE Extent(HFONT font, const std::string& text)
    {
        HDC screen = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(screen, font);
        SIZE extent = {};
        GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
        return extent;
    }

    void ExpectTitle(const std::string& title)
    {
        Canvas canvas(WindowWidth(), WindowHeight());
        CaptureClient(Window(), &canvas);
        HFONT font = static_cast<HFONT>(CreatedFonts[FT_MONTH_NAME]);
        const SIZE extent = Extent(font, title);
        const RECT middle = GetControlRect(Window(), IDC_DAY_BASE + 4);
        const int gridTop = GetControlRect(Window(), IDC_GRID_FRAME).top;
        const int x = (middle.left + middle.right) / 2 - extent.cx / 2;
        const RECT band = {0, 0, canvas.width(), gridTop};
        EXPECT_EQ(Describe(InkBox(canvas, TITLE, band)), Describe(InkAt(font, title, x, (gridTop - extent.cy) / 2)))
            << title;
    }

    void ExpectFirstWeekday(const std::string& name)
    {
        Canvas canvas(WindowWidth(), WindowHeight());
        CaptureClient(Window(), &canvas);
        HFONT font = static_cast<HFONT>(CreatedFonts[FT_WEEKDAY_NAME]);
        const RECT column = GetControlRect(Window(), IDC_DAY_BASE + 1);
        const int gridTop = GetControlRect(Window(), IDC_GRID_FRAME).top;
        const RECT middle = GetControlRect(Window(), IDC_DAY_BASE + 4);
        HDC screen = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(screen, font);
        TEXTMETRICA metrics = {};
        GetTextMetricsA(screen, &metrics);
        SelectObject(screen, previous);
        ReleaseDC(nullptr, screen);
        const SIZE extent = Extent(font, name);
        const RECT area = {column.left - 2, gridTop + 1, column.right + 2, middle.top};
        const RECT expected = InkAt(font, name, (column.left + column.right - extent.cx) / 2,
                                    (gridTop + middle.top - metrics.tmHeight) / 2);
        EXPECT_EQ(Describe(InkBox(canvas, WEEKDAY, area)), Describe(expected)) << name;
    }

    void ExpectHeading(const std::string& heading)
    {
        EXPECT_EQ(ListText(0), heading);
        HWND list = Control(IDC_EVENT_LIST);
        RECT client, item;
        GetClientRect(list, &client);
        SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        Canvas canvas(client.right, client.bottom);
        CaptureClient(list, &canvas);
        // Drawn two pixels in: as wide and high as the text in the list's font.
        const RECT ink = InkBox(canvas, HEADING, item);
        const RECT wanted = ReferenceInk(static_cast<HFONT>(CreatedFonts[FT_EVENTS]), heading.c_str(),
                                         static_cast<int>(heading.size()));
        EXPECT_EQ(ink.left, wanted.left + 2) << heading;
        EXPECT_EQ(ink.right - ink.left, wanted.right - wanted.left) << heading;
        EXPECT_EQ(ink.bottom - ink.top, wanted.bottom - wanted.top) << heading;
    }

    int WindowWidth() const { RECT r; GetClientRect(Window(), &r); return r.right; }
    int WindowHeight() const { RECT r; GetClientRect(Window(), &r); return r.bottom; }
};

TEST_F(RegionalTexts, NamesDatesAndTheFirstWeekdayComeFromTheRegionalSettings)
{
    const LocaleTexts& texts = ThisLocale();
    StartMarch("UseRegional=1\r\nWeekStart=2\r\n");
    EXPECT_EQ(MonthGrid.firstColumn, texts.firstColumn) << texts.name;
    EXPECT_EQ(DayText(15), texts.dayText) << texts.name;
    ExpectTitle(texts.title);
    ExpectFirstWeekday(texts.firstWeekday);
    ExpectHeading(texts.heading);
}

// Without the keys every text is as it always was, whatever the region.
TEST_F(RegionalTexts, WithoutTheKeysTheTextsStayEnglishAndTheWeekStartsOnSunday)
{
    StartMarch("");
    EXPECT_EQ(MonthGrid.firstColumn, AS_ALWAYS.firstColumn);
    EXPECT_EQ(DayText(15), AS_ALWAYS.dayText);
    ExpectTitle(AS_ALWAYS.title);
    ExpectFirstWeekday(AS_ALWAYS.firstWeekday);
    ExpectHeading(AS_ALWAYS.heading);
}

// The user changes the regional settings while Daymark runs: the window
// follows at the system's notice.
TEST_F(RegionalTexts, AChangeOfTheRegionalSettingsShowsAtOnce)
{
    StartMarch("UseRegional=1\r\nWeekStart=2\r\n");
    {
        RegionalValue isoDate(LOCALE_SSHORTDATE, "yyyy-MM-dd");
        RegionalValue saturday(LOCALE_IFIRSTDAYOFWEEK, "5");
        SendMessageA(Window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
        Pump();
        EXPECT_EQ(MonthGrid.firstColumn, 2) << "1 March 2027 is a Monday, the third day from Saturday";
        EXPECT_EQ(ListText(0), "5 days from today (03-15) -");
    }
    SendMessageA(Window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    Pump();
    EXPECT_EQ(MonthGrid.firstColumn, ThisLocale().firstColumn);
    EXPECT_EQ(ListText(0), ThisLocale().heading);
}

}  // namespace
