// Loading and saving the whole profile file: one read into a document, the
// events and every settings key taken from it; one new text written whole.
#include <windows.h>
#include <cstddef>
#include <cstdio>
#include "base/program.h"
#include "base/format_text.h"
#include "settings/profile_end_mark.h"
#include "settings/profile_events.h"
#include "settings/profile_file.h"
#include "calendar/dates.h"
#include "calendar/repeating_events.h"
#include "settings/profile_tables.h"
#include "settings/settings.h"

// The tables are handed to the companion library as the platform's types.
static_assert(sizeof(LogFontA) == sizeof(LOGFONTA), "LogFontA size");
static_assert(offsetof(LogFontA, lfWeight) == offsetof(LOGFONTA, lfWeight), "lfWeight offset");
static_assert(offsetof(LogFontA, lfItalic) == offsetof(LOGFONTA, lfItalic), "lfItalic offset");
static_assert(offsetof(LogFontA, lfPitchAndFamily) == offsetof(LOGFONTA, lfPitchAndFamily),
              "lfPitchAndFamily offset");
static_assert(offsetof(LogFontA, lfFaceName) == offsetof(LOGFONTA, lfFaceName), "lfFaceName offset");
static_assert(sizeof(ColorRef) == sizeof(COLORREF), "ColorRef size");

// A profile that could not be read, or that is read-only, is never written
// over (saving the defaults in the place of one would lose what it holds).
// Only its own path is refused: the same events can be saved elsewhere.
static char ProtectedPath[MAX_PATH];
static bool BackupStaleTold;  // once a run is enough

static bool SamePath(const char* a, const char* b)
{
    char fullA[MAX_PATH], fullB[MAX_PATH];
    DWORD lengthA = GetFullPathNameA(a, sizeof fullA, fullA, nullptr);
    DWORD lengthB = GetFullPathNameA(b, sizeof fullB, fullB, nullptr);
    if (lengthA == 0 || lengthA >= sizeof fullA || lengthB == 0 || lengthB >= sizeof fullB)
        return lstrcmpiA(a, b) == 0;
    return lstrcmpiA(fullA, fullB) == 0;
}

static void Protect(const char* path)
{
    FormatBounded(ProtectedPath, sizeof ProtectedPath, "%s", path);
}

bool ProfileIsProtected()
{
    return ProtectedPath[0] != '\0' && SamePath(ProtectedPath, ProfilePath);
}

static void ShowUnreadableBox(DWORD error)
{
    char reason[160] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                   sizeof reason, nullptr);
    char text[PROFILE_PATH_SIZE + sizeof reason + 200];
    FormatBounded(text, sizeof text,
                  "Daymark could not read its profile file\n%s\n%s\n"
                  "It starts without the events and settings in it and will not write over the file, "
                  "so that nothing in it is lost.",
                  ProfilePath, reason);
    MessageBoxA(nullptr, text, "Daymark", MB_ICONEXCLAMATION | MB_OK);
}

static void ShowReadOnlyBox()
{
    char text[PROFILE_PATH_SIZE + 300];
    FormatBounded(text, sizeof text,
                  "The profile file\n%s\nis read-only. Daymark starts with the events and settings in it but "
                  "does not write to it: changes are kept only while Daymark runs. To keep them, clear the "
                  "file's read-only attribute before Daymark ends, or save them in another file then.",
                  ProfilePath);
    MessageBoxA(nullptr, text, "Daymark", MB_ICONINFORMATION | MB_OK);
}

static void ShowStaleBackupBox()
{
    char text[2 * PROFILE_PATH_SIZE + 300];
    FormatBounded(text, sizeof text,
                  "Daymark saved its profile file\n%s\nbut could not replace its backup\n%s.bak\n"
                  "which may be read-only. The backup still holds an older profile.",
                  ProfilePath, ProfilePath);
    MessageBoxA(nullptr, text, "Daymark", MB_ICONINFORMATION | MB_OK);
}

static void ShowInPlaceFailedBox()
{
    char text[2 * PROFILE_PATH_SIZE + 300];
    FormatBounded(text, sizeof text,
                  "No file can be made in the folder of the profile file\n%s\nso Daymark wrote the profile in "
                  "place, but what it wrote did not read back as written, and there was no backup to put "
                  "the profile back from. The file may be incomplete: Daymark keeps the events and settings "
                  "and tries again at the next save.",
                  ProfilePath);
    MessageBoxA(nullptr, text, "Daymark", MB_ICONEXCLAMATION | MB_OK);
}

bool LoadSettings()
{
    ProtectedPath[0] = '\0';
    BackupStaleTold = false;
    EventList* list = CreateEmptyEventList();
    if (!list)
        return false;
    EventItems items;
    StartEventItems(&items, list);
    ProfileDocument document;
    DWORD error;
    bool unreadable = ReadProfileDocument(ProfilePath, &document, &items, &error) == PROFILE_UNREADABLE;
    if (!unreadable && !SettleEventItems(&items)) {
        unreadable = true;
        error = ERROR_NOT_ENOUGH_MEMORY;
    }
    FreeEventItems(&items);
    if (unreadable) {
        // Nothing read from it is shown, not even the events before the failure.
        DestroyEventList(list);
        list = CreateEmptyEventList();
        if (!list) {
            FreeProfile(&document);
            return false;
        }
        Protect(ProfilePath);
        ShowUnreadableBox(error);
    } else if (IsReadOnlyFile(ProfilePath)) {
        Protect(ProfilePath);
        ShowReadOnlyBox();
    }
    Events = list;
    ReadSettingsTables(&document);
    // Past one-off events and ended series go, unless the user keeps them.
    if (!KeepPastEvents) {
        PurgePastEvents(Events);
        if (PurgeEndedSeries(&RepeatingEvents, TodayNumber()))
            AppState.dirty = 1;
    }
    FreeProfile(&document);
    return true;
}

// The text of a save: the document with the events and every key put in,
// and the end mark after it.
static bool WriteSaveText(void* context, ProfileText* out)
{
    const ProfileDocument* document = static_cast<const ProfileDocument*>(context);
    return WriteProfileText(document, out) && AppendEndMark(out, document->newline);
}

bool SaveSettings()
{
    if (ProfileIsProtected())
        return false;
    // The file is read again so that whatever it holds besides our keys,
    // including what was added by hand since the start, is kept. Its lines
    // of events are not held: the list in memory replaces them.
    EventItems items;
    StartEventItems(&items, nullptr);
    ProfileDocument document;
    DWORD error;
    if (ReadProfileDocument(ProfilePath, &document, Events ? &items : nullptr, &error) == PROFILE_UNREADABLE ||
        !SettleEventItems(&items)) {
        FreeProfile(&document);
        FreeEventItems(&items);
        return false;
    }
    // Without a list there is nothing to write [Events] from; the file's
    // own section stays, but the save is not complete.
    EventLinesSource events = {Events, &items, true};
    bool complete = Events != nullptr;
    bool inMemory = !Events || PutEventsSection(&document, &events);
    inMemory &= PutSettingsTables(&document);
    ProfileWriter writer = {WriteSaveText, &document};
    ReplaceReport report;
    bool saved = inMemory && ReplaceProfileFile(ProfilePath, &writer, &report);
    FreeProfile(&document);
    FreeEventItems(&items);
    if (inMemory && report.backupStale && !BackupStaleTold) {
        BackupStaleTold = true;
        ShowStaleBackupBox();
    }
    if (inMemory && report.mayBeCut)
        ShowInPlaceFailedBox();
    // A failed save leaves the flag set, so that the next save point tries again.
    if (saved && complete && events.allWhole)
        AppState.dirty = 0;
    return saved && complete && events.allWhole;
}
