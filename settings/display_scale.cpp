#include "settings/display_scale.h"

int32_t ScaleForDisplay(int32_t pixels, int32_t dpi)
{
    if (dpi <= STANDARD_DPI)
        return pixels;
    // Rounded half away from zero, as the platform's MulDiv does, in 32
    // bits: whole multiples of 96 first, then the rest.
    const bool negative = pixels < 0;
    const int32_t size = negative ? (pixels == INT32_MIN ? INT32_MAX : -pixels) : pixels;
    const int32_t wholes = size / STANDARD_DPI;
    const int32_t rest = size % STANDARD_DPI;
    int32_t scaled;
    if (dpi > INT32_MAX / STANDARD_DPI || wholes > (INT32_MAX - dpi) / dpi)
        scaled = INT32_MAX;
    else
        scaled = wholes * dpi + (rest * dpi + STANDARD_DPI / 2) / STANDARD_DPI;
    return negative ? -scaled : scaled;
}

LogFontA FontForDisplay(const LogFontA& stored, int32_t dpi)
{
    LogFontA font = stored;
    font.lfHeight = ScaleForDisplay(stored.lfHeight, dpi);
    font.lfWidth = ScaleForDisplay(stored.lfWidth, dpi);
    return font;
}
