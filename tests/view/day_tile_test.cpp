/*
 * Draws day tiles on small canvases and compares their pixels with pictures, reference text and a
 * second tile drawn without focus. DrawDayTile is checked directly first, then through
 * DrawDayButton, which gets an owner-draw notification, finds the day in DayCells by control id
 * and draws raised, sunken or nothing. Colours, cells and fonts are globals that the fixture sets
 * up before a test and cleans up after it. Two rectangle conventions meet here: DrawDayTile
 * includes the right and bottom edges, while a notification's rcItem excludes them.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "calendar/month_grid.h"
#include "settings/settings.h"
#include "tests/view/paint_pixels.h"
#include "view/day_tile.h"
#include "view/keyboard_cues.h"

namespace {

constexpr COLORREF UNTOUCHED = RGB(255, 0, 255);
constexpr COLORREF FACE = RGB(192, 192, 192);
constexpr COLORREF GREY = RGB(127, 127, 127);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

// Colours a person would not mistake for each other or for the bevel.
constexpr COLORREF DAY_SQUARE = RGB(250, 240, 200);
constexpr COLORREF TODAY_SQUARE = RGB(128, 255, 255);
constexpr COLORREF PLAIN_NUMBER = RGB(0, 0, 128);
constexpr COLORREF EVENT_NUMBER = RGB(255, 0, 0);

// Maps the letters of a picture to colours. Any other character, such as the dots of the border,
// means that the pixel must not have been drawn on.
COLORREF ColourOf(char code)
{
    switch (code) {
    case 'W': return WHITE;
    case 'B': return BLACK;
    case 'G': return GREY;
    case 'L': return FACE;
    default: return UNTOUCHED;
    }
}

// Keeps copies of the program's colour and cell tables, which the tests overwrite, and puts them
// back even when a check fails. SetUp also creates the fonts, one of which a test reads from
// CreatedFonts, and TearDown deletes them.
class DayTileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(savedColours, ColorTable, sizeof savedColours);
        std::memcpy(savedCells, DayCells, sizeof savedCells);
        ColorTable[CT_DAY_TILE] = DAY_SQUARE;
        ColorTable[CT_TODAY_TILE] = TODAY_SQUARE;
        ColorTable[CT_DATE_NUMBER] = PLAIN_NUMBER;
        ColorTable[CT_EVENT_DATE] = EVENT_NUMBER;
        CreateDefaultFonts();
    }
    void TearDown() override
    {
        DeleteCreatedFonts();
        std::memcpy(ColorTable, savedColours, sizeof savedColours);
        std::memcpy(DayCells, savedCells, sizeof savedCells);
    }

    // Compares the whole canvas with a picture, one character a pixel.
    static void ExpectPicture(const Canvas& canvas, const char* const rows[], const char* name)
    {
        // The picture must have at least as many rows and columns as the canvas, or the lookup
        // runs past its strings.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                EXPECT_EQ(canvas.Pixel(x, y), ColourOf(rows[y][x]))
                    << name << " at (" << x << "," << y << ") expected " << rows[y][x];
    }

    ColorRef savedColours[COLOR_SLOT_COUNT];
    int32_t savedCells[DAY_CELL_COUNT];
};

// A 10 x 10 blank tile drawn at (1, 1), so that a stray pixel shows in the
// untouched border around it.
TEST_F(DayTileTest, BevelRaisedAndSunken)
{
    const char* const raised[12] = {
        "............",
        ".WWWWWWWWWW.",
        ".WWWWWWWWWB.",
        ".WWLLLLLLGB.",
        ".WWLLLLLLGB.",
        ".WWLLLLLLGB.",
        ".WWLLLLLLGB.",
        ".WWLLLLLLGB.",
        ".WWLLLLLLGB.",
        ".WWGGGGGGGB.",
        ".WGBBBBBBBB.",
        "............",
    };
    const char* const sunken[12] = {
        "............",
        ".BBBBBBBBBB.",
        ".BGGGGGGGGW.",
        ".BGLLLLLLWW.",
        ".BGLLLLLLWW.",
        ".BGLLLLLLWW.",
        ".BGLLLLLLWW.",
        ".BGLLLLLLWW.",
        ".BGLLLLLLWW.",
        ".BGWWWWWWWW.",
        ".GWWWWWWWWW.",
        "............",
    };
    struct Case {
        const char* name;
        int pressed;
        const char* const* picture;
    } cases[] = {{"raised", 0, raised}, {"sunken", 1, sunken}};

    for (const Case& c : cases) {
        Canvas canvas(12, 12);
        canvas.Fill(UNTOUCHED);
        HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
        // Both edges belong to the tile: 1 to 10 is ten pixels. Cell 0 is a blank tile, so no
        // square or number covers the face.
        DrawDayTile(canvas.dc(), RECT{1, 1, 10, 10}, 0, c.pressed);
        ExpectPicture(canvas, c.picture, c.name);
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen) << c.name;
    }
}

TEST_F(DayTileTest, SquareAndNumberColoursAndPlace)
{
    // A cell holds the day number in its low 8 bits and the flags above them. Today chooses the
    // square's colour and events choose the number's, independently of each other, as the case
    // with both flags shows.
    struct Case {
        const char* name;
        int32_t cell;
        int pressed;
        COLORREF square, number;
    } cases[] = {
        {"plain day", 5, 0, DAY_SQUARE, PLAIN_NUMBER},
        {"day with events", 12 | CELL_HAS_EVENT, 0, DAY_SQUARE, EVENT_NUMBER},
        {"today", 7 | CELL_TODAY, 0, TODAY_SQUARE, PLAIN_NUMBER},
        {"today with events", 28 | CELL_TODAY | CELL_HAS_EVENT, 0, TODAY_SQUARE, EVENT_NUMBER},
        {"held-down day with events", 31 | CELL_HAS_EVENT, 1, DAY_SQUARE, EVENT_NUMBER},
        {"held-down today", 9 | CELL_TODAY, 1, TODAY_SQUARE, PLAIN_NUMBER},
    };
    HFONT numberFont = static_cast<HFONT>(CreatedFonts[FT_DATE_NUMBER]);
    for (const Case& c : cases) {
        Canvas canvas(30, 30);
        canvas.Fill(UNTOUCHED);
        HGDIOBJ font = GetCurrentObject(canvas.dc(), OBJ_FONT);
        // With inclusive edges the tile fills the 30 x 30 canvas, and its square is set in by 4
        // pixels: from 0 + 4 to 29 - 4.
        DrawDayTile(canvas.dc(), RECT{0, 0, 29, 29}, c.cell, c.pressed);

        // The square covers columns and rows 4 ... 25 whether pressed or not.
        EXPECT_EQ(Describe(InkBox(canvas, c.square)), Describe(RECT{4, 4, 26, 26})) << c.name;
        EXPECT_EQ(canvas.Pixel(3, 4), FACE) << c.name;
        EXPECT_EQ(canvas.Pixel(26, 25), FACE) << c.name;

        char text[4];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(c.cell & 0xFF));
        RECT expected = ReferenceInk(numberFont, text, static_cast<int>(std::strlen(text)));
        // An empty reference box would make the comparison below meaningless, so the test stops
        // here.
        ASSERT_NE(expected.right, 0) << c.name << ": the font draws nothing";
        // A pressed tile moves its number one pixel right and down, to an offset of 7, while the
        // square stays in place.
        OffsetRect(&expected, 6 + c.pressed, 6 + c.pressed);
        EXPECT_EQ(Describe(InkBox(canvas, c.number)), Describe(expected)) << c.name;

        // The transparent mode and the number's colour stay set in the device context after the
        // call, but the caller's font has to be selected again.
        EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT) << c.name;
        EXPECT_EQ(GetTextColor(canvas.dc()), c.number) << c.name;
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), font) << c.name;
    }
}

// Which notifications draw a day button, and how: the pixel at the tile's
// top-left corner is white raised and black sunken. A change of the focus
// draws the tile again, so that the focus can show or go.
TEST_F(DayTileTest, ButtonNotificationsChooseRaisedSunkenOrNothing)
{
    // The values index corner and rightEdge below, so their order must stay in step with those
    // arrays.
    enum Result { NOTHING, RAISED, SUNKEN };
    // The action counts as well as the state: with ODS_SELECTED a full redraw is still raised,
    // while ODA_SELECT and ODA_FOCUS draw a day sunken. A blank cell, 0, stays raised even when
    // pressed.
    struct Case {
        const char* name;
        UINT type, id, action, state;
        int32_t cell;
        Result result;
    } cases[] = {
        {"full redraw of a held-down day", ODT_BUTTON, 1010, ODA_DRAWENTIRE, ODS_SELECTED, 4, RAISED},
        {"day pressed", ODT_BUTTON, 1010, ODA_SELECT, ODS_SELECTED, 4, SUNKEN},
        {"day released", ODT_BUTTON, 1010, ODA_SELECT, 0, 4, RAISED},
        {"blank tile pressed", ODT_BUTTON, 1010, ODA_SELECT, ODS_SELECTED, 0, RAISED},
        {"last day button pressed", ODT_BUTTON, 1037, ODA_SELECT, ODS_SELECTED, 4, SUNKEN},
        {"focus moves onto a day", ODT_BUTTON, 1010, ODA_FOCUS, ODS_FOCUS, 4, RAISED},
        {"focus moves onto a held-down day", ODT_BUTTON, 1010, ODA_FOCUS, ODS_FOCUS | ODS_SELECTED, 4, SUNKEN},
        {"focus leaves a day", ODT_BUTTON, 1010, ODA_FOCUS, 0, 4, RAISED},
        {"list box item", ODT_LISTBOX, 1010, ODA_DRAWENTIRE, 0, 4, NOTHING},
        {"button that is not a day", ODT_BUTTON, 1, ODA_DRAWENTIRE, 0, 4, NOTHING},
        {"id past the day buttons", ODT_BUTTON, 1038, ODA_DRAWENTIRE, 0, 4, NOTHING},
    };
    for (const Case& c : cases) {
        // Control id 1000 + n shows DayCells[n]. The guard keeps other ids from writing outside
        // the table: id 1 would be index -999.
        if (c.id > 1000 && c.id < 1000 + DAY_CELL_COUNT)
            DayCells[c.id - 1000] = c.cell;
        Canvas canvas(14, 14);
        canvas.Fill(UNTOUCHED);
        DRAWITEMSTRUCT item = {};
        item.CtlType = c.type;
        item.CtlID = c.id;
        item.itemAction = c.action;
        item.itemState = c.state;
        item.hDC = canvas.dc();
        item.rcItem = RECT{1, 1, 13, 13};
        DrawDayButton(&item);

        // Opposite edges swap colours between raised and sunken, so checking both tells a full
        // bevel from a single coloured corner.
        const COLORREF corner[] = {UNTOUCHED, WHITE, BLACK};
        const COLORREF rightEdge[] = {UNTOUCHED, BLACK, WHITE};
        EXPECT_EQ(canvas.Pixel(1, 1), corner[c.result]) << c.name;
        // The item rectangle is exclusive: the tile's last column is 12.
        EXPECT_EQ(canvas.Pixel(12, 6), rightEdge[c.result]) << c.name;
        EXPECT_EQ(canvas.Pixel(13, 6), UNTOUCHED) << c.name;
        EXPECT_EQ(canvas.Pixel(6, 13), UNTOUCHED) << c.name;
    }
}

// The focus on a day: a dotted rectangle one pixel inside the square, in
// the number's colour, only while the keyboard cues are shown, never on a
// blank tile; and where it is not shown the tile is exactly as unfocused.
TEST_F(DayTileTest, FocusIsDottedInsideTheSquareOnlyForKeyboardUsers)
{
    // The last case adds a state bit that hides the focus although ODS_FOCUS is set and the cues
    // are on.
    struct Case {
        const char* name;
        int32_t cell;
        UINT state;
        int cuesShown;
        bool focusShown;
    } cases[] = {
        {"keyboard user, day with events", 12 | CELL_HAS_EVENT, ODS_FOCUS, 1, true},
        {"keyboard user, today", 22 | CELL_TODAY, ODS_FOCUS, 1, true},
        {"keyboard user, held-down day", 5, ODS_FOCUS | ODS_SELECTED, 1, true},
        {"mouse user", 12 | CELL_HAS_EVENT, ODS_FOCUS, 0, false},
        {"keyboard user, no focus", 12 | CELL_HAS_EVENT, 0, 1, false},
        {"keyboard user, blank tile", 0, ODS_FOCUS, 1, false},
        {"platform hides the focus", 12 | CELL_HAS_EVENT, ODS_FOCUS | 0x0200, 1, false},
    };
    // The fixture does not save these two, so the test does. Clearing PlatformUiState leaves the
    // cues flag and the item's own state to decide.
    const int savedCues = KeyboardCuesShown, savedPlatform = PlatformUiState;
    PlatformUiState = 0;
    for (const Case& c : cases) {
        DayCells[10] = c.cell;
        KeyboardCuesShown = c.cuesShown;
        Canvas canvas(30, 30);
        canvas.Fill(UNTOUCHED);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = 1010;
        item.itemAction = ODA_FOCUS;
        item.itemState = c.state;
        item.hDC = canvas.dc();
        item.rcItem = RECT{0, 0, 30, 30};
        DrawDayButton(&item);

        const int pressed = (c.state & ODS_SELECTED) ? 1 : 0;
        Canvas plain(30, 30);
        plain.Fill(UNTOUCHED);
        // The inclusive 29 here matches the exclusive 30 in rcItem. The reference is sunken for a
        // held-down day, because a change of focus keeps the pressed look.
        DrawDayTile(plain.dc(), RECT{0, 0, 29, 29}, c.cell, pressed);
        const COLORREF number = (c.cell & CELL_HAS_EVENT) ? EVENT_NUMBER : PLAIN_NUMBER;
        int differences = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                // The rectangle's columns and rows 5 ... 24, away from the number.
                const bool onFrame = (x == 5 || x == 24 || y == 5 || y == 24) && x >= 5 && x <= 24 &&
                                     y >= 5 && y <= 24;
                // Dots fall where x + y is even: (5, 5) and (7, 5) are dots, (6, 5) and (24, 5)
                // are gaps. The gaps, like the pixels off the frame, must equal the plain tile.
                const bool dot = c.focusShown && onFrame && (x + y) % 2 == 0;
                if (dot)
                    EXPECT_EQ(canvas.Pixel(x, y), number) << c.name << " at " << x << "," << y;
                else if (canvas.Pixel(x, y) != plain.Pixel(x, y))
                    ++differences;
            }
        }
        EXPECT_EQ(differences, 0) << c.name << ": pixels other than the dots changed";
    }
    KeyboardCuesShown = savedCues;
    PlatformUiState = savedPlatform;
}

}  // namespace
