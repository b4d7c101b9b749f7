/*
 * Copies the repeating events between their list and their section, one line per event. Both
 * directions work through a single heap buffer sized for the longest line, and writing ends by
 * removing numbered keys that a longer earlier list left behind.
 */
#include "settings/profile_repeating.h"
#include <cstdlib>
#include "base/format_text.h"

static const char REPEATING_SECTION[] = "Repeating Events";

static void ItemKey(char* buffer, size_t size, int index)
{
    FormatBounded(buffer, size, "Item%d", index);
}

void ReadRepeatingSection(ProfileDocument* document, RepeatingList* list)
{
    ClearRepeatingEvents(list);
    int section = FindSection(document, REPEATING_SECTION);
    if (section == NO_SECTION)
        return;
    // The extra byte is for the terminator, here and in the writer.
    char* line = static_cast<char*>(std::malloc(REPEATING_LINE_MAX + 1));
    if (!line)
        return;
    // Every key with a value is a line, whatever its name: the order of the
    // section is the order of the list.
    const ProfileSection& lines = document->sections[section];
    for (uint32_t i = 0; i < lines.count; ++i) {
        const ProfileEntry& entry = lines.entries[i];
        if (entry.kind != ENTRY_KEY || !entry.hasValue)
            continue;
        CopyEntryValue(&entry, line, REPEATING_LINE_MAX + 1);
        if (line[0] != '\0')
            KeepRepeatingLine(list, line);
    }
    std::free(line);
}

bool PutRepeatingSection(ProfileDocument* document, const RepeatingList& list)
{
    // Taken before the document is touched, so running out of memory here leaves the section as it
    // was.
    char* line = static_cast<char*>(std::malloc(REPEATING_LINE_MAX + 1));
    if (!line)
        return false;
    bool ok = true;
    char key[32];
    int written = 0;
    for (const RepeatingEvent* event = list.head; event; event = event->next) {
        if (!FormatRepeatingLine(line, REPEATING_LINE_MAX + 1, *event)) {
            // One line that does not fit makes the result false, but the events after it are still
            // written, and it uses up no key number.
            ok = false;
            continue;
        }
        ItemKey(key, sizeof key, written++);
        ok &= WriteProfileString(document, REPEATING_SECTION, key, line);
    }
    std::free(line);
    // Lines of an earlier save beyond this one's go.
    for (int n = written;; ++n) {
        ItemKey(key, sizeof key, n);
        if (!DeleteProfileKey(document, REPEATING_SECTION, key))
            break;
    }
    return ok;
}
