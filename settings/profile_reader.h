// A profile text read piece by piece, as it comes from the file. The lines
// of the Item<number> keys of the first [Events] section go to a taker one
// by one and only the rest is kept for the document, so that a profile of
// millions of events is never held whole beside them. The end mark is
// dropped wherever it stands.
#pragma once
#include <cstddef>
#include <cstdint>
#include "settings/profile_document.h"

// Takes one Item<number> line, its entry split into name and value (its
// text lives only during the call); false when out of memory.
typedef bool (*ItemLineTaker)(void* context, const ProfileEntry* line, int32_t number);

struct ProfileReader {
    ProfileText kept;     // the document's lines, with their line ends
    ProfileText pending;  // read but not yet split into lines
    size_t scanned;       // bytes at the start of pending that hold no '\n'
    ItemLineTaker take;   // null: every line is kept
    void* context;
    bool firstLine;       // the next line is the file's first, after a byte-order mark
    bool inEvents;        // the lines now come from the first [Events]
    bool eventsSeen;
    bool ok;
};

void StartProfileReader(ProfileReader* reader, ItemLineTaker take, void* context);
// The next piece of the file; false when out of memory or the taker failed.
bool FeedProfileReader(ProfileReader* reader, const char* data, size_t length);
// The end of the file: the kept lines become the document. The reader is
// freed either way; false when out of memory.
bool FinishProfileReader(ProfileReader* reader, ProfileDocument* document);
void FreeProfileReader(ProfileReader* reader);

// A whole text read at once, in the same way.
bool ReadProfileText(const char* text, size_t length, ItemLineTaker take, void* context,
                     ProfileDocument* document);
