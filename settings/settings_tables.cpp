#include "settings/settings.h"

WindowPosition WindowPos;
char BitmapPath[PATH_FIELD_SIZE];
GeneralSettingsRecord GeneralSettings;
ColorRef CustomColors[CUSTOM_COLOR_COUNT];
ColorRef ColorTable[COLOR_SLOT_COUNT];
LogFontA FontTable[FONT_SLOT_COUNT];
void* CreatedFonts[FONT_SLOT_COUNT];
char SoundTable[SOUND_SLOT_COUNT][PATH_FIELD_SIZE];
