// The [Events] section of the profile file, through the platform's
// profile functions.
#pragma once
#include "calendar/event_store.h"

// Creates the list and fills it from [Events]; null when out of memory.
EventList* CreateEventList(const char* profilePath);
void LoadEvents(EventList* list, const char* profilePath);
// Rewrites [Events] from Item0 in list order; false if any write failed.
bool SaveEvents(EventList* list, const char* profilePath);
