/*
 * Generates the benchmark's input from one fixed start day: dates by offset, a matching clock
 * time, profiles and a one-event calendar file. Day offsets go through DateAfter to the system's
 * FILETIME conversions, and event lines depend only on the date and a running number, so the same
 * arguments give the same text on each run. Both writers build the whole text in memory and hand
 * it to WriteWhole, whose result they return.
 */
#include "bench/refresh_bench_profile.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

constexpr ULONGLONG FILETIME_PER_DAY = 24ULL * 60 * 60 * 10000000;
constexpr int SPREAD_DAYS = 20 * 365;
constexpr int WEEK_DAYS = 8;  // today and the seven after it: the default look-ahead

// Dates by the system's own calendar arithmetic, so that the bench shares
// nothing with the code it measures.
BenchDate DateFrom(const SYSTEMTIME& start, int days)
{
    FILETIME time;
    SystemTimeToFileTime(&start, &time);
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    // QuadPart carries from the low half into the high one, which adding to dwLowDateTime alone
    // would not. The hour stays at the start's noon, and FileTimeToSystemTime works out the
    // weekday.
    value.QuadPart += static_cast<ULONGLONG>(days) * FILETIME_PER_DAY;
    time.dwLowDateTime = value.LowPart;
    time.dwHighDateTime = value.HighPart;
    SYSTEMTIME date;
    FileTimeToSystemTime(&time, &date);
    return BenchDate{date.wYear, date.wMonth, date.wDay, date.wDayOfWeek};
}

SYSTEMTIME NoonOf(int year, int month, int day)
{
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = 12;
    return time;
}

// NoonOf leaves wDayOfWeek at 0, which SystemTimeToFileTime ignores. The value is set while
// statics are initialised, so DateAfter must not be called from another file's static initialiser.
const SYSTEMTIME START = NoonOf(2027, 9, 15);

// from must not be later than to, as the subtraction is unsigned. With both at noon the difference
// is an exact number of days.
int DaysBetween(const SYSTEMTIME& from, const SYSTEMTIME& to)
{
    FILETIME a, b;
    SystemTimeToFileTime(&from, &a);
    SystemTimeToFileTime(&to, &b);
    ULARGE_INTEGER x, y;
    x.LowPart = a.dwLowDateTime;
    x.HighPart = a.dwHighDateTime;
    y.LowPart = b.dwLowDateTime;
    y.HighPart = b.dwHighDateTime;
    return static_cast<int>((y.QuadPart - x.QuadPart) / FILETIME_PER_DAY);
}

// 81 two-letter words and a full stop: 243 characters, different for each
// number, so that every day's lines differ from the day before.
std::string LongText(int number)
{
    std::string text;
    for (int word = 0; word < 81; ++word) {
        // letter is even, 0 to 24, so a word is one of the 13 pairs "ab" to "yz". Number 0 starts
        // with "ab"; number 50, the first of the next day, has letter 100 % 26 = 22 and starts
        // with "wx".
        int letter = (2 * (word + number)) % 26;
        if (word > 0)
            text += ' ';
        text += static_cast<char>('a' + letter);
        text += static_cast<char>('a' + (letter + 1) % 26);
    }
    text += '.';
    return text;
}

// One in twelve texts is long enough to wrap onto a second list line.
std::string EventText(int i)
{
    char text[128];
    std::snprintf(text, sizeof text, "Event %d %s", i,
                  i % 12 == 0 ? "with a longer note on what to bring and whom to call first" : "meeting");
    return text;
}

// year is passed apart from date so that yearly events can write 0000 in its place, as in
// Item20=08/15/0000.
void AppendItem(std::string* out, int key, const BenchDate& date, int year, const std::string& text)
{
    char line[64];
    std::snprintf(line, sizeof line, "Item%d=%02d/%02d/%04d ", key, date.month, date.day, year);
    *out += line;
    *out += text;
    *out += "\r\n";
}

// Yearly events take a day of the coming year; the 29th of February,
// which most years lack, becomes the 28th.
void AppendSpreadEvent(std::string* out, int i)
{
    if (i % 20 == 0) {
        BenchDate date = DateAfter((i * 7919) % 365);
        if (date.month == 2 && date.day == 29)
            date.day = 28;
        AppendItem(out, i, date, 0, EventText(i));
        return;
    }
    // 7919 shares no factor with SPREAD_DAYS (7300), so neighbouring events land far apart and two
    // of these share a day only when their numbers differ by a multiple of 7300. Event 1 falls 619
    // days on, event 2 1238.
    BenchDate date = DateAfter((i * 7919) % SPREAD_DAYS);
    AppendItem(out, i, date, date.year, EventText(i));
}

bool WriteWhole(const std::string& path, const std::string& text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
              written == text.size();
    // CloseHandle stands first so that the handle is closed even after a failed or short write.
    return CloseHandle(file) && ok;
}

// A repeating event of the profile's own section: eight kinds of rule in
// turn, starting within the coming two years, half of them timed.
void AppendSeries(std::string* out, int i)
{
    static const char* const WEEKDAYS[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    BenchDate date = DateAfter((i * 37) % 730);
    // until lies 730 to 1094 days on and date at most 729, so a rule with UNTIL ends after its
    // start. For i = 7 it is day 821, written as UNTIL=20291214.
    BenchDate until = DateAfter(730 + (i * 13) % 365);
    char rule[160];
    const char* weekday = WEEKDAYS[i % 7];
    int month = i % 12 + 1;
    // i % 8 also fixes some values that the cases derive from i: case 2 takes the third weekday of
    // the month, case 5 gives COUNT=8. Series 2 becomes "Item2=11/28/2027
    // RRULE:FREQ=MONTHLY;BYDAY=3TU Series 2".
    switch (i % 8) {
    case 0: std::snprintf(rule, sizeof rule, "FREQ=WEEKLY;INTERVAL=4;BYDAY=%s", weekday); break;
    case 1: std::snprintf(rule, sizeof rule, "FREQ=MONTHLY;BYMONTHDAY=%d", i % 28 + 1); break;
    case 2: std::snprintf(rule, sizeof rule, "FREQ=MONTHLY;BYDAY=%d%s", i % 4 + 1, weekday); break;
    case 3: std::snprintf(rule, sizeof rule, "FREQ=YEARLY"); break;
    case 4: std::snprintf(rule, sizeof rule, "FREQ=YEARLY;BYMONTH=%d;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", month); break;
    case 5: std::snprintf(rule, sizeof rule, "FREQ=DAILY;COUNT=%d", i % 8 + 3); break;
    case 6: std::snprintf(rule, sizeof rule, "FREQ=YEARLY;BYMONTH=%d;BYDAY=-1FR", month); break;
    default:
        std::snprintf(rule, sizeof rule, "FREQ=WEEKLY;BYDAY=%s;UNTIL=%04d%02d%02d", weekday, until.year, until.month,
                      until.day);
        break;
    }
    char line[320];
    std::snprintf(line, sizeof line, "Item%d=%02d/%02d/%04d RRULE:%s %s%s %d\r\n", i, date.month, date.day, date.year,
                  rule, i % 2 ? "10:30 " : "", "Series", i);
    *out += line;
}

}  // namespace

BenchDate DateAfter(int days)
{
    return DateFrom(START, days);
}

void ClockTimeAfter(int days, std::tm* local)
{
    BenchDate date = DateAfter(days);
    *local = std::tm{};
    // std::tm counts years from 1900 and months from 0, where BenchDate has the full year and
    // months from 1.
    local->tm_year = date.year - 1900;
    local->tm_mon = date.month - 1;
    local->tm_mday = date.day;
    local->tm_hour = 12;
    local->tm_wday = date.weekday;
    // Days since 1 January, which is itself 0; the start day gives 257.
    local->tm_yday = DaysBetween(NoonOf(date.year, 1, 1), NoonOf(date.year, date.month, date.day));
    local->tm_isdst = 0;
}

std::string DateInWords(const BenchDate& date)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d %s %d", date.day, MONTH_NAMES[date.month - 1], date.year);
    return text;
}

bool WriteBenchProfile(const std::string& path, EventMix mix, int events)
{
    std::string text = "[General]\r\nUseTray=0\r\nUseBitmap=0\r\n";
    if (mix == EventMix::LongTexts)
        text += "LookAhead=1\r\n";
    text += "[Events]\r\n";
    if (mix == EventMix::LongTexts) {
        // events plays no part here: 8 days of 50 texts give 400 items, keyed 0 to 399.
        int key = 0;
        for (int day = 0; day < LONG_TEXT_DAYS; ++day) {
            BenchDate date = DateAfter(day);
            for (int e = 0; e < LONG_TEXTS_PER_DAY; ++e)
                AppendItem(&text, key++, date, date.year, LongText(day * LONG_TEXTS_PER_DAY + e));
        }
    } else {
        text.reserve(static_cast<size_t>(events) * 48 + REPEATING_SERIES * 80);
        for (int i = 0; i < events; ++i) {
            // Events 0, 5 and 10 take days 0, 1 and 2, and event 40 is back at day 0. Multiples of
            // 20 are multiples of 5 too, so this mix gets no yearly events.
            if (mix == EventMix::FifthInWeek && i % 5 == 0) {
                BenchDate date = DateAfter((i / 5) % WEEK_DAYS);
                AppendItem(&text, i, date, date.year, EventText(i));
            } else {
                AppendSpreadEvent(&text, i);
            }
        }
    }
    if (mix == EventMix::SpreadAndRepeating) {
        text += "[Repeating Events]\r\n";
        for (int i = 0; i < REPEATING_SERIES; ++i)
            AppendSeries(&text, i);
    }
    // A save of an earlier run leaves these beside the profile.
    DeleteFileA((path + ".bak").c_str());
    DeleteFileA((path + ".tmp").c_str());
    return WriteWhole(path, text);
}

bool WriteOneEventCalendar(const std::string& path, int number)
{
    BenchDate date = DateAfter(3);
    char text[512];
    std::snprintf(text, sizeof text,
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Daymark//Refresh bench//EN\r\n"
                  "BEGIN:VEVENT\r\nUID:refresh-bench-%d@daymark\r\nDTSTAMP:20270101T000000Z\r\n"
                  "DTSTART;VALUE=DATE:%04d%02d%02d\r\nSUMMARY:Imported event %d\r\nEND:VEVENT\r\n"
                  "END:VCALENDAR\r\n",
                  number, date.year, date.month, date.day, number);
    return WriteWhole(path, text);
}
