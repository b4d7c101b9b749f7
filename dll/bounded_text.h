// Text into fixed buffers, always bounded by the buffer's size and always
// terminated. Formatting goes through the system C library's own
// _vsnprintf, which keeps the C runtime's formatting code out of the library.
#pragma once
#include <windows.h>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

inline void CopyText(char* to, size_t size, const char* from)
{
    lstrcpynA(to, from, static_cast<int>(size));
}

// Appends as much of the text as fits.
inline void AppendText(char* to, size_t size, const char* from)
{
    size_t used = std::strlen(to);
    if (used + 1 < size)
        CopyText(to + used, size - used, from);
}

// A format of our own resources, never one read from a file or the profile.
inline void FormatText(char* to, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int written = _vsnprintf(to, size - 1, format, arguments);
    va_end(arguments);
    to[written < 0 ? size - 1 : static_cast<size_t>(written)] = '\0';
}
