// Following a calendar on the web: the real program, subscribed through its
// Subscriptions dialog to a calendar served on 127.0.0.1 by a small HTTP
// server of the test's own (Winsock, on a thread), shows the calendar's
// events; after the calendar changes and a refresh it shows exactly the new
// ones; a slow server never keeps the window from answering; a server that
// is gone leaves the events as they were and the dialog says why.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "resources/resource.h"
#include "tests/support/dialogs.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

// Serves one calendar to every request, after a delay when asked, until stopped.
class CalendarServer {
public:
    CalendarServer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        InitializeCriticalSection(&lock_);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener_, 8) == 0 && getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    ~CalendarServer()
    {
        Stop();
        DeleteCriticalSection(&lock_);
        WSACleanup();
    }
    CalendarServer(const CalendarServer&) = delete;
    CalendarServer& operator=(const CalendarServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/team.ics"; }
    void Serve(const std::string& body, DWORD delay = 0)
    {
        EnterCriticalSection(&lock_);
        body_ = body;
        delay_ = delay;
        LeaveCriticalSection(&lock_);
    }
    LONG answered() const { return answered_; }
    // Nothing listens on the port from now on: a connection is refused.
    void Stop()
    {
        if (!thread_)
            return;
        InterlockedExchange(&stopping_, 1);
        WaitForSingleObject(thread_, 30000);
        CloseHandle(thread_);
        thread_ = nullptr;
        closesocket(listener_);
    }

private:
    static DWORD WINAPI Run(void* context)
    {
        auto* self = static_cast<CalendarServer*>(context);
        while (!self->stopping_) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(self->listener_, &ready);
            timeval wait = {0, 50000};
            if (select(0, &ready, nullptr, nullptr, &wait) <= 0)
                continue;
            SOCKET client = accept(self->listener_, nullptr, nullptr);
            if (client != INVALID_SOCKET)
                self->Answer(client);
        }
        return 0;
    }

    void Answer(SOCKET client)
    {
        std::string request;
        char piece[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            int got = recv(client, piece, sizeof piece, 0);
            if (got <= 0)
                break;
            request.append(piece, got);
        }
        EnterCriticalSection(&lock_);
        std::string body = body_;
        DWORD delay = delay_;
        LeaveCriticalSection(&lock_);
        Sleep(delay);
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        send(client, answer.data(), static_cast<int>(answer.size()), 0);
        shutdown(client, SD_SEND);
        while (recv(client, piece, sizeof piece, 0) > 0) {
        }
        closesocket(client);
        InterlockedIncrement(&answered_);
    }

    CRITICAL_SECTION lock_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    HANDLE thread_ = nullptr;
    volatile LONG stopping_ = 0;
    volatile LONG answered_ = 0;
    std::string body_;
    DWORD delay_ = 0;
};

// "YYYYMMDD" of today and the days after it.
std::string DayFromToday(int days)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER t = {{file.dwLowDateTime, file.dwHighDateTime}};
    t.QuadPart += static_cast<ULONGLONG>(days) * 24 * 3600 * 10000000ULL;
    file = {t.LowPart, t.HighPart};
    SYSTEMTIME day;
    FileTimeToSystemTime(&file, &day);
    char text[16];
    wsprintfA(text, "%04u%02u%02u", day.wYear, day.wMonth, day.wDay);
    return text;
}

std::string Event(const char* uid, const std::string& start, const char* summary)
{
    return "BEGIN:VEVENT\r\nUID:" + std::string(uid) + "\r\nDTSTART:" + start + "\r\nSUMMARY:" + summary +
           "\r\nEND:VEVENT\r\n";
}

std::string Calendar(const std::string& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// A line of another program's list: asked from another process, Wine hands
// the narrow form back cut short, the wide form whole (the texts are ASCII).
std::string LineOf(HWND list, int index)
{
    wchar_t wide[512] = L"";
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR || length >= 500)
        return "<no line>";
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide));
    std::string line;
    for (const wchar_t* c = wide; *c; ++c)
        line += static_cast<char>(*c);
    return line;
}

// The lines of the main window's list that name a subscribed event, sorted.
std::vector<std::string> SubscribedLines(HWND main)
{
    HWND list = GetDlgItem(main, IDC_EVENT_LIST);
    std::vector<std::string> lines;
    for (int i = 0, count = ListCount(list); i < count; ++i) {
        std::string line = LineOf(list, i);
        if (line.find("Sub ") != std::string::npos)
            lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// Whether the window answered within 100 ms every time it was asked, for a while.
bool AnswersThroughout(HWND window, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        DWORD_PTR answer = 0;
        DWORD asked = GetTickCount();
        if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 100, &answer) || GetTickCount() - asked > 100)
            return false;
        Sleep(20);
    }
    return true;
}

class Subscriptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = folder.file("daymark.exe");
        ASSERT_TRUE(CopyFileA(WinePath(DAYMARK_EXE).c_str(), program.c_str(), FALSE));
        profile = folder.file("daymark.ini");
        WriteWholeFile(profile, "[General]\r\nUseTray=0\r\nLookAhead=8\r\n");
    }

    TempFolder folder;
    std::string program;
    std::string profile;
};

TEST_F(Subscriptions, FollowsACalendarOnTheWeb)
{
    CalendarServer server;
    std::string tomorrow = DayFromToday(1), later = DayFromToday(2), third = DayFromToday(3);
    server.Serve(Calendar(Event("a@test", tomorrow + "T100000", "Sub Alpha") +
                          Event("b@test", later, "Sub Bravo") + Event("c@test", third, "Sub Charlie")));
    HANDLE daymark = StartProgram(program, "");
    ASSERT_NE(daymark, nullptr);
    HWND main = WaitForShownWindow("Daymark", nullptr, GetProcessId(daymark), 20000);
    ASSERT_NE(main, nullptr);

    PostMessageA(main, WM_COMMAND, IDM_SUBSCRIPTIONS, 0);
    HWND dialog = WaitForShownWindow("#32770", "Subscriptions", GetProcessId(daymark));
    ASSERT_NE(dialog, nullptr);
    SetText(dialog, IDC_SUBSCRIPTION_ADDRESS, server.url().c_str());
    Click(dialog, IDC_SUBSCRIPTION_ADD);
    std::vector<std::string> lines;
    EXPECT_TRUE(WaitFor([&] {
        lines = SubscribedLines(main);
        return lines.size() == 3 && Holds(lines, "10:00") && Holds(lines, "Sub Alpha") && Holds(lines, "Sub Bravo") &&
               Holds(lines, "Sub Charlie");
    }, 20000)) << ::testing::PrintToString(lines);
    EXPECT_TRUE(WaitFor([&] { return ControlText(dialog, IDC_SUBSCRIPTION_STATE).find("3 events") != std::string::npos; }))
        << ControlText(dialog, IDC_SUBSCRIPTION_STATE);

    // Alpha moved an hour, Bravo gone, Delta new.
    server.Serve(Calendar(Event("a@test", tomorrow + "T110000", "Sub Alpha") +
                          Event("c@test", third, "Sub Charlie") + Event("d@test", later, "Sub Delta")));
    Click(dialog, IDC_SUBSCRIPTION_REFRESH);
    // Asked from outside, the list may be seen while it is being brought
    // up to date, so the whole new set is waited for.
    auto newSetShown = [&] {
        lines = SubscribedLines(main);
        return lines.size() == 3 && Holds(lines, "11:00") && !Holds(lines, "10:00") && Holds(lines, "Sub Alpha") &&
               Holds(lines, "Sub Charlie") && Holds(lines, "Sub Delta") && !Holds(lines, "Sub Bravo");
    };
    EXPECT_TRUE(WaitFor(newSetShown, 20000)) << ::testing::PrintToString(lines);
    std::vector<std::string> newSet = lines;

    // A server that answers only after four seconds: the window answers meanwhile.
    LONG before = server.answered();
    server.Serve(Calendar(Event("a@test", tomorrow + "T110000", "Sub Alpha") +
                          Event("c@test", third, "Sub Charlie") + Event("d@test", later, "Sub Delta")), 4000);
    Click(dialog, IDC_SUBSCRIPTION_REFRESH);
    EXPECT_TRUE(AnswersThroughout(main, 5000));
    EXPECT_TRUE(WaitFor([&] { return server.answered() > before; }, 20000));
    EXPECT_TRUE(AnswersThroughout(main, 500));

    // The server gone: the events stay, and the dialog says what happened.
    server.Stop();
    Click(dialog, IDC_SUBSCRIPTION_REFRESH);
    std::string state;
    EXPECT_TRUE(WaitFor([&] {
        return (state = ControlText(dialog, IDC_SUBSCRIPTION_STATE)).find("could not connect") != std::string::npos;
    }, 60000)) << state;
    EXPECT_NE(state.find("Last read failed at "), std::string::npos) << state;
    EXPECT_NE(state.find("3 events"), std::string::npos) << state;
    EXPECT_EQ(SubscribedLines(main), newSet);
    // No box came for the failure: the dialog is still the one in front.
    EXPECT_EQ(FindShownWindow("#32770", "Daymark", GetProcessId(daymark)), nullptr);

    PostClick(dialog, IDOK);
    EXPECT_TRUE(WaitUntilGone(dialog));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(daymark, 30000), 0);
    std::string saved = ReadWholeFile(profile);
    EXPECT_NE(saved.find("[Subscriptions]\r\nItem1=" + server.url() + "\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Error1="), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Imported Events]"), std::string::npos) << saved;
}

// A calendar file followed from the profile, read at the start: the events
// it brings, and after it changed and the program started again, exactly
// its new ones.
TEST_F(Subscriptions, ReadsAFileAtTheStart)
{
    std::string calendar = folder.file("team.ics");
    std::string tomorrow = DayFromToday(1);
    WriteWholeFile(calendar, Calendar(Event("a@test", tomorrow, "Sub Alpha") + Event("b@test", tomorrow, "Sub Bravo")));
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n[Subscriptions]\r\nItem4=" + calendar + "\r\n");
    const std::vector<std::vector<std::string>> expected = {{"Sub Alpha", "Sub Bravo"}, {"Sub Bravo", "Sub Echo"}};
    for (const auto& texts : expected) {
        HANDLE daymark = StartProgram(program, "");
        ASSERT_NE(daymark, nullptr);
        HWND main = WaitForShownWindow("Daymark", nullptr, GetProcessId(daymark), 20000);
        ASSERT_NE(main, nullptr);
        std::vector<std::string> lines;
        EXPECT_TRUE(WaitFor([&] {
            lines = SubscribedLines(main);
            return lines.size() == texts.size() && Holds(lines, texts[0]) && Holds(lines, texts[1]);
        }, 20000)) << ::testing::PrintToString(lines);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForExit(daymark, 30000), 0);
        WriteWholeFile(calendar, Calendar(Event("b@test", tomorrow, "Sub Bravo") + Event("e@test", tomorrow, "Sub Echo")));
    }
}

// Win32s has no internet library: a web address is shown as unavailable,
// a file is still followed.
TEST_F(Subscriptions, WithoutAnInternetLibraryOnlyFilesAreRead)
{
    std::string calendar = folder.file("team.ics");
    WriteWholeFile(calendar, Calendar(Event("a@test", DayFromToday(1), "Sub Alpha")));
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n[Subscriptions]\r\nItem1=webcal://127.0.0.1:9/h.ics\r\n"
                            "Item2=" + calendar + "\r\n");
    struct Win32s {
        Win32s() { EXPECT_TRUE(SetReportedVersion("daymark.exe", "win31")); }
        ~Win32s() { ClearReportedVersion("daymark.exe"); }
    } version;
    HANDLE daymark = StartProgram(program, "");
    ASSERT_NE(daymark, nullptr);
    HWND main = WaitForShownWindow("Daymark", nullptr, GetProcessId(daymark), 20000);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitFor([&] { return Holds(SubscribedLines(main), "Sub Alpha"); }, 20000));
    PostMessageA(main, WM_COMMAND, IDM_SUBSCRIPTIONS, 0);
    HWND dialog = WaitForShownWindow("#32770", "Subscriptions", GetProcessId(daymark));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(dialog, IDC_SUBSCRIPTION_STATE).rfind("Unavailable: this system has no internet library", 0), 0u)
        << ControlText(dialog, IDC_SUBSCRIPTION_STATE);
    Select(dialog, IDC_SUBSCRIPTION_LIST, 1);
    EXPECT_EQ(ControlText(dialog, IDC_SUBSCRIPTION_STATE).rfind("Read ", 0), 0u) << ControlText(dialog, IDC_SUBSCRIPTION_STATE);
    PostClick(dialog, IDOK);
    EXPECT_TRUE(WaitUntilGone(dialog));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(daymark, 30000), 0);
    EXPECT_NE(ReadWholeFile(profile).find("Error1="), std::string::npos);
}

}  // namespace

namespace {

// The message that brings a read back carries no pointer: posted from
// another program with any numbers, it is ignored, and the program's own
// reads still arrive.
TEST_F(Subscriptions, AReadMessageFromOutsideIsIgnored)
{
    std::string calendar = folder.file("team.ics");
    WriteWholeFile(calendar, Calendar(Event("a@test", DayFromToday(1), "Sub Alpha")));
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n[Subscriptions]\r\nItem1=" + calendar + "\r\n");
    HANDLE daymark = StartProgram(program, "");
    ASSERT_NE(daymark, nullptr);
    HWND main = WaitForShownWindow("Daymark", nullptr, GetProcessId(daymark), 20000);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitFor([&] { return SubscribedLines(main).size() == 1; }, 20000));

    const UINT SUBSCRIPTION_READ = 1140;
    const struct {
        WPARAM wParam;
        LPARAM lParam;
    } forged[] = {{0, 16}, {0, 1}, {1, 2}, {63, 0x7fffffff}, {64, 1}, {0xffffffff, -1}, {0, 0}};
    for (const auto& f : forged)
        PostMessageA(main, SUBSCRIPTION_READ, f.wParam, f.lParam);
    EXPECT_TRUE(AnswersThroughout(main, 500));
    EXPECT_EQ(WaitForSingleObject(daymark, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the program still runs";
    EXPECT_EQ(SubscribedLines(main).size(), 1u);

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(daymark, 30000), 0);
}

}  // namespace
