// The profile read and written key by key through the system's own profile
// functions: the reference that the profile document must match.
#pragma once
#include "calendar/event_store.h"

// Fills a new list from [Events] (every Item<number> key in the order of its
// number, empty values skipped), purges it, and fills every settings table.
EventList* ReferenceLoad(const char* path);
// Writes the list and every settings table back, key by key.
void ReferenceSave(EventList* list, const char* path);
