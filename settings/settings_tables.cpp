/*
 * Defines the tables declared in settings.h, which start out zeroed as globals do, and the
 * function that zeros them again.
 */
#include "settings/settings.h"
#include <cstring>

WindowPosition WindowPos;
char BitmapPath[PATH_FIELD_SIZE];
GeneralSettingsRecord GeneralSettings;
ColorRef CustomColors[CUSTOM_COLOR_COUNT];
ColorRef ColorTable[COLOR_SLOT_COUNT];
LogFontA FontTable[FONT_SLOT_COUNT];
void* CreatedFonts[FONT_SLOT_COUNT];
char SoundTable[SOUND_SLOT_COUNT][PATH_FIELD_SIZE];
int32_t RemindBefore;
int32_t WeekStart;
int32_t UseRegional;
int32_t KeepPastEvents;

int32_t ClampWeekStart(int32_t value)
{
    // A value out of range does not go to the nearest choice: 7 gives Sunday, not
    // WEEK_START_REGIONAL.
    return value >= WEEK_START_SUNDAY && value <= WEEK_START_REGIONAL ? value : WEEK_START_SUNDAY;
}

int32_t ClampUseRegional(int32_t value)
{
    return value != 0 ? 1 : 0;
}

void ResetSettingsTables()
{
    WindowPos = WindowPosition{};
    std::memset(BitmapPath, 0, sizeof BitmapPath);
    GeneralSettings = GeneralSettingsRecord{};
    std::memset(CustomColors, 0, sizeof CustomColors);
    std::memset(ColorTable, 0, sizeof ColorTable);
    std::memset(FontTable, 0, sizeof FontTable);
    std::memset(SoundTable, 0, sizeof SoundTable);
    // Zero and not REMIND_BEFORE_DEFAULT; the default arrives only when a profile is read.
    RemindBefore = 0;
    WeekStart = 0;
    UseRegional = 0;
    KeepPastEvents = 0;
}
