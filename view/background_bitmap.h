// The background bitmap: a BMP file read into one movable block (a 40-byte
// info header, the bit-field masks when it has them, colour table, pixel
// bits), its palette, and drawing it stretched or tiled into a rectangle.
// The block, palette and spare handle live in AppState words 2, 3 and 4.
#pragma once
#include <windows.h>
#include <cstdint>

// Offset of the pixel bits inside the block: 40 + masks + 4 * colour count.
extern uint16_t DibBitsOffset;

// Reads the file into a fresh block. 1 when read; 0 after reporting why not.
int LoadBackgroundBitmap(HWND owner, const char* path);

// Fills the block held in AppState with the file; 1 or 0. Reports only a
// file that can't be opened.
int ReadDibFile(HWND owner, const char* path);

// A palette of the colour table that follows the header; null on failure.
HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header);

// Draws the held bitmap into `area`, stretched or tiled by TileBitmap.
void PaintBackgroundBitmap(HDC dc, const RECT* area);

// Frees the block, the palette and the spare handle and clears them.
void ReleaseBackgroundBitmap();

// True while a bitmap that was read completely is held.
bool BackgroundBitmapHeld();
