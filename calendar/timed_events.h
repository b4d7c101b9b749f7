// Timed events: an event whose text begins with a time of day and a blank,
// as people write it and as the calendar-file import writes it ("9:30 ...",
// "14:05 ...", "2:15pm ...", "2:15 PM ..."). Any other text is an all-day
// event.
#pragma once
#include <cstddef>

constexpr int MINUTES_PER_DAY = 1440;

struct EventTime {
    int minuteOfDay;  // 0 ... 1439
    size_t length;    // characters of the time, am or pm included, before the blank
};

// True when the text begins with a time of day: H:MM or HH:MM in 24-hour
// form followed by a blank, or 1-12 with am or pm (any case, directly or
// after one blank) followed by a blank or the end of the text.
bool ParseEventTime(const char* text, EventTime* time);
