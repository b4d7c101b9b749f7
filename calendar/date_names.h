// The English names of the months and weekdays that the window shows and
// the day buttons speak.
#pragma once

inline constexpr const char* MONTH_NAMES[12] = {
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December",
};
// Indexed from Sunday; the grid draws the first one or three letters.
inline constexpr const char* WEEKDAY_NAMES[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};
