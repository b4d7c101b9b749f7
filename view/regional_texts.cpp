#include "view/regional_texts.h"
#include <windows.h>
#include "base/format_text.h"
#include "calendar/date_names.h"
#include "calendar/date_picture.h"
#include "calendar/month_grid.h"
#include "settings/settings.h"

namespace {

constexpr size_t PICTURE_SIZE = 80;

// The picture of the headings' dates; empty while they are written month/day.
// With RegionalShortDate the short date of the regional settings is used
// whole, for a picture the year could not be taken out of.
char DayMonthPicture[PICTURE_SIZE];
bool RegionalShortDate;

// One value of the regional settings into field; false when the call fails
// or gives nothing.
bool ReadLocaleText(LCTYPE what, char* field, int size)
{
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, what, field, size);
    field[size - 1] = '\0';
    return length > 1 && field[0] != '\0';
}

// Windows counts the weekdays' names from Monday, ours from Sunday.
LCTYPE WeekdayItem(LCTYPE mondayItem, int weekday)
{
    return mondayItem + static_cast<LCTYPE>((weekday + 6) % 7);
}

bool ReadRegionalNames(DateNamesRecord* names)
{
    names->regional = true;
    bool ok = true;
    for (int m = 0; m < 12; ++m)
        ok = ok && ReadLocaleText(LOCALE_SMONTHNAME1 + m, names->months[m], DATE_NAME_SIZE);
    for (int d = 0; d < 7; ++d) {
        ok = ok && ReadLocaleText(WeekdayItem(LOCALE_SDAYNAME1, d), names->weekdays[d], DATE_NAME_SIZE);
        ok = ok && ReadLocaleText(WeekdayItem(LOCALE_SABBREVDAYNAME1, d), names->shortWeekdays[d], DATE_NAME_SIZE);
    }
    return ok;
}

void ReadDayMonthPicture()
{
    char shortDate[PICTURE_SIZE];
    RegionalShortDate = false;
    DayMonthPicture[0] = '\0';
    if (!ReadLocaleText(LOCALE_SSHORTDATE, shortDate, sizeof shortDate))
        return;
    if (!PictureWithoutYear(shortDate, DayMonthPicture, sizeof DayMonthPicture))
        RegionalShortDate = true;
}

void WriteRegionalDayMonth(int64_t year, int month, int day, char* text, size_t size)
{
    SYSTEMTIME date = {};
    date.wYear = static_cast<WORD>(year >= 1601 && year <= 30827 ? year : 2000);
    date.wMonth = static_cast<WORD>(month + 1);
    date.wDay = static_cast<WORD>(day);
    const char* picture = RegionalShortDate ? nullptr : DayMonthPicture;
    const DWORD flags = RegionalShortDate ? DATE_SHORTDATE : 0;
    const int room = size > 0x7FFF ? 0x7FFF : static_cast<int>(size);
    if (room > 0 && GetDateFormatA(LOCALE_USER_DEFAULT, flags, &date, picture, text, room) > 0) {
        text[room - 1] = '\0';
        return;
    }
    FormatBounded(text, size, "%d/%d", month + 1, day);
}

int GridFirstWeekday()
{
    switch (ClampWeekStart(WeekStart)) {
    case WEEK_START_MONDAY: return 1;
    case WEEK_START_REGIONAL: return RegionalFirstWeekday();
    }
    return 0;
}

}  // namespace

int RegionalFirstWeekday()
{
    char value[8];
    if (!ReadLocaleText(LOCALE_IFIRSTDAYOFWEEK, value, sizeof value) || value[0] < '0' || value[0] > '6')
        return 0;
    // Windows counts 0 = Monday ... 6 = Sunday.
    return (value[0] - '0' + 1) % 7;
}

void LoadRegionalTexts()
{
    GridWeekStart = GridFirstWeekday();
    DayMonthPicture[0] = '\0';
    RegionalShortDate = false;
    if (UseRegional) {
        DateNamesRecord names;
        if (ReadRegionalNames(&names)) {
            ShownNames = names;
            ReadDayMonthPicture();
            return;
        }
    }
    SetEnglishNames(&ShownNames);
}

DayMonthFunction RegionalDayMonth()
{
    if (!ShownNames.regional || (DayMonthPicture[0] == '\0' && !RegionalShortDate))
        return nullptr;
    return WriteRegionalDayMonth;
}
