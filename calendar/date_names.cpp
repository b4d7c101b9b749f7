/*
 * Holds the names on show in the global ShownNames, filled with the English ones during static
 * initialisation. For a valid index the lookups return pointers into that record, so rewriting it
 * changes what earlier results point to.
 */
#include "calendar/date_names.h"
#include <cstring>

namespace {

DateNamesRecord MakeEnglishNames()
{
    DateNamesRecord names;
    SetEnglishNames(&names);
    return names;
}

}  // namespace

DateNamesRecord ShownNames = MakeEnglishNames();

void CopyDateName(char (&field)[DATE_NAME_SIZE], const char* name)
{
    size_t length = 0;
    // Stops at the terminator or one byte short of the field, and a null name gives "". A 45-byte
    // name keeps its first 39 bytes.
    while (name && length + 1 < sizeof field && name[length] != '\0')
        ++length;
    if (length > 0)
        std::memcpy(field, name, length);
    field[length] = '\0';
}

void SetEnglishNames(DateNamesRecord* names)
{
    names->regional = false;
    for (int m = 0; m < 12; ++m)
        CopyDateName(names->months[m], MONTH_NAMES[m]);
    for (int d = 0; d < 7; ++d) {
        CopyDateName(names->weekdays[d], WEEKDAY_NAMES[d]);
        char abbreviation[4] = {WEEKDAY_NAMES[d][0], WEEKDAY_NAMES[d][1], WEEKDAY_NAMES[d][2], '\0'};
        CopyDateName(names->shortWeekdays[d], abbreviation);
    }
}

const char* ShownMonthName(int month)
{
    return month >= 0 && month < 12 ? ShownNames.months[month] : "";
}

const char* ShownWeekdayName(int weekday)
{
    return weekday >= 0 && weekday < 7 ? ShownNames.weekdays[weekday] : "";
}

const char* ShownShortWeekdayName(int weekday)
{
    return weekday >= 0 && weekday < 7 ? ShownNames.shortWeekdays[weekday] : "";
}
