// The repeating events in the profile's [Repeating Events] section, one
// line each (the form is in calendar/repeating_events.h). An older copy of
// the program does not read the section and keeps it when it saves.
#pragma once
#include "calendar/repeating_events.h"
#include "settings/profile_document.h"

// Replaces the list with the section's lines, in their order; a line that
// is not understood is kept to be written back as it was.
void ReadRepeatingSection(ProfileDocument* document, RepeatingList* list);
// Writes the list as Item0, Item1, ...; a list that is empty adds no
// section. False when out of memory or a line does not fit.
bool PutRepeatingSection(ProfileDocument* document, const RepeatingList& list);
