// Where the main window's painting puts the logo, the weekday names and the
// month title, computed from the rectangles of the layout's child controls.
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
