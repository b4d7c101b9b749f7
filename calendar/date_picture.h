// Date pictures as the regional settings write them ("dd.MM.yyyy",
// "M/d/yyyy", "yyyy-MM-dd"): the list's headings name a day of the coming
// weeks, for which the year says nothing, so it is taken out.
#pragma once
#include <cstddef>

// Writes picture without its year (and era) and the separator that joined
// them to the rest: "dd.MM.yyyy" gives "dd.MM", "yyyy-MM-dd" gives
// "MM-dd". Quoted text is kept as it stands. False, with out empty, when
// the picture has no year, lacks the day or the month, or the result does
// not fit in size.
bool PictureWithoutYear(const char* picture, char* out, size_t size);
