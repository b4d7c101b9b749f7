// Fuzzes the time at the start of an event's text and the reminders made of
// it: the parse stays within the text and gives a time of the day, and the
// schedule over such an event gives moments that make sense.
#include <cstdlib>
#include <cstring>
#include "calendar/event_store.h"
#include "calendar/reminder_schedule.h"
#include "calendar/timed_events.h"
#include "fuzz/fuzz_check.h"

namespace {

// The text in a buffer of exactly its size, so that reading one byte past
// its end is caught.
char* ExactCopy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    Require(copy != nullptr);
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void CheckParse(const char* text)
{
    EventTime time;
    if (!ParseEventTime(text, &time))
        return;
    Require(time.minuteOfDay >= 0 && time.minuteOfDay < MINUTES_PER_DAY);
    Require(time.length >= 4 && time.length <= std::strlen(text));
    Require(text[time.length] == ' ' || text[time.length] == '\0');
}

// The text as today's event at a fixed moment: what is due is due, what
// comes next comes later, and the lines fit their buffers.
void CheckSchedule(const std::string& text)
{
    EventList* list = CreateEmptyEventList();
    Require(list != nullptr);
    std::string line = "06/15/2026 " + text;
    if (line.size() <= EVENT_LINE_MAX)
        Require(AddEvent(list, line.c_str()) != nullptr);
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 9;
    LocalMoment now = 0;
    Require(MomentOfLocalTime(local, &now));

    ReminderBook book = {};
    DueReminder due[4];
    int count = FindDueReminders(list, book, now, 10, due, 4);
    Require(count >= 0 && count <= 1);
    for (int i = 0; i < count; ++i) {
        Require(due[i].eventAt >= now - LATE_LIMIT_SECONDS && due[i].eventAt <= now + 10 * 60);
        char small[8];
        FormatReminderLine(small, sizeof small, due[i], now);
        Require(std::strlen(small) < sizeof small);
        MarkShown(&book, due[i].occurrence);
    }
    LocalMoment next = NextReminderMoment(list, book, now, 10);
    Require(next == NO_MOMENT || next > now);
    Require(FindDueReminders(list, book, now, 10, due, 4) == 0);
    DestroyEventList(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text = InputText(data, size);
    char* exact = ExactCopy(text);
    CheckParse(exact);
    std::free(exact);
    CheckSchedule(text);
    return 0;
}
