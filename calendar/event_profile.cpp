#include "calendar/event_profile.h"
#include <windows.h>
#include <cstdio>

static const char EVENTS_SECTION[] = "Events";

EventList* CreateEventList(const char* profilePath)
{
    EventList* list = CreateEmptyEventList();
    if (list)
        LoadEvents(list, profilePath);
    return list;
}

void LoadEvents(EventList* list, const char* profilePath)
{
    char key[32];
    char value[256];
    for (int n = 0;; ++n) {
        std::snprintf(key, sizeof key, "Item%d", n);
        if (GetPrivateProfileStringA(EVENTS_SECTION, key, "", value, 255, profilePath) == 0)
            return;
        if (!AddEvent(list, value))
            return;
    }
}

bool SaveEvents(EventList* list, const char* profilePath)
{
    bool allWritten = true;
    WritePrivateProfileStringA(EVENTS_SECTION, nullptr, nullptr, profilePath);
    char key[32];
    char line[256];
    RewindEvents(list);
    int n = 0;
    while (EventRecord* record = NextEvent(list)) {
        std::snprintf(key, sizeof key, "Item%d", n++);
        // The store refuses texts that do not fit, so only dates far out of
        // range can be cut here; the cut line is still written so that the
        // numbering keeps no gap, which would end the next load early.
        if (!FormatEventLine(line, sizeof line, record))
            allWritten = false;
        if (!WritePrivateProfileStringA(EVENTS_SECTION, key, line, profilePath))
            allWritten = false;
    }
    return allWritten;
}
