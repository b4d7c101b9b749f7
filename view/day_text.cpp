#include "view/day_text.h"
#include <cstdio>
#include "calendar/date_names.h"

namespace {

const char* NameOf(const char* const* names, int count, int index)
{
    return (index >= 0 && index < count) ? names[index] : "";
}

}  // namespace

int FormatDayText(const CalendarDate& date, bool isToday, int events, char* text, size_t size)
{
    if (size == 0)
        return 0;
    int length = std::snprintf(text, size, "%s, %d %s %d%s", NameOf(WEEKDAY_NAMES, 7, date.weekday),
                               static_cast<int>(date.day), NameOf(MONTH_NAMES, 12, date.month),
                               static_cast<int>(date.year + 1900), isToday ? ", today" : "");
    if (length >= 0 && static_cast<size_t>(length) < size && events > 0) {
        int more = std::snprintf(text + length, size - length, ", %d %s", events, events == 1 ? "event" : "events");
        if (more > 0)
            length += more;
    }
    if (length < 0) {
        text[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(length) < size ? length : static_cast<int>(size - 1);
}
