/*
 * Turns control rectangles and font measurements into positions for the logo and month title,
 * using integer arithmetic and no drawing calls. The title functions work on column spans, and the
 * height search leaves measuring to its callback.
 */
#include "view/paint_geometry.h"

PixelPoint StandardLogoPosition(const EdgeBox& grid, const EdgeBox& fifthRowButton)
{
    return PixelPoint{grid.right - 135, Half(grid.bottom + fifthRowButton.bottom) - LOGO_HEIGHT / 2};
}

PixelPoint AlternativeLogoPosition(const EdgeBox& grid, const EdgeBox& closeButton,
                                   const EdgeBox& eventList, int32_t clientHeight)
{
    return PixelPoint{Half(grid.right + closeButton.left) - LOGO_WIDTH / 2,
                      Half(eventList.bottom + clientHeight) - LOGO_HEIGHT / 2};
}

ColumnSpan MonthTitleRoom(int32_t clientWidth, int32_t iconWidth)
{
    const int32_t iconEdge = CORNER_ICON_MARGIN + iconWidth + TITLE_ICON_GAP;
    return ColumnSpan{iconEdge, RightIconLeft(clientWidth, iconWidth) - TITLE_ICON_GAP};
}

ColumnSpan MonthTitleColumns(int32_t centreX, int32_t width, int32_t shadow)
{
    const int32_t left = centreX - Half(width);
    // The shadow widens only the side it falls on: centre 200, width 101 and shadow -2 give left
    // 150 and the span 148 to 251.
    return ColumnSpan{shadow < 0 ? left + shadow : left, left + width + (shadow > 0 ? shadow : 0)};
}

EdgeBox MonthTitleArea(const EdgeBox& grid, ColumnSpan room, int32_t fullHeight, int32_t shadow)
{
    const int32_t top = CentredTop(0, grid.top, fullHeight);
    return EdgeBox{grid.left < room.left ? grid.left : room.left, shadow < 0 ? top + shadow : top,
                   grid.right > room.right ? grid.right : room.right,
                   top + fullHeight + (shadow > 0 ? shadow : 0)};
}

int32_t LargestFittingHeight(int32_t fullHeight, HeightTest fits, void* context)
{
    int32_t best = 0;
    int32_t low = 1;
    int32_t high = fullHeight - 1;
    // Heights up to best are known to fit and those above high are not. With fullHeight 20 and 13
    // the largest that fits, it tries 10, 15, 12, 13, 14. A fullHeight of 1 or less tries nothing.
    while (low <= high) {
        const int32_t middle = low + Half(high - low);
        if (fits(middle, context)) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}
