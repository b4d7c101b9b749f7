// The settings tables of the profile file. Their layouts are handed to the
// companion library, so element types, counts and order are fixed.
#pragma once
#include <cstddef>
#include <cstdint>

using ColorRef = uint32_t;  // 0x00BBGGRR, as the platform's COLORREF

// Same layout as the platform's LOGFONTA; the Win32 build checks it.
struct LogFontA {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[32];
};

struct WindowPosition {
    int32_t x;  // -1: no saved position
    int32_t y;
};

// The twelve [General] integers in key order.
struct GeneralSettingsRecord {
    int32_t DropShadow;
    int32_t LookAhead;
    int32_t BulletChar;
    int32_t UseTray;
    int32_t HideTitle;
    int32_t UseSound;
    int32_t TileBitmap;
    int32_t UseBitmap;
    int32_t MinOnClose;
    int32_t AltLayout;
    int32_t PopupAt12;
    int32_t EventLines;
};
constexpr int GENERAL_SETTING_COUNT = 12;

// Positions of the settings in GeneralSettings, as the change flags use them.
enum GeneralIndex {
    GS_DROP_SHADOW, GS_LOOK_AHEAD, GS_BULLET_CHAR, GS_USE_TRAY, GS_HIDE_TITLE, GS_USE_SOUND,
    GS_TILE_BITMAP, GS_USE_BITMAP, GS_MIN_ON_CLOSE, GS_ALT_LAYOUT, GS_POPUP_AT_12, GS_EVENT_LINES,
};

// ColorTable slots, in [Colors] key order.
enum ColorSlot {
    CT_MONTH_NAME, CT_MONTH_SHADOW, CT_BACKGROUND, CT_DAY_TILE, CT_TODAY_TILE, CT_DATE_NUMBER,
    CT_EVENT_DATE, CT_WEEKDAY_NAME, CT_EVENT_LINE, CT_TODAY_HEADER, CT_TOMORROW_HEADER,
    CT_OTHER_HEADER, CT_EVENT_BACK, CT_DIALOG_BACK,
};
constexpr int COLOR_SLOT_COUNT = 14;
constexpr int CUSTOM_COLOR_COUNT = 16;

// FontTable slots, in [Fonts] key order.
enum FontSlot { FT_MONTH_NAME, FT_DATE_NUMBER, FT_WEEKDAY_NAME, FT_EVENTS };
constexpr int FONT_SLOT_COUNT = 4;

// SoundTable slots, named by when they play.
enum SoundSlot {
    SOUND_TODAY_EVENT, SOUND_TOMORROW_EVENT, SOUND_OTHER_EVENT, SOUND_NO_EVENT,
    SOUND_DAY_CLICK, SOUND_MONTH_CHANGE, SOUND_TITLE_TOGGLE, SOUND_CLOSE,
};
constexpr int SOUND_SLOT_COUNT = 8;

constexpr size_t PATH_FIELD_SIZE = 255;  // paths and sound names: 254 characters and a terminator

extern WindowPosition WindowPos;
extern char BitmapPath[PATH_FIELD_SIZE];
extern GeneralSettingsRecord GeneralSettings;
extern ColorRef CustomColors[CUSTOM_COLOR_COUNT];
extern ColorRef ColorTable[COLOR_SLOT_COUNT];
extern LogFontA FontTable[FONT_SLOT_COUNT];
extern void* CreatedFonts[FONT_SLOT_COUNT];  // HFONTs made from FontTable with the main window
extern char SoundTable[SOUND_SLOT_COUNT][PATH_FIELD_SIZE];

// [General] RemindBefore: minutes before a timed event that its reminder
// shows, 0-1440. Kept apart from GeneralSettings, whose twelve integers are
// the companion library's fixed layout.
extern int32_t RemindBefore;
constexpr int32_t REMIND_BEFORE_DEFAULT = 10;

// [General] WeekStart: the day the grid's weeks start on, WEEK_START_*.
// [General] UseRegional: 1 takes the month and weekday names and the list
// headings' dates from the system's regional settings, 0 keeps the English
// ones. Both are kept apart from GeneralSettings as RemindBefore is, and are
// written only where the profile has them or they differ from the default.
enum WeekStartSetting { WEEK_START_SUNDAY, WEEK_START_MONDAY, WEEK_START_REGIONAL };
extern int32_t WeekStart;
extern int32_t UseRegional;
// A WeekStart value as used: one of WEEK_START_*, Sunday for any other.
int32_t ClampWeekStart(int32_t value);
// A UseRegional value as used: 0 or 1.
int32_t ClampUseRegional(int32_t value);

// [General] KeepPastEvents: 1 keeps one-off events whose day has passed
// (and series that have ended), which the start otherwise removes; 0, the
// default, removes them. Kept and written as UseRegional is.
extern int32_t KeepPastEvents;

static_assert(sizeof(GeneralSettingsRecord) == GENERAL_SETTING_COUNT * 4, "twelve integers");
static_assert(sizeof(LogFontA) == 60, "LOGFONTA layout");

// The whole profile file (settings/profile_settings.cpp, Win32 only).
// LoadSettings creates Events from ProfilePath, reads every key and, unless
// KeepPastEvents, purges past events; false only when the event list cannot
// be created.
bool LoadSettings();
// Writes [Events] and then every key of every section; true and the dirty
// flag cleared only when every write succeeded. A profile that could not be
// read at the load, or was read-only then, is never written (the user was
// told at the load); another path in ProfilePath is.
bool SaveSettings();
// Whether ProfilePath names such a profile, so that a save point has
// nothing more to tell.
bool ProfileIsProtected();

// Zeros every settings table, as before the load (the created fonts belong
// to the main window and are left alone).
void ResetSettingsTables();
