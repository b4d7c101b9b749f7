/*
 * Finds and watches a program in another process through its windows, messages and process handle,
 * and works out the dates and day texts a test expects of it. Waits have time limits, so a program
 * that hangs or shows no window gives a null, false, -1 or shortened result. Helpers that move a
 * date edit a std::tm and let Normalised recompute the weekday and first column.
 */
#include "tests/support/local_clock.h"
#include "tests/access/outside_view.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

bool BringToFront(HWND window)
{
    SetForegroundWindow(window);
    return WaitFor([&] { return GetForegroundWindow() == window; }, 5000);
}

namespace {

struct OwnedSearch {
    HWND owner;
    HWND found;
};

// EnumWindows passes top-level windows, so the owner is compared, not the parent. FALSE ends the
// enumeration at the first match and leaves found null otherwise.
BOOL CALLBACK MatchOwned(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, "#32770") == 0 && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == search->owner) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND OwnedDialog(HWND owner)
{
    OwnedSearch search = {owner, nullptr};
    EnumWindows(MatchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RunningProgram::~RunningProgram()
{
    if (!process_)
        return;
    // A zero wait only asks whether the process has ended; one still running is killed.
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0)
        TerminateProcess(process_, 99);
    CloseHandle(process_);
}

int RunningProgram::WaitForExit(DWORD milliseconds)
{
    if (!process_ || WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

std::vector<std::string> ListLines(HWND list)
{
    std::vector<std::string> lines;
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count))
        return lines;
    for (int i = 0; i < static_cast<int>(count); ++i) {
        DWORD_PTR length = 0;
        WCHAR text[512] = L"";
        // The length is checked first because LB_GETTEXT is told no buffer size; 511 characters
        // leave room for the terminator. LB_ERR (-1) turns into a huge unsigned value and stops
        // the loop too.
        if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 5000, &length) || length >= 512 ||
            !SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length))
            break;
        char narrow[1024] = "";
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
        lines.push_back(narrow);
    }
    return lines;
}

HWND WaitForShownMainWindow()
{
    HWND window = nullptr;
    WaitFor([&] {
        window = FindWindowA("Daymark", nullptr);
        return window && IsWindowVisible(window) && GetDlgItem(window, 1001);
    }, 20000);
    // After a time-out the handle may still name a hidden window.
    return window && IsWindowVisible(window) ? window : nullptr;
}

namespace {

LocalDate Normalised(std::tm date)
{
    // Noon keeps the date from slipping when mktime shifts the time by an hour for daylight
    // saving.
    date.tm_hour = 12;
    std::mktime(&date);
    std::tm first = date;
    first.tm_mday = 1;
    std::mktime(&first);
    return LocalDate{date.tm_year + 1900, date.tm_mon + 1, date.tm_mday, date.tm_wday, first.tm_wday};
}

std::tm AsTm(const LocalDate& date)
{
    std::tm value{};
    value.tm_year = date.year - 1900;
    value.tm_mon = date.month - 1;
    value.tm_mday = date.day;
    return value;
}

}  // namespace

LocalDate Today()
{
    return Normalised(LocalNow());
}

LocalDate SameDayNextMonth(const LocalDate& date)
{
    // From 31 January 2026, month index 2 with day 0 becomes 28 February, which caps the day at
    // 28; 31 February would roll over to 3 March.
    std::tm last = AsTm(date);
    last.tm_mon += 2;
    last.tm_mday = 0;  // the day before the month after next: next month's last
    const LocalDate end = Normalised(last);
    std::tm next = AsTm(date);
    next.tm_mon += 1;
    next.tm_mday = date.day < end.day ? date.day : end.day;
    return Normalised(next);
}

LocalDate OtherDayOfMonth(const LocalDate& date, int day)
{
    std::tm other = AsTm(date);
    other.tm_mday = day;
    return Normalised(other);
}

std::string SpokenDay(const LocalDate& date, bool today, int events)
{
    std::tm value = AsTm(date);
    std::mktime(&value);
    char weekday[32] = "", month[32] = "";
    std::strftime(weekday, sizeof weekday, "%A", &value);
    std::strftime(month, sizeof month, "%B", &value);
    char text[128];
    std::snprintf(text, sizeof text, "%s, %d %s %d", weekday, date.day, month, date.year);
    std::string spoken = text;
    if (today)
        spoken += ", today";
    if (events == 1)
        spoken += ", 1 event";
    else if (events > 1)
        spoken += ", " + std::to_string(events) + " events";
    return spoken;
}

int DayButtonId(const LocalDate& date)
{
    // December 2026 begins on a Tuesday, column 2, so the 22nd has button 1000 + 2 + 22 = 1024.
    return 1000 + date.firstColumn + date.day;
}
