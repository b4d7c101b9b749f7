// Every settings key of the profile with its default, in the order in which
// the keys are read and written.
#pragma once
#include "settings/settings.h"

struct GeneralKey {
    const char* key;
    const char* fallback;
    int32_t GeneralSettingsRecord::*field;
};

struct TextKey {
    const char* key;
    const char* fallback;
};

extern const char GENERAL_SECTION[];
extern const char CUSTOM_COLORS_SECTION[];
extern const char COLORS_SECTION[];
extern const char FONTS_SECTION[];
extern const char SOUNDS_SECTION[];
extern const char EVENTS_SECTION[];

extern const GeneralKey GENERAL_KEYS[GENERAL_SETTING_COUNT];
extern const TextKey COLOR_KEYS[COLOR_SLOT_COUNT];
extern const TextKey FONT_KEYS[FONT_SLOT_COUNT];
extern const TextKey SOUND_KEYS[SOUND_SLOT_COUNT];
// Read and written after the twelve; older versions ignore it.
extern const TextKey REMIND_BEFORE_KEY;
// Read after it, and written only where they stand or differ from the default.
extern const TextKey WEEK_START_KEY;
extern const TextKey USE_REGIONAL_KEY;
extern const TextKey KEEP_PAST_EVENTS_KEY;

constexpr size_t VALUE_LIMIT = 255;  // values are read as at most 254 characters and a terminator
constexpr size_t VALUE_BUFFER_SIZE = 256;
