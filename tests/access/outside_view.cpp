#include "tests/access/outside_view.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 20) {
        if (condition())
            return true;
        Sleep(20);
    }
    return condition();
}

namespace {

void SendKey(UINT key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, 0));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

bool IsModifier(UINT key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

}  // namespace

void PressKeys(std::initializer_list<UINT> keys)
{
    for (UINT key : keys)
        if (IsModifier(key))
            SendKey(key, false);
    for (UINT key : keys) {
        if (!IsModifier(key)) {
            SendKey(key, false);
            SendKey(key, true);
        }
    }
    for (UINT key : keys)
        if (IsModifier(key))
            SendKey(key, true);
    Sleep(100);  // the input reaches the program through its queue
}

void TypeKeys(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        SHORT scan = VkKeyScanA(*c);
        if ((scan >> 8) & 1)
            PressKeys({VK_SHIFT, static_cast<UINT>(scan & 0xFF)});
        else
            PressKeys({static_cast<UINT>(scan & 0xFF)});
    }
}

bool BringToFront(HWND window)
{
    SetForegroundWindow(window);
    return WaitFor([&] { return GetForegroundWindow() == window; }, 5000);
}

HWND FocusIn(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

std::string TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "<no answer>";
    std::vector<char> text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        5000, &copied);
    return std::string(text.data(), std::strlen(text.data()));
}

namespace {

struct OwnedSearch {
    HWND owner;
    HWND found;
};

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

HWND WaitForShownMainWindow()
{
    HWND window = nullptr;
    WaitFor([&] {
        window = FindWindowA("Daymark", nullptr);
        return window && IsWindowVisible(window) && GetDlgItem(window, 1001);
    }, 20000);
    return window && IsWindowVisible(window) ? window : nullptr;
}

namespace {

LocalDate Normalised(std::tm date)
{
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
    std::time_t now = std::time(nullptr);
    return Normalised(*std::localtime(&now));
}

LocalDate SameDayNextMonth(const LocalDate& date)
{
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
    return 1000 + date.firstColumn + date.day;
}
