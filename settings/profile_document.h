// The profile file held in memory as its own lines: sections, keys,
// comments, blank lines and whatever this program does not know, in their
// order and spelling. Lookups follow the rules of the system's profile
// functions; writing the document back gives the file's text in one pass,
// byte for byte where nothing was changed.
#pragma once
#include <cstddef>
#include <cstdint>

// A growable text of our own; data is null until the first append. With a
// flush function it is a window onto a longer text: whenever it would grow
// past PROFILE_TEXT_PIECE, what it holds is handed to flush and dropped, so
// that a profile of millions of events is written without being held.
struct ProfileText {
    char* data;
    size_t length;
    size_t capacity;
    bool (*flush)(void* context, const char* data, size_t length);  // false: the text is lost
    void* flushContext;
};

constexpr size_t PROFILE_TEXT_PIECE = 64 * 1024;

bool AppendText(ProfileText* text, const char* piece, size_t length);
bool AppendString(ProfileText* text, const char* piece);
// Hands what the text holds to its flush function; true when there is none.
bool FlushText(ProfileText* text);
void FreeText(ProfileText* text);

enum ProfileEntryKind : uint8_t {
    ENTRY_BLANK,    // nothing but blanks
    ENTRY_KEY,      // name=value, or a name alone (no '='), comments included
    ENTRY_REMOVED,  // deleted; skipped when the document is written
};

// One line of a section. The text is the source's, or owned once changed.
struct ProfileEntry {
    const char* text;
    uint32_t length;       // without the line end
    uint32_t nameOffset;   // trimmed name inside text
    uint32_t nameLength;
    uint32_t valueOffset;  // trimmed value inside text
    uint32_t valueLength;
    uint8_t kind;
    uint8_t hasValue;      // the line has an '='
    uint8_t endLength;     // bytes of the source's line end after text (0-2)
    uint8_t owned;         // text was allocated by the document
};

// Lines a section gains at its end when the document is written, produced
// then rather than stored: keeps a list of 100,000 events out of memory.
// newline is the document's line end; false when out of memory.
typedef bool (*ProfileLineSource)(void* context, const char* newline, ProfileText* out);

struct ProfileSection {
    ProfileEntry header;     // "[name]"; length 0 for the lines before the first section
    uint32_t nameOffset;     // name between the brackets, as the file spells it, without blanks around it
    uint32_t nameLength;
    bool removed;
    ProfileEntry* entries;
    uint32_t count;
    uint32_t capacity;
    int32_t* index;          // hash of first keys by name; rebuilt when stale
    uint32_t indexSize;      // slots, a power of two, or 0
    bool indexStale;
    ProfileLineSource tailSource;
    void* tailContext;
};

struct ProfileDocument {
    char* source;            // the file's text, owned
    size_t sourceLength;
    uint32_t bomLength;      // a UTF-8 byte-order mark kept in front
    char newline[3];         // the file's own line end; CRLF for a new file
    bool changed;            // written to since it was parsed
    ProfileSection* sections;
    uint32_t sectionCount;
    uint32_t sectionCapacity;
};

constexpr int NO_SECTION = -1;

// Takes the text (malloc'd, may be null when length is 0) and splits it into
// sections and lines; false when out of memory, with the text freed.
bool ParseProfile(ProfileDocument* document, char* text, size_t length);
void FreeProfile(ProfileDocument* document);

// The first section of that name, blanks around the asked name and inside
// the heading's brackets ignored ("[ General ]" is [General]) and case not
// regarded; NO_SECTION when there is none.
int FindSection(const ProfileDocument* document, const char* name);
// The first key of that name in the section, or -1.
int FindKey(ProfileDocument* document, int section, const char* name);

// The value as the system's GetPrivateProfileString gives it: the first
// section and key of those names, one pair of outer quotes removed, cut to
// size - 1 characters; the fallback when the key or its '=' is missing.
// Returns the number of characters delivered.
size_t ReadProfileString(ProfileDocument* document, const char* section, const char* key,
                         const char* fallback, char* buffer, size_t size);
// The same rules for a key already found.
size_t CopyEntryValue(const ProfileEntry* entry, char* buffer, size_t size);

// Replaces the value where the key stands, keeping its spelling, or adds the
// key at the end of its section, or the section at the end of the file.
// Leading blanks of the value are dropped, as the system does. False when
// out of memory.
bool WriteProfileString(ProfileDocument* document, const char* section, const char* key, const char* value);
// Removes the first key of that name; false if there was none.
bool DeleteProfileKey(ProfileDocument* document, const char* section, const char* key);
// Removes the first section of that name whole; false if there was none.
bool DeleteProfileSection(ProfileDocument* document, const char* section);
// Adds an empty section at the end of the file; its number, or NO_SECTION.
int AppendSection(ProfileDocument* document, const char* name);
// Adds a copy of an entry at the end of a section; false when out of memory.
bool AppendEntryCopy(ProfileDocument* document, int section, const ProfileEntry* entry);

// Name comparison of the profile functions: ASCII letters without regard to case.
bool SameName(const char* a, size_t aLength, const char* b, size_t bLength);

// One line (without its line end) as the document reads it, for reading a
// file piece by piece: a section heading and where its name stands, or an
// entry, whose text and length are set, split into its name and value.
bool ReadHeadingLine(const char* line, uint32_t length, uint32_t* nameOffset, uint32_t* nameLength);
void ReadEntryLine(ProfileEntry* entry);

// The whole document as the file's text, appended to out; false when out
// of memory.
bool WriteProfileText(const ProfileDocument* document, ProfileText* out);
