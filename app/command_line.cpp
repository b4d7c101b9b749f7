#include "app/command_line.h"
#include <cstring>

static bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a decimal integer as "%d" would after its white space; saturates
// instead of overflowing. False when no digit follows.
static bool ReadInteger(const char* text, int32_t* value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (*p++ == '-');
    if (*p < '0' || *p > '9')
        return false;
    int64_t number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (number <= INT32_MAX)
            number = number * 10 + (*p - '0');
    }
    if (number > int64_t(INT32_MAX) + (negative ? 1 : 0))
        number = int64_t(INT32_MAX) + (negative ? 1 : 0);
    *value = static_cast<int32_t>(negative ? -number : number);
    return true;
}

static bool OnlyBlanks(const char* text)
{
    while (IsBlank(*text))
        ++text;
    return *text == '\0';
}

CommandLineResult ParseCommandLine(const char* line, char* profilePath, size_t pathSize,
                                   int32_t* countdownSeconds, int32_t* countdownActive)
{
    profilePath[0] = '\0';
    // A line of blanks converts nothing and names nothing.
    if (!OnlyBlanks(line) && !ReadInteger(line, countdownSeconds)) {
        const char* space = std::strchr(line, ' ');
        size_t pathLength = space ? size_t(space - line) : std::strlen(line);
        if (pathLength >= pathSize)
            return COMMAND_LINE_PATH_TOO_LONG;
        std::memcpy(profilePath, line, pathLength);
        profilePath[pathLength] = '\0';
        if (space) {
            // Text after the space that is not a number means no time-out.
            if (!ReadInteger(space + 1, countdownSeconds))
                *countdownSeconds = 0;
        }
    }
    *countdownActive = *countdownSeconds;
    return COMMAND_LINE_OK;
}
