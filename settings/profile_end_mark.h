// The last line of every profile the program writes: a comment that the
// system's profile functions and older copies of the program pass over, and
// that tells a file written whole from one cut short (a save killed while
// it wrote the temporary file). It is no part of the document: reading
// drops it, writing adds it.
#pragma once
#include <cstddef>
#include "settings/profile_document.h"

extern const char PROFILE_END_MARK[];

// The line (without its line end) is the mark.
bool IsEndMarkLine(const char* line, size_t length);
// The text ends with the mark's line; the text is the file's end, and
// fromStart says whether it is the whole file.
bool EndsWithEndMark(const char* text, size_t length, bool fromStart);
// Ends the text with the mark as a line of its own, in the document's line end.
bool AppendEndMark(ProfileText* out, const char* newline);
