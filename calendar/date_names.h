// The names of the months and weekdays that the window shows and the day
// buttons speak: the English ones, or those of the regional settings that
// the program puts in ShownNames.
#pragma once
#include <cstddef>

inline constexpr const char* MONTH_NAMES[12] = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December",
};
// Indexed from Sunday; the grid draws the first one or three letters.
inline constexpr const char* WEEKDAY_NAMES[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

constexpr size_t DATE_NAME_SIZE = 40;  // longer regional names are cut

struct DateNamesRecord {
    bool regional;                           // false: the English names above
    char months[12][DATE_NAME_SIZE];         // January first
    char weekdays[7][DATE_NAME_SIZE];        // Sunday first
    char shortWeekdays[7][DATE_NAME_SIZE];   // Sunday first: "Sun" or the regional abbreviation
};

extern DateNamesRecord ShownNames;

// Puts the English names in names.
void SetEnglishNames(DateNamesRecord* names);
// A name of ShownNames; "" for an index out of range. Months from 0,
// weekdays from 0 = Sunday.
const char* ShownMonthName(int month);
const char* ShownWeekdayName(int weekday);
const char* ShownShortWeekdayName(int weekday);

// Copies a name into a field of DATE_NAME_SIZE, cut and always terminated.
void CopyDateName(char (&field)[DATE_NAME_SIZE], const char* name);
