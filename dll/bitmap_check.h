// Whether the background bitmap a user names can be drawn: the file opens
// and its headers pass the same checks the program makes when it loads it.
#pragma once
#include <windows.h>

enum BitmapFileVerdict {
    BITMAP_FILE_OK,
    BITMAP_FILE_NOT_OPENED,   // missing, a folder, or not readable
    BITMAP_FILE_NOT_BMP,      // no bitmap signature
    BITMAP_FILE_DAMAGED,      // cut short, or sizes and offsets that do not fit
    BITMAP_FILE_UNSUPPORTED,  // a kind of bitmap the program does not draw
    BITMAP_FILE_TOO_LARGE,
};

// A name without a folder is looked for where the program's loader looks
// for it: the program's folder, the current folder, the system folders and
// the PATH.
BitmapFileVerdict CheckBitmapFile(const char* path);
