// ics_export_tool TODAY INPUT OUTPUT: writes the events of INPUT (event
// lines "MM/DD/YYYY text" in Latin-1, one a line) as a calendar file, as
// the program's export does, with TODAY (YYYYMMDD) as today. The
// independent reader's test checks what it writes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "calendar/event_store.h"
#include "calendar/ics_writer.h"

static bool WriteToFile(void* context, const char* bytes, size_t size)
{
    return std::fwrite(bytes, 1, size, static_cast<std::FILE*>(context)) == size;
}

int main(int argc, char** argv)
{
    int year, month, day;
    if (argc != 4 || std::sscanf(argv[1], "%4d%2d%2d", &year, &month, &day) != 3) {
        std::fprintf(stderr, "usage: ics_export_tool YYYYMMDD events.txt out.ics\n");
        return 2;
    }
    std::FILE* input = std::fopen(argv[2], "rb");
    if (!input)
        return 1;
    EventList* list = CreateEmptyEventList();
    char line[512];
    while (std::fgets(line, sizeof line, input)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] != '\0' && !AddEvent(list, line))
            return 1;
    }
    std::fclose(input);
    CalendarDate today = {year - 1900, month - 1, 0, day};
    IcsDateTime stamp = {2026, 1, 2, 3, 4, 5};
    std::FILE* output = std::fopen(argv[3], "wb");
    IcsWriteSummary summary;
    bool written = output && WriteIcs(list, nullptr, today, stamp, LATIN1_CONVERSION, WriteToFile, output, &summary);
    if (output && std::fclose(output) != 0)
        written = false;
    DestroyEventList(list);
    return written ? 0 : 1;
}
