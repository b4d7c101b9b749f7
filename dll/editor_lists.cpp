/*
 * Carries the events of one day from the program's lists into the editor's model and back.
 * CollectDay picks the records and series of the day, puts them in order and appends an item for
 * each, with the program's own record or handle beside it. ApplyChanges goes the other way: it
 * adds the lines of new and changed items, then removes what the model marks as deleted or
 * replaced. Both reach the program's lists only through the tables of operations, which must be
 * complete; HasOperations and HasRepeatingOperations test that.
 */
#include "dll/editor_lists.h"
#include <cstdlib>
#include "calendar/dates.h"
#include "calendar/event_days.h"
#include "dll/bounded_text.h"

namespace {

// A record with year 0 falls on its day in every year: month 11, day 24, year 0 matches 24
// December of 2024 and of 2025 alike.
bool IsOnDay(const EventRecord* record, const EditDate& date)
{
    return record->month == date.month && record->day == date.day &&
           (record->year == 0 || record->year == date.year);
}

int CountDay(EventCollection* events, const EditDate& date)
{
    int count = 0;
    events->operations->Rewind(events);
    while (EventRecord* record = events->operations->Next(events))
        count += IsOnDay(record, date) ? 1 : 0;
    return count;
}

// A series of the program, read for its days and order; the handle stays
// beside it so that the item can name the program's series.
struct DaySeries {
    RepeatingEvent* copy;
    void* handle;
};

// The program's series that cover the day, read into a list of the
// editor's own; at most capacity of them. False when out of memory.
bool ReadDaySeries(RepeatingCollection* repeating, int32_t day, RepeatingList* read, DaySeries** found, int* count)
{
    *found = nullptr;
    *count = 0;
    if (repeating == nullptr)
        return true;
    const RepeatingOperations* table = repeating->operations;
    int capacity = 0;
    table->Rewind(repeating);
    while (void* handle = table->Next(repeating)) {
        char line[REPEATING_LINE_MAX];
        if (table->LineOf(repeating, handle, line, sizeof line) < 0)
            continue;  // too long to be one Daymark wrote: left as it is
        RepeatingEvent* copy = AddRepeatingLine(read, line, nullptr);
        if (copy == nullptr)
            continue;  // refused: it shows on no day, and stays as it is
        // The collection may hand on series of other days as well, so the day is tested here, and
        // a copy that misses it leaves the editor's list again.
        if (!CoversDay(copy->recurrence, day)) {
            RemoveRepeatingEvent(read, copy);
            continue;
        }
        // Room for 8 at first, then doubled: the ninth series makes it 16.
        if (*count == capacity) {
            int grown = capacity > 0 ? capacity * 2 : 8;
            void* bigger = std::realloc(*found, sizeof(DaySeries) * static_cast<size_t>(grown));
            // A failed realloc leaves the old block as it was and *found still points at it, so
            // the caller can free it.
            if (bigger == nullptr)
                return false;
            *found = static_cast<DaySeries*>(bigger);
            capacity = grown;
        }
        (*found)[(*count)++] = DaySeries{copy, handle};
    }
    return true;
}

// Compares addresses: the record of a series is the asRecord inside its copy, so a record that
// matches none is a one-off or yearly event and gives null.
const DaySeries* SeriesOfRecord(const DaySeries* series, int count, const EventRecord* record)
{
    for (int i = 0; i < count; ++i)
        if (&series[i].copy->asRecord == record)
            return &series[i];
    return nullptr;
}

bool AddItems(const DayEvent* day, int count, const DaySeries* series, int seriesCount, EditorModel& model)
{
    for (int i = 0; i < count; ++i) {
        EventRecord* record = const_cast<EventRecord*>(day[i].record);
        if (const DaySeries* found = SeriesOfRecord(series, seriesCount, record)) {
            char line[REPEATING_LINE_MAX];
            if (!FormatRepeatingLine(line, sizeof line, *found->copy) ||
                AppendSeriesItem(model, line, found->handle) == nullptr)
                return false;
            continue;
        }
        const char* text = record->text != nullptr ? record->text : "";
        if (AppendItem(model, text, record->year == 0, record) == nullptr)
            return false;
    }
    return true;
}

// A record goes when the user deleted it or when saving added its changed line.
bool IsToBeRemoved(const EditorModel& model, const EventRecord* record)
{
    for (int i = 0; i < model.deletedCount; ++i)
        if (model.deleted[i] == record)
            return true;
    // An item whose changed line was refused is not marked as replaced, so its original stays in
    // the list.
    for (int i = 0; i < model.itemCount; ++i)
        if (model.items[i].series == nullptr && model.items[i].replaced && model.items[i].original == record)
            return true;
    return false;
}

bool IsSeriesToBeRemoved(const EditorModel& model, const void* handle)
{
    for (int i = 0; i < model.deletedSeriesCount; ++i)
        if (model.deletedSeries[i] == handle)
            return true;
    for (int i = 0; i < model.itemCount; ++i)
        if (model.items[i].series != nullptr && model.items[i].replaced && model.items[i].originalSeries == handle)
            return true;
    return false;
}

// One item's line into the program's list; false when it was refused.
bool AddItemLine(EventCollection* events, RepeatingCollection* repeating, const EditDate& date, EditorItem& item)
{
    if (item.series != nullptr) {
        if (repeating == nullptr || repeating->operations->AddLine(repeating, SeriesLineOf(item)) == nullptr)
            return false;
        // Set only once the new line is in, as this mark is what lets the later walk remove the
        // original. A new item has no original and stays unmarked.
        item.replaced = item.originalSeries != nullptr;
        return true;
    }
    char line[EVENT_LINE_MAX + 2];
    // The month counts from 0 here and from 1 in the line: 24 December 2024 has month 11 and gives
    // "12/24/2024 ", or "12/24/0000 " when yearly.
    FormatText(line, sizeof line, "%02d/%02d/%04d ", static_cast<int>(date.month + 1), static_cast<int>(date.day),
               item.yearly ? 0 : static_cast<int>(date.year));
    AppendText(line, sizeof line, item.text);
    if (events->operations->AddFromText(events, line) == nullptr)
        return false;
    item.replaced = item.original != nullptr;
    return true;
}

}  // namespace

bool RepeatDayOf(const EditDate& date, int32_t* day)
{
    // The range of years is tested before the day is worked out, and on false the caller's day is
    // left untouched.
    if (date.year < RECURRENCE_FIRST_YEAR || date.year > RECURRENCE_LAST_YEAR ||
        !GregorianDayExists(date.year, date.month + 1, date.day))
        return false;
    *day = static_cast<int32_t>(DayNumber(date.year, date.month + 1, date.day));
    return true;
}

bool HasOperations(const EventCollection* events)
{
    const EventOperations* table = events != nullptr ? events->operations : nullptr;
    return table != nullptr && table->AddFromText != nullptr && table->Rewind != nullptr &&
           table->Next != nullptr && table->Remove != nullptr;
}

bool HasRepeatingOperations(const RepeatingCollection* repeating)
{
    const RepeatingOperations* table = repeating != nullptr ? repeating->operations : nullptr;
    return table != nullptr && table->AddLine != nullptr && table->Rewind != nullptr && table->Next != nullptr &&
           table->LineOf != nullptr && table->Remove != nullptr;
}

bool CollectDay(EventCollection* events, RepeatingCollection* repeating, const EditDate& date, EditorModel& model)
{
    int32_t dayNumber = 0;
    // A date with no day number can be tested against no series, so only the plain events are
    // collected.
    if (!RepeatDayOf(date, &dayNumber))
        repeating = nullptr;
    RepeatingList read = {};
    DaySeries* series = nullptr;
    int seriesCount = 0;
    bool collected = ReadDaySeries(repeating, dayNumber, &read, &series, &seriesCount);
    const int count = CountDay(events, date) + seriesCount;
    // Twice the count, because the second half goes to OrderDayEvents as a separate area: 3 events
    // and 2 series give 10 entries, with that area starting at entry 5. An empty day still asks
    // for memory, since malloc may answer null for 0 bytes and that would pass for a failure.
    DayEvent* day = collected ? static_cast<DayEvent*>(std::malloc(sizeof(DayEvent) * (count > 0 ? count : 1) * 2))
                              : nullptr;
    if (day != nullptr) {
        int gathered = 0;
        events->operations->Rewind(events);
        while (EventRecord* record = events->operations->Next(events)) {
            // The count comes from an earlier walk; the bound keeps this one inside the array even
            // if it meets more records.
            if (gathered < count && IsOnDay(record, date))
                day[gathered++] = DayEvent{DayOrderOf(*record), record};
        }
        for (int i = 0; i < seriesCount && gathered < count; ++i) {
            const EventRecord* record = RepeatingRecordOn(series[i].copy, date.year, date.month, date.day);
            day[gathered++] = DayEvent{DayOrderOf(*record), record};
        }
        OrderDayEvents(day, gathered, day + count);
        collected = AddItems(day, gathered, series, seriesCount, model);
    } else {
        collected = false;
    }
    // The entries of the day point into the copies held by read, so the list is cleared only after
    // AddItems is done. A failed collection comes through here too, as free accepts null.
    std::free(day);
    std::free(series);
    ClearRepeatingEvents(&read);
    return collected;
}

// New and changed events are added first, so that a changed event whose new
// line cannot be added keeps its old record. The removals then go by one
// walk of each list, comparing by address only, so that an event is removed
// only while the list still holds it.
bool ApplyChanges(EventCollection* events, RepeatingCollection* repeating, const EditDate& date, EditorModel& model,
                  AppStateRecord* state)
{
    bool changed = false;
    bool failed = false;
    for (int i = 0; i < model.itemCount; ++i) {
        EditorItem& item = model.items[i];
        if (!NeedsAdding(item))
            continue;
        // A refused line does not stop the others; it only makes the final answer false.
        if (AddItemLine(events, repeating, date, item))
            changed = true;
        else
            failed = true;
    }
    const EventOperations* table = events->operations;
    table->Rewind(events);
    // The record just returned is removed in the middle of the walk, so Next must already have
    // moved past it. Records added above are met here as well, but they were created while the
    // marked ones still existed and so cannot share an address with them.
    while (EventRecord* record = table->Next(events)) {
        if (IsToBeRemoved(model, record)) {
            table->Remove(events, record);
            changed = true;
        }
    }
    if (repeating != nullptr) {
        const RepeatingOperations* series = repeating->operations;
        series->Rewind(repeating);
        while (void* handle = series->Next(repeating)) {
            if (IsSeriesToBeRemoved(model, handle)) {
                series->Remove(repeating, handle);
                changed = true;
            }
        }
    }
    // This follows what changed, not whether all went well: with one line added and another
    // refused the state is marked dirty and the answer is still false.
    if (changed && state != nullptr)
        state->dirty = 1;
    return !failed;
}
