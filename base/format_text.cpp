#include "base/format_text.h"
#include <cstdarg>
#include <cstdio>

int FormatBounded(char* buffer, size_t size, const char* format, ...)
{
    if (size == 0)
        return -1;
    va_list arguments;
    va_start(arguments, format);
#if defined(_WIN32)
    // Returns -1 when the text does not fit, and leaves no terminator when
    // it fills the buffer exactly.
    int written = _vsnprintf(buffer, size, format, arguments);
#else
    int written = std::vsnprintf(buffer, size, format, arguments);
#endif
    va_end(arguments);
    if (written < 0 || static_cast<size_t>(written) >= size) {
        buffer[size - 1] = '\0';
        return -1;
    }
    return written;
}
