// Text forms of the profile's values: decimal and hexadecimal numbers, the
// window position and font descriptions. Our own small parsers, so that the
// program reads the same on every C runtime.
#pragma once
#include <cstddef>
#include <cstdint>
#include "settings/settings.h"

// "%d": optional blanks and sign, then digits. False and the target left as
// it was when no number is found; a number out of range is clamped.
bool ReadDecimal(const char* text, int32_t* target);
// The same, answering the text after the number, or null when there is none.
const char* ScanDecimal(const char* text, int32_t* target);

// "%x": optional blanks, sign and "0x", then hex digits. False and the target
// left as it was when no number is found; more than 32 bits clamp.
bool ReadHex(const char* text, uint32_t* target);

// "%d %d": x, then y; with one number only x is set.
void ReadPosition(const char* text, WindowPosition* position);

// Fills a description from "height,width,...,pitchAndFamily,face,".
// False when the text holds fewer than fourteen pieces.
bool ParseFont(const char* text, LogFontA* description);

// Writes a description as its profile text, cut to the buffer's size.
void FormatFont(char* buffer, size_t size, const LogFontA* description);
