// ics_round_trip_tool TODAY INPUT OUTPUT: imports the calendar file INPUT
// into empty lists as the program's import does (repeats kept as rules,
// TODAY as YYYYMMDD, UTC as the local zone) and exports them to OUTPUT as
// the program's export does; prints the import's counts.
// ics_round_trip_tool --rules: for each RRULE value on standard input,
// "kept" or "refused", as the import would take it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "calendar/event_store.h"
#include "calendar/ics_import.h"
#include "calendar/ics_writer.h"

static bool WriteToFile(void* context, const char* bytes, size_t size)
{
    return std::fwrite(bytes, 1, size, static_cast<std::FILE*>(context)) == size;
}

static bool UtcIsLocal(const IcsDateTime& utc, IcsDateTime* local)
{
    *local = utc;
    return true;
}

static int JudgeRules()
{
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        RecurrenceRule rule;
        std::printf("%s\n", ParseRecurrenceRule(line, &rule, nullptr) ? "kept" : "refused");
    }
    return 0;
}

static char* ReadWhole(const char* path, size_t* size)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    char* data = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    *size = data ? std::fread(data, 1, static_cast<size_t>(length), file) : 0;
    std::fclose(file);
    return data;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--rules") == 0)
        return JudgeRules();
    int year, month, day;
    if (argc != 4 || std::sscanf(argv[1], "%4d%2d%2d", &year, &month, &day) != 3) {
        std::fprintf(stderr, "usage: ics_round_trip_tool YYYYMMDD in.ics out.ics | --rules\n");
        return 2;
    }
    size_t size = 0;
    char* data = ReadWhole(argv[2], &size);
    if (!data)
        return 1;
    EventList* list = CreateEmptyEventList();
    RepeatingList repeating = {};
    CalendarDate today = {year - 1900, month - 1, 0, day};
    ImportTarget target = {};
    BeginImport(&target, list);
    BeginSeriesImport(&target, &repeating);
    IcsReadOptions options = {today, &LATIN1_CONVERSION, UtcIsLocal, nullptr, nullptr, true, nullptr, nullptr};
    SetImportSinks(&options, &target);
    IcsReadSummary summary = {};
    bool read = ReadIcsText(data, size, options, &summary);
    EndImport(&target);
    std::free(data);
    std::printf("imported=%d series=%d expanded=%d daysSkipped=%d past=%d unsupported=%d\n", summary.imported,
                summary.series, summary.expanded, summary.daysSkipped, summary.past, summary.unsupported);
    IcsDateTime stamp = {2026, 1, 2, 3, 4, 5};
    std::FILE* output = std::fopen(argv[3], "wb");
    IcsWriteSummary written = {};
    bool ok = read && output && WriteIcs(list, &repeating, today, stamp, LATIN1_CONVERSION, WriteToFile, output, &written);
    if (output && std::fclose(output) != 0)
        ok = false;
    ClearRepeatingEvents(&repeating);
    DestroyEventList(list);
    return ok ? 0 : 1;
}
