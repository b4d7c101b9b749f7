// The event editor and the program's lists: the day's events copied into
// the working copy when the editor opens, and the copy's changes applied
// through the lists' operation tables when the user saves them.
#pragma once
#include "companion/companion_api.h"
#include "dll/editor_model.h"

// The day as a DayNumber for the rule engine; false for a day it does not
// follow (the editor then offers no Repeat choice).
bool RepeatDayOf(const EditDate& date, int32_t* day);

// The day's one-off, yearly and repeating events (repeating may be null),
// in the order the main window lists them: all-day events first, then
// timed ones by their time. False when out of memory.
bool CollectDay(EventCollection* events, RepeatingCollection* repeating, const EditDate& date, EditorModel& model);

// New and changed events are added, then deleted and replaced ones removed;
// the state's dirty flag is set when anything changed. False when an
// event could not be added.
bool ApplyChanges(EventCollection* events, RepeatingCollection* repeating, const EditDate& date, EditorModel& model,
                  AppStateRecord* state);

// Whether a collection has every operation (a null one counts as none).
bool HasOperations(const EventCollection* events);
bool HasRepeatingOperations(const RepeatingCollection* repeating);
