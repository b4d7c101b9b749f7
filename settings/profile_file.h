// The profile file on disk: read whole in one pass, and replaced whole so
// that a save cut short leaves either the old or the new profile under its
// name, never a part of one. The previous profile stays as "<name>.bak".
#pragma once
#include <windows.h>
#include <cstddef>
#include "settings/profile_document.h"

enum ProfileReadStatus {
    PROFILE_READ,        // the text is in the document
    PROFILE_MISSING,     // no file: an empty document
    PROFILE_UNREADABLE,  // the file is there but could not be read; error says why
};

// Reads the whole file into a document; on failure the document is empty.
ProfileReadStatus ReadProfileDocument(const char* path, ProfileDocument* document, DWORD* error);

// Writes the text to "<name>.tmp" beside the profile, flushes it, reads it
// back and compares, keeps the profile as "<name>.bak" and only then puts
// the new file in its place. On any failure the profile is left as it was
// and the temporary file removed.
bool ReplaceProfileFile(const char* path, const char* text, size_t length);

// The replacement sequence: MoveFileEx where the platform has it (Windows
// NT), renames that keep the old file until the new one is in place where
// it does not (Windows 95, Win32s). Tests force the second.
enum ReplaceMethod { REPLACE_BY_PLATFORM, REPLACE_BY_RENAMES };
extern ReplaceMethod ProfileReplaceMethod;

// At start-up: when the profile is missing but the temporary file of an
// unfinished save or the backup is there, puts that in its place and tells
// the user. True when a profile was restored.
bool RestoreMissingProfile(const char* path);

// "<path><suffix>" into buffer; false when it does not fit.
bool ProfileSidePath(const char* path, const char* suffix, char* buffer, size_t size);
