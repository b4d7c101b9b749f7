// Painting of the main window itself, everything that is not a child
// control: corner icons, title lines, the grid area with its sunken frame,
// the logo, the weekday names and the month title with its shadow, in a
// smaller copy of its font when it would not fit between the icons.
#pragma once
#include <windows.h>
#include "calendar/date_names.h"

// The area that the month title and its shadow can cover, as last painted:
// the columns of the grid frame and of the room between the corner icons,
// the rows of a title in the full month font. All zeros until the first
// paint.
extern RECT MonthTitleRect;

// A child control's client rectangle in the main window's client coordinates.
RECT GetControlRect(HWND window, int id);

// The WM_PAINT handler; answers 0. The window procedure hands a minimised
// window to DefWindowProcA and draws the Win32s menu line before calling it.
LRESULT PaintMainWindow(HWND window);

// WM_QUERYNEWPALETTE and WM_PALETTECHANGED: whatever window changed the
// palette, the whole window is redrawn with erasing; the default procedure
// gives the answer.
LRESULT OnPaletteMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws a bitmap with its top-left corner at (x, y). With a mask (monochrome,
// white where the bitmap shows) the rest keeps what was there; this needs the
// context's default colours, black text on white background. Without a mask
// the bitmap is copied whole. The caller keeps and deletes both bitmaps.
void DrawMaskedBitmap(HDC dc, HBITMAP bitmap, HBITMAP mask, int x, int y);
