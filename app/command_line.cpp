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

// "/?", "-?" and "-h" as the first word ask for the usage.
static bool AsksForUsage(const char* line)
{
    const bool known = (line[0] == '/' && line[1] == '?') || (line[0] == '-' && (line[1] == '?' || line[1] == 'h'));
    return known && (line[2] == '\0' || IsBlank(line[2]));
}

// A quote cannot be part of a Windows file name, so a path in quotes, which
// may hold blanks, never meant anything else.
static CommandLineResult ReadQuotedPath(const char* line, char* profilePath, size_t pathSize,
                                        int32_t* countdownSeconds)
{
    const char* path = line + 1;
    const char* close = std::strchr(path, '"');
    if (!close)
        return COMMAND_LINE_USAGE;
    size_t pathLength = size_t(close - path);
    if (pathLength >= pathSize)
        return COMMAND_LINE_PATH_TOO_LONG;
    std::memcpy(profilePath, path, pathLength);
    profilePath[pathLength] = '\0';
    if (!ReadInteger(close + 1, countdownSeconds))
        *countdownSeconds = 0;
    return COMMAND_LINE_OK;
}

CommandLineResult ParseCommandLine(const char* line, char* profilePath, size_t pathSize,
                                   int32_t* countdownSeconds, int32_t* countdownActive)
{
    profilePath[0] = '\0';
    if (AsksForUsage(line))
        return COMMAND_LINE_USAGE;
    if (line[0] == '"') {
        CommandLineResult result = ReadQuotedPath(line, profilePath, pathSize, countdownSeconds);
        if (result != COMMAND_LINE_OK)
            return result;
    } else if (!OnlyBlanks(line) && !ReadInteger(line, countdownSeconds)) {
        // Neither a number nor only blanks (which name nothing): a path up
        // to the first space.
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

static bool IsSeparator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

bool NamesReservedDevice(const char* path)
{
    // A colon at the end, as in "NUL:", still names the device.
    size_t end = std::strlen(path);
    if (end > 0 && path[end - 1] == ':')
        --end;
    size_t start = end;
    while (start > 0 && !IsSeparator(path[start - 1]))
        --start;
    // The system reads the name up to its first dot, without the blanks
    // at its end.
    size_t length = 0;
    while (start + length < end && path[start + length] != '.')
        ++length;
    while (length > 0 && path[start + length - 1] == ' ')
        --length;
    if (length != 3 && length != 4)
        return false;
    char word[4];
    for (size_t i = 0; i < 3; ++i) {
        char c = path[start + i];
        word[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    word[3] = ' ';
    // Three letters alone, or COM and LPT with a digit from 1 to 9.
    const char* devices = "CON PRN AUX NUL ";
    if (length == 4) {
        const char digit = path[start + 3];
        if (digit < '1' || digit > '9')
            return false;
        devices = "COM LPT ";
    }
    for (; *devices; devices += 4) {
        if (std::memcmp(devices, word, 4) == 0)
            return true;
    }
    return false;
}

bool IsBareFileName(const char* path)
{
    if (path[0] == '\0')
        return false;
    for (const char* p = path; *p; ++p) {
        if (IsSeparator(*p))
            return false;
    }
    return true;
}
