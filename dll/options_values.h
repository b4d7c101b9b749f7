// The options dialog's working copy of the settings tables: reading it from
// the tables the program hands over, telling what changed, and writing it
// back with the change flags the program acts on.
#pragma once
#include <windows.h>
#include <cstdint>
#include "settings/settings.h"
#include "companion/more_settings.h"

constexpr int CHANGE_FLAG_COUNT = 14;
constexpr int CHANGE_BITMAP = 12;  // the background bitmap must be loaded again
constexpr int CHANGE_LOOKS = 13;   // colours, custom colours, fonts or sounds changed

// The tables as DMConfigure receives them; all belong to the program.
struct OptionsTables {
    int32_t* general;           // GENERAL_SETTING_COUNT, GS_* order
    int32_t* changeFlags;       // CHANGE_FLAG_COUNT
    COLORREF* colors;           // COLOR_SLOT_COUNT, CT_* order
    COLORREF* customColors;     // CUSTOM_COLOR_COUNT
    LOGFONTA* fontDescriptions; // FONT_SLOT_COUNT, FT_* order
    HFONT* fonts;               // the fonts created from the descriptions
    char* sounds;               // SOUND_SLOT_COUNT fields of PATH_FIELD_SIZE bytes
    char* bitmapPath;           // PATH_FIELD_SIZE bytes
};

struct OptionsValues {
    int32_t general[GENERAL_SETTING_COUNT];
    COLORREF colors[COLOR_SLOT_COUNT];
    COLORREF customColors[CUSTOM_COLOR_COUNT];
    LOGFONTA fonts[FONT_SLOT_COUNT];
    char sounds[SOUND_SLOT_COUNT][PATH_FIELD_SIZE];
    char bitmapPath[PATH_FIELD_SIZE];
};

// Copies the tables into values; every text comes out terminated.
void ReadOptionsTables(const OptionsTables& tables, OptionsValues* values);

// Fills flags[CHANGE_FLAG_COUNT]: entry i for GeneralSettings index i,
// CHANGE_BITMAP for a new bitmap name or UseBitmap switched on, CHANGE_LOOKS
// for colours, custom colours, fonts or sounds; 0 where nothing changed.
void ComputeChangeFlags(const OptionsValues& before, const OptionsValues& after, int32_t* flags);

bool SameFont(const LOGFONTA& a, const LOGFONTA& b);

// The size in points the font dialog shows for a description's height (a
// character height when negative, a cell height when positive) on a display
// of `dpi` dots per inch, rounded as it rounds.
int FontPointSize(int32_t height, int dpi);

// The copy of a description that a font is made from: sizes, angles and
// weight within what a person could mean. The description itself is stored
// as it was given.
LOGFONTA DrawableFont(const LOGFONTA& description);

// Writes after into the tables with the change flags against before. A font
// whose description changed gets a new created font and the old one is
// deleted; if the new one cannot be made, that font keeps its old description.
void WriteOptionsTables(const OptionsValues& before, const OptionsValues& after,
                        const OptionsTables& tables);

// The fields of a caller's MoreSettings that this library knows: values
// gets those within both records, its size says how far that is (0 for a
// null record) and the fields past it are 0.
void ReadMoreSettings(const MoreSettings* caller, MoreSettings* values);
// Writes back the fields within values.size; the caller's size and any
// field past it stay as they are.
void WriteMoreSettings(const MoreSettings& values, MoreSettings* caller);

// What Cancel leaves: every change flag 0, nothing else touched.
void ClearChangeFlags(int32_t* flags);
