// Loading and saving the whole profile file: [Events] through the event
// store, then every settings key in a fixed order with its default.
#include <windows.h>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include "app/app_globals.h"
#include "calendar/event_profile.h"
#include "settings/setting_text.h"
#include "settings/settings.h"

// The tables are handed to the companion library as the platform's types.
static_assert(sizeof(LogFontA) == sizeof(LOGFONTA), "LogFontA size");
static_assert(offsetof(LogFontA, lfWeight) == offsetof(LOGFONTA, lfWeight), "lfWeight offset");
static_assert(offsetof(LogFontA, lfItalic) == offsetof(LOGFONTA, lfItalic), "lfItalic offset");
static_assert(offsetof(LogFontA, lfPitchAndFamily) == offsetof(LOGFONTA, lfPitchAndFamily),
              "lfPitchAndFamily offset");
static_assert(offsetof(LogFontA, lfFaceName) == offsetof(LOGFONTA, lfFaceName), "lfFaceName offset");
static_assert(sizeof(ColorRef) == sizeof(COLORREF), "ColorRef size");

namespace {

constexpr DWORD VALUE_LIMIT = 255;  // 254 characters and a terminator
constexpr size_t VALUE_BUFFER_SIZE = 256;

const char GENERAL_SECTION[] = "General";
const char CUSTOM_COLORS_SECTION[] = "Custom Colors";
const char COLORS_SECTION[] = "Colors";
const char FONTS_SECTION[] = "Fonts";
const char SOUNDS_SECTION[] = "Sounds";

struct GeneralKey {
    const char* key;
    const char* fallback;
    int32_t GeneralSettingsRecord::*field;
};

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

struct TextKey {
    const char* key;
    const char* fallback;
};

const TextKey COLOR_KEYS[COLOR_SLOT_COUNT] = {
    {"MonthName", "ffff00"},   {"MonthShadow", "808080"},    {"Background", "808000"},
    {"DayTile", "ffffff"},     {"TodayTile", "ffff80"},      {"DateNumber", "000000"},
    {"EventDate", "0000ff"},   {"WeekdayName", "00ffff"},    {"EventLine", "000000"},
    {"TodayHeader", "0000ff"}, {"TomorrowHeader", "ff0000"}, {"OtherHeader", "008000"},
    {"EventBack", "e5ffff"},   {"DialogBack", "c0c0c0"},
};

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

void ReadValue(const char* section, const char* key, const char* fallback, char* buffer)
{
    GetPrivateProfileStringA(section, key, fallback, buffer, VALUE_LIMIT, ProfilePath);
}

bool WriteValue(const char* section, const char* key, const char* value)
{
    return WritePrivateProfileStringA(section, key, value, ProfilePath) != FALSE;
}

void CustomColorKey(char* buffer, size_t size, int index)
{
    std::snprintf(buffer, size, "Color%d", index);
}

// The profile store keeps the spelling of a key it replaces, so a key read
// as "BitMap" (or written by hand in any case) would keep that spelling.
// Such an entry is removed first so that the value is written as "Bitmap";
// an entry already spelled so is replaced where it stands.
bool RespellBitmapKey()
{
    char names[4096];  // zero-separated key names; a cut list only misses a name
    DWORD length = GetPrivateProfileStringA(GENERAL_SECTION, nullptr, "", names, sizeof names, ProfilePath);
    for (const char* name = names; name < names + length && *name; name += std::strlen(name) + 1) {
        if (lstrcmpiA(name, "Bitmap") == 0 && std::strcmp(name, "Bitmap") != 0)
            return WritePrivateProfileStringA(GENERAL_SECTION, name, nullptr, ProfilePath) != FALSE;
    }
    return true;
}

void LoadGeneral()
{
    char value[VALUE_BUFFER_SIZE];
    ReadValue(GENERAL_SECTION, "Position", "-1 0", value);
    ReadPosition(value, &WindowPos);
    ReadValue(GENERAL_SECTION, "BitMap", "wood.bmp", BitmapPath);
    for (const GeneralKey& entry : GENERAL_KEYS) {
        ReadValue(GENERAL_SECTION, entry.key, entry.fallback, value);
        ReadDecimal(value, &(GeneralSettings.*entry.field));
    }
}

void LoadColors()
{
    char key[VALUE_BUFFER_SIZE];
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < CUSTOM_COLOR_COUNT; ++n) {
        CustomColorKey(key, sizeof key, n);
        ReadValue(CUSTOM_COLORS_SECTION, key, "000000", value);
        ReadHex(value, &CustomColors[n]);
    }
    for (int n = 0; n < COLOR_SLOT_COUNT; ++n) {
        ReadValue(COLORS_SECTION, COLOR_KEYS[n].key, COLOR_KEYS[n].fallback, value);
        ReadHex(value, &ColorTable[n]);
    }
}

void LoadFontsAndSounds()
{
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < FONT_SLOT_COUNT; ++n) {
        ReadValue(FONTS_SECTION, FONT_KEYS[n].key, FONT_KEYS[n].fallback, value);
        ParseFont(value, &FontTable[n]);
    }
    for (int n = 0; n < SOUND_SLOT_COUNT; ++n)
        ReadValue(SOUNDS_SECTION, SOUND_KEYS[n].key, SOUND_KEYS[n].fallback, SoundTable[n]);
}

bool SaveGeneral()
{
    bool allWritten = true;
    char value[VALUE_BUFFER_SIZE];
    std::snprintf(value, sizeof value, "%d %d", static_cast<int>(WindowPos.x),
                  static_cast<int>(WindowPos.y));
    allWritten &= WriteValue(GENERAL_SECTION, "Position", value);
    // The table may have been filled by the options dialog without a terminator.
    std::snprintf(value, sizeof value, "%.*s", static_cast<int>(sizeof BitmapPath - 1), BitmapPath);
    allWritten &= RespellBitmapKey();
    allWritten &= WriteValue(GENERAL_SECTION, "Bitmap", value);
    for (const GeneralKey& entry : GENERAL_KEYS) {
        std::snprintf(value, sizeof value, "%d", static_cast<int>(GeneralSettings.*entry.field));
        allWritten &= WriteValue(GENERAL_SECTION, entry.key, value);
    }
    return allWritten;
}

bool SaveColors()
{
    bool allWritten = true;
    char key[VALUE_BUFFER_SIZE];
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < CUSTOM_COLOR_COUNT; ++n) {
        CustomColorKey(key, sizeof key, n);
        std::snprintf(value, sizeof value, "%06x", static_cast<unsigned>(CustomColors[n]));
        allWritten &= WriteValue(CUSTOM_COLORS_SECTION, key, value);
    }
    for (int n = 0; n < COLOR_SLOT_COUNT; ++n) {
        std::snprintf(value, sizeof value, "%06x", static_cast<unsigned>(ColorTable[n]));
        allWritten &= WriteValue(COLORS_SECTION, COLOR_KEYS[n].key, value);
    }
    return allWritten;
}

bool SaveFontsAndSounds()
{
    bool allWritten = true;
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < FONT_SLOT_COUNT; ++n) {
        FormatFont(value, sizeof value, &FontTable[n]);
        allWritten &= WriteValue(FONTS_SECTION, FONT_KEYS[n].key, value);
    }
    for (int n = 0; n < SOUND_SLOT_COUNT; ++n) {
        std::snprintf(value, sizeof value, "%.*s", static_cast<int>(PATH_FIELD_SIZE - 1), SoundTable[n]);
        allWritten &= WriteValue(SOUNDS_SECTION, SOUND_KEYS[n].key, value);
    }
    return allWritten;
}

}  // namespace

bool LoadSettings()
{
    Events = CreateEventList(ProfilePath);
    if (!Events)
        return false;
    PurgePastEvents(Events);
    LoadGeneral();
    LoadColors();
    LoadFontsAndSounds();
    return true;
}

bool SaveSettings()
{
    // Without a list there is nothing to write [Events] from; the other
    // sections are still saved, but the save is not complete.
    bool allWritten = Events != nullptr && SaveEvents(Events, ProfilePath);
    // Every section is attempted even after a failure, so that as much as
    // possible reaches the file.
    allWritten &= SaveGeneral();
    allWritten &= SaveColors();
    allWritten &= SaveFontsAndSounds();
    // A failed write leaves the flag set, so that the next save point tries again.
    if (allWritten)
        AppState.dirty = 0;
    return allWritten;
}
