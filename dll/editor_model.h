// The event editor's working copy of one day's events: the events as its
// list shows them, the program's records the user deleted, and what the
// field below the list holds against them. The dialog shows it and asks it;
// nothing here knows a window.
//
// A repeating event (a series) is held as a working copy of its own in the
// model's list of series, read from its line as the program hands it over;
// every change makes a new line and reads it back, so what is saved is
// what the engine reads.
#pragma once
#include <cstddef>
#include "calendar/event_store.h"
#include "calendar/repeating_events.h"

constexpr size_t EDITOR_TEXT_SIZE = EVENT_TEXT_MAX + 1;

struct EditorItem {
    char text[EDITOR_TEXT_SIZE];
    bool yearly;
    EventRecord* original;  // the program's record; null for an added event
    char originalText[EDITOR_TEXT_SIZE];
    bool originalYearly;
    bool replaced;          // its new line went into the program's list, so the original goes
    RepeatingEvent* series; // a series' working copy in the model's list; null for other events
    void* originalSeries;   // the program's handle of the series; null for a new one
    char* originalLine;     // its line as handed over; owned, null for a new one
};

struct EditorModel {
    EditorItem* items;  // in list order, itemCount of itemCapacity
    int itemCount;
    int itemCapacity;
    EventRecord** deleted;  // the program's records the user deleted
    int deletedCount;
    int deletedCapacity;
    RepeatingList series;   // the listed series' working copies
    void** deletedSeries;   // the program's series the user deleted or made one-off
    int deletedSeriesCount;
    int deletedSeriesCapacity;
};

// A new item at the end of the list, its text cut to what an event holds;
// null when out of memory. An original is remembered as it was handed over.
EditorItem* AppendItem(EditorModel& model, const char* text, bool yearly, EventRecord* original);
// The item takes a new text and mark; false when there is no such item or
// it is a series.
bool ChangeItem(EditorModel& model, int index, const char* text, bool yearly);
// The item goes from the list; its original, if any, is remembered as
// deleted (a series as a whole). False, with nothing changed, when out of
// memory.
bool DeleteItem(EditorModel& model, int index);
void FreeEditorModel(EditorModel& model);

// A series at the end of the list from its line; null when the line is
// refused (*refusal says why, when given) or out of memory.
EditorItem* AppendSeriesItem(EditorModel& model, const char* line, void* original, const char** refusal = nullptr);
// A new series of the text and rule, starting on the day (a DayNumber),
// at the end of the list; null when refused or out of memory.
EditorItem* AppendNewSeries(EditorModel& model, int32_t startDay, const char* text, const RecurrenceRule& rule);

// What a change to a series came to.
enum SeriesEdit { SERIES_DONE, SERIES_NOT_A_SERIES, SERIES_REFUSED, SERIES_FULL, SERIES_NO_MEMORY };
// The whole series takes a new text and, where given, a new rule; its
// start and skipped days stay. A text the same as the item's keeps the
// series' own text, which may be longer than the field holds.
SeriesEdit ChangeSeries(EditorModel& model, int index, const char* text, const RecurrenceRule* rule);
// The occurrence that covers the day is taken out of the series (EXDATE).
SeriesEdit SkipSeriesDay(EditorModel& model, int index, int32_t day);
// A one-off or yearly event (or a new one) becomes a series of the text
// and rule starting on the day; its record goes on saving.
SeriesEdit MakeSeries(EditorModel& model, int index, int32_t startDay, const char* text, const RecurrenceRule& rule);
// A series becomes a one-off or yearly event of the day the editor opened
// on; the program's series goes on saving.
SeriesEdit MakeOneOff(EditorModel& model, int index, const char* text, bool yearly);
// The line a series is saved as.
const char* SeriesLineOf(const EditorItem& item);

// An event of the program whose text or yearly mark (or, for a series, its
// line) the user changed.
bool IsChanged(const EditorItem& item);
// An event the program's list must be given as a new line on saving.
bool NeedsAdding(const EditorItem& item);

// What the field and the "Every year" box hold, and which event the list
// has selected (-1 for none). The text is as it will be stored.
struct EditorInput {
    const char* text;
    bool yearly;
    int selected;
    bool repeatChosen = false;  // the user picked a Repeat choice that differs from the event's
};

// Line breaks would end the event's line in the profile: they become blanks.
void FlattenText(char* text);
// Empty or only blanks and tabs: no text for an event.
bool IsBlankText(const char* text);

// What the input holds that the list does not yet: a typed text with
// nothing selected is an event to add; the selected event's text or mark
// changed is a change to it. A blank field holds nothing.
enum PendingEdit { PENDING_NONE, PENDING_ADD, PENDING_CHANGE };
PendingEdit PendingEditOf(const EditorModel& model, const EditorInput& input);

// Whether closing without saving would drop anything: an event added,
// changed or deleted, or a pending edit.
bool HasUnsavedChanges(const EditorModel& model, const EditorInput& input);

// What Enter does: change the selected event, add a typed text, or save.
enum EnterAction { ENTER_SAVES, ENTER_ADDS, ENTER_CHANGES };
EnterAction EnterActionOf(const EditorInput& input);
