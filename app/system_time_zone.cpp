/*
 * Keeps the zone rules of the last ReadSystemTimeZone in statics that LocalFromUtcBySystemZone
 * applies, so the read must come first.
 */
#include "app/system_time_zone.h"
#include <windows.h>
#include "calendar/dates.h"
#include "calendar/time_zones.h"
#include "app/system_clock.h"

static SystemTimeZone Zone;
static bool ZoneRead;

static ZoneChangeDate ChangeDateOf(const SYSTEMTIME& date)
{
    return ZoneChangeDate{date.wYear, date.wMonth, date.wDayOfWeek, date.wDay, date.wHour, date.wMinute};
}

void ReadSystemTimeZone()
{
    TIME_ZONE_INFORMATION information = {};
    ZoneRead = GetTimeZoneInformation(&information) != TIME_ZONE_ID_INVALID;
    // Zone keeps its old rules after a failure, but the cleared flag stops them being used.
    if (!ZoneRead)
        return;
    Zone.bias = information.Bias;
    Zone.standardBias = information.StandardBias;
    Zone.daylightBias = information.DaylightBias;
    Zone.standardDate = ChangeDateOf(information.StandardDate);
    Zone.daylightDate = ChangeDateOf(information.DaylightDate);
}

// The rules work in whole minutes, so the seconds pass around the conversion unchanged.
bool LocalFromUtcBySystemZone(const IcsDateTime& utc, IcsDateTime* local)
{
    if (!ZoneRead)
        return LocalFromUtcBySystemNow(utc, local);
    *local = IcsDateTimeOfMinute(SystemUtcToLocal(Zone, IcsMinuteOf(utc)), utc.second);
    return true;
}
