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

// Bounds of a font that a person could mean: sizes in pixels, angles in
// tenths of a degree, weights as the platform counts them.
constexpr int32_t FONT_SIZE_MAX = 500;
constexpr int32_t FONT_ANGLE_MAX = 3600;
constexpr int32_t FONT_WEIGHT_MAX = 1000;

// The copy of a stored description that a font is made from: height and
// width within 1..FONT_SIZE_MAX either side of 0 (0 keeps the default),
// escapement and orientation within +-FONT_ANGLE_MAX, the weight within
// 0..FONT_WEIGHT_MAX and the face name terminated. The stored text stays as
// the user left it; only what reaches the platform is bounded, since a
// huge size can keep text drawing busy for minutes.
LogFontA ClampedFont(const LogFontA& stored);
