// The program's one reading of the wall clock: the system's own local
// time (GetLocalTime), in the zone and summer time the system keeps; the C
// runtime's time and localtime read TZ their own way and disagree with it.
// The program makes it the calendar's clock (ReadLocalClock) at its start;
// tests set that seam instead, or move the clock of the Wine processes.
#pragma once
#include <ctime>
#include "calendar/ics_reader.h"

bool ReadSystemClock(std::tm* local);
// The same moment in UTC, for the stamps of the calendar files written.
IcsDateTime ReadSystemUtcClock();
// UTC to local time by the system at the offset it has now, for where the
// zone's rules cannot be read.
bool LocalFromUtcBySystemNow(const IcsDateTime& utc, IcsDateTime* local);
