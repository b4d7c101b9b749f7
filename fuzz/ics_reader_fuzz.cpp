// Fuzzes the calendar-file reader: the input is read whole and again in
// pieces (their size taken from the first byte), which must give the same
// events; every event must be one the program can hold; and writing the
// events and reading them back must give them again. Read with the start
// required, as the program reads a file, it gives the same in pieces as
// whole, and either what the plain read gives or nothing at all. Read as
// the program's import reads it, with repeats kept as rules, every series
// must be a line that reads back as itself, and writing everything and
// reading it back gives the same events and the series (those of the same
// days as one).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include "calendar/event_store.h"
#include "calendar/ics_import.h"
#include "calendar/ics_reader.h"
#include "calendar/ics_writer.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool SevenHoursAhead(const IcsDateTime& utc, IcsDateTime* local)
{
    *local = utc;
    // Only the hour moves; a day that would change is refused, which the
    // reader must take as an unreadable date.
    local->hour = utc.hour + 7;
    return local->hour < 24;
}

IcsReadOptions Options(EventList* list, bool startRequired = false)
{
    IcsReadOptions options = {};
    options.today = {126, 2, 2, 10};  // 10 March 2026
    options.codePage = &LATIN1_CONVERSION;
    options.localFromUtc = SevenHoursAhead;
    options.sink = AddFoundEventToList;
    options.sinkContext = list;
    options.calendarStartRequired = startRequired;
    return options;
}

std::string Lines(EventList* list)
{
    std::string lines;
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list)) {
        Require(record->month >= 0 && record->month <= 11);
        Require(record->day >= 1 && record->day <= 31);
        Require(record->year == 0 || (record->year >= 2026 && record->year <= 9999));
        size_t length = std::strlen(record->text);
        Require(length > 0 && length <= EVENT_TEXT_MAX);
        for (size_t i = 0; i < length; ++i)
            Require(static_cast<unsigned char>(record->text[i]) >= 0x20);
        char line[300];
        Require(FormatEventLine(line, sizeof line, record));
        lines += line;
        lines += '\n';
    }
    return lines;
}

// Reads the text in pieces of the given size into a fresh list; its lines.
std::string ReadInPieces(const char* text, size_t size, size_t piece, bool startRequired,
                         IcsReadSummary* summary)
{
    EventList* list = CreateEmptyEventList();
    IcsReader* reader = CreateIcsReader(Options(list, startRequired));
    Require(reader != nullptr);
    for (size_t at = 0; at < size; at += piece)
        FeedIcsReader(reader, text + at, size - at < piece ? size - at : piece);
    FinishIcsReader(reader, summary);
    DestroyIcsReader(reader);
    std::string lines = Lines(list);
    DestroyEventList(list);
    return lines;
}

bool Append(void* context, const char* bytes, size_t size)
{
    static_cast<std::string*>(context)->append(bytes, size);
    return true;
}

struct Imported {
    EventList* list;
    RepeatingList repeating;
};

void ImportWithSeries(const char* text, size_t size, Imported* into)
{
    into->list = CreateEmptyEventList();
    into->repeating = RepeatingList{};
    ImportTarget target = {};
    BeginImport(&target, into->list);
    BeginSeriesImport(&target, &into->repeating);
    IcsReadOptions options = Options(into->list);
    SetImportSinks(&options, &target);
    IcsReadSummary summary = {};
    Require(ReadIcsText(text, size, options, &summary));
    EndImport(&target);
    Require(summary.series == into->repeating.count);
}

void RequireSeriesReadBack(RepeatingList* repeating)
{
    for (RepeatingEvent* event = repeating->head; event; event = event->next) {
        Require(event->understood);
        char line[REPEATING_LINE_MAX + 1];
        Require(FormatRepeatingLine(line, sizeof line, *event));
        RepeatingList again = {};
        RepeatingEvent* back = AddRepeatingLine(&again, line, nullptr);
        Require(back != nullptr);
        char backLine[REPEATING_LINE_MAX + 1];
        Require(FormatRepeatingLine(backLine, sizeof backLine, *back) && std::strcmp(line, backLine) == 0);
        ClearRepeatingEvents(&again);
    }
}

void CheckSeriesImport(const char* text, size_t size)
{
    Imported first;
    ImportWithSeries(text, size, &first);
    RequireSeriesReadBack(&first.repeating);
    std::string written;
    IcsWriteSummary writeSummary;
    Require(WriteIcs(first.list, &first.repeating, Options(first.list).today, {2026, 3, 10, 12, 0, 0},
                     LATIN1_CONVERSION, Append, &written, &writeSummary));
    Imported back;
    ImportWithSeries(written.data(), written.size(), &back);
    Require(Lines(back.list) == Lines(first.list));
    // Two rules that give the same days in other words (an UNTIL as a date
    // and as a time of that day) are written alike and read back as one.
    Require(back.repeating.count <= first.repeating.count);
    Require((back.repeating.count == 0) == (first.repeating.count == 0));
    ClearRepeatingEvents(&first.repeating);
    ClearRepeatingEvents(&back.repeating);
    DestroyEventList(first.list);
    DestroyEventList(back.list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    EventList* whole = CreateEmptyEventList();
    IcsReadSummary wholeSummary = {};
    Require(ReadIcsText(text, size, Options(whole), &wholeSummary));
    Require(wholeSummary.imported <= ICS_IMPORT_LIMIT && wholeSummary.imported == whole->count);
    std::string wholeLines = Lines(whole);

    size_t piece = size > 0 ? data[0] % 16 + 1 : 1;
    IcsReadSummary splitSummary = {};
    Require(ReadInPieces(text, size, piece, false, &splitSummary) == wholeLines);
    Require(std::memcmp(&splitSummary, &wholeSummary, sizeof splitSummary) == 0);

    IcsReadSummary strictWhole = {};
    IcsReadSummary strictSplit = {};
    std::string strictLines = ReadInPieces(text, size, size > 0 ? size : 1, true, &strictWhole);
    Require(ReadInPieces(text, size, piece, true, &strictSplit) == strictLines);
    Require(std::memcmp(&strictSplit, &strictWhole, sizeof strictSplit) == 0);
    bool same = strictLines == wholeLines && std::memcmp(&strictWhole, &wholeSummary, sizeof strictWhole) == 0;
    Require(same || (strictLines.empty() && !strictWhole.sawCalendar && strictWhole.imported == 0));

    std::string written;
    IcsWriteSummary writeSummary;
    Require(WriteIcs(whole, nullptr, Options(whole).today, {2026, 3, 10, 12, 0, 0}, LATIN1_CONVERSION, Append, &written,
                     &writeSummary));
    Require(writeSummary.written == whole->count && writeSummary.skipped == 0);
    EventList* back = CreateEmptyEventList();
    IcsReadSummary backSummary = {};
    Require(ReadIcsText(written.data(), written.size(), Options(back), &backSummary));
    Require(Lines(back) == wholeLines);

    DestroyEventList(back);
    DestroyEventList(whole);
    CheckSeriesImport(text, size);
    return 0;
}
