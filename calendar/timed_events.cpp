#include "calendar/timed_events.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "am" or "pm" in any case at text; 0 when neither, else 'a' or 'p'.
char Meridiem(const char* text)
{
    char first = Lower(text[0]);
    if ((first == 'a' || first == 'p') && Lower(text[1]) == 'm')
        return first;
    return 0;
}

}  // namespace

bool ParseEventTime(const char* text, EventTime* time)
{
    if (!text)
        return false;
    size_t n = 0;
    int hour = 0;
    while (n < 2 && IsDigit(text[n]))
        hour = hour * 10 + (text[n++] - '0');
    if (n == 0 || text[n] != ':' || !IsDigit(text[n + 1]) || !IsDigit(text[n + 2]))
        return false;
    int minute = (text[n + 1] - '0') * 10 + (text[n + 2] - '0');
    n += 3;
    if (minute > 59)
        return false;

    // am or pm directly after the minutes or after one blank; a blank and
    // other text means a 24-hour time ("9:30 Amsterdam" is half past nine).
    size_t at = text[n] == ' ' ? n + 1 : n;
    char meridiem = Meridiem(text + at);
    if (meridiem && (text[at + 2] == ' ' || text[at + 2] == '\0')) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 am is midnight and 12 pm noon.
        hour = hour % 12 + (meridiem == 'p' ? 12 : 0);
        n = at + 2;
    } else if (text[n] != ' ' || hour > 23) {
        return false;
    }
    time->minuteOfDay = hour * 60 + minute;
    time->length = n;
    return true;
}
