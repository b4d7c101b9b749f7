// The upcoming-events list box of the main window: filling it with the
// lines of the coming days, sizing it to them, drawing its lines in the
// colours of their kinds, its background brush and the reminder sound.
#pragma once
#include <windows.h>
#include "view/event_lines.h"

extern int HasUpcomingEvents;  // 1 when the last rebuild added an event line
extern int EventTextOffset;    // pixels above an item's top where its text starts
extern HBRUSH ListBackBrush;   // the list's background, of ColorTable[CT_EVENT_BACK]

// Empties IDC_EVENT_LIST and fills it again; fits it in the standard layout.
void RebuildEventList(HWND mainWindow);
// Item height in pixels of the Events font; sets EventTextOffset.
int MeasureEventItem();
// Sizes the list to its lines (at most EventLines) and the window with it.
void FitEventList(HWND mainWindow);
// Plays the sound slot chosen by the list's first line.
void PlayListSound(HWND mainWindow);

// Handlers of the main window for the list's requests.
LRESULT OnMeasureEventItem(MEASUREITEMSTRUCT* item);
void DrawEventItem(const DRAWITEMSTRUCT* item);
HBRUSH OnListBackgroundRequest();

// The background brush lives as long as the main window.
void CreateListBackBrush();
void DeleteListBackBrush();
