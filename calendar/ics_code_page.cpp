/*
 * Converts one character at a time between Unicode and the system's ANSI code page, going through
 * UTF-16. A character the code page lacks gives 0 bytes, and unreadable bytes give U+FFFD.
 */
#include "calendar/ics_code_page.h"
#include <windows.h>

static int Utf16Of(uint32_t codePoint, WCHAR* units)
{
    if (codePoint < 0x10000) {
        units[0] = static_cast<WCHAR>(codePoint);
        return 1;
    }
    // Above 0xFFFF a surrogate pair is needed: U+1F600 leaves 0xF600, which splits into D83D and
    // DE00.
    codePoint -= 0x10000;
    units[0] = static_cast<WCHAR>(0xD800 + (codePoint >> 10));
    units[1] = static_cast<WCHAR>(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

static int SystemFromUnicode(uint32_t codePoint, char* out, int size)
{
    WCHAR units[2];
    int unitCount = Utf16Of(codePoint, units);
    char bytes[8];
    int count = WideCharToMultiByte(CP_ACP, 0, units, unitCount, bytes, sizeof bytes, nullptr, nullptr);
    if (count <= 0 || count > size)
        return 0;
    // The conversion may pick a look-alike ('a' for 'ā'); only a character
    // that converts back to itself is one the code page has.
    WCHAR back[4];
    int backCount = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, count, back, 4);
    if (backCount != unitCount || back[0] != units[0] || (unitCount == 2 && back[1] != units[1]))
        return 0;
    CopyMemory(out, bytes, count);
    return count;
}

static int SystemToUnicode(const char* text, size_t length, uint32_t* codePoint)
{
    // A lead byte at the very end is taken alone, so nothing past length is read; length must be
    // at least 1.
    int taken = (length >= 2 && IsDBCSLeadByte(static_cast<BYTE>(text[0]))) ? 2 : 1;
    WCHAR unit = 0;
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, taken, &unit, 1) != 1)
        unit = 0xFFFD;
    *codePoint = unit;
    return taken;
}

const CodePageConversion SYSTEM_CODE_PAGE = {SystemFromUnicode, SystemToUnicode};
