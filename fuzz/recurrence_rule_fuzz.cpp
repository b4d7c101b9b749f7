// Fuzzes the repeat rule: a refused text says why; an accepted one writes
// back to a text that reads as the same rule (and a tight buffer gets
// nothing). A series of it, from a start, length and skipped day drawn from
// the input, lists its occurrences over a window ascending and inside it,
// and StartsOn, CoversDay, NextOccurrence and LastOccurrence agree with
// the list on every day of the window.
#include <cstdlib>
#include <cstring>
#include <string>
#include "calendar/dates.h"
#include "calendar/recurrence.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr int WINDOW_DAYS = 400;
// An occurrence that began before the window can still reach into it. One of 4 days may start 3
// days early, so up to 403 starts can touch 400 days.
constexpr int LIST_MAX = WINDOW_DAYS + RECURRENCE_DURATION_MAX;

// FNV-1a, so the same text always draws the same series and a saved input repeats its failure.
uint32_t Hash(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (char c : text)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

void CheckRoundTrip(const RecurrenceRule& rule)
{
    char text[RECURRENCE_RULE_TEXT_MAX];
    Require(FormatRecurrenceRule(rule, text, sizeof text));
    RecurrenceRule again;
    const char* refusal = nullptr;
    Require(ParseRecurrenceRule(text, &again, &refusal));
    char twice[RECURRENCE_RULE_TEXT_MAX];
    Require(FormatRecurrenceRule(again, twice, sizeof twice));
    // The rules are compared through their texts, so the second formatting must repeat the first
    // exactly.
    Require(std::strcmp(text, twice) == 0);

    size_t length = std::strlen(text);
    char* tight = static_cast<char*>(std::malloc(length));
    Require(tight != nullptr);
    // The buffer holds the characters but not the closing zero, one byte too few.
    Require(!FormatRecurrenceRule(rule, tight, length));
    Require(tight[0] == '\0');
    std::free(tight);
}

Recurrence SeriesOf(const RecurrenceRule& rule, uint32_t hash)
{
    Recurrence r;
    std::memset(&r, 0, sizeof r);
    r.rule = rule;
    // The start falls 0 to 18249 days after 1 January 1990.
    r.startDay = static_cast<int32_t>(DayNumber(1990, 1, 1)) + static_cast<int32_t>(hash % (50 * 365));
    r.startMinute = static_cast<int16_t>(hash % 3 == 0 ? -1 : (hash >> 4) % (24 * 60));
    r.durationDays = hash % 5 == 0 ? 1 + static_cast<int32_t>((hash >> 8) % 4) : 1;
    r.skippedCount = 1;
    // The skipped day lies 0 to 59 days after the start, so it may be the start itself or a day
    // the rule never gives.
    r.skipped[0] = r.startDay + static_cast<int32_t>((hash >> 12) % 60);
    // Settling comes last, once every field it may work from is set.
    Require(SettleRecurrence(&r));
    return r;
}

bool Listed(const int32_t* starts, int count, int32_t day)
{
    for (int i = 0; i < count; ++i) {
        if (starts[i] == day)
            return true;
    }
    return false;
}

// Counts whole spans: a start on day 10 with a duration of 3 covers days 10, 11 and 12.
bool CoveredByList(const Recurrence& r, const int32_t* starts, int count, int32_t day)
{
    for (int i = 0; i < count; ++i) {
        if (starts[i] <= day && day <= starts[i] + r.durationDays - 1)
            return true;
    }
    return false;
}

void CheckSeries(const Recurrence& r, uint32_t hash)
{
    // The window opens between 30 days before the series starts and 2969 days after, so it can
    // also fall wholly past the end of a short series.
    int32_t first = r.startDay - 30 + static_cast<int32_t>((hash >> 16) % 3000);
    int32_t last = first + WINDOW_DAYS - 1;
    static int32_t starts[LIST_MAX];
    int count = ListOccurrences(r, first, last, starts, LIST_MAX);
    Require(count >= 0 && count <= LIST_MAX);
    for (int i = 0; i < count; ++i) {
        Require(i == 0 || starts[i] > starts[i - 1]);
        // A start before the window is right as long as its last day reaches it: with 3 days,
        // first - 2 just passes.
        Require(starts[i] + r.durationDays - 1 >= first && starts[i] <= last);
        Require(starts[i] >= r.startDay && starts[i] != r.skipped[0]);
    }
    for (int32_t day = first; day <= last; ++day) {
        Require(StartsOn(r, day) == Listed(starts, count, day));
        Require(CoversDay(r, day) == CoveredByList(r, starts, count, day));
    }
    int32_t next = NextOccurrence(r, first);
    int index = 0;
    // Starts before the window are listed for their later days, but NextOccurrence from first must
    // pass over them.
    while (index < count && starts[index] < first)
        ++index;
    // With no start left in the window the answer must lie beyond it, which RECURRENCE_NONE has to
    // satisfy too.
    Require(index < count ? next == starts[index] : next > last);
    int32_t end = LastOccurrence(r);
    // A finite end must be a real start with nothing after it; an endless series has no such day
    // to test.
    if (end != RECURRENCE_ENDLESS && end != RECURRENCE_EMPTY) {
        Require(StartsOn(r, end));
        Require(NextOccurrence(r, end + 1) == RECURRENCE_NONE);
    }
    if (end == RECURRENCE_EMPTY)
        Require(NextOccurrence(r, RECURRENCE_FIRST_DAY) == RECURRENCE_NONE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text = InputText(data, size);
    RecurrenceRule rule;
    const char* refusal = nullptr;
    if (!ParseRecurrenceRule(text.c_str(), &rule, &refusal)) {
        Require(refusal != nullptr && refusal[0] != '\0');
        return 0;
    }
    // The parser must leave the reason alone when it accepts a text.
    Require(refusal == nullptr);
    CheckRoundTrip(rule);
    uint32_t hash = Hash(text);
    CheckSeries(SeriesOf(rule, hash), hash);
    return 0;
}
