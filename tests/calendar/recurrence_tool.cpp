// recurrence_tool FIRST LAST: reads lines "DTSTART RRULE [EXDATE,...]"
// (DTSTART and each EXDATE YYYYMMDD or YYYYMMDDTHHMMSS) and prints for each
// line what the engine gives over [FIRST, LAST] (YYYYMMDD):
//   days=D,D,... next=D|none last=D|endless|empty
// or "refused=<why>". The differential test compares it with dateutil.
#include <cstdio>
#include <cstring>
#include "calendar/dates.h"
#include "calendar/recurrence.h"

namespace {

// The most starts printed for one line. A daily rule reaches it after nearly eleven years, and the
// list then simply ends, so wider windows need a larger number.
constexpr int LIST_MAX = 4000;

// The results may already be written when this returns false, so they count only on true. A date
// without a time gives minute -1, the mark of an all-day start.
bool ReadDay(const char* text, int32_t* day, int16_t* minute)
{
    int year, month, date, hour = 0, min = 0, second = 0;
    int length = static_cast<int>(std::strlen(text));
    if (std::sscanf(text, "%4d%2d%2d", &year, &month, &date) != 3)
        return false;
    // The time begins at index 9, after eight digits and the T.
    if (length == 15 && std::sscanf(text + 9, "%2d%2d%2d", &hour, &min, &second) != 3)
        return false;
    *day = static_cast<int32_t>(DayNumber(year, month, date));
    if (minute)
        *minute = static_cast<int16_t>(length == 15 ? hour * 60 + min : -1);
    return length == 8 || length == 15;
}

void PrintDay(int32_t day)
{
    int32_t year, month, date;
    CivilFromDays(day, &year, &month, &date);
    std::printf("%04d%02d%02d", static_cast<int>(year), static_cast<int>(month), static_cast<int>(date));
}

// Fills the recurrence from the line; the reason when it cannot.
const char* ReadLine(char* line, Recurrence* r)
{
    // All three words are taken before the skipped days are split below: strtok remembers one
    // place only, and starting on another string loses this one.
    char* start = std::strtok(line, " ");
    char* rule = std::strtok(nullptr, " ");
    char* skipped = std::strtok(nullptr, " ");
    std::memset(r, 0, sizeof *r);
    r->durationDays = 1;
    if (!start || !rule || !ReadDay(start, &r->startDay, &r->startMinute))
        return "unreadable line";
    const char* refusal = nullptr;
    if (!ParseRecurrenceRule(rule, &r->rule, &refusal))
        return refusal;
    // The time of an EXDATE is read but not kept, so it skips its whole day. The count is tested
    // before the write, which keeps it inside the array.
    for (char* day = skipped ? std::strtok(skipped, ",") : nullptr; day; day = std::strtok(nullptr, ",")) {
        int32_t skippedDay;
        if (!ReadDay(day, &skippedDay, nullptr) || r->skippedCount >= RECURRENCE_SKIPPED_MAX)
            return "unreadable EXDATE";
        r->skipped[r->skippedCount++] = skippedDay;
    }
    if (!SettleRecurrence(r))
        return "not settled";
    return nullptr;
}

void PrintOccurrences(const Recurrence& r, int32_t first, int32_t last)
{
    // Static to keep the large array off the stack; each line overwrites it, and only the first
    // count entries are read.
    static int32_t starts[LIST_MAX];
    int count = ListOccurrences(r, first, last, starts, LIST_MAX);
    std::printf("days=");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            std::printf(",");
        PrintDay(starts[i]);
    }
    // Looks on from FIRST without regard to LAST, so the day may lie after the window.
    int32_t next = NextOccurrence(r, first);
    std::printf(" next=");
    if (next == RECURRENCE_NONE)
        std::printf("none");
    else
        PrintDay(next);
    int32_t end = LastOccurrence(r);
    std::printf(" last=");
    if (end == RECURRENCE_ENDLESS)
        std::printf("endless");
    else if (end == RECURRENCE_EMPTY)
        std::printf("empty");
    else
        PrintDay(end);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    int32_t first, last;
    if (argc != 3 || !ReadDay(argv[1], &first, nullptr) || !ReadDay(argv[2], &last, nullptr)) {
        std::fprintf(stderr, "usage: recurrence_tool FIRST LAST < lines\n");
        return 2;
    }
    char line[2048];
    while (std::fgets(line, sizeof line, stdin)) {
        // fgets keeps the line end, which would make the last word too long for ReadDay's length
        // test.
        line[std::strcspn(line, "\r\n")] = '\0';
        Recurrence r;
        const char* refusal = ReadLine(line, &r);
        if (refusal)
            std::printf("refused=%s\n", refusal);
        else
            PrintOccurrences(r, first, last);
    }
    return 0;
}
