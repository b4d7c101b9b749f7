// The Repeat controls of the event editor's dialog: filled from a choice
// (dll/repeat_choice.h), read back into one with what is wrong with the
// fields, and enabled as the choice needs them.
#pragma once
#include <windows.h>
#include "dll/repeat_choice.h"

struct RepeatControls {
    bool available;      // the program handed over its repeating events, and the day is one the engine follows
    int32_t openedDay;   // the editor's day, as a DayNumber
    uint8_t ways[MONTHLY_WAY_COUNT];  // the monthly ways in the list's order
    int wayCount;
    bool filling;        // the controls are being filled, not changed by the user
};

// Fills the lists (the kinds, and the monthly ways worded from the day).
void InitRepeatControls(HWND dialog, RepeatControls* controls, bool available, int32_t openedDay);
void ShowRepeatChoice(HWND dialog, RepeatControls* controls, const RepeatChoice& choice);
// The kind the list shows.
uint8_t ShownRepeatKind(HWND dialog);
// The choice the controls hold, for a series starting on startDay; false
// when a field holds none, with the message's string id and the control to
// put right.
bool ReadRepeatChoice(HWND dialog, const RepeatControls& controls, int32_t startDay, RepeatChoice* choice,
                      UINT* problem, int* control);
// Enables what the shown kind and end need, words the unit after Every,
// and keeps "Every year" for events that do not repeat.
void UpdateRepeatControls(HWND dialog, const RepeatControls& controls);
// Whether a control's notice is the user changing the Repeat choice; ends
// choose themselves when their field is typed in.
bool IsRepeatChange(HWND dialog, const RepeatControls& controls, int id, int code);
