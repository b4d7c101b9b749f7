/*
 * Holds the section names, key names and default values of the settings as constant tables, so
 * that reading and writing can work from the same lists. Defaults are text, in the form a value
 * has in the file. The key names are part of the file format: under a changed name, the value in
 * an existing profile is no longer found.
 */
#include "settings/profile_keys.h"

const char GENERAL_SECTION[] = "General";
const char CUSTOM_COLORS_SECTION[] = "Custom Colors";
const char COLORS_SECTION[] = "Colors";
const char FONTS_SECTION[] = "Fonts";
const char SOUNDS_SECTION[] = "Sounds";
const char EVENTS_SECTION[] = "Events";

// Each row ties a key to its record member, so one loop can serve them. Too many rows do not
// compile, but a missing one would leave null pointers at the end.
const GeneralKey GENERAL_KEYS[GENERAL_SETTING_COUNT] = {
    {"DropShadow", "5", &GeneralSettingsRecord::DropShadow},
    {"LookAhead", "8", &GeneralSettingsRecord::LookAhead},
    {"BulletChar", "45", &GeneralSettingsRecord::BulletChar},
    {"UseTray", "1", &GeneralSettingsRecord::UseTray},
    {"HideTitle", "0", &GeneralSettingsRecord::HideTitle},
    {"UseSound", "0", &GeneralSettingsRecord::UseSound},
    {"TileBitmap", "1", &GeneralSettingsRecord::TileBitmap},
    {"UseBitmap", "0", &GeneralSettingsRecord::UseBitmap},
    {"MinOnClose", "0", &GeneralSettingsRecord::MinOnClose},
    {"AltLayout", "0", &GeneralSettingsRecord::AltLayout},
    {"PopupAt12", "2", &GeneralSettingsRecord::PopupAt12},
    {"EventLines", "4", &GeneralSettingsRecord::EventLines},
};

// These stand outside GENERAL_KEYS and carry no member pointer, so a loop over that table does not
// reach them.
const TextKey REMIND_BEFORE_KEY = {"RemindBefore", "10"};
const TextKey WEEK_START_KEY = {"WeekStart", "0"};
const TextKey USE_REGIONAL_KEY = {"UseRegional", "0"};
const TextKey KEEP_PAST_EVENTS_KEY = {"KeepPastEvents", "0"};

const TextKey COLOR_KEYS[COLOR_SLOT_COUNT] = {
    {"MonthName", "ffff00"},   {"MonthShadow", "808080"},    {"Background", "808000"},
    {"DayTile", "ffffff"},     {"TodayTile", "ffff80"},      {"DateNumber", "000000"},
    {"EventDate", "0000ff"},   {"WeekdayName", "00ffff"},    {"EventLine", "000000"},
    {"TodayHeader", "0000ff"}, {"TomorrowHeader", "ff0000"}, {"OtherHeader", "008000"},
    {"EventBack", "e5ffff"},   {"DialogBack", "c0c0c0"},
};

// Each value is thirteen numbers and a face name, with a comma after each, the last included.
// MonthName, DateNumber and WeekdayName are also colour keys; the section tells them apart.
const TextKey FONT_KEYS[FONT_SLOT_COUNT] = {
    {"MonthName", "-27,0,0,0,400,0,0,0,0,3,2,2,18,Times New Roman,"},
    {"DateNumber", "-13,0,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,"},
    {"WeekdayName", "-13,0,0,0,700,255,0,0,0,3,2,2,18,Times New Roman,"},
    {"Events", "-13,0,0,0,400,0,0,0,0,1,2,2,34,MS Sans Serif,"},
};

// Slots 6 and 7 share their key names with two [General] keys; they are
// separate entries because they live in [Sounds].
const TextKey SOUND_KEYS[SOUND_SLOT_COUNT] = {
    {"TodayEvent", "today.wav"}, {"TomorrowEvent", "tomorrow.wav"}, {"OtherEvent", "other.wav"},
    {"NoEvent", ""},             {"ChangeTitle", "click.wav"},      {"Close", "rachet.wav"},
    {"DropShadow", "hollow.wav"}, {"LookAhead", "clunk.wav"},
};
