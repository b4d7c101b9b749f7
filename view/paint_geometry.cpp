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
