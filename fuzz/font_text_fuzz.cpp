// Fuzzes the font text of the profile: a description read from any text must
// format back to a text that reads as the same description, a short buffer
// is never overrun, and the copy made for drawing stays within its bounds.
#include <cstdlib>
#include <cstring>
#include "fuzz/fuzz_check.h"
#include "settings/setting_text.h"

namespace {

bool SameFont(const LogFontA& a, const LogFontA& b)
{
    return std::memcmp(&a, &b, offsetof(LogFontA, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

bool Within(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// A size of 0 means the default; anything else keeps its sign.
void CheckSize(int32_t stored, int32_t drawn)
{
    if (stored == 0)
        Require(drawn == 0);
    else
        Require((stored > 0 ? Within(drawn, 1, FONT_SIZE_MAX) : Within(drawn, -FONT_SIZE_MAX, -1)));
    if (Within(stored, -FONT_SIZE_MAX, FONT_SIZE_MAX))
        Require(drawn == stored);
}

void CheckClamped(const LogFontA& stored)
{
    LogFontA drawn = ClampedFont(stored);
    CheckSize(stored.lfHeight, drawn.lfHeight);
    CheckSize(stored.lfWidth, drawn.lfWidth);
    Require(Within(drawn.lfEscapement, -FONT_ANGLE_MAX, FONT_ANGLE_MAX));
    Require(Within(drawn.lfOrientation, -FONT_ANGLE_MAX, FONT_ANGLE_MAX));
    Require(Within(drawn.lfWeight, 0, FONT_WEIGHT_MAX));
    Require(std::memchr(drawn.lfFaceName, 0, sizeof drawn.lfFaceName) != nullptr);
    Require(std::strncmp(drawn.lfFaceName, stored.lfFaceName, sizeof drawn.lfFaceName - 1) == 0);
    Require(std::memcmp(&drawn.lfItalic, &stored.lfItalic, 8) == 0);
    LogFontA twice = ClampedFont(drawn);
    Require(std::memcmp(&twice, &drawn, sizeof drawn) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text = InputText(data, size);
    // Fields the text does not name keep what stood there before.
    LogFontA read;
    std::memset(&read, 0x5A, sizeof read);
    if (!ParseFont(text.c_str(), &read)) {
        CheckClamped(read);
        return 0;
    }
    Require(std::memchr(read.lfFaceName, 0, sizeof read.lfFaceName) != nullptr);

    char formatted[256];
    FormatFont(formatted, sizeof formatted, &read);
    Require(std::strlen(formatted) < sizeof formatted - 1);
    LogFontA again;
    std::memset(&again, 0, sizeof again);
    Require(ParseFont(formatted, &again));
    Require(SameFont(read, again));

    // A buffer of any size gets the beginning of the same text.
    size_t small = size % (std::strlen(formatted) + 2);
    char* buffer = static_cast<char*>(std::malloc(small ? small : 1));
    Require(buffer != nullptr);
    FormatFont(buffer, small, &read);
    if (small > 0)
        Require(std::strncmp(buffer, formatted, small - 1) == 0 && std::strlen(buffer) <= small - 1);
    std::free(buffer);

    CheckClamped(read);
    // An unterminated face name, as the options dialog may hand over.
    LogFontA unterminated = read;
    std::memset(unterminated.lfFaceName, 'W', sizeof unterminated.lfFaceName);
    CheckClamped(unterminated);
    return 0;
}
