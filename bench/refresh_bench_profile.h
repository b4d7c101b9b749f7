// What the refresh benchmark loads: the day its clock shows, dates counted
// from that day, and the profiles and calendar files it writes for the
// program to read.
#pragma once
#include <ctime>
#include <string>

// A date of the bench's calendar: month 1-12, weekday 0 = Sunday.
struct BenchDate {
    int year;
    int month;
    int day;
    int weekday;
};

// The bench's clock starts at noon of Wednesday, 15 September 2027, and
// goes on a day at each midnight refresh. The coming week stays in
// September, whose grid has five rows; October's has six.
BenchDate DateAfter(int days);
// Noon of that day, as the program's clock seam hands it over.
void ClockTimeAfter(int days, std::tm* local);
// "15 September 2027", as the day buttons name their day.
std::string DateInWords(const BenchDate& date);

enum class EventMix {
    Spread,       // one-off events over the coming twenty years, one in twenty yearly
    FifthInWeek,  // the same, but every fifth event in the coming week (the list's look-ahead)
    LongTexts,    // 50 events of 243 characters on each of the first days, the list showing one day
    SpreadAndRepeating,  // Spread, and REPEATING_SERIES repeating events of mixed rules
};

constexpr int REPEATING_SERIES = 10000;

// Days from the start that hold the long texts: the first and one for
// each midnight refresh after it.
constexpr int LONG_TEXT_DAYS = 8;
constexpr int LONG_TEXTS_PER_DAY = 50;
constexpr int LONG_TEXT_LENGTH = 243;  // the longest text an event holds

// Writes a whole profile: [General] without the tray or a bitmap, and
// [Events] with `events` events of the mix (LongTexts writes its own
// number). False when the file could not be written.
bool WriteBenchProfile(const std::string& path, EventMix mix, int events);
// A calendar file with one event, three days after the start, whose text
// is unique by `number`.
bool WriteOneEventCalendar(const std::string& path, int number);
