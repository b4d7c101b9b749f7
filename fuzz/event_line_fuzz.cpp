// Fuzzes the event line: whatever line the store accepts must format back to
// a line that reads as the same event, so that a save and a load change
// nothing.
#include <cstdlib>
#include <cstring>
#include "calendar/event_store.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line = InputText(data, size);
    EventList* list = CreateEmptyEventList();
    Require(list != nullptr);
    EventRecord* record = AddEvent(list, line.c_str());
    // Only a line longer than the profile holds is refused.
    Require((record == nullptr) == (line.size() > EVENT_LINE_MAX));
    if (record) {
        Require(std::strlen(record->text) <= EVENT_TEXT_MAX);
        char formatted[EVENT_LINE_MAX + 2];
        Require(FormatEventLine(formatted, sizeof formatted, record));
        Require(std::strlen(formatted) <= EVENT_LINE_MAX);

        EventRecord* again = AddEvent(list, formatted);
        Require(again != nullptr);
        Require(again->month == record->month && again->day == record->day && again->year == record->year);
        Require(std::strcmp(again->text, record->text) == 0);

        // A tight buffer is refused, never overrun.
        size_t tight = std::strlen(formatted);
        char* small = static_cast<char*>(std::malloc(tight));
        Require(small != nullptr);
        Require(!FormatEventLine(small, tight, record));
        std::free(small);
    }
    DestroyEventList(list);
    return 0;
}
