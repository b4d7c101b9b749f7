#include "settings/profile_end_mark.h"
#include <cstring>

const char PROFILE_END_MARK[] = "; end of Daymark's profile";

bool IsEndMarkLine(const char* line, size_t length)
{
    return length == sizeof PROFILE_END_MARK - 1 && std::memcmp(line, PROFILE_END_MARK, length) == 0;
}

bool EndsWithEndMark(const char* text, size_t length, bool fromStart)
{
    size_t end = length;
    if (end > 0 && text[end - 1] == '\n')
        --end;
    if (end > 0 && text[end - 1] == '\r')
        --end;
    if (end == length)
        return false;  // the mark's line has its line end
    const size_t markLength = sizeof PROFILE_END_MARK - 1;
    if (end < markLength || std::memcmp(text + end - markLength, PROFILE_END_MARK, markLength) != 0)
        return false;
    size_t start = end - markLength;
    return start > 0 ? text[start - 1] == '\n' || text[start - 1] == '\r' : fromStart;
}

bool AppendEndMark(ProfileText* out, const char* newline)
{
    // After a last line without a line end the mark starts a line of its
    // own; a lone CR ends a line only where the file has no '\n' at all.
    // The text flushes before it grows, so its last byte is still held.
    char last = out->length > 0 ? out->data[out->length - 1] : '\n';
    bool ended = last == '\n' || (last == '\r' && std::strcmp(newline, "\r") == 0);
    bool ok = ended || AppendString(out, newline);
    ok &= AppendString(out, PROFILE_END_MARK);
    ok &= AppendString(out, newline);
    return ok;
}
