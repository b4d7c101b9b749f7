// The table of which events came from which calendar source, in the
// profile's [Imported Events] section (the form is in
// calendar/imported_events.h). A profile without the section has no table.
#pragma once
#include "calendar/imported_events.h"
#include "settings/profile_document.h"

// Replaces the table with the section's entries; lines that do not read
// as entries are dropped (and so gone at the next save), as are entries
// beyond the table's bound.
void ReadImportedSection(ProfileDocument* document, ImportedEventTable* table);
// Replaces the section by the table, its lines made when the document is
// written; an empty table leaves no section. False when out of memory.
bool PutImportedSection(ProfileDocument* document, const ImportedEventTable* table);
