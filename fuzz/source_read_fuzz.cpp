// Fuzzes reading a calendar as a subscription: reading the same text again
// changes nothing (no event removed, none added, the same table), the table
// stays within its bound, and an empty calendar read whole takes away every
// event the source brought, leaving the user's own.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>
#include "calendar/event_store.h"
#include "calendar/ics_import.h"
#include "calendar/ics_reader.h"
#include "calendar/imported_events.h"
#include "calendar/repeating_events.h"
#include "fuzz/fuzz_check.h"

namespace {

bool AsWritten(const IcsDateTime& utc, IcsDateTime* local)
{
    *local = utc;
    return true;
}

struct Lists {
    EventList* list;
    RepeatingList repeating;
    ImportedEventTable table;
};

int32_t ReadSource(Lists* lists, const char* data, size_t size)
{
    ImportTarget target = {};
    BeginImport(&target, lists->list);
    BeginSeriesImport(&target, &lists->repeating);
    BeginSourceImport(&target, &lists->table, 1);
    IcsReadOptions options = {};
    options.today = {126, 2, 2, 10};  // 10 March 2026
    options.codePage = &LATIN1_CONVERSION;
    options.localFromUtc = AsWritten;
    SetImportSinks(&options, &target);
    IcsReadSummary summary = {};
    bool read = ReadIcsText(data, size, options, &summary);
    int32_t removed = FinishSourceImport(&target, read && summary.sawCalendar && !summary.endedEarly);
    EndImport(&target);
    return removed;
}

std::string Everything(Lists* lists)
{
    std::string text;
    char line[REPEATING_LINE_MAX + 1];
    for (EventRecord* record = lists->list->head; record; record = record->next) {
        FormatEventLine(line, sizeof line, record);
        text += line;
        text += '\n';
    }
    for (RepeatingEvent* event = lists->repeating.head; event; event = event->next) {
        FormatRepeatingLine(line, sizeof line, *event);
        text += line;
        text += '\n';
    }
    // The table's order is its own business; its entries are what counts.
    std::vector<std::string> entries;
    for (int32_t i = 0; i < lists->table.count; ++i) {
        FormatImportedEvent(line, sizeof line, lists->table.entries[i]);
        entries.push_back(line);
    }
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
        text += entry + '\n';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Lists lists = {CreateEmptyEventList(), {}, {}};
    if (!lists.list)
        return 0;
    AddEvent(lists.list, "03/20/2026 The user's own");
    const char* text = reinterpret_cast<const char*>(data);
    ReadSource(&lists, text, size);
    std::string once = Everything(&lists);
    Require(lists.table.count <= IMPORTED_EVENTS_LIMIT);
    Require(ReadSource(&lists, text, size) == 0);
    Require(Everything(&lists) == once);
    static const char EMPTY[] = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    ReadSource(&lists, EMPTY, sizeof EMPTY - 1);
    Require(lists.table.count == 0 && lists.repeating.count == 0 && lists.list->count >= 1);
    ClearImportedEvents(&lists.table);
    ClearRepeatingEvents(&lists.repeating);
    DestroyEventList(lists.list);
    return 0;
}
