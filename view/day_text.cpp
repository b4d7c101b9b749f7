/*
 * Puts the spoken text together in one format call, with the today and count parts passed as empty
 * strings when they don't apply.
 */
#include "view/day_text.h"
#include <cstring>
#include "base/format_text.h"
#include "calendar/date_names.h"

int FormatDayText(const CalendarDate& date, bool isToday, int events, char* text, size_t size)
{
    if (size == 0)
        return 0;
    // Stays empty for zero or less; 19 characters and a terminator fit.
    char count[24] = "";  // ", 2147483647 events"
    if (events > 0)
        FormatBounded(count, sizeof count, ", %d %s", events, events == 1 ? "event" : "events");
    int length = FormatBounded(text, size, "%s, %d %s %d%s%s", ShownWeekdayName(date.weekday),
                               static_cast<int>(date.day), ShownMonthName(date.month),
                               static_cast<int>(date.year + 1900), isToday ? ", today" : "", count);
    // A cut text is still whole up to the buffer's end.
    return length >= 0 ? length : static_cast<int>(std::strlen(text));
}
