// The system's time zone, for the times of calendar files given in UTC.
#pragma once
#include "calendar/ics_reader.h"

// Reads the zone's rules once, at the start of an import.
void ReadSystemTimeZone();
// UTC to local time by the rules read last, as Windows keeps them
// (GetTimeZoneInformation) on every system, Windows 95 and Win32s too,
// which have no call that converts; without them, at the offset the
// system has now.
bool LocalFromUtcBySystemZone(const IcsDateTime& utc, IcsDateTime* local);
