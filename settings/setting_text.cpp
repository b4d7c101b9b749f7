/*
 * Turns profile text into numbers, window positions and font descriptions, and fonts back into
 * text. ScanDecimal does the decimal work for the other readers: it answers where the number
 * ended, so ReadPosition can go on from there and ParseFont can use it piece by piece. A number is
 * stored only once a digit has been found, which lets callers put a default in the target first.
 * ClampedFont stands apart from the parsing and bounds a copy for drawing.
 */
#include "settings/setting_text.h"
#include "base/format_text.h"
#include "calendar/dates.h"
#include <cstdio>
#include <cstring>

namespace {

// Compares characters directly, so the locale plays no part and a negative char needs no cast, as
// it would with isspace.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

const char* ScanDecimal(const char* text, int32_t* target)
{
    while (IsBlank(*text))
        ++text;
    bool negative = *text == '-';
    // Takes one sign, and a digit must follow it directly: "+-5" and "- 5" are no numbers.
    if (*text == '-' || *text == '+')
        ++text;
    if (*text < '0' || *text > '9')
        return nullptr;
    // The magnitude stops growing at one past INT32_MAX, so it never overflows.
    int64_t magnitude = 0;
    constexpr int64_t LIMIT = int64_t{INT32_MAX} + 1;
    // Digits beyond the limit are still consumed, so the answer points past the whole number and
    // not into its middle.
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > LIMIT)
            magnitude = LIMIT;
    }
    // The limit of 2147483648 negated is exactly INT32_MIN, so only the positive side needs a
    // check: "99999999999" gives 2147483647, and with a minus sign -2147483648.
    int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        value = INT32_MAX;
    *target = static_cast<int32_t>(value);
    return text;
}

// Null text counts as no number here, whereas ScanDecimal needs a string. Text after the number is
// ignored.
bool ReadDecimal(const char* text, int32_t* target)
{
    return text && ScanDecimal(text, target) != nullptr;
}

bool ReadHex(const char* text, uint32_t* target)
{
    if (!text)
        return false;
    while (IsBlank(*text))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    // The prefix is skipped only when a hex digit follows it. "0xg" is therefore read as the digit
    // 0, ending at the x.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0)
        text += 2;
    if (HexDigit(*text) < 0)
        return false;
    uint64_t value = 0;
    for (int digit; (digit = HexDigit(*text)) >= 0; ++text) {
        value = value * 16 + static_cast<uint64_t>(digit);
        if (value > UINT32_MAX)
            value = UINT32_MAX + uint64_t{1};
    }
    // "123456789" needs more than 32 bits and becomes 0xFFFFFFFF; "-1" gives the same value
    // through the negation below.
    uint32_t result = value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
    // As scanf does, a minus sign negates the unsigned value.
    *target = negative ? 0u - result : result;
    return true;
}

void ReadPosition(const char* text, WindowPosition* position)
{
    if (!text)
        return;
    // x is stored before y is looked for, and y needs a blank or a sign after x: "40,50" sets x to
    // 40 and leaves y.
    const char* rest = ScanDecimal(text, &position->x);
    if (rest)
        ScanDecimal(rest, &position->y);
}

bool ParseFont(const char* text, LogFontA* description)
{
    constexpr int NUMBER_PIECES = 13;
    int32_t* wide[5] = {&description->lfHeight, &description->lfWidth, &description->lfEscapement,
                        &description->lfOrientation, &description->lfWeight};
    uint8_t* narrow[8] = {&description->lfItalic, &description->lfUnderline,
                          &description->lfStrikeOut, &description->lfCharSet,
                          &description->lfOutPrecision, &description->lfClipPrecision,
                          &description->lfQuality, &description->lfPitchAndFamily};
    if (!text)
        return false;

    // Pieces that are missing, or hold no number, leave their fields as they
    // were: a short text changes only what it names.
    int piece = 0;
    const char* cursor = text;
    while (piece <= NUMBER_PIECES) {
        // Commas in a row count as one separator, so an empty piece holds no place: "-12,,5" puts
        // 5 into lfWidth.
        while (*cursor == ',')
            ++cursor;
        if (*cursor == '\0')
            return false;
        const char* end = std::strchr(cursor, ',');
        size_t length = end ? static_cast<size_t>(end - cursor) : std::strlen(cursor);
        if (piece < NUMBER_PIECES) {
            // A number never runs past the comma that ends its piece.
            int32_t value;
            if (ScanDecimal(cursor, &value)) {
                // Pieces 0 to 4 fill the wide fields and 5 to 12 the bytes, which keep the low
                // eight bits: 257 is stored as 1, -1 as 255.
                if (piece < 5)
                    *wide[piece] = value;
                else
                    *narrow[piece - 5] = static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF);
            }
        } else {
            // A face name longer than the field holds is cut to 31 characters.
            size_t kept = length < sizeof description->lfFaceName - 1 ? length
                                                                      : sizeof description->lfFaceName - 1;
            std::memcpy(description->lfFaceName, cursor, kept);
            description->lfFaceName[kept] = '\0';
        }
        ++piece;
        // Stops on the comma or the terminator, which the next round skips or ends on.
        cursor += length;
    }
    return true;
}

void FormatFont(char* buffer, size_t size, const LogFontA* description)
{
    if (!buffer || size == 0)
        return;
    // The face name may come unterminated from the options dialog.
    FormatBounded(buffer, size, "%ld,%ld,%ld,%ld,%ld,%d,%d,%d,%d,%d,%d,%d,%d,%.*s,",
                  static_cast<long>(description->lfHeight), static_cast<long>(description->lfWidth),
                  static_cast<long>(description->lfEscapement),
                  static_cast<long>(description->lfOrientation), static_cast<long>(description->lfWeight),
                  description->lfItalic, description->lfUnderline, description->lfStrikeOut,
                  description->lfCharSet, description->lfOutPrecision, description->lfClipPrecision,
                  description->lfQuality, description->lfPitchAndFamily,
                  static_cast<int>(sizeof description->lfFaceName), description->lfFaceName);
}

static int32_t ClampRange(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

// 0 is the default size; any other size keeps its sign.
static int32_t ClampSize(int32_t value)
{
    if (value == 0)
        return 0;
    // In a LOGFONT the sign of the height chooses between cell and character height, so clamping
    // must not cross 0: -9000 becomes -500, never 500.
    return value > 0 ? ClampRange(value, 1, FONT_SIZE_MAX) : ClampRange(value, -FONT_SIZE_MAX, -1);
}

LogFontA ClampedFont(const LogFontA& stored)
{
    LogFontA drawn = stored;
    drawn.lfHeight = ClampSize(stored.lfHeight);
    drawn.lfWidth = ClampSize(stored.lfWidth);
    drawn.lfEscapement = ClampRange(stored.lfEscapement, -FONT_ANGLE_MAX, FONT_ANGLE_MAX);
    drawn.lfOrientation = ClampRange(stored.lfOrientation, -FONT_ANGLE_MAX, FONT_ANGLE_MAX);
    drawn.lfWeight = ClampRange(stored.lfWeight, 0, FONT_WEIGHT_MAX);
    drawn.lfFaceName[sizeof drawn.lfFaceName - 1] = '\0';
    return drawn;
}
