// The profile file on disk: read in one pass, piece by piece, and replaced
// whole so that a save cut short leaves either the old or the new profile
// under its name, never a part of one. The previous profile stays as
// "<name>.bak".
#pragma once
#include <windows.h>
#include <cstddef>
#include "settings/profile_document.h"
#include "settings/profile_events.h"

enum ProfileReadStatus {
    PROFILE_READ,        // the text is in the document
    PROFILE_MISSING,     // no file: an empty document
    PROFILE_UNREADABLE,  // the file is there but could not be read; error says why
};

// Reads the whole file into a document, the Item<number> lines of its
// first [Events] into items (every line stays in the document when items
// is null); on failure the document is empty.
ProfileReadStatus ReadProfileDocument(const char* path, ProfileDocument* document, EventItems* items,
                                      DWORD* error);

// Makes the profile's whole text into out, piece by piece; called once to
// write the file and once more to check what it holds. False when out of
// memory.
struct ProfileWriter {
    bool (*write)(void* context, ProfileText* out);
    void* context;
};

// What a replacement met beside its result.
struct ReplaceReport {
    bool readOnly;     // the profile is read-only and was not touched
    bool inPlace;      // no file could be made beside it: the profile itself was written
    bool mayBeCut;     // and that write failed with nothing to put the old profile back from
    bool backupStale;  // a backup is there that could not be replaced: it holds an older profile
};

// Writes the text to "<name>.tmp" beside the profile, flushes it, reads it
// back and compares, keeps the profile as "<name>.bak" and only then puts
// the new file in its place; on any failure the profile is left as it was.
// In a folder where no file can be made, the profile is written in place,
// flushed, read back and compared, after a copy of it went to the backup
// where one can be kept. A read-only profile is never written.
bool ReplaceProfileFile(const char* path, const ProfileWriter* writer, ReplaceReport* report);

// The replacement sequence: MoveFileEx where the platform has it (Windows
// NT), renames that keep the old file until the new one is in place where
// it does not (Windows 95, Win32s). Tests force the second.
enum ReplaceMethod { REPLACE_BY_PLATFORM, REPLACE_BY_RENAMES };
extern ReplaceMethod ProfileReplaceMethod;

// At start-up, when the profile is missing: the temporary file of an
// unfinished save that ends with the end mark is put in its place without a
// word. A backup is put back only when the user says so. A cut temporary
// file, where it is all there is, is put back without its cut last line,
// and the user is told that it is incomplete. True when a profile was put
// back.
bool RestoreMissingProfile(const char* path);

// "<path><suffix>" into buffer; false when it does not fit.
bool ProfileSidePath(const char* path, const char* suffix, char* buffer, size_t size);

// The file is there and marked read-only.
bool IsReadOnlyFile(const char* path);
