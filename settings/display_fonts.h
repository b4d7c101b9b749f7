// The window's four fonts, made from FontTable for the display they are
// shown on.
#pragma once

// The display's logical resolution in dots per inch (LOGPIXELSY).
int DisplayDpi();

// Deletes the fonts there are and makes CreatedFonts again from FontTable,
// scaled for a display above 96 dots per inch.
void CreateDisplayFonts();
void DeleteDisplayFonts();
