// The system's ANSI code page for calendar files, through the platform's
// conversion functions (Win32 only).
#pragma once
#include "calendar/ics_text.h"

extern const CodePageConversion SYSTEM_CODE_PAGE;
