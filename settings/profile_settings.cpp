// Loading and saving the whole profile file: one read into a document, the
// events and every settings key taken from it; one new text written whole.
#include <windows.h>
#include <cstddef>
#include <cstdio>
#include "base/program.h"
#include "base/format_text.h"
#include "settings/profile_events.h"
#include "settings/profile_file.h"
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

// A profile that is there but could not be read is never written over:
// saving the defaults in its place would lose what it holds.
static bool ProfileUnreadable;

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

bool LoadSettings()
{
    ProfileDocument document;
    DWORD error;
    ProfileUnreadable = ReadProfileDocument(ProfilePath, &document, &error) == PROFILE_UNREADABLE;
    if (ProfileUnreadable)
        ShowUnreadableBox(error);
    Events = CreateEmptyEventList();
    if (!Events) {
        FreeProfile(&document);
        return false;
    }
    ReadEventsSection(&document, Events);
    PurgePastEvents(Events);
    ReadSettingsTables(&document);
    FreeProfile(&document);
    return true;
}

bool SaveSettings()
{
    if (ProfileUnreadable)
        return false;
    // The file is read again so that whatever it holds besides our keys,
    // including what was added by hand since the start, is kept.
    ProfileDocument document;
    DWORD error;
    if (ReadProfileDocument(ProfilePath, &document, &error) == PROFILE_UNREADABLE)
        return false;
    // Without a list there is nothing to write [Events] from; the file's
    // own section stays, but the save is not complete.
    EventLinesSource events = {Events, true};
    bool complete = Events != nullptr;
    bool inMemory = !Events || PutEventsSection(&document, &events);
    inMemory &= PutSettingsTables(&document);
    ProfileText text = {};
    inMemory &= WriteProfileText(&document, &text);
    FreeProfile(&document);
    bool saved = inMemory && ReplaceProfileFile(ProfilePath, text.data, text.length);
    FreeText(&text);
    // A failed save leaves the flag set, so that the next save point tries again.
    if (saved && complete && events.allWhole)
        AppState.dirty = 0;
    return saved && complete && events.allWhole;
}
