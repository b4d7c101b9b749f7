// time_zone_tool ZONE INPUT: reads the calendar file INPUT as the
// program's import does, with today 1 January 2000, and prints its events'
// lines; the local zone is ZONE, eleven numbers as Windows describes a zone
// (GetTimeZoneInformation): bias, standard bias, daylight bias, then month,
// weekday, week (5 = last) and hour of the end and of the start of
// daylight time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/ics_import.h"
#include "calendar/time_zones.h"

static SystemTimeZone Zone;

static bool LocalFromUtcByZone(const IcsDateTime& utc, IcsDateTime* local)
{
    *local = IcsDateTimeOfMinute(SystemUtcToLocal(Zone, IcsMinuteOf(utc)), utc.second);
    return true;
}

static bool ReadZone(const char* text)
{
    int n[11];
    if (std::sscanf(text, "%d %d %d %d %d %d %d %d %d %d %d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7],
                    &n[8], &n[9], &n[10]) != 11)
        return false;
    Zone = SystemTimeZone{n[0], n[1], n[2], {0, n[3], n[4], n[5], n[6], 0}, {0, n[7], n[8], n[9], n[10], 0}};
    return true;
}

int main(int argc, char** argv)
{
    if (argc != 3 || !ReadZone(argv[1])) {
        std::fprintf(stderr, "usage: time_zone_tool \"ZONE\" in.ics\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[2], "rb");
    if (!file)
        return 1;
    static char data[1 << 22];
    size_t size = std::fread(data, 1, sizeof data, file);
    std::fclose(file);
    EventList* list = CreateEmptyEventList();
    ImportTarget target = {};
    BeginImport(&target, list);
    IcsReadOptions options = {CalendarDate{100, 0, 6, 1}, &LATIN1_CONVERSION, LocalFromUtcByZone, nullptr, nullptr,
                              true, nullptr, nullptr};
    SetImportSinks(&options, &target);
    IcsReadSummary summary = {};
    if (!ReadIcsText(data, size, options, &summary))
        return 1;
    EndImport(&target);
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list)) {
        char line[300];
        if (FormatEventLine(line, sizeof line, record))
            std::printf("%s\n", line);
    }
    std::fprintf(stderr, "timesAsWritten=%d\n", summary.timesAsWritten);
    DestroyEventList(list);
    return 0;
}
