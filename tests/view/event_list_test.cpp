// The upcoming-events list in a real window with a real owner-drawn list
// box, measured and drawn by GDI under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "app/app_globals.h"
#include "view/sounds.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "view/event_lines.h"
#include "view/event_list.h"

namespace {

using Lines = std::vector<std::string>;

constexpr char TEST_WINDOW_CLASS[] = "DaymarkEventListTest";
// LBS_HASSTRINGS makes the owner-drawn list box keep the item texts itself, so LB_GETTEXT returns
// text and LB_GETITEMDATA stays free for the line's code. LBS_NOINTEGRALHEIGHT stops the box from
// rounding its height to whole items, which the exact height check in FitsListAndWindowToTheLines
// depends on.
constexpr DWORD LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                             LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
// Values are 0x00BBGGRR, so 0x0000FF is red. The five colours must stay different from one
// another, because the drawing test tells the lines apart by counting pixels of exactly these
// values.
constexpr ColorRef EVENT_COLOUR = 0x0000FF;
constexpr ColorRef TODAY_COLOUR = 0x00FF00;
constexpr ColorRef TOMORROW_COLOUR = 0xFF0000;
constexpr ColorRef OTHER_COLOUR = 0xFF00FF;
constexpr ColorRef BACK_COLOUR = 0xFFFFFF;

// A fixed-height owner-drawn list box sends WM_MEASUREITEM to its parent while it is being
// created, so this procedure already answers for the list inside the second CreateWindowExA of
// SetUp.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM:
        return OnMeasureEventItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM:
        DrawEventItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    // The brush returned here is what the list box erases its background with. Left to
    // DefWindowProcA, the box would get the system window colour instead of the one in ColorTable.
    case WM_CTLCOLORLISTBOX:
        return reinterpret_cast<LRESULT>(OnListBackgroundRequest());
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The default Events font: "-13,0,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,".
HFONT CreateDefaultEventsFont()
{
    LOGFONTA font{};
    // A negative height asks for a character height of 13 units. A positive one would include the
    // internal leading and give smaller letters.
    font.lfHeight = -13;
    font.lfWeight = 400;
    font.lfCharSet = 0;
    font.lfOutPrecision = 1;
    font.lfClipPrecision = 2;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 34;
    lstrcpynA(font.lfFaceName, "MS Sans Serif", sizeof font.lfFaceName);
    return CreateFontIndirectA(&font);
}

std::vector<std::pair<std::string, unsigned>> SoundCalls;

// Takes the place of the real player through the PlaySoundFile pointer. The name is copied into a
// std::string, so a record stays valid when the test later overwrites SoundTable.
int RecordSound(const char* file, unsigned flags)
{
    SoundCalls.emplace_back(file, flags);
    return 1;
}

// The list code works on global state, so the fixture owns that state for the length of a test:
// settings, colours, sounds, date, events, font and both windows. The tests then add events, call
// RebuildEventList and read the result back from the list box.
class EventListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a zeroed or default record, so a setting changed by an earlier test, such as
        // AltLayout or UseSound, cannot carry over.
        GeneralSettings = GeneralSettingsRecord{};
        GeneralSettings.LookAhead = 8;
        GeneralSettings.BulletChar = '-';
        GeneralSettings.EventLines = 4;
        ColorTable[CT_EVENT_LINE] = EVENT_COLOUR;
        ColorTable[CT_TODAY_HEADER] = TODAY_COLOUR;
        ColorTable[CT_TOMORROW_HEADER] = TOMORROW_COLOUR;
        ColorTable[CT_OTHER_HEADER] = OTHER_COLOUR;
        ColorTable[CT_EVENT_BACK] = BACK_COLOUR;
        std::memset(SoundTable, 0, sizeof SoundTable);
        SoundCalls.clear();
        PlaySoundFile = RecordSound;

        Today = CalendarDate{96, 2, 0, 10};  // 10 March 1996
        // The table is worked out from Today, so it has to be filled again whenever Today changes.
        FillLookAheadTable(Today, LookAheadTable);
        Events = CreateEmptyEventList();
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. It
        // must therefore cope with members that were not set yet.
        ASSERT_NE(Events, nullptr);

        CreatedFonts[FT_EVENTS] = CreateDefaultEventsFont();
        ASSERT_NE(CreatedFonts[FT_EVENTS], nullptr);

        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = TEST_WINDOW_CLASS;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        RegisterClassA(&windowClass);  // fails harmlessly when already registered

        // The window is created without WS_VISIBLE and stays hidden, so the drawing tests ask the
        // list to paint into a bitmap instead of reading the screen. WS_POPUP avoids a caption and
        // its minimum size.
        window = CreateWindowExA(0, TEST_WINDOW_CLASS, "Events", WS_POPUP, 0, 0, 400,
                                 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        AppState.mainWindow = window;
        // For a child window the menu argument carries the control id. With a 1 pixel border the
        // box starts with a client area of 298 by 118.
        list = CreateWindowExA(0, "LISTBOX", "", LIST_STYLE, 10, 10, 300, 120, window,
                               reinterpret_cast<HMENU>(IDC_EVENT_LIST), GetModuleHandleA(nullptr),
                               nullptr);
        ASSERT_NE(list, nullptr);
        CreateListBackBrush();
    }

    void TearDown() override
    {
        // Destroying the parent destroys the list box with it. The brush and the font are deleted
        // afterwards, when no window can use them any more.
        if (window)
            DestroyWindow(window);
        AppState.mainWindow = nullptr;
        DeleteListBackBrush();
        DeleteObject(static_cast<HFONT>(CreatedFonts[FT_EVENTS]));
        CreatedFonts[FT_EVENTS] = nullptr;
        DestroyEventList(Events);
        Events = nullptr;
        GeneralSettings = GeneralSettingsRecord{};
    }

    // A failing ASSERT returns from this helper and not from the test that called it, so the test
    // goes on with the event missing. The streamed line names it.
    void Add(const char* line) { ASSERT_NE(AddEvent(Events, line), nullptr) << line; }

    // Replaces the events but leaves the list box as it is. Its lines change at the next
    // RebuildEventList.
    void ClearEvents()
    {
        DestroyEventList(Events);
        Events = CreateEmptyEventList();
        ASSERT_NE(Events, nullptr);
    }

    // Puts code and text together again for comparison: data '3' with text "- Birthday" gives "3-
    // Birthday". A line that cannot be read is reported and still adds an entry, so later lines
    // keep their index.
    Lines ListLines()
    {
        Lines lines;
        LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char line[256] = {};
            LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
            // LB_GETTEXT takes no buffer size, so the length is checked first. Up to 255
            // characters fit beside the terminator, and LB_ERR, being negative, is refused as
            // well.
            if (length < 0 || length >= static_cast<LRESULT>(sizeof line))
                ADD_FAILURE() << "line " << i << " has length " << length;
            else
                SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            // The line's code is the item's data; its text is what shows.
            lines.push_back(std::string(1, static_cast<char>(SendMessageA(list, LB_GETITEMDATA, i, 0))) + line);
        }
        return lines;
    }

    // The client area leaves out the border and, while one is shown, the scroll bar. The width
    // therefore changes once the lines no longer fit.
    SIZE ClientSize(HWND target)
    {
        RECT rect{};
        EXPECT_TRUE(GetClientRect(target, &rect));
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }

    int WindowHeight(HWND target)
    {
        RECT rect{};
        EXPECT_TRUE(GetWindowRect(target, &rect));
        return rect.bottom - rect.top;
    }

    HWND window = nullptr;
    HWND list = nullptr;
};

TEST_F(EventListWindow, HoldsTheLinesOfTheComingDays)
{
    // Events go in out of date order and come out by day, with those of one day in the order they
    // were added. Year 0000 repeats yearly, while the 1995 event is past and gives no line. 15
    // March is five days after the 10th, so its header is code '2' followed by "5 days from
    // today".
    Add("03/15/0000 Trip");
    Add("03/10/0000 Birthday");
    Add("03/10/1995 Last year");
    Add("03/11/1996 Dentist");
    Add("03/10/1996 Call home");
    RebuildEventList(window);
    EXPECT_EQ(ListLines(), (Lines{"0Today -", "3- Birthday", "3- Call home", "1Tomorrow -",
                                  "3- Dentist", "25 days from today (3/15) -", "3- Trip"}));
    EXPECT_EQ(HasUpcomingEvents, 1);

    ClearEvents();
    // 25 March is 15 days ahead, beyond the LookAhead of 8. The list then holds a single message
    // line with the code of an ordinary event, and no header.
    Add("03/25/0000 Beyond the look-ahead");
    RebuildEventList(window);
    EXPECT_EQ(ListLines(), (Lines{"3No upcoming events."}));
    EXPECT_EQ(HasUpcomingEvents, 0);
}

// What a screen reader reads of an item is its text as it shows: the
// line's code, which chooses its colour and sound, is kept apart.
TEST_F(EventListWindow, ItemTextsAreWhatShowsWithoutTheirCode)
{
    Add("03/10/0000 Birthday");
    RebuildEventList(window);
    const char* shown[] = {"Today -", "- Birthday"};
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    for (int i = 0; i < 2; ++i) {
        char text[64] = "";
        // LB_GETTEXTLEN leaves out the terminator, so "Today -" must give 7; a code left in the
        // text would make it 8. The ASSERT also keeps the following LB_GETTEXT within the 64
        // bytes.
        ASSERT_EQ(SendMessageA(list, LB_GETTEXTLEN, i, 0), static_cast<LRESULT>(std::strlen(shown[i])));
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, shown[i]);
    }
}

TEST_F(EventListWindow, WrapsLongTextsToTheMeasuredRoom)
{
    ASSERT_TRUE(SetWindowPos(list, nullptr, 0, 0, 160, 120, SWP_NOMOVE | SWP_NOZORDER));
    // The width of a scroll bar is set aside even while none is shown, plus 4 pixels. At 160 wide
    // the client area is 158, so a 16 pixel bar leaves 138. It is read before the rebuild, since a
    // bar appearing then would be subtracted twice.
    int room = ClientSize(list).cx - GetSystemMetrics(SM_CXVSCROLL) - 4;
    const std::string text =
        "Meeting with the regional planning committee about the new library wing, "
        "Supercalifragilisticexpialidocious, and parking";
    Add(("03/10/0000 " + text).c_str());
    GeneralSettings.EventLines = 20;
    RebuildEventList(window);

    Lines lines = ListLines();
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "0Today -");
    HDC dc = GetDC(list);
    ASSERT_NE(dc, nullptr);
    // A DC from GetDC starts with the system font, so the widths would mean nothing without the
    // Events font selected.
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(CreatedFonts[FT_EVENTS]));
    std::string joined;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The first line of an event has the bullet after its code, and each further line has five
        // spaces there. The lead is cut off again below to recover the bare text.
        const std::string lead = i == 1 ? "3- " : "3     ";
        ASSERT_EQ(line.compare(0, lead.size(), lead), 0) << line;
        // The code is not drawn, so it must not count towards the width.
        std::string shown = line.substr(1);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPointA(dc, shown.c_str(), static_cast<int>(shown.size()), &size));
        // A line may be too wide only if it is a single word that cannot be broken. The search on
        // later lines starts at 6, past the indent. On the first it starts at 1 and finds the
        // space after the bullet, so that line has to fit in any case.
        bool hasBreakPoint = line.find(' ', i == 1 ? 1 : 6) != std::string::npos;
        EXPECT_TRUE(size.cx <= room || !hasBreakPoint) << line << " is " << size.cx << " > " << room;
        // Wrapping uses up the space at the break, so one is put back. Equality with the original
        // text then shows that no word was lost, repeated or cut.
        joined += (i == 1 ? "" : " ") + line.substr(lead.size());
    }
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    EXPECT_EQ(joined, text);
    // The long word has to stand alone and whole, including its comma.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "3     Supercalifragilisticexpialidocious,"),
              lines.end());
}

TEST_F(EventListWindow, FitsListAndWindowToTheLines)
{
    // Rebuilds and returns how far the list grew, negative when it shrank. On the way it checks
    // that the client height is the items plus 2 pixels and that the window changed by the same
    // amount as the list.
    auto fitted = [&](int expectedLines) {
        int listBefore = WindowHeight(list);
        int windowBefore = WindowHeight(window);
        RebuildEventList(window);
        int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        EXPECT_EQ(itemHeight, MeasureEventItem());
        EXPECT_EQ(ClientSize(list).cy, itemHeight * expectedLines + 2);
        EXPECT_EQ(WindowHeight(window) - windowBefore, WindowHeight(list) - listBefore);
        return WindowHeight(list) - listBefore;
    };

    Add("03/10/0000 One");
    EXPECT_LT(fitted(2), 0);  // the list was made taller than two lines
    for (const char* line : {"03/10/0000 Two", "03/10/0000 Three", "03/10/0000 Four",
                             "03/10/0000 Five", "03/10/0000 Six", "03/10/0000 Seven",
                             "03/10/0000 Eight"})
        Add(line);
    // Adding events does not touch the list box: it still holds the header and "One" until the
    // next rebuild.
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    // Eight events and a header make nine lines, but the height stops at the four of EventLines.
    // The setting limits what is visible, not what the list holds.
    EXPECT_GT(fitted(4), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 9);

    // Zero lines still leave room for one, so the list never shrinks to nothing.
    GeneralSettings.EventLines = 0;
    EXPECT_LT(fitted(1), 0);

    // With AltLayout set the heights are left alone. EventLines goes back to 4 so that the
    // one-line list would have grown if the rebuild still fitted it.
    GeneralSettings.AltLayout = 1;
    GeneralSettings.EventLines = 4;
    int listBefore = WindowHeight(list);
    int windowBefore = WindowHeight(window);
    RebuildEventList(window);
    EXPECT_EQ(WindowHeight(list), listBefore);
    EXPECT_EQ(WindowHeight(window), windowBefore);
}

TEST_F(EventListWindow, FirstLineChoosesTheSound)
{
    // 14 March is four days ahead and so stands for the days after tomorrow. The empty slot and
    // the switched-off sounds are two separate ways to silence.
    const struct {
        const char* name;
        const char* event;  // null: no event
        int useSound;
        bool noEventSlotEmpty;
        const char* expected;  // null: nothing plays
    } cases[] = {
        {"today", "03/10/0000 a", 1, false, "today.wav"},
        {"tomorrow", "03/11/0000 a", 1, false, "tomorrow.wav"},
        {"later", "03/14/0000 a", 1, false, "other.wav"},
        {"no events", nullptr, 1, false, "none.wav"},
        {"no events, empty slot", nullptr, 1, true, nullptr},
        {"sounds off", "03/10/0000 a", 0, false, nullptr},
    };
    for (const auto& c : cases) {
        ClearEvents();
        if (c.event)
            Add(c.event);
        // The slots are filled again for every case, because one case empties the last of them.
        lstrcpynA(SoundTable[SOUND_TODAY_EVENT], "today.wav", PATH_FIELD_SIZE);
        lstrcpynA(SoundTable[SOUND_TOMORROW_EVENT], "tomorrow.wav", PATH_FIELD_SIZE);
        lstrcpynA(SoundTable[SOUND_OTHER_EVENT], "other.wav", PATH_FIELD_SIZE);
        lstrcpynA(SoundTable[SOUND_NO_EVENT], c.noEventSlotEmpty ? "" : "none.wav", PATH_FIELD_SIZE);
        GeneralSettings.UseSound = c.useSound;
        // PlayListSound goes by what the list shows, so the rebuild has to come first. The record
        // is cleared between the two so that only calls of PlayListSound are counted.
        RebuildEventList(window);
        SoundCalls.clear();
        PlayListSound(window);
        if (!c.expected) {
            EXPECT_TRUE(SoundCalls.empty()) << c.name;
            continue;
        }
        // Must stop the test rather than just report, as the next lines read the first element.
        ASSERT_EQ(SoundCalls.size(), 1u) << c.name;
        EXPECT_EQ(SoundCalls[0].first, c.expected) << c.name;
        EXPECT_EQ(SoundCalls[0].second, SOUND_FLAGS) << c.name;
    }
}

// Counts the pixels of each colour in a band of rows of a memory bitmap.
class PixelCanvas {
public:
    PixelCanvas(int width, int height) : width_(width), height_(height)
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // The bitmap is made for the screen DC and not for dc_. A new memory DC holds a monochrome
        // bitmap, and one compatible with that would lose the colours.
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous_ = SelectObject(dc_, bitmap_);
        Fill(BACK_COLOUR);
    }
    ~PixelCanvas()
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the original goes back
        // first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A constructor cannot use ASSERT, so the test asks here whether the DC and bitmap exist
    // before relying on the counts.
    bool Ready() const { return dc_ && bitmap_; }
    HDC dc() const { return dc_; }
    void Fill(ColorRef colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, width_, height_};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    // Counts rows from top up to but not including bottom, cut to the canvas. Only exact matches
    // count, so a blended edge pixel belongs to no colour.
    int Count(ColorRef colour, int top, int bottom) const
    {
        int count = 0;
        for (int y = top < 0 ? 0 : top; y < bottom && y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                count += GetPixel(dc_, x, y) == colour;
        return count;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

TEST_F(EventListWindow, DrawsEachLineInTheColourOfItsCode)
{
    Add("03/10/0000 Birthday");
    Add("03/11/0000 Dentist");
    Add("03/14/0000 Trip");
    // Three headers and three events make six lines. Room for eight keeps them all in view, so
    // each one gets drawn.
    GeneralSettings.EventLines = 8;
    RebuildEventList(window);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 6);
    const ColorRef expected[] = {TODAY_COLOUR, EVENT_COLOUR, TOMORROW_COLOUR,
                                 EVENT_COLOUR, OTHER_COLOUR, EVENT_COLOUR};
    const ColorRef lineColours[] = {EVENT_COLOUR, TODAY_COLOUR, TOMORROW_COLOUR, OTHER_COLOUR};

    SIZE client = ClientSize(list);
    PixelCanvas canvas(client.cx, client.cy);
    ASSERT_TRUE(canvas.Ready());
    // The hidden list box is asked to draw into the canvas. It sends WM_DRAWITEM to its parent for
    // each visible item, so this takes the same way as real painting.
    SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    int itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    // Item i fills the rows from i * itemHeight up to the next item. Each band must hold its own
    // colour and none of the other three, which also shows that no text spills into a neighbouring
    // line.
    for (int i = 0; i < 6; ++i) {
        for (ColorRef colour : lineColours) {
            int count = canvas.Count(colour, i * itemHeight, (i + 1) * itemHeight);
            if (colour == expected[i])
                EXPECT_GT(count, 0) << "line " << i << " colour " << std::hex << colour;
            else
                EXPECT_EQ(count, 0) << "line " << i << " colour " << std::hex << colour;
        }
    }

    // Focus changes and the empty item draw nothing; a selection draws only the text.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = IDC_EVENT_LIST;
    item.hwndItem = list;
    item.hDC = canvas.dc();
    item.rcItem = RECT{0, 0, client.cx, itemHeight};
    // An item id of -1 is what an empty list box sends when it gets the focus. In the selected
    // case the text must still appear in the header's own colour, not in a highlight colour.
    const struct { UINT id; UINT action; UINT state; bool draws; } requests[] = {
        {0, ODA_FOCUS, ODS_FOCUS, false},
        {static_cast<UINT>(-1), ODA_DRAWENTIRE, 0, false},
        {0, ODA_SELECT, ODS_SELECTED, true},
        {0, ODA_DRAWENTIRE, 0, true},
    };
    for (const auto& request : requests) {
        // Cleared before each request, or text from an earlier one would be counted again.
        canvas.Fill(BACK_COLOUR);
        item.itemID = request.id;
        item.itemAction = request.action;
        item.itemState = request.state;
        DrawEventItem(&item);
        int background = canvas.Count(BACK_COLOUR, 0, itemHeight);
        int text = canvas.Count(TODAY_COLOUR, 0, itemHeight);
        EXPECT_EQ(text > 0, request.draws) << request.action;
        if (!request.draws) {
            // Every pixel of the item must still be background, so not even a focus rectangle may
            // be left behind.
            EXPECT_EQ(background, client.cx * itemHeight) << request.action;
        }
    }
}

TEST_F(EventListWindow, BackgroundFollowsTheEventBackColour)
{
    SIZE client = ClientSize(list);
    PixelCanvas canvas(client.cx, client.cy);
    ASSERT_TRUE(canvas.Ready());
    for (ColorRef colour : {ColorRef{0x00FFFF}, ColorRef{0x808000}}) {
        // Only the table is changed here; the brush is not made anew by the test. The request sent
        // by the erasing list box has to bring ListBackBrush up to date.
        ColorTable[CT_EVENT_BACK] = colour;
        // Black differs from both colours tried, so any pixel the erase misses lowers the count.
        canvas.Fill(0);
        SendMessageA(list, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0);
        EXPECT_EQ(canvas.Count(colour, 0, client.cy), client.cx * client.cy) << std::hex << colour;
        LOGBRUSH brush{};
        ASSERT_EQ(GetObjectA(ListBackBrush, sizeof brush, &brush), static_cast<int>(sizeof brush));
        EXPECT_EQ(brush.lbColor, colour);
    }
}

// The reference: every line measured whole by GetTextExtentPointA, as the
// list once did word by word.
struct MeasuredSink {
    HDC dc;
    Lines lines;
};

// Empty text and a failed measurement both count as width 0.
int MeasureWhole(const char* text, int length, void* context)
{
    SIZE size{};
    HDC dc = static_cast<MeasuredSink*>(context)->dc;
    return length > 0 && GetTextExtentPointA(dc, text, length, &size) ? size.cx : 0;
}

// Copies the line, so the collected lines do not depend on how long the composer keeps its buffer.
// Empty lines are left out.
void CollectMeasured(const char* line, void* context)
{
    if (line[0] != '\0')
        static_cast<MeasuredSink*>(context)->lines.push_back(line);
}

HFONT CreateNamedFont(const char* face, int height, int weight, bool italic)
{
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    lstrcpynA(font.lfFaceName, face, sizeof font.lfFaceName);
    return CreateFontIndirectA(&font);
}

// The list measures only what may not fit; whatever it skips must fit, so
// its lines are those of measuring every one, in every font and room.
TEST_F(EventListWindow, LinesAreThoseOfMeasuringEveryText)
{
    // The faces differ in pitch, size, weight and slant, so a shortcut that is right for one
    // font's letter widths can still be caught by another.
    const struct {
        const char* face;
        int height, weight;
        bool italic;
    } fonts[] = {{"MS Sans Serif", -13, 400, false}, {"Times New Roman", -27, 700, true},
                 {"Courier New", -11, 400, false}, {"Arial", -19, 900, false}};
    std::string texts[] = {"Dentist", "WWWWWWWWWWWWWWWWWWW", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
                           "Meeting with the regional planning committee about the new library wing",
                           std::string(243, 'm'), ""};
    texts[5] = "ab";
    // Grows by three characters from 2 while below 240, so it ends at 242: 81 short words with
    // many possible breaks. The 243 letters m above are the opposite, one word without any break.
    while (texts[5].size() < 240)
        texts[5] += " ab";
    for (const std::string& text : texts)
        Add(("03/10/0000 " + text).c_str());
    GeneralSettings.EventLines = 100;
    for (const auto& face : fonts) {
        HFONT font = CreateNamedFont(face.face, face.height, face.weight, face.italic);
        ASSERT_NE(font, nullptr);
        // The slot owns its font, so the previous one is deleted before being replaced. TearDown
        // deletes the last one.
        DeleteObject(static_cast<HFONT>(CreatedFonts[FT_EVENTS]));
        CreatedFonts[FT_EVENTS] = font;
        for (int width : {90, 160, 230, 300, 420}) {
            ASSERT_TRUE(SetWindowPos(list, nullptr, 0, 0, width, 120, SWP_NOMOVE | SWP_NOZORDER));
            // The room as the rebuild takes it, before its lines change the scroll bar.
            const int room = ClientSize(list).cx - GetSystemMetrics(SM_CXVSCROLL) - 4;
            RebuildEventList(window);
            MeasuredSink reference{GetDC(list), {}};
            ASSERT_NE(reference.dc, nullptr);
            HGDIOBJ previous = SelectObject(reference.dc, font);
            // The reference goes through the same composer with the same room and bullet. Only the
            // measuring differs, so a difference in the lines comes from a measurement the list
            // skipped or got wrong.
            LineSink sink{MeasureWhole, CollectMeasured, &reference, room};
            ComposeEventLines(sink, Events, Today, LookAheadTable, GeneralSettings.LookAhead, '-');
            // The font must leave the DC here, as the next round of the outer loop deletes it.
            SelectObject(reference.dc, previous);
            ReleaseDC(list, reference.dc);
            EXPECT_EQ(ListLines(), reference.lines) << face.face << " " << face.height << " in " << width;
        }
    }
}

// A rebuild changes only the lines that differ: with nothing changed the
// list is left alone (its selection and scroll stay), one added event goes
// in its place, and a list emptied from outside is filled whole again.
TEST_F(EventListWindow, ARebuildChangesOnlyWhatDiffers)
{
    // The header and thirty events take indexes 0 to 30, and the later day adds a header and an
    // event at 31 and 32. Only four lines show, so the list can scroll.
    for (int i = 0; i < 30; ++i)
        Add(("03/10/0000 Today " + std::to_string(i)).c_str());
    Add("03/12/0000 Later");
    GeneralSettings.EventLines = 4;
    RebuildEventList(window);
    const Lines before = ListLines();
    SendMessageA(list, LB_SETTOPINDEX, 20, 0);
    SendMessageA(list, LB_SETCURSEL, 22, 0);
    // Read after the selection, which may itself scroll the list to bring item 22 into view.
    const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    ASSERT_GT(top, 0);

    RebuildEventList(window);
    EXPECT_EQ(ListLines(), before);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 22);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top);

    Add("03/11/0000 Tomorrow");
    RebuildEventList(window);
    Lines expected = before;
    const Lines added = {"1Tomorrow -", "3- Tomorrow"};
    // Index 31 is just behind today's lines and before the later day's header. That is below the
    // visible part, so the first visible line must not move.
    expected.insert(expected.begin() + 31, added.begin(), added.end());
    EXPECT_EQ(ListLines(), expected);
    EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top);

    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    RebuildEventList(window);
    EXPECT_EQ(ListLines(), expected);
}

}  // namespace
