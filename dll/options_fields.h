// Reading and checking the options dialog's fields: bounded numbers, file
// names of at most 254 characters, the file browser, and the message box
// that refuses a field.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

// A whole decimal number, blanks around it allowed, within [low, high].
bool ParseBoundedNumber(const char* text, int32_t low, int32_t high, int32_t* value);

// Loads one of the dialog's texts; an empty text when it is missing.
void LoadOptionsText(UINT id, char* buffer, int size);

// Shows a refusal ("Daymark", stop sign) and puts the focus on the field.
void RefuseField(HWND page, int control, const char* message);

// Reads a number field; when it is refused and report is set, says why
// (naming the field by the text nameId and its bounds) and returns false.
bool ReadNumberField(HWND page, int control, UINT nameId, int32_t low, int32_t high,
                     int32_t* value, bool report);

// Reads a file-name field into field (PATH_FIELD_SIZE bytes); a name that
// does not fit is refused, with a message when report is set.
bool ReadPathField(HWND page, int control, char* field, bool report);

// Lets the user pick an existing file of the kind filterId names, starting
// in the folder of the name the field holds, or in the program's folder for
// a name without one; on OK the name goes into the edit control. A name
// that does not fit is refused.
bool BrowseIntoField(HWND page, int control, UINT filterId);
