/*
 * Copies the program's settings tables into an OptionsValues, compares two such copies and writes
 * one back. Reading terminates the texts, and the later string comparisons rely on that. Writing
 * replaces changed fonts first, then copies the other tables, and computes the change flags last,
 * from what was really stored. MoreSettings records travel apart from the tables, and their size
 * field decides how many bytes are copied either way.
 */
#include "dll/options_values.h"
#include <cstring>
#include "settings/setting_text.h"

namespace {

// Used for reading and for writing back; target must have PATH_FIELD_SIZE bytes, and those after
// the new terminator keep their old content.
void CopyField(char* target, const char* source)
{
    // The program's fields hold at most PATH_FIELD_SIZE - 1 characters, but
    // a field without a terminator must not be read past its end.
    size_t length = strnlen(source, PATH_FIELD_SIZE - 1);
    memcpy(target, source, length);
    target[length] = '\0';
}

// A name that fills the whole array loses its last character to the terminator.
void TerminateFace(LOGFONTA* font)
{
    font->lfFaceName[LF_FACESIZE - 1] = '\0';
}

// The new font is made before the old one is deleted, so a failure leaves the slot's handle and
// description as they were, still matching each other.
bool ReplaceFont(const LOGFONTA& description, const OptionsTables& tables, int slot)
{
    LOGFONTA drawn = DrawableFont(description);
    HFONT created = CreateFontIndirectA(&drawn);
    if (!created)
        return false;
    if (tables.fonts[slot])
        DeleteObject(tables.fonts[slot]);
    tables.fonts[slot] = created;
    // Stores the description as chosen, not the bounded copy the font was made from.
    tables.fontDescriptions[slot] = description;
    return true;
}

}  // namespace

LOGFONTA DrawableFont(const LOGFONTA& description)
{
    // Only the size is checked here; the byte copies below also need both structures to have the
    // same field order.
    static_assert(sizeof(LogFontA) == sizeof(LOGFONTA), "font descriptions are LOGFONTA");
    LogFontA stored;
    memcpy(&stored, &description, sizeof stored);
    LogFontA bounded = ClampedFont(stored);
    LOGFONTA drawn;
    memcpy(&drawn, &bounded, sizeof drawn);
    return drawn;
}

void ReadOptionsTables(const OptionsTables& tables, OptionsValues* values)
{
    memcpy(values->general, tables.general, sizeof values->general);
    memcpy(values->colors, tables.colors, sizeof values->colors);
    memcpy(values->customColors, tables.customColors, sizeof values->customColors);
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        values->fonts[slot] = tables.fontDescriptions[slot];
        TerminateFace(&values->fonts[slot]);
    }
    // The sounds table is one flat block: slot 2 starts at byte 2 * PATH_FIELD_SIZE.
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
        CopyField(values->sounds[slot], tables.sounds + slot * PATH_FIELD_SIZE);
    CopyField(values->bitmapPath, tables.bitmapPath);
}

// Rounded half up, as the font dialog's MulDiv does for sizes, in 64 bits
// so that no height from a profile can overflow.
int FontPointSize(int32_t height, int dpi)
{
    if (dpi <= 0)
        return 0;
    // Widened before the sign is turned, since INT32_MIN has no positive counterpart in 32 bits.
    int64_t size = height < 0 ? -static_cast<int64_t>(height) : height;
    // Height -10 at 96 dpi is 7.5 points: (10 * 72 * 2 + 96) / 192 = 1536 / 192 = 8.
    int64_t points = (size * 72 * 2 + dpi) / (2 * static_cast<int64_t>(dpi));
    return points < INT32_MAX ? static_cast<int>(points) : INT32_MAX;
}

// The face name is compared with case, so two spellings of one name count as different fonts.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b)
{
    // Bytes after the face name's terminator carry no meaning.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth
        && a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation
        && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic
        && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut
        && a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision
        && a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality
        && a.lfPitchAndFamily == b.lfPitchAndFamily
        && strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

void ComputeChangeFlags(const OptionsValues& before, const OptionsValues& after, int32_t* flags)
{
    ClearChangeFlags(flags);
    // The raw numbers are compared, so 1 turned into 2 counts as a change. These entries must end
    // before CHANGE_BITMAP, or the assignments below would overwrite one.
    for (int i = 0; i < GENERAL_SETTING_COUNT; ++i)
        flags[i] = before.general[i] != after.general[i];

    // Switching the bitmap off does not ask for a reload, but a new name does, even while the
    // bitmap is off.
    bool bitmapSwitchedOn = !before.general[GS_USE_BITMAP] && after.general[GS_USE_BITMAP];
    bool newBitmapName = strcmp(before.bitmapPath, after.bitmapPath) != 0;
    flags[CHANGE_BITMAP] = bitmapSwitchedOn || newBitmapName;

    bool looks = memcmp(before.colors, after.colors, sizeof before.colors) != 0
              || memcmp(before.customColors, after.customColors, sizeof before.customColors) != 0;
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot)
        looks = looks || !SameFont(before.fonts[slot], after.fonts[slot]);
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
        looks = looks || strcmp(before.sounds[slot], after.sounds[slot]) != 0;
    flags[CHANGE_LOOKS] = looks;
}

void WriteOptionsTables(const OptionsValues& before, const OptionsValues& after,
                        const OptionsTables& tables)
{
    OptionsValues written = after;
    for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) {
        if (SameFont(before.fonts[slot], after.fonts[slot]))
            continue;
        // Puts the old description back into the copy, so a font that could not be made does not
        // raise CHANGE_LOOKS.
        if (!ReplaceFont(after.fonts[slot], tables, slot))
            written.fonts[slot] = before.fonts[slot];
    }

    memcpy(tables.general, written.general, sizeof written.general);
    memcpy(tables.colors, written.colors, sizeof written.colors);
    memcpy(tables.customColors, written.customColors, sizeof written.customColors);
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
        CopyField(tables.sounds + slot * PATH_FIELD_SIZE, written.sounds[slot]);
    CopyField(tables.bitmapPath, written.bitmapPath);
    ComputeChangeFlags(before, written, tables.changeFlags);
}

void ReadMoreSettings(const MoreSettings* caller, MoreSettings* values)
{
    std::memset(values, 0, sizeof *values);
    // A negative size must stop here, because the cast to size_t below would turn it into a huge
    // one.
    if (!caller || caller->size <= 0)
        return;
    const size_t shared = static_cast<size_t>(caller->size) < sizeof *values ? static_cast<size_t>(caller->size)
                                                                             : sizeof *values;
    // Whole fields only: a size inside a field leaves that field out.
    const size_t whole = shared / sizeof(int32_t) * sizeof(int32_t);
    // A size of 10 gives whole = 10 / 4 * 4 = 8, so the bytes behind the size field up to offset 8
    // are copied. The test also keeps the subtraction from wrapping below zero.
    if (whole > sizeof values->size)
        std::memcpy(reinterpret_cast<char*>(values) + sizeof values->size,
                    reinterpret_cast<const char*>(caller) + sizeof caller->size, whole - sizeof values->size);
    // Records the length really taken over, which WriteMoreSettings later uses as its limit.
    values->size = static_cast<int32_t>(whole);
}

void WriteMoreSettings(const MoreSettings& values, MoreSettings* caller)
{
    // A record that holds no more than its size field has nothing to write back.
    if (!caller || values.size <= static_cast<int32_t>(sizeof values.size))
        return;
    const size_t shared = static_cast<size_t>(values.size) < sizeof values ? static_cast<size_t>(values.size)
                                                                          : sizeof values;
    // Starts behind the size field, so the caller's own size survives.
    std::memcpy(reinterpret_cast<char*>(caller) + sizeof caller->size,
                reinterpret_cast<const char*>(&values) + sizeof values.size, shared - sizeof values.size);
}

void ClearChangeFlags(int32_t* flags)
{
    for (int i = 0; i < CHANGE_FLAG_COUNT; ++i)
        flags[i] = 0;
}
