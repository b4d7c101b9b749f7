/*
 * Holds a profile as sections of lines that point into the text it was parsed from, so that lines
 * nobody touched can be written back as they stood. ParseProfile takes over the text and splits
 * it; FindSection and FindKey locate a key, the latter through a hash index built when a section
 * is first searched. Writing a key gives it a line with memory of its own, marked owned, while
 * deleting only marks what is there. WriteProfileText sends the remaining lines in order to a
 * ProfileText, and FreeProfile releases the source and the owned lines together.
 */
#include "settings/profile_document.h"
#include <cstdlib>
#include <cstring>

// Without a flush function, or with nothing held, this succeeds and does nothing. The buffer is
// emptied even when the flush fails, so a lost piece is not sent again and the result must not be
// dropped.
bool FlushText(ProfileText* text)
{
    if (!text->flush || text->length == 0)
        return true;
    bool ok = text->flush(text->flushContext, text->data, text->length);
    text->length = 0;
    text->data[0] = '\0';
    return ok;
}

// Sends what is held first when the new piece would take it past PROFILE_TEXT_PIECE. A single
// piece longer than that is still held whole, in a buffer grown to fit.
bool AppendText(ProfileText* text, const char* piece, size_t length)
{
    if (text->flush && length > 0 && text->length + length > PROFILE_TEXT_PIECE && !FlushText(text))
        return false;
    // The extra byte is for the closing zero: with 250 bytes held and 6 to add, 257 are needed,
    // and a buffer of 256 grows to 512.
    if (text->length + length + 1 > text->capacity) {
        size_t capacity = text->capacity ? text->capacity : 256;
        while (capacity < text->length + length + 1) {
            if (capacity > SIZE_MAX / 2)
                return false;
            capacity *= 2;
        }
        // The result goes to a variable of its own, so that when realloc fails the old buffer is
        // still held and can be freed.
        char* grown = static_cast<char*>(std::realloc(text->data, capacity));
        if (!grown)
            return false;
        text->data = grown;
        text->capacity = capacity;
    }
    if (length)
        std::memcpy(text->data + text->length, piece, length);
    text->length += length;
    text->data[text->length] = '\0';
    return true;
}

bool AppendString(ProfileText* text, const char* piece)
{
    return AppendText(text, piece, std::strlen(piece));
}

void FreeText(ProfileText* text)
{
    std::free(text->data);
    *text = ProfileText{};
}

namespace {

// The system's profile reader counts Ctrl-Z, the old end-of-file mark, as a blank.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1a;
}

// Folds ASCII letters only, whatever the locale; bytes above 0x7f must match exactly.
char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Hashes the folded name, so that names equal under SameName start at the same slot. Both must
// fold alike, or the index would miss keys that are there.
uint32_t HashName(const char* name, size_t length)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(FoldCase(name[i]));
        hash *= 16777619u;
    }
    return hash;
}

// The asked name without the blanks around it, as the system trims it.
void TrimName(const char* name, const char** start, size_t* length)
{
    while (*name && IsBlank(*name))
        ++name;
    size_t n = std::strlen(name);
    while (n > 0 && IsBlank(name[n - 1]))
        --n;
    *start = name;
    *length = n;
}

const char* EntryName(const ProfileEntry& entry) { return entry.text + entry.nameOffset; }

// Splits one line into a key's name and value, or marks it blank.
void ParseKeyLine(ProfileEntry* entry)
{
    const char* line = entry->text;
    uint32_t start = 0;
    uint32_t end = entry->length;
    while (start < end && IsBlank(line[start]))
        ++start;
    if (start == end) {
        entry->kind = ENTRY_BLANK;
        return;
    }
    while (end > start && IsBlank(line[end - 1]))
        --end;
    // Lines beginning with ';' get no treatment of their own: they count as keys too, and so
    // InsertionPoint puts new keys after them.
    entry->kind = ENTRY_KEY;
    const void* equals = std::memchr(line + start, '=', end - start);
    // A line without '=' is a key without a value: FindKey finds it, but ReadProfileString answers
    // with the fallback.
    if (!equals) {
        entry->nameOffset = start;
        entry->nameLength = end - start;
        entry->hasValue = 0;
        return;
    }
    uint32_t at = static_cast<uint32_t>(static_cast<const char*>(equals) - line);
    uint32_t nameEnd = at;
    while (nameEnd > start && IsBlank(line[nameEnd - 1]))
        --nameEnd;
    uint32_t valueStart = at + 1;
    while (valueStart < end && IsBlank(line[valueStart]))
        ++valueStart;
    // Offsets count from the start of the line, so they hold for a copy of it as well. In "a = b"
    // the '=' is at 2, the name at 0 with length 1, and the value at 4 with length 1.
    entry->nameOffset = start;
    entry->nameLength = nameEnd - start;
    entry->valueOffset = valueStart;
    entry->valueLength = end - valueStart;
    entry->hasValue = 1;
}

// Room for one more item in an array that grows by doubling: the array as
// it was when there is room, the grown one, or null when it cannot grow
// (the array as it was stays valid). A count stays within an int32_t, as
// the index and the section numbers hold it.
void* GrowArray(void* items, uint32_t count, uint32_t* capacity, size_t itemSize)
{
    if (count < *capacity)
        return items;
    // The second test keeps the byte count passed to realloc from overflowing a size_t.
    if (*capacity > 0x3fffffffu || *capacity > SIZE_MAX / 2 / itemSize)
        return nullptr;
    uint32_t grown = *capacity ? *capacity * 2 : 8;
    void* bigger = std::realloc(items, grown * itemSize);
    if (bigger)
        *capacity = grown;
    return bigger;
}

// Growing may move the array, so a ProfileSection pointer taken earlier is no longer valid
// afterwards; section numbers are.
bool GrowSections(ProfileDocument* document)
{
    void* grown = GrowArray(document->sections, document->sectionCount, &document->sectionCapacity,
                            sizeof(ProfileSection));
    if (!grown)
        return false;
    document->sections = static_cast<ProfileSection*>(grown);
    return true;
}

bool GrowEntries(ProfileSection* section)
{
    void* grown = GrowArray(section->entries, section->count, &section->capacity, sizeof(ProfileEntry));
    if (!grown)
        return false;
    section->entries = static_cast<ProfileEntry*>(grown);
    return true;
}

// The pointer returned holds until the next section is added. The index starts out stale, so it
// takes no memory until a key of the section is looked up.
ProfileSection* NewSection(ProfileDocument* document)
{
    if (!GrowSections(document))
        return nullptr;
    ProfileSection* section = &document->sections[document->sectionCount++];
    *section = ProfileSection{};
    section->indexStale = true;
    return section;
}

// The next line from at: its text without the line end, and the line end's
// length. A file without any '\n' left is split at '\r', as the system does.
uint32_t NextLine(const char* text, size_t length, size_t at, uint8_t* endLength)
{
    const char* start = text + at;
    size_t rest = length - at;
    const char* end = static_cast<const char*>(std::memchr(start, '\n', rest));
    if (end) {
        size_t n = static_cast<size_t>(end - start);
        // For "a\r\nb" the '\n' is at 2 with '\r' before it, so the text has length 1 and the line
        // end 2, and the next line starts at 3. A '\r' elsewhere before the '\n' stays part of the
        // text.
        if (n > 0 && start[n - 1] == '\r') {
            *endLength = 2;
            return static_cast<uint32_t>(n - 1);
        }
        *endLength = 1;
        return static_cast<uint32_t>(n);
    }
    end = static_cast<const char*>(std::memchr(start, '\r', rest));
    if (end) {
        *endLength = 1;
        return static_cast<uint32_t>(end - start);
    }
    *endLength = 0;
    return static_cast<uint32_t>(rest);
}

// The first '\n' decides for the whole file, even when later lines end differently. A file with no
// line end at all gets "\r\n".
void DetectNewline(ProfileDocument* document)
{
    std::strcpy(document->newline, "\r\n");
    const char* text = document->source;
    for (size_t i = 0; i < document->sourceLength; ++i) {
        if (text[i] == '\n') {
            if (i == 0 || text[i - 1] != '\r')
                std::strcpy(document->newline, "\n");
            return;
        }
    }
    // Without any '\n' the lines end at single CRs, as old Macintosh files have them.
    if (document->sourceLength > 0 && std::memchr(text, '\r', document->sourceLength))
        std::strcpy(document->newline, "\r");
}

bool SameEntryName(const ProfileEntry& entry, const char* name, size_t length)
{
    return entry.kind == ENTRY_KEY && SameName(EntryName(entry), entry.nameLength, name, length);
}

// Dropping the whole index is how a removal reaches it: emptying one slot could cut off keys that
// were placed further along after a collision. The next FindKey builds it again.
void FreeIndex(ProfileSection* section)
{
    std::free(section->index);
    section->index = nullptr;
    section->indexSize = 0;
    section->indexStale = true;
}

// Adds a key to the index unless a key of the same name is there: the first
// of duplicate keys is the one the system finds.
void IndexEntry(ProfileSection* section, uint32_t number)
{
    const ProfileEntry& entry = section->entries[number];
    // The size is a power of two, so the mask wraps slot numbers round the table. The search ends
    // because the table is kept at most half full and an empty slot, -1, is always met.
    uint32_t mask = section->indexSize - 1;
    for (uint32_t slot = HashName(EntryName(entry), entry.nameLength) & mask;; slot = (slot + 1) & mask) {
        int32_t held = section->index[slot];
        if (held < 0) {
            section->index[slot] = static_cast<int32_t>(number);
            return;
        }
        const ProfileEntry& other = section->entries[held];
        if (SameName(EntryName(other), other.nameLength, EntryName(entry), entry.nameLength))
            return;
    }
}

bool BuildIndex(ProfileSection* section)
{
    uint32_t size = 16;
    // Doubles until there are two slots for each entry and two over: 7 entries need 16 slots and
    // fit, 8 need 18 and get 32.
    while (size < section->count * 2 + 2) {
        if (size > 0x3fffffffu)
            return false;
        size *= 2;
    }
    // Allocated before the old table is freed, so a failure leaves the section as it was, still
    // marked stale, and FindKey falls back to a plain search.
    int32_t* index = static_cast<int32_t*>(std::malloc(size * sizeof(int32_t)));
    if (!index)
        return false;
    std::free(section->index);
    section->index = index;
    section->indexSize = size;
    for (uint32_t i = 0; i < size; ++i)
        index[i] = -1;
    // Entries go in from first to last, which is what lets the first of duplicate keys win in
    // IndexEntry.
    for (uint32_t i = 0; i < section->count; ++i)
        if (section->entries[i].kind == ENTRY_KEY)
            IndexEntry(section, i);
    section->indexStale = false;
    return true;
}

// A line of our own, "name=value", for a key written by the program.
bool MakeOwnedLine(ProfileEntry* entry, const char* name, size_t nameLength, const char* value, size_t valueLength)
{
    if (nameLength + valueLength + 2 > 0x7fffffffu)
        return false;
    // The two extra bytes are the '=' and the closing zero; the zero is not counted in the entry's
    // length.
    char* line = static_cast<char*>(std::malloc(nameLength + valueLength + 2));
    if (!line)
        return false;
    std::memcpy(line, name, nameLength);
    line[nameLength] = '=';
    std::memcpy(line + nameLength + 1, value, valueLength);
    line[nameLength + 1 + valueLength] = '\0';
    // The old line is freed only after the copying, since name or value may point into it.
    if (entry->owned)
        std::free(const_cast<char*>(entry->text));
    entry->text = line;
    entry->length = static_cast<uint32_t>(nameLength + 1 + valueLength);
    entry->nameOffset = 0;
    entry->nameLength = static_cast<uint32_t>(nameLength);
    entry->valueOffset = static_cast<uint32_t>(nameLength + 1);
    entry->valueLength = static_cast<uint32_t>(valueLength);
    entry->kind = ENTRY_KEY;
    entry->hasValue = 1;
    entry->endLength = 0;
    entry->owned = 1;
    return true;
}

// Where a new key goes: after the section's last line that is not blank,
// so that blank lines before the next section stay before it.
uint32_t InsertionPoint(const ProfileSection& section)
{
    uint32_t at = section.count;
    // Removed lines are passed over like blank ones. With keys at 0 and 1 and a blank line at 2,
    // the new key goes to 2 and the blank line moves to 3.
    while (at > 0 && section.entries[at - 1].kind != ENTRY_KEY)
        --at;
    return at;
}

bool InsertEntry(ProfileSection* section, const ProfileEntry& entry)
{
    if (!GrowEntries(section))
        return false;
    uint32_t at = InsertionPoint(*section);
    // Only blank and removed lines move, and the index holds neither.
    std::memmove(&section->entries[at + 1], &section->entries[at],
                 (section->count - at) * sizeof(ProfileEntry));
    section->entries[at] = entry;
    ++section->count;
    // A current index is extended in place while it stays at most half full. Otherwise it is only
    // marked stale, and the next FindKey builds a larger one.
    if (!section->indexStale) {
        if (section->count * 2 + 2 > section->indexSize)
            section->indexStale = true;
        else
            IndexEntry(section, at);
    }
    return true;
}

// Returns the length copied, without the closing zero. A buffer of size 0 is not touched;
// otherwise a value too long is cut and still ends in a zero.
size_t CopyValueText(const char* value, size_t length, char* buffer, size_t size)
{
    if (size == 0)
        return 0;
    bool quoted = false;
    // Only a matching pair around the value counts as quotes. For "abc" in double quotes the
    // opening one is skipped here, leaving 4 characters, and with a buffer of 10 the closing one
    // is dropped below, leaving 3.
    if (length > 1 && (value[0] == '\'' || value[0] == '"') && value[length - 1] == value[0]) {
        quoted = true;
        ++value;
        --length;
    }
    size_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, value, copied);
    // The closing quote goes only when the whole value fitted, as the
    // system's reader has it.
    if (quoted && size >= length && copied > 0)
        --copied;
    buffer[copied] = '\0';
    return copied;
}

// Writes one line with its own line end. A line without one sets pending, and the separator is
// written only when another line follows, so the file's last line is not given an end here. After
// a failure ok stays false, though later lines are still tried.
void EmitLine(ProfileText* out, const char* newline, bool* pending, const char* text, size_t length,
              size_t endLength, bool normalize, bool* ok)
{
    if (*pending)
        *ok &= AppendString(out, newline);
    // A line ending in a single CR reads as one only while no '\n' follows
    // it in the file, so once lines are added it takes the file's line end.
    if (normalize && endLength == 1 && text[length] == '\r') {
        *ok &= AppendText(out, text, length);
        *ok &= AppendString(out, newline);
    } else {
        *ok &= AppendText(out, text, length + endLength);
    }
    *pending = endLength == 0;
}

// A section heading: '[' first after blanks, and the name up to the last
// ']', without the blanks around it, as the system's reader takes it.
bool ParseHeading(const char* line, uint32_t length, uint32_t* nameOffset, uint32_t* nameLength)
{
    uint32_t start = 0;
    while (start < length && IsBlank(line[start]))
        ++start;
    if (start == length || line[start] != '[')
        return false;
    // Searches back from the end for the last ']': in "[a]b] x" it is at 4, so close is 5 and the
    // name is "a]b". Without any ']' the result is false and ParseProfile reads the line as a key.
    uint32_t close = length;
    while (close > start + 1 && line[close - 1] != ']')
        --close;
    if (close <= start + 1)
        return false;
    uint32_t first = start + 1;
    uint32_t end = close - 1;
    while (first < end && IsBlank(line[first]))
        ++first;
    while (end > first && IsBlank(line[end - 1]))
        --end;
    *nameOffset = first;
    *nameLength = end - first;
    return true;
}

}  // namespace

// Gives other code the same rule for headings that ParseProfile follows.
bool ReadHeadingLine(const char* line, uint32_t length, uint32_t* nameOffset, uint32_t* nameLength)
{
    return ParseHeading(line, length, nameOffset, nameLength);
}

// The entry's text and length must be set beforehand; kind, offsets and lengths are worked out
// from them.
void ReadEntryLine(ProfileEntry* entry)
{
    ParseKeyLine(entry);
}

// Takes lengths because names lie inside longer lines and have no closing zero.
bool SameName(const char* a, size_t aLength, const char* b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

// Takes ownership of text, which must come from malloc, on failure as well: every failing path
// frees it through FreeProfile. The document is overwritten without being freed, so one still in
// use must go through FreeProfile first.
bool ParseProfile(ProfileDocument* document, char* text, size_t length)
{
    *document = ProfileDocument{};
    document->source = text;
    document->sourceLength = length;
    // Within this bound the lengths and offsets of lines fit the 32-bit fields that hold them.
    if (length > 0x7fffffffu) {
        FreeProfile(document);
        return false;
    }
    DetectNewline(document);
    size_t at = 0;
    // The mark is skipped so that a heading on the first line is still recognized;
    // WriteProfileText puts it back from the source.
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
        at = document->bomLength = 3;
    ProfileSection* section = NewSection(document);  // the lines before the first heading
    if (!section) {
        FreeProfile(document);
        return false;
    }
    while (at < length) {
        ProfileEntry entry{};
        entry.text = text + at;
        entry.length = NextLine(text, length, at, &entry.endLength);
        at += entry.length + entry.endLength;
        uint32_t nameOffset, nameLength;
        if (ParseHeading(entry.text, entry.length, &nameOffset, &nameLength)) {
            // Assigned anew for each heading, because adding a section may have moved the array
            // the old pointer led into.
            section = NewSection(document);
            if (!section) {
                FreeProfile(document);
                return false;
            }
            section->header = entry;
            section->nameOffset = nameOffset;
            section->nameLength = nameLength;
            continue;
        }
        ParseKeyLine(&entry);
        if (!GrowEntries(section)) {
            FreeProfile(document);
            return false;
        }
        section->entries[section->count++] = entry;
    }
    return true;
}

// Only owned lines are freed one by one; the others point into the source and go with it. Removed
// sections and entries are included, since deleting did not release their text. The document ends
// up empty, so freeing it again does no harm.
void FreeProfile(ProfileDocument* document)
{
    for (uint32_t s = 0; s < document->sectionCount; ++s) {
        ProfileSection& section = document->sections[s];
        if (section.header.owned)
            std::free(const_cast<char*>(section.header.text));
        for (uint32_t i = 0; i < section.count; ++i)
            if (section.entries[i].owned)
                std::free(const_cast<char*>(section.entries[i].text));
        std::free(section.entries);
        std::free(section.index);
    }
    std::free(document->sections);
    std::free(document->source);
    *document = ProfileDocument{};
}

// The first section of that name that is not removed wins; a later one with the same name is not
// searched.
int FindSection(const ProfileDocument* document, const char* name)
{
    const char* wanted;
    size_t length;
    TrimName(name, &wanted, &length);
    for (uint32_t s = 0; s < document->sectionCount; ++s) {
        const ProfileSection& section = document->sections[s];
        if (!section.removed &&
            SameName(section.header.text + section.nameOffset, section.nameLength, wanted, length))
            return static_cast<int>(s);
    }
    return NO_SECTION;
}

// A negative section number gives -1, so the result of FindSection can be passed on unchecked. The
// document is not const because the lookup may build the section's index.
int FindKey(ProfileDocument* document, int sectionNumber, const char* name)
{
    if (sectionNumber < 0)
        return -1;
    ProfileSection* section = &document->sections[sectionNumber];
    const char* wanted;
    size_t length;
    TrimName(name, &wanted, &length);
    if (section->indexStale && !BuildIndex(section)) {
        // Out of memory for the index: a plain search still answers.
        for (uint32_t i = 0; i < section->count; ++i)
            if (SameEntryName(section->entries[i], wanted, length))
                return static_cast<int>(i);
        return -1;
    }
    uint32_t mask = section->indexSize - 1;
    for (uint32_t slot = HashName(wanted, length) & mask;; slot = (slot + 1) & mask) {
        int32_t held = section->index[slot];
        // Reaching an empty slot proves the key absent, as IndexEntry would have put it there or
        // earlier.
        if (held < 0)
            return -1;
        if (SameEntryName(section->entries[held], wanted, length))
            return held;
    }
}

size_t CopyEntryValue(const ProfileEntry* entry, char* buffer, size_t size)
{
    return CopyValueText(entry->text + entry->valueOffset, entry->valueLength, buffer, size);
}

// A missing section, a missing key and a key without '=' all lead to the fallback, while "name="
// gives an empty string. The fallback passes through CopyValueText too, so it loses surrounding
// quotes like a value from the file.
size_t ReadProfileString(ProfileDocument* document, const char* sectionName, const char* key,
                         const char* fallback, char* buffer, size_t size)
{
    int section = FindSection(document, sectionName);
    int found = FindKey(document, section, key);
    if (found >= 0) {
        const ProfileEntry& entry = document->sections[section].entries[found];
        if (entry.hasValue)
            return CopyEntryValue(&entry, buffer, size);
    }
    // The system drops blanks at the end of a default.
    size_t length = std::strlen(fallback);
    while (length > 0 && fallback[length - 1] == ' ')
        --length;
    return CopyValueText(fallback, length, buffer, size);
}

// Adds the section at the end without looking for one of the same name; WriteProfileString calls
// it only after FindSection found none. For "Main" the heading is 6 characters, with the name at
// offset 1 and length 4.
int AppendSection(ProfileDocument* document, const char* name)
{
    const char* trimmed;
    size_t length;
    TrimName(name, &trimmed, &length);
    if (length > 0x7ffffff0u)
        return NO_SECTION;
    char* heading = static_cast<char*>(std::malloc(length + 3));
    if (!heading)
        return NO_SECTION;
    heading[0] = '[';
    std::memcpy(heading + 1, trimmed, length);
    heading[length + 1] = ']';
    heading[length + 2] = '\0';
    ProfileSection* section = NewSection(document);
    if (!section) {
        std::free(heading);
        return NO_SECTION;
    }
    document->changed = true;
    section->header.text = heading;
    section->header.length = static_cast<uint32_t>(length + 2);
    section->header.owned = 1;
    section->nameOffset = 1;
    section->nameLength = static_cast<uint32_t>(length);
    return static_cast<int>(document->sectionCount - 1);
}

// Copies the line's text, so the entry may come from another document that is freed later. It does
// not replace a key of the same name: the copy goes after it, and lookups still find the first.
bool AppendEntryCopy(ProfileDocument* document, int sectionNumber, const ProfileEntry* entry)
{
    ProfileEntry copy = *entry;
    char* text = static_cast<char*>(std::malloc(entry->length + 1));
    if (!text)
        return false;
    std::memcpy(text, entry->text, entry->length);
    text[entry->length] = '\0';
    copy.text = text;
    copy.owned = 1;
    // The source line's end is not copied; with 0 here the writer adds this document's own line
    // end.
    copy.endLength = 0;
    document->changed = true;
    if (!InsertEntry(&document->sections[sectionNumber], copy)) {
        std::free(text);
        return false;
    }
    return true;
}

bool WriteProfileString(ProfileDocument* document, const char* sectionName, const char* key, const char* value)
{
    // Blanks at the front are dropped because parsing drops them as well; otherwise writing the
    // same value again would look like a change.
    while (*value && IsBlank(*value))
        ++value;
    size_t valueLength = std::strlen(value);
    int section = FindSection(document, sectionName);
    if (section == NO_SECTION)
        section = AppendSection(document, sectionName);
    if (section == NO_SECTION)
        return false;
    int found = FindKey(document, section, key);
    if (found >= 0) {
        ProfileEntry* entry = &document->sections[section].entries[found];
        if (entry->hasValue && entry->valueLength == valueLength &&
            std::memcmp(entry->text + entry->valueOffset, value, valueLength) == 0)
            return true;  // unchanged: the line stays as written by hand
        // The key keeps its spelling, as the system keeps it.
        ProfileEntry changed = *entry;
        // Cleared in the copy so that MakeOwnedLine leaves the old line alone. It is freed once
        // below, after the new line exists, and if memory runs out the entry stays as it was. Name
        // and position do not change, so the index stays valid.
        changed.owned = 0;
        if (!MakeOwnedLine(&changed, EntryName(*entry), entry->nameLength, value, valueLength))
            return false;
        if (entry->owned)
            std::free(const_cast<char*>(entry->text));
        *entry = changed;
        document->changed = true;
        return true;
    }
    const char* name;
    size_t nameLength;
    TrimName(key, &name, &nameLength);
    ProfileEntry entry{};
    if (!MakeOwnedLine(&entry, name, nameLength, value, valueLength))
        return false;
    // The section takes over the line only when the insertion succeeds; until then it must be
    // freed here.
    if (!InsertEntry(&document->sections[section], entry)) {
        std::free(const_cast<char*>(entry.text));
        return false;
    }
    document->changed = true;
    return true;
}

bool DeleteProfileKey(ProfileDocument* document, const char* sectionName, const char* key)
{
    int section = FindSection(document, sectionName);
    int found = FindKey(document, section, key);
    if (found < 0)
        return false;
    ProfileSection* owner = &document->sections[section];
    // The entry stays in the array, so the numbers of the others do not shift. If the name occurs
    // twice, the later key is the one found from now on.
    owner->entries[found].kind = ENTRY_REMOVED;
    FreeIndex(owner);
    document->changed = true;
    return true;
}

bool DeleteProfileSection(ProfileDocument* document, const char* sectionName)
{
    int section = FindSection(document, sectionName);
    if (section == NO_SECTION)
        return false;
    // Only marked, so section numbers stay valid. A later write to the same name appends a new
    // section at the end instead of reviving this one.
    document->sections[section].removed = true;
    FreeIndex(&document->sections[section]);
    document->changed = true;
    return true;
}

// An unchanged document comes out with the line ends it had. The last piece stays in out, since
// AppendText flushes only to make room, so a caller with a flush function must call FlushText
// afterwards.
bool WriteProfileText(const ProfileDocument* document, ProfileText* out)
{
    bool ok = AppendText(out, document->source, document->bomLength);
    bool pending = false;   // the last line written has no line end yet
    bool lastOwned = false;
    const char* newline = document->newline;
    for (uint32_t s = 0; s < document->sectionCount; ++s) {
        const ProfileSection& section = document->sections[s];
        if (section.removed)
            continue;
        // The section for lines before the first heading has no header text, so nothing is written
        // for it.
        if (section.header.length > 0) {
            EmitLine(out, newline, &pending, section.header.text, section.header.length,
                     section.header.endLength, document->changed, &ok);
            lastOwned = section.header.owned;
        }
        for (uint32_t i = 0; i < section.count; ++i) {
            const ProfileEntry& entry = section.entries[i];
            if (entry.kind == ENTRY_REMOVED)
                continue;
            EmitLine(out, newline, &pending, entry.text, entry.length, entry.endLength, document->changed, &ok);
            lastOwned = entry.owned;
        }
        if (section.tailSource) {
            // The tail starts on a line of its own. What it writes is taken to end with a line
            // end, so nothing is pending after it.
            if (pending)
                ok &= AppendString(out, newline);
            pending = false;
            ok &= section.tailSource(section.tailContext, newline, out);
            lastOwned = false;
        }
    }
    // Lines of our own end with a line end; the file's own last line keeps
    // whatever it had.
    if (pending && lastOwned)
        ok &= AppendString(out, newline);
    // Adding y=2 to "[a]\nx=1" shows the rule: x=1 has no end, so a newline goes before y=2, and
    // y=2, being owned, gets one here. Unchanged, the same file still ends right after x=1.
    return ok;
}
