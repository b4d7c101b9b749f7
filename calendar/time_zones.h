// Time zones: those a calendar file describes (VTIMEZONE), which turn a
// wall-clock time of the file into UTC, and the system's, described as
// Windows describes it (TIME_ZONE_INFORMATION), which turns UTC into the
// local time Daymark shows. Times are counted in whole minutes from the
// day 0 of DayNumber (calendar/dates.h); offsets in minutes east of UTC.
#pragma once
#include <cstdint>
#include "calendar/recurrence.h"

inline int64_t MinuteNumber(int64_t dayNumber, int32_t minuteOfDay)
{
    return dayNumber * 1440 + minuteOfDay;
}

// One STANDARD or DAYLIGHT part: from each of its onsets on, the zone is
// offsetTo east of UTC; the onsets are its start and the days of its rule,
// at the start's time of day, in the offset before them.
struct ZoneObservance {
    int64_t start;        // DTSTART, a wall-clock minute
    int16_t offsetFrom;   // TZOFFSETFROM
    int16_t offsetTo;     // TZOFFSETTO
    bool hasRule;
    Recurrence onsets;    // settled; its days are the onset days
};

constexpr int ZONE_OBSERVANCE_MAX = 8;
// The onsets one zone may be asked for, in lists of the engine: far more
// than a file of real zones takes, and few enough that a zone of hostile
// rules stays quick; after that it converts nothing.
constexpr int32_t ZONE_WORK_LIMIT = 100000;

struct FileTimeZone {
    uint64_t idHash;      // of the TZID, byte for byte
    int observanceCount;
    ZoneObservance observances[ZONE_OBSERVANCE_MAX];
    // The offset last found and the UTC minutes it holds for, from one
    // onset to the next; a zone made with all zero has none.
    bool known;
    int64_t knownFrom;
    int64_t knownUntil;   // excluded
    int16_t knownOffset;
    int32_t work;         // lists asked for so far
};

// "+0100", "-0500", "+053000": minutes east of UTC; false for anything else.
bool ParseUtcOffset(const char* text, int16_t* minutes);

// An observance from its DTSTART minute, offsets and rule text (null for
// none); false when it cannot be followed.
bool MakeObservance(int64_t start, int16_t offsetFrom, int16_t offsetTo, const char* rule, ZoneObservance* out);

// The UTC minute of a wall-clock minute in the zone. A time the change to
// daylight time skips is read with the offset before the change, a time
// the change back repeats as its first (RFC 5545). False for a zone
// without observances, or one that has done all the work it may.
bool ZoneWallToUtc(FileTimeZone* zone, int64_t wall, int64_t* utc);

// A change of the system's zone in the form of SYSTEMTIME: with year 0,
// the day-th (5 = last) dayOfWeek of the month at hour:minute, every year;
// with a year, that one date.
struct ZoneChangeDate {
    int32_t year;
    int32_t month;      // 1-12; 0 = the zone has no daylight time
    int32_t dayOfWeek;  // 0 = Sunday
    int32_t day;
    int32_t hour;
    int32_t minute;
};

// TIME_ZONE_INFORMATION: local = UTC - (bias + the part's bias), biases in
// minutes west of UTC. standardDate is when daylight time ends (in daylight
// time), daylightDate when it begins (in standard time).
struct SystemTimeZone {
    int32_t bias;
    int32_t standardBias;
    int32_t daylightBias;
    ZoneChangeDate standardDate;
    ZoneChangeDate daylightDate;
};

// The local minute of a UTC minute by the zone's rules of that year.
int64_t SystemUtcToLocal(const SystemTimeZone& zone, int64_t utc);
