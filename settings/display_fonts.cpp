/*
 * Makes a font for each FontTable slot at the display's resolution and keeps the handles in
 * CreatedFonts; creating begins with deleting, so it can be run again.
 */
#include "settings/display_fonts.h"
#include <windows.h>
#include <cstring>
#include "settings/display_scale.h"
#include "settings/setting_text.h"
#include "settings/settings.h"

static_assert(sizeof(LogFontA) == sizeof(LOGFONTA), "font descriptions are LOGFONTA");

int DisplayDpi()
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return STANDARD_DPI;
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : STANDARD_DPI;
}

void DeleteDisplayFonts()
{
    for (void*& font : CreatedFonts) {
        if (font)
            DeleteObject(static_cast<HFONT>(font));
        // A cleared slot is skipped by the next deletion, so no handle is deleted twice.
        font = nullptr;
    }
}

void CreateDisplayFonts()
{
    DeleteDisplayFonts();
    const int dpi = DisplayDpi();
    for (int i = 0; i < FONT_SLOT_COUNT; ++i) {
        // Bounded after scaling: what reaches the platform stays within
        // the sizes text can be drawn in.
        const LogFontA shown = ClampedFont(FontForDisplay(FontTable[i], dpi));
        LOGFONTA description;
        // The bytes can be copied because the assertion above holds both structures to one size.
        std::memcpy(&description, &shown, sizeof description);
        CreatedFonts[i] = CreateFontIndirectA(&description);
    }
}
