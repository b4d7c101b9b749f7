/*
 * Copies settings between a profile document and the global tables, each read function having a
 * put function that uses the same keys. Text read from the document goes through the parsers of
 * setting_text, which leave their target alone when they find no number, so what a target held
 * before matters. Writing carries on past a failed key and reports the failure at the end.
 * Reminders, repeating and imported events and subscriptions have their own readers and writers,
 * called here in a fixed order.
 */
#include "settings/profile_tables.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstring>
#include "calendar/reminder_schedule.h"
#include "settings/profile_imported.h"
#include "settings/profile_keys.h"
#include "settings/profile_reminders.h"
#include "settings/profile_repeating.h"
#include "settings/setting_text.h"
#include "settings/subscriptions.h"

namespace {

// The size passed on is VALUE_LIMIT whatever the caller hands in, so every buffer must hold that
// many bytes. That includes BitmapPath and the rows of SoundTable, which are filled directly.
void ReadValue(ProfileDocument* document, const char* section, const char* key, const char* fallback,
               char* buffer)
{
    ReadProfileString(document, section, key, fallback, buffer, VALUE_LIMIT);
}

void CustomColorKey(char* buffer, size_t size, int index)
{
    FormatBounded(buffer, size, "Color%d", index);
}

// A value that is no number keeps the default, one out of bounds is
// brought within them.
void ReadRemindBefore(ProfileDocument* document)
{
    char value[VALUE_BUFFER_SIZE];
    ReadValue(document, GENERAL_SECTION, REMIND_BEFORE_KEY.key, REMIND_BEFORE_KEY.fallback, value);
    // Has to be set before the parse, which writes nothing when it finds no number: "soon" leaves
    // the default of 10, while "5 minutes" gives 5.
    RemindBefore = REMIND_BEFORE_DEFAULT;
    ReadDecimal(value, &RemindBefore);
    RemindBefore = ClampRemindBefore(RemindBefore);
}

// A key that is missing or no number gives 0, the default of both.
int32_t ReadOptionalNumber(ProfileDocument* document, const TextKey& key)
{
    char value[VALUE_BUFFER_SIZE];
    ReadValue(document, GENERAL_SECTION, key.key, key.fallback, value);
    int32_t number = 0;
    ReadDecimal(value, &number);
    return number;
}

// A profile without the key stays without it while the setting keeps its default.
bool PutOptionalNumber(ProfileDocument* document, const TextKey& key, int32_t number)
{
    const int section = FindSection(document, GENERAL_SECTION);
    const bool present = section != NO_SECTION && FindKey(document, section, key.key) >= 0;
    // A key already in the profile is written even for 0. Skipping it would leave an old 1
    // standing, and the next load would bring it back.
    if (!present && number == 0)
        return true;
    char value[VALUE_BUFFER_SIZE];
    FormatBounded(value, sizeof value, "%d", static_cast<int>(number));
    return WriteProfileString(document, GENERAL_SECTION, key.key, value);
}

void ReadGeneral(ProfileDocument* document)
{
    char value[VALUE_BUFFER_SIZE];
    // Without the key, x becomes -1, the mark for no saved position.
    ReadValue(document, GENERAL_SECTION, "Position", "-1 0", value);
    ReadPosition(value, &WindowPos);
    ReadValue(document, GENERAL_SECTION, "BitMap", "wood.bmp", BitmapPath);
    // Each row pairs a key with a pointer to the field it fills. The fallback serves a missing
    // key; a value that holds no number leaves the field as it was.
    for (const GeneralKey& entry : GENERAL_KEYS) {
        ReadValue(document, GENERAL_SECTION, entry.key, entry.fallback, value);
        ReadDecimal(value, &(GeneralSettings.*entry.field));
    }
    ReadRemindBefore(document);
    WeekStart = ClampWeekStart(ReadOptionalNumber(document, WEEK_START_KEY));
    UseRegional = ClampUseRegional(ReadOptionalNumber(document, USE_REGIONAL_KEY));
    KeepPastEvents = ReadOptionalNumber(document, KEEP_PAST_EVENTS_KEY) != 0 ? 1 : 0;
}

void ReadColors(ProfileDocument* document)
{
    char key[VALUE_BUFFER_SIZE];
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < CUSTOM_COLOR_COUNT; ++n) {
        CustomColorKey(key, sizeof key, n);
        ReadValue(document, CUSTOM_COLORS_SECTION, key, "000000", value);
        // The digits are in COLORREF order, blue first and red last: "0000ff" is pure red and
        // "ff0000" pure blue.
        ReadHex(value, &CustomColors[n]);
    }
    for (int n = 0; n < COLOR_SLOT_COUNT; ++n) {
        ReadValue(document, COLORS_SECTION, COLOR_KEYS[n].key, COLOR_KEYS[n].fallback, value);
        ReadHex(value, &ColorTable[n]);
    }
}

void ReadFontsAndSounds(ProfileDocument* document)
{
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < FONT_SLOT_COUNT; ++n) {
        ReadValue(document, FONTS_SECTION, FONT_KEYS[n].key, FONT_KEYS[n].fallback, value);
        // A short text makes this answer false, yet the fields it did name stay set, so the result
        // is not needed here.
        ParseFont(value, &FontTable[n]);
    }
    for (int n = 0; n < SOUND_SLOT_COUNT; ++n)
        ReadValue(document, SOUNDS_SECTION, SOUND_KEYS[n].key, SOUND_KEYS[n].fallback, SoundTable[n]);
}

// A key replaced where it stands keeps its spelling, so a key read as
// "BitMap" (or written by hand in any case) would keep that spelling. Such
// an entry is removed first so that the value is written as "Bitmap"; an
// entry already spelled so is replaced where it stands.
void RespellBitmapKey(ProfileDocument* document)
{
    int section = FindSection(document, GENERAL_SECTION);
    if (section == NO_SECTION)
        return;
    const ProfileSection& general = document->sections[section];
    for (uint32_t i = 0; i < general.count; ++i) {
        const ProfileEntry& entry = general.entries[i];
        const char* name = entry.text + entry.nameOffset;
        // The system lists only keys with an '=', so only those are respelled.
        if (entry.kind == ENTRY_KEY && entry.hasValue && SameName(name, entry.nameLength, "Bitmap", 6) &&
            std::memcmp(name, "Bitmap", 6) != 0) {
            // The delete changes the entries being walked, so the function returns at once;
            // neither general nor entry may be used after it.
            DeleteProfileKey(document, GENERAL_SECTION, "Bitmap");
            return;
        }
    }
}

bool PutGeneral(ProfileDocument* document)
{
    bool ok = true;
    char value[VALUE_BUFFER_SIZE];
    FormatBounded(value, sizeof value, "%d %d", static_cast<int>(WindowPos.x), static_cast<int>(WindowPos.y));
    // Joined with &= and not &&, so that one failed write does not keep the later keys from being
    // tried.
    ok &= WriteProfileString(document, GENERAL_SECTION, "Position", value);
    // The table may have been filled by the options dialog without a terminator.
    FormatBounded(value, sizeof value, "%.*s", static_cast<int>(sizeof BitmapPath - 1), BitmapPath);
    RespellBitmapKey(document);
    ok &= WriteProfileString(document, GENERAL_SECTION, "Bitmap", value);
    for (const GeneralKey& entry : GENERAL_KEYS) {
        FormatBounded(value, sizeof value, "%d", static_cast<int>(GeneralSettings.*entry.field));
        ok &= WriteProfileString(document, GENERAL_SECTION, entry.key, value);
    }
    // Only the written text is bounded; RemindBefore itself keeps its value.
    FormatBounded(value, sizeof value, "%d", static_cast<int>(ClampRemindBefore(RemindBefore)));
    ok &= WriteProfileString(document, GENERAL_SECTION, REMIND_BEFORE_KEY.key, value);
    ok &= PutOptionalNumber(document, WEEK_START_KEY, ClampWeekStart(WeekStart));
    ok &= PutOptionalNumber(document, USE_REGIONAL_KEY, ClampUseRegional(UseRegional));
    ok &= PutOptionalNumber(document, KEEP_PAST_EVENTS_KEY, KeepPastEvents != 0 ? 1 : 0);
    return ok;
}

bool PutColors(ProfileDocument* document)
{
    bool ok = true;
    char key[VALUE_BUFFER_SIZE];
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < CUSTOM_COLOR_COUNT; ++n) {
        CustomColorKey(key, sizeof key, n);
        // Padded with zeros to six digits, so 0xff is written as "0000ff", which ReadHex turns
        // back into the same number.
        FormatBounded(value, sizeof value, "%06x", static_cast<unsigned>(CustomColors[n]));
        ok &= WriteProfileString(document, CUSTOM_COLORS_SECTION, key, value);
    }
    for (int n = 0; n < COLOR_SLOT_COUNT; ++n) {
        FormatBounded(value, sizeof value, "%06x", static_cast<unsigned>(ColorTable[n]));
        ok &= WriteProfileString(document, COLORS_SECTION, COLOR_KEYS[n].key, value);
    }
    return ok;
}

bool PutFontsAndSounds(ProfileDocument* document)
{
    bool ok = true;
    char value[VALUE_BUFFER_SIZE];
    for (int n = 0; n < FONT_SLOT_COUNT; ++n) {
        FormatFont(value, sizeof value, &FontTable[n]);
        ok &= WriteProfileString(document, FONTS_SECTION, FONT_KEYS[n].key, value);
    }
    for (int n = 0; n < SOUND_SLOT_COUNT; ++n) {
        // The precision ends the read after 254 characters, inside the row even where no
        // terminator was stored.
        FormatBounded(value, sizeof value, "%.*s", static_cast<int>(PATH_FIELD_SIZE - 1), SoundTable[n]);
        ok &= WriteProfileString(document, SOUNDS_SECTION, SOUND_KEYS[n].key, value);
    }
    return ok;
}

}  // namespace

void ReadSettingsTables(ProfileDocument* document)
{
    ReadGeneral(document);
    ReadColors(document);
    ReadFontsAndSounds(document);
    ReadReminderBook(document, &Reminders);
    ReadRepeatingSection(document, &RepeatingEvents);
    ReadImportedSection(document, &ImportedEvents);
    ReadSubscriptions(document, &Subscriptions, &SubscriptionHours);
    // Must come after both the imported events and the subscriptions are read. Run against a list
    // not yet filled, it would drop the events of calendars that are still followed.
    ForgetUnfollowedSources(&ImportedEvents, Subscriptions);
}

// False means that at least one part failed; whatever the other parts wrote is already in the
// document and is not taken back.
bool PutSettingsTables(ProfileDocument* document)
{
    bool ok = PutGeneral(document);
    ok &= PutColors(document);
    ok &= PutFontsAndSounds(document);
    ok &= PutReminderBook(document, Reminders);
    ok &= PutRepeatingSection(document, RepeatingEvents);
    ok &= PutImportedSection(document, &ImportedEvents);
    ok &= PutSubscriptions(document, Subscriptions, SubscriptionHours);
    return ok;
}
