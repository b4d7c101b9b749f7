// Fonts for displays of more than 96 dots per inch: the profile keeps its
// pixel heights, and the window's fonts are made larger by the display's
// logical resolution, as the dialog units make the window larger.
#pragma once
#include <cstdint>
#include "settings/settings.h"

constexpr int32_t STANDARD_DPI = 96;

// A value in pixels at 96 dots per inch, for the given resolution, rounded
// to the nearest pixel; unchanged at 96 and below.
int32_t ScaleForDisplay(int32_t pixels, int32_t dpi);

// The stored font as it is created on such a display: height and set width
// scaled; a height of 0 (the face's own size) and the rest as they are.
LogFontA FontForDisplay(const LogFontA& stored, int32_t dpi);
