// The day tiles of the month grid: the 37 owner-drawn day buttons, each a
// light-grey face with a two-pixel bevel (raised, or sunken while held down)
// and, for a day of the month, a coloured square with the day's number.
#pragma once
#include <windows.h>
#include <cstdint>

// Draws one whole tile. Right and bottom of the tile are its last column and
// row. The cell value is a DayCells entry (0 for a blank tile); pressed is 0
// (raised) or 1 (sunken). Restores the pen and font it finds; leaves the
// context in transparent mode with the number's text colour.
void DrawDayTile(HDC dc, const RECT& tile, int32_t cell, int pressed);

// The keyboard's focus on a day: a dotted rectangle one pixel inside the
// day's square, in the number's colour.
void DrawTileFocus(HDC dc, const RECT& tile, int32_t cell);

// The day-button branch of WM_DRAWITEM: a full redraw is raised, a select
// or focus notification is sunken while a day is held down; a focused day
// shows the focus once the keyboard has been used. Items that are not day
// buttons are ignored.
void DrawDayButton(const DRAWITEMSTRUCT* item);
