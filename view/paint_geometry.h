// Where the main window's painting puts the logo, the weekday names and the
// month title, computed from the rectangles of the layout's child controls,
// and how much room the month title has between the corner icons.
#pragma once
#include <cstdint>

// A rectangle in the main window's client coordinates, right and bottom
// exclusive, as the platform's RECT.
struct EdgeBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct PixelPoint {
    int32_t x;
    int32_t y;
};

constexpr int32_t LOGO_WIDTH = 120;
constexpr int32_t LOGO_HEIGHT = 32;

// Half of a value, truncated toward zero.
constexpr int32_t Half(int32_t value) { return value / 2; }

// Standard layout: right-aligned 15 pixels inside the grid, centred between
// the fifth tile row (button 1030) and the grid's bottom.
PixelPoint StandardLogoPosition(const EdgeBox& grid, const EdgeBox& fifthRowButton);

// Alternative layout: centred between the grid and the Close button, and
// between the events list and the bottom of the client area.
PixelPoint AlternativeLogoPosition(const EdgeBox& grid, const EdgeBox& closeButton,
                                   const EdgeBox& eventList, int32_t clientHeight);

// Top of a text of the given height centred between two rows.
constexpr int32_t CentredTop(int32_t upper, int32_t lower, int32_t height)
{
    return Half(upper + lower - height);
}

// The corner icons stand 5 pixels from the top and from their sides, at the
// system's icon size: 32 pixels at 96 dots per inch, more on larger
// displays.
constexpr int32_t CORNER_ICON_MARGIN = 5;
constexpr int32_t CORNER_ICON_SIZE = 32;

// Where the right corner icon of that width starts.
constexpr int32_t RightIconLeft(int32_t clientWidth, int32_t iconWidth)
{
    return clientWidth - iconWidth - CORNER_ICON_MARGIN;
}
// What the month title keeps clear of each corner icon.
constexpr int32_t TITLE_ICON_GAP = 4;

// A run of columns, right exclusive.
struct ColumnSpan {
    int32_t left;
    int32_t right;
};

// The columns between the two corner icons of that width, less the gap on
// each side.
ColumnSpan MonthTitleRoom(int32_t clientWidth, int32_t iconWidth);

// The columns of a title of the width centred at centreX, with its shadow.
ColumnSpan MonthTitleColumns(int32_t centreX, int32_t width, int32_t shadow);

constexpr bool TitleFits(ColumnSpan title, ColumnSpan room)
{
    return title.left >= room.left && title.right <= room.right;
}

// Everything a month title can cover: the room's columns and the grid's,
// and the rows of a title of the font's full height with its shadow,
// centred between the client area's top and the grid's.
EdgeBox MonthTitleArea(const EdgeBox& grid, ColumnSpan room, int32_t fullHeight, int32_t shadow);

// The largest height from 1 to fullHeight - 1 that the test accepts, for a
// test that accepts every height below one it accepts; 0 when it accepts
// none.
using HeightTest = bool (*)(int32_t height, void* context);
int32_t LargestFittingHeight(int32_t fullHeight, HeightTest fits, void* context);
