// The Find dialog: a field for words and the list of the events that hold
// them, each on the date it comes next, updated as the words are typed.
// Enter or a double-click chooses an event; the caller shows its day.
#pragma once
#include <windows.h>
#include "calendar/dates.h"

struct EventSearch;

// Runs the dialog over the program's events; true with the chosen event's
// date (its weekday too) when one was chosen.
bool RunFindDialog(HWND owner, CalendarDate* chosen);

// Puts a search's hits into the list box, its drawing held while it fills,
// the first one selected, and says in the status text how many there are.
void ShowSearchHits(HWND list, HWND status, const EventSearch& search);
