// Formatting into a fixed buffer, bounded by its size and always
// terminated. On Windows it goes through the system C library's own
// _vsnprintf, which keeps mingw's printf, with floating-point code that
// nothing here uses, out of the program.
#pragma once
#include <cstddef>

// The length written, or -1 when the text was cut to fit (the cut text is
// still in the buffer, terminated). Formats are our own, never from a file.
int FormatBounded(char* buffer, size_t size, const char* format, ...);
