#include "settings/profile_events.h"
#include "base/format_text.h"
#include <cstdio>
#include <cstdlib>
#include "settings/profile_keys.h"

namespace {

struct NumberedEntry {
    int32_t number;
    uint32_t entry;
};

int CompareNumbered(const void* a, const void* b)
{
    const NumberedEntry* x = static_cast<const NumberedEntry*>(a);
    const NumberedEntry* y = static_cast<const NumberedEntry*>(b);
    if (x->number != y->number)
        return x->number < y->number ? -1 : 1;
    return x->entry < y->entry ? -1 : (x->entry > y->entry ? 1 : 0);
}

bool WriteEventLines(void* context, const char* newline, ProfileText* out)
{
    EventLinesSource* source = static_cast<EventLinesSource*>(context);
    char key[32];
    char line[EVENT_LINE_MAX + 2];
    bool ok = true;
    int n = 0;
    RewindEvents(source->list);
    while (EventRecord* record = NextEvent(source->list)) {
        int keyLength = FormatBounded(key, sizeof key, "Item%d=", n++);
        // The store refuses texts that do not fit, so only dates far out of
        // range can be cut here; the cut line is still written so that the
        // numbering keeps no gap.
        if (!FormatEventLine(line, sizeof line, record))
            source->allWhole = false;
        ok &= AppendText(out, key, static_cast<size_t>(keyLength));
        ok &= AppendString(out, line);
        ok &= AppendString(out, newline);
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

int32_t ItemKeyNumber(const char* name, size_t length)
{
    if (length < 5 || length > 14 || !SameName(name, 4, "Item", 4))
        return -1;
    if (name[4] == '0' && length > 5)
        return -1;  // "Item03" is not a key the numbering makes
    int64_t number = 0;
    for (size_t i = 4; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number <= INT32_MAX ? static_cast<int32_t>(number) : -1;
}

bool ReadEventsSection(ProfileDocument* document, EventList* list)
{
    int section = FindSection(document, EVENTS_SECTION);
    if (section == NO_SECTION)
        return true;
    const ProfileSection& events = document->sections[section];
    NumberedEntry* keys = static_cast<NumberedEntry*>(std::malloc((events.count + 1) * sizeof(NumberedEntry)));
    if (!keys)
        return false;
    uint32_t found = 0;
    for (uint32_t i = 0; i < events.count; ++i) {
        const ProfileEntry& entry = events.entries[i];
        if (entry.kind != ENTRY_KEY)
            continue;
        int32_t number = ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength);
        if (number >= 0)
            keys[found++] = NumberedEntry{number, i};
    }
    std::qsort(keys, found, sizeof *keys, CompareNumbered);
    bool ok = true;
    char value[VALUE_BUFFER_SIZE];
    for (uint32_t k = 0; k < found && ok; ++k) {
        // Of two keys with one number, the first in the file is the one the
        // system's reader finds.
        if (k > 0 && keys[k].number == keys[k - 1].number)
            continue;
        const ProfileEntry& entry = events.entries[keys[k].entry];
        if (!entry.hasValue || CopyEntryValue(&entry, value, VALUE_LIMIT) == 0)
            continue;
        ok = AddEvent(list, value) != nullptr;
    }
    std::free(keys);
    return ok;
}

// A second [Events] section, which the system's reader never sees, takes
// the writes once the first is gone: the keys go into it one by one, as
// the system's writer puts them, so that the file reads the same.
static bool PutEventsKeyByKey(ProfileDocument* document, int oldSection, EventLinesSource* source)
{
    char name[VALUE_BUFFER_SIZE];
    bool ok = true;
    for (uint32_t i = 0; i < document->sections[oldSection].count; ++i) {
        const ProfileEntry entry = document->sections[oldSection].entries[i];
        if (entry.kind != ENTRY_KEY || ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength) >= 0)
            continue;
        FormatBounded(name, sizeof name, "%.*s", static_cast<int>(entry.nameLength), entry.text + entry.nameOffset);
        // Of keys with one name only the first was ever read.
        if (FindKey(document, oldSection, name) != static_cast<int>(i))
            continue;
        ProfileText value = {};
        ok &= AppendText(&value, entry.text + entry.valueOffset, entry.hasValue ? entry.valueLength : 0);
        ok &= ok && WriteProfileString(document, EVENTS_SECTION, name, value.data);
        FreeText(&value);
    }
    char line[EVENT_LINE_MAX + 2];
    int n = 0;
    RewindEvents(source->list);
    while (EventRecord* record = NextEvent(source->list)) {
        FormatBounded(name, sizeof name, "Item%d", n++);
        if (!FormatEventLine(line, sizeof line, record))
            source->allWhole = false;
        ok &= WriteProfileString(document, EVENTS_SECTION, name, line);
    }
    return ok;
}

bool PutEventsSection(ProfileDocument* document, EventLinesSource* source)
{
    source->allWhole = true;
    int old = FindSection(document, EVENTS_SECTION);
    int kept = 0;
    if (old != NO_SECTION) {
        const ProfileSection& events = document->sections[old];
        for (uint32_t i = 0; i < events.count; ++i) {
            const ProfileEntry& entry = events.entries[i];
            if (entry.kind == ENTRY_KEY && ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength) < 0)
                ++kept;
        }
        DeleteProfileSection(document, EVENTS_SECTION);
        if (FindSection(document, EVENTS_SECTION) != NO_SECTION)
            return PutEventsKeyByKey(document, old, source);
    }
    if (kept == 0 && source->list->count == 0)
        return true;
    int section = AppendSection(document, EVENTS_SECTION);
    if (section == NO_SECTION)
        return false;
    if (kept > 0) {
        const ProfileSection& events = document->sections[old];
        for (uint32_t i = 0; i < events.count; ++i) {
            const ProfileEntry& entry = events.entries[i];
            if (entry.kind == ENTRY_KEY && ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength) < 0 &&
                !AppendEntryCopy(document, section, &entry))
                return false;
        }
    }
    document->sections[section].tailSource = WriteEventLines;
    document->sections[section].tailContext = source;
    return true;
}
