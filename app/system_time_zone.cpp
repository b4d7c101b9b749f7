#include "app/system_time_zone.h"
#include <windows.h>
#include "calendar/dates.h"
#include "calendar/time_zones.h"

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
    if (!ZoneRead)
        return;
    Zone.bias = information.Bias;
    Zone.standardBias = information.StandardBias;
    Zone.daylightBias = information.DaylightBias;
    Zone.standardDate = ChangeDateOf(information.StandardDate);
    Zone.daylightDate = ChangeDateOf(information.DaylightDate);
}

bool LocalFromUtcBySystemZone(const IcsDateTime& utc, IcsDateTime* local)
{
    if (!ZoneRead)
        return LocalFromUtcByClock(utc, local);
    int64_t minute = SystemUtcToLocal(Zone, MinuteNumber(DayNumber(utc.year, utc.month, utc.day),
                                                         utc.hour * 60 + utc.minute));
    int64_t day = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
    int32_t ofDay = static_cast<int32_t>(minute - day * 1440);
    CivilFromDays(day, &local->year, &local->month, &local->day);
    local->hour = ofDay / 60;
    local->minute = ofDay % 60;
    local->second = utc.second;
    return true;
}
