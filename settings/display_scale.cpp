#include "settings/display_scale.h"

int32_t ScaleForDisplay(int32_t pixels, int32_t dpi)
{
    if (dpi <= STANDARD_DPI)
        return pixels;
    // Rounded half away from zero, as the platform's MulDiv does.
    const int64_t product = int64_t(pixels) * dpi;
    const int64_t half = STANDARD_DPI / 2;
    const int64_t scaled = product >= 0 ? (product + half) / STANDARD_DPI : -((-product + half) / STANDARD_DPI);
    if (scaled > INT32_MAX)
        return INT32_MAX;
    if (scaled < -INT32_MAX)
        return -INT32_MAX;
    return static_cast<int32_t>(scaled);
}

LogFontA FontForDisplay(const LogFontA& stored, int32_t dpi)
{
    LogFontA font = stored;
    font.lfHeight = ScaleForDisplay(stored.lfHeight, dpi);
    font.lfWidth = ScaleForDisplay(stored.lfWidth, dpi);
    return font;
}
