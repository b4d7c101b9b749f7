/*
 * Keeps one day's events as editable copies and records what must be added to or removed from the
 * program's lists on saving; it never writes to those lists itself. Items lie in one growing
 * array, and a series item also points to its own entry in model.series. A series edit goes one
 * way: format a complete line, have it parsed into a fresh entry, and only then drop the old one.
 * Edits that can fail do so before anything is lost. FreeEditorModel releases whatever the model
 * owns.
 */
#include "dll/editor_model.h"
#include <cstdlib>
#include <cstring>
#include "base/format_text.h"
#include "calendar/dates.h"

namespace {

// Growth from empty goes 8, 16, 32 and so on.
constexpr int FIRST_CAPACITY = 8;

// Room for `needed` entries of entrySize bytes in a heap block that grows by
// doubling; the block as it was (still valid) or the grown one, null only
// when it could not grow.
void* GrowArray(void* entries, int* capacity, int needed, size_t entrySize)
{
    if (needed <= *capacity)
        return entries;
    // A block of 8 asked for a ninth entry becomes 16; a need beyond the doubled size is taken as
    // it is.
    int grown = *capacity > 0 ? *capacity * 2 : FIRST_CAPACITY;
    if (grown < needed)
        grown = needed;
    // Growing may move the block and end the old address, so callers store the result at once, and
    // pointers into model.items do not outlive an append.
    void* bigger = std::realloc(entries, static_cast<size_t>(grown) * entrySize);
    // The capacity changes only on success; after a failure it still describes the old block,
    // which the model keeps and frees later.
    if (bigger != nullptr)
        *capacity = grown;
    return bigger;
}

void CopyBounded(char* to, const char* from)
{
    size_t length = std::strlen(from);
    // A text of EVENT_TEXT_MAX bytes fits whole and a longer one loses its tail. The two buffers
    // must not overlap, as memcpy does the copying.
    if (length >= EDITOR_TEXT_SIZE)
        length = EDITOR_TEXT_SIZE - 1;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

// Only the pointer is kept; the record stays the program's. The entry goes at the end, which lets
// MakeSeries take it back by lowering the count.
bool RememberDeleted(EditorModel& model, EventRecord* record)
{
    void* grown = GrowArray(model.deleted, &model.deletedCapacity, model.deletedCount + 1, sizeof(EventRecord*));
    if (grown == nullptr)
        return false;
    model.deleted = static_cast<EventRecord**>(grown);
    model.deleted[model.deletedCount++] = record;
    return true;
}

bool RememberDeletedSeries(EditorModel& model, void* series)
{
    void* grown =
        GrowArray(model.deletedSeries, &model.deletedSeriesCapacity, model.deletedSeriesCount + 1, sizeof(void*));
    if (grown == nullptr)
        return false;
    model.deletedSeries = static_cast<void**>(grown);
    model.deletedSeries[model.deletedSeriesCount++] = series;
    return true;
}

// The one range check for indexes from the list: -1 for no selection fails, and so does every
// index while the model is empty.
bool IsSelected(const EditorModel& model, int index) { return index >= 0 && index < model.itemCount; }

char* CopyLine(const char* line)
{
    size_t length = std::strlen(line);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr)
        std::memcpy(copy, line, length + 1);
    return copy;
}

// A series' line with a new text, rule or skipped day, made from its
// working copy (the copy itself stays as it is).
SeriesEdit ChangedLine(const RepeatingEvent& copy, const char* text, const RecurrenceRule* rule, int32_t skipDay,
                       char* line, size_t size)
{
    // The changes are made on a local value, so a refusal at any step leaves the item's series
    // untouched.
    RepeatingEvent changed = copy;
    changed.storedLine = nullptr;
    changed.text = const_cast<char*>(text);
    if (rule != nullptr)
        changed.recurrence.rule = *rule;
    // RECURRENCE_NONE stands for no day to skip. A day that cannot be added to the skipped ones is
    // reported apart from a line that cannot be written, as the user gets a different message.
    if (skipDay != RECURRENCE_NONE && !SkipOccurrence(&changed.recurrence, skipDay))
        return SERIES_FULL;
    return FormatRepeatingLine(line, size, changed) ? SERIES_DONE : SERIES_REFUSED;
}

// "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO Team meeting"
bool NewSeriesLine(int32_t startDay, const char* text, const RecurrenceRule& rule, char* line, size_t size)
{
    char ruleText[RECURRENCE_RULE_TEXT_MAX];
    if (!FormatRecurrenceRule(rule, ruleText, sizeof ruleText))
        return false;
    int32_t year, month, day;
    CivilFromDays(startDay, &year, &month, &day);
    // A negative result, such as for a line that does not fit the buffer, counts as a refusal, so
    // no shortened line is passed on.
    return FormatBounded(line, size, "%02d/%02d/%04d RRULE:%s %s", static_cast<int>(month), static_cast<int>(day),
                         static_cast<int>(year), ruleText, text) >= 0;
}

// The item's working copy made again from a line: false, the item as it
// was, when the line is refused.
SeriesEdit TakeSeriesLine(EditorModel& model, EditorItem& item, const char* line)
{
    const char* refusal = nullptr;
    RepeatingEvent* fresh = AddRepeatingLine(&model.series, line, &refusal);
    if (fresh == nullptr)
        return SERIES_REFUSED;
    // The old copy goes only once the new one exists. originalSeries and originalLine are left
    // alone, so that IsChanged can still compare with what was handed over.
    if (item.series != nullptr)
        RemoveRepeatingEvent(&model.series, item.series);
    item.series = fresh;
    // The item shows a text cut to the field's size, while the series keeps its full one.
    CopyBounded(item.text, fresh->text);
    item.yearly = false;
    return SERIES_DONE;
}

// The day's occurrence: the start of the one that covers the day.
int32_t OccurrenceOn(const Recurrence& recurrence, int32_t day)
{
    int32_t start = RECURRENCE_NONE;
    // The range is the single day, yet the start may lie before it: for an occurrence covering
    // days 100 to 102, asking for 102 gives 100.
    return ListOccurrences(recurrence, day, day, &start, 1) == 1 ? start : RECURRENCE_NONE;
}

}  // namespace

// The text is read after the array may have moved, so it must not point into model.items. The
// returned pointer holds until the next append.
EditorItem* AppendItem(EditorModel& model, const char* text, bool yearly, EventRecord* original)
{
    void* grown = GrowArray(model.items, &model.itemCapacity, model.itemCount + 1, sizeof(EditorItem));
    if (grown == nullptr)
        return nullptr;
    model.items = static_cast<EditorItem*>(grown);
    EditorItem* item = &model.items[model.itemCount++];
    // Zeroing leaves the series, its handle and its line null, which marks a plain event until
    // AppendSeriesItem fills them in.
    std::memset(item, 0, sizeof *item);
    CopyBounded(item->text, text);
    item->yearly = yearly;
    item->original = original;
    if (original != nullptr) {
        // The remembered text is cut the same way as the shown one, so an overlong original does
        // not look changed when nobody touched it.
        CopyBounded(item->originalText, text);
        item->originalYearly = yearly;
    }
    return item;
}

bool ChangeItem(EditorModel& model, int index, const char* text, bool yearly)
{
    // A series is turned away because its text lives in its line as well; ChangeSeries keeps the
    // two in step.
    if (!IsSelected(model, index) || model.items[index].series != nullptr)
        return false;
    CopyBounded(model.items[index].text, text);
    model.items[index].yearly = yearly;
    return true;
}

bool DeleteItem(EditorModel& model, int index)
{
    if (!IsSelected(model, index))
        return false;
    EditorItem& item = model.items[index];
    EventRecord* original = item.original;
    // An item has a record or a program's series, never both, so at most one of these two steps
    // stores anything and a failure leaves the model as it was.
    if (original != nullptr && !RememberDeleted(model, original))
        return false;
    if (item.originalSeries != nullptr && !RememberDeletedSeries(model, item.originalSeries))
        return false;
    if (item.series != nullptr)
        RemoveRepeatingEvent(&model.series, item.series);
    std::free(item.originalLine);
    // Later items move down one place, so indexes keep matching the list box: deleting index 1 of
    // 5 moves three items, deleting the last moves none. From here on the reference names the next
    // item.
    std::memmove(&model.items[index], &model.items[index + 1],
                 static_cast<size_t>(model.itemCount - index - 1) * sizeof(EditorItem));
    --model.itemCount;
    return true;
}

void FreeEditorModel(EditorModel& model)
{
    // The owned lines go before the array that holds their pointers. The records and series named
    // in the deleted arrays belong to the program; only the arrays are freed.
    for (int i = 0; i < model.itemCount; ++i)
        std::free(model.items[i].originalLine);
    std::free(model.items);
    std::free(model.deleted);
    std::free(model.deletedSeries);
    ClearRepeatingEvents(&model.series);
    // The emptied model can be filled again or freed a second time without harm.
    model = EditorModel{};
}

EditorItem* AppendSeriesItem(EditorModel& model, const char* line, void* original, const char** refusal)
{
    const char* ignored = nullptr;
    RepeatingEvent* copy = AddRepeatingLine(&model.series, line, refusal != nullptr ? refusal : &ignored);
    if (copy == nullptr)
        return nullptr;
    // Only a series the program already has needs its line kept for comparison; for a new one a
    // null here is no failure.
    char* originalLine = original != nullptr ? CopyLine(line) : nullptr;
    EditorItem* item = (original == nullptr || originalLine != nullptr) ? AppendItem(model, copy->text, false, nullptr)
                                                                        : nullptr;
    // The parsed copy is already in model.series, so it is taken out again along with the line
    // when no item can hold it.
    if (item == nullptr) {
        std::free(originalLine);
        RemoveRepeatingEvent(&model.series, copy);
        return nullptr;
    }
    // The item holds a plain pointer into the model's list, so that entry may be removed only
    // together with the item or when the item's pointer is replaced.
    item->series = copy;
    item->originalSeries = original;
    item->originalLine = originalLine;
    return item;
}

EditorItem* AppendNewSeries(EditorModel& model, int32_t startDay, const char* text, const RecurrenceRule& rule)
{
    char line[REPEATING_LINE_MAX];
    if (!NewSeriesLine(startDay, text, rule, line, sizeof line))
        return nullptr;
    return AppendSeriesItem(model, line, nullptr);
}

SeriesEdit ChangeSeries(EditorModel& model, int index, const char* text, const RecurrenceRule* rule)
{
    if (!IsSelected(model, index) || model.items[index].series == nullptr)
        return SERIES_NOT_A_SERIES;
    EditorItem& item = model.items[index];
    // The field can hold only the cut text. If it matches the item's, the user did not edit it,
    // and the series' full text is used so that a change of rule does not shorten it.
    const char* newText = std::strcmp(text, item.text) == 0 ? item.series->text : text;
    // This compares pointers: they are equal when the line above chose the series' own text.
    if (rule == nullptr && newText == item.series->text)
        return SERIES_DONE;  // nothing to write again
    char line[REPEATING_LINE_MAX];
    SeriesEdit made = ChangedLine(*item.series, newText, rule, RECURRENCE_NONE, line, sizeof line);
    // The new text may lie inside the series that is about to be replaced; by now it has been
    // written into the line, so that does not matter.
    return made == SERIES_DONE ? TakeSeriesLine(model, item, line) : made;
}

SeriesEdit SkipSeriesDay(EditorModel& model, int index, int32_t day)
{
    if (!IsSelected(model, index) || model.items[index].series == nullptr)
        return SERIES_NOT_A_SERIES;
    EditorItem& item = model.items[index];
    const int32_t start = OccurrenceOn(item.series->recurrence, day);
    // This has to stop here, as ChangedLine would take RECURRENCE_NONE as nothing to skip and
    // report success.
    if (start == RECURRENCE_NONE)
        return SERIES_REFUSED;
    char line[REPEATING_LINE_MAX];
    // The occurrence's start is skipped, not the day asked for, so a skip on its second day
    // removes the whole occurrence.
    SeriesEdit made = ChangedLine(*item.series, item.series->text, nullptr, start, line, sizeof line);
    return made == SERIES_DONE ? TakeSeriesLine(model, item, line) : made;
}

SeriesEdit MakeSeries(EditorModel& model, int index, int32_t startDay, const char* text, const RecurrenceRule& rule)
{
    if (!IsSelected(model, index))
        return SERIES_NOT_A_SERIES;
    EditorItem& item = model.items[index];
    if (item.series != nullptr)
        return SERIES_NOT_A_SERIES;
    char line[REPEATING_LINE_MAX];
    if (!NewSeriesLine(startDay, text, rule, line, sizeof line))
        return SERIES_REFUSED;
    // Room to remember the record first, so that a refusal leaves it as it was.
    if (item.original != nullptr && !RememberDeleted(model, item.original))
        return SERIES_NO_MEMORY;
    SeriesEdit taken = TakeSeriesLine(model, item, line);
    if (taken != SERIES_DONE) {
        // The record was remembered last, so lowering the count drops exactly that entry and the
        // event stays a one-off.
        if (item.original != nullptr)
            --model.deletedCount;
        return taken;
    }
    // With no original left, the item counts as new and is added on saving, while its old record
    // waits in the deleted list.
    item.original = nullptr;
    return SERIES_DONE;
}

SeriesEdit MakeOneOff(EditorModel& model, int index, const char* text, bool yearly)
{
    if (!IsSelected(model, index) || model.items[index].series == nullptr)
        return SERIES_NOT_A_SERIES;
    EditorItem& item = model.items[index];
    if (item.originalSeries != nullptr && !RememberDeletedSeries(model, item.originalSeries))
        return SERIES_NO_MEMORY;
    // The series' text ends here, before the text argument is read, so that argument must not
    // point into it.
    RemoveRepeatingEvent(&model.series, item.series);
    std::free(item.originalLine);
    // Cleared pointers make this a plain new event: NeedsAdding says yes, and the freed line
    // cannot be freed again by DeleteItem or FreeEditorModel.
    item.series = nullptr;
    item.originalSeries = nullptr;
    item.originalLine = nullptr;
    CopyBounded(item.text, text);
    item.yearly = yearly;
    return SERIES_DONE;
}

// The result is never null, so IsChanged can compare it directly. It belongs to the series and
// lasts only until the next change to it.
const char* SeriesLineOf(const EditorItem& item)
{
    return item.series != nullptr && item.series->storedLine != nullptr ? item.series->storedLine : "";
}

bool IsChanged(const EditorItem& item)
{
    // A series is judged by its whole line, which also catches a new rule or skipped day.
    // originalLine is set whenever originalSeries is, so the comparison has both sides.
    if (item.series != nullptr)
        return item.originalSeries != nullptr && std::strcmp(SeriesLineOf(item), item.originalLine) != 0;
    return item.original != nullptr &&
           (std::strcmp(item.text, item.originalText) != 0 || item.yearly != item.originalYearly);
}

// An event without an original is new and always needs adding; one with an original only when it
// differs, and an untouched one is left alone.
bool NeedsAdding(const EditorItem& item)
{
    if (item.series != nullptr)
        return item.originalSeries == nullptr || IsChanged(item);
    return item.original == nullptr || IsChanged(item);
}

void FlattenText(char* text)
{
    // Each character is replaced on its own, so a CR LF pair becomes two blanks and the length
    // stays the same.
    for (char* c = text; *c != '\0'; ++c)
        if (*c == '\r' || *c == '\n')
            *c = ' ';
}

bool IsBlankText(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

PendingEdit PendingEditOf(const EditorModel& model, const EditorInput& input)
{
    // Tested before the selection: emptying the field of a selected event is no change to it, and
    // a ticked box without a text is nothing to add.
    if (IsBlankText(input.text))
        return PENDING_NONE;
    if (!IsSelected(model, input.selected))
        return PENDING_ADD;
    const EditorItem& item = model.items[input.selected];
    if (std::strcmp(item.text, input.text) != 0 || input.repeatChosen)
        return PENDING_CHANGE;
    // "Every year" means nothing to a series.
    if (item.series == nullptr && item.yearly != input.yearly)
        return PENDING_CHANGE;
    return PENDING_NONE;
}

bool HasUnsavedChanges(const EditorModel& model, const EditorInput& input)
{
    // The deleted lists hold only what came from the program, so an event added and deleted again
    // in the same session leaves nothing to ask about.
    if (model.deletedCount > 0 || model.deletedSeriesCount > 0 || PendingEditOf(model, input) != PENDING_NONE)
        return true;
    for (int i = 0; i < model.itemCount; ++i)
        if (NeedsAdding(model.items[i]))
            return true;
    return false;
}

// Any character makes Enter add, so that blanks alone get the hint to type
// a text rather than closing the editor.
EnterAction EnterActionOf(const EditorInput& input)
{
    // A selection wins over whatever the field holds, even an empty text.
    if (input.selected >= 0)
        return ENTER_CHANGES;
    return input.text[0] != '\0' ? ENTER_ADDS : ENTER_SAVES;
}
