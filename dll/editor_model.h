// The event editor's working copy of one day's events: the events as its
// list shows them, the program's records the user deleted, and what the
// field below the list holds against them. The dialog shows it and asks it;
// nothing here knows a window.
#pragma once
#include <cstddef>
#include "calendar/event_store.h"

constexpr size_t EDITOR_TEXT_SIZE = EVENT_TEXT_MAX + 1;

struct EditorItem {
    char text[EDITOR_TEXT_SIZE];
    bool yearly;
    EventRecord* original;  // the program's record; null for an added event
    char originalText[EDITOR_TEXT_SIZE];
    bool originalYearly;
    bool replaced;          // its new line went into the program's list, so the original goes
};

struct EditorModel {
    EditorItem* items;  // in list order, itemCount of itemCapacity
    int itemCount;
    int itemCapacity;
    EventRecord** deleted;  // the program's records the user deleted
    int deletedCount;
    int deletedCapacity;
};

// A new item at the end of the list, its text cut to what an event holds;
// null when out of memory. An original is remembered as it was handed over.
EditorItem* AppendItem(EditorModel& model, const char* text, bool yearly, EventRecord* original);
// The item takes a new text and mark; false when there is no such item.
bool ChangeItem(EditorModel& model, int index, const char* text, bool yearly);
// The item goes from the list; its original, if any, is remembered as
// deleted. False, with nothing changed, when out of memory.
bool DeleteItem(EditorModel& model, int index);
void FreeEditorModel(EditorModel& model);

// An event of the program whose text or yearly mark the user changed.
bool IsChanged(const EditorItem& item);
// An event the program's list must be given as a new line on saving.
bool NeedsAdding(const EditorItem& item);

// What the field and the "Every year" box hold, and which event the list
// has selected (-1 for none). The text is as it will be stored.
struct EditorInput {
    const char* text;
    bool yearly;
    int selected;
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
