/*
 * Moves the imported events between their table and their profile section. Reading parses the
 * values into the table at once, while putting only hangs a writer on a new section, which makes
 * the lines when the document is written out.
 */
#include "settings/profile_imported.h"
#include "base/format_text.h"

static const char IMPORTED_SECTION[] = "Imported Events";
constexpr size_t ENTRY_TEXT_SIZE = 64;

void ReadImportedSection(ProfileDocument* document, ImportedEventTable* table)
{
    ClearImportedEvents(table);
    int section = FindSection(document, IMPORTED_SECTION);
    if (section == NO_SECTION)
        return;
    const ProfileSection& lines = document->sections[section];
    char value[ENTRY_TEXT_SIZE];
    for (uint32_t i = 0; i < lines.count; ++i) {
        const ProfileEntry& entry = lines.entries[i];
        // A value of 64 characters or more has no room for its terminator here; it is skipped
        // whole, since a cut one might read as a different entry.
        if (entry.kind != ENTRY_KEY || !entry.hasValue || entry.valueLength >= sizeof value)
            continue;
        CopyEntryValue(&entry, value, sizeof value);
        ImportedEvent read;
        if (ParseImportedEvent(value, &read) && !AddImportedEvent(table, read))
            return;
    }
}

// The lines, from the table as it is when the document is written.
static bool WriteImportedLines(void* context, const char* newline, ProfileText* out)
{
    const ImportedEventTable* table = static_cast<const ImportedEventTable*>(context);
    char key[32];
    char value[ENTRY_TEXT_SIZE];
    for (int32_t i = 0; i < table->count; ++i) {
        // A skipped entry leaves a gap, as in Item0, Item2; reading goes by position and ignores
        // key names.
        if (!FormatImportedEvent(value, sizeof value, table->entries[i]))
            continue;
        FormatBounded(key, sizeof key, "Item%ld=", static_cast<long>(i));
        if (!AppendString(out, key) || !AppendString(out, value) || !AppendString(out, newline))
            return false;
    }
    return true;
}

bool PutImportedSection(ProfileDocument* document, const ImportedEventTable* table)
{
    while (DeleteProfileSection(document, IMPORTED_SECTION)) {
    }
    if (table->count == 0)
        return true;
    int section = AppendSection(document, IMPORTED_SECTION);
    if (section == NO_SECTION)
        return false;
    // The document holds the table's address, not a copy, so the table must outlive the write.
    document->sections[section].tailSource = WriteImportedLines;
    document->sections[section].tailContext = const_cast<ImportedEventTable*>(table);
    return true;
}
