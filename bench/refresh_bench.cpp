// Prints how long the real main window stops answering while a person or
// the system works it, with profiles of 1,000, 10,000 and 100,000 events,
// spread over the coming years or with a fifth of them in the coming week:
// a day clicked and its editor left with Escape or with a new event, the
// month changed and back, Home, a calendar file handed over by a second
// start, the midnight refresh, and a list of 50 long texts rebuilt.
//
// A watcher thread keeps sending WM_NULL to the window; the longest wait
// for an answer during an action is what the user sits through. Modal
// loops of dialogs and message boxes answer sent messages, so only the
// program's own work counts, not the time a dialog waits for the user.
//
// The window cannot be destroyed while it is busy, so each profile runs in
// a child process (this program started again with --case) that ends
// itself when a run of an action passes its bound; the bench then goes on
// with the next action in a fresh child.
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "bench/bench_clock.h"
#include "app/calendar_file_commands.h"
#include "app/startup.h"
#include "base/messages.h"
#include "bench/refresh_bench_profile.h"
#include "calendar/dates.h"
#include "dll/editor_ids.h"
#include "resources/resource.h"
#include "tests/support/dialogs.h"
#include "tests/support/message_boxes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"
#include "view/event_list.h"

namespace {

constexpr int DEFAULT_SIZES[] = {1000, 10000, 100000};
constexpr double ACTION_BOUND_S = 60;  // one run of an action
constexpr double START_BOUND_S = 300;  // from the profile written to the window idle
constexpr int RUNS = 5;
constexpr double RUNS_BUDGET_S = 15;  // no further runs once an action's runs took this long
constexpr double TARGET_10K_MS = 20;
constexpr double TARGET_100K_MS = 50;
constexpr double TARGET_LONG_TEXTS_MS = 5;

constexpr int ESCAPE_DAY = 12;  // 27 September: outside the list's look-ahead
constexpr int ADD_DAY = 1;      // tomorrow: the new event comes into the list
constexpr int CLOCK_DAYS = 16;  // days the clock can reach, one per midnight refresh

constexpr WPARAM PROBE_MARK = 0x52424E43;  // the bench's own WM_NULL in the window's queue
constexpr WPARAM REBUILD_MARK = 0x52424E44;  // asks the window's thread to time the list's rebuild
constexpr int REBUILD_RUNS = 7;
constexpr UINT QUEUED_WORK = QS_ALLINPUT & ~QS_SENDMESSAGE;  // what is left to do behind it
constexpr DWORD PING_LIMIT_MS = 600000;

enum Action {
    START_UP,
    ESCAPE_IN_EDITOR,
    ADD_IN_EDITOR,
    MONTH_AND_BACK,
    HOME_FROM_NEXT_MONTH,
    IMPORT_FILE,
    MIDNIGHT,
    LONG_TEXTS_AT_MIDNIGHT,
    ACTION_COUNT
};

const char* const ACTION_NAMES[ACTION_COUNT] = {
    "start-up until idle (once)",           "1 day clicked, Escape in the editor",
    "2 day clicked, event added, Save",     "3 > and then <",
    "4 Home from the next month",           "5 one-event .ics handed over, OK",
    "6 midnight refresh",                   "7 midnight, 50 texts of 243 characters",
};

double Milliseconds(double seconds) { return seconds * 1000.0; }

// Polls until the condition holds; false when the time ran out first.
bool WaitUntil(const std::function<bool()>& condition, double until)
{
    while (!condition()) {
        if (Now() > until)
            return false;
        Sleep(1);
    }
    return true;
}

// ---- The case process: the program's window and what works it ----

struct CaseJob {
    EventMix mix;
    int events;
    int first;  // the actions to run, in their order
    int last;
    std::string folder;
    std::string profile;
};

HWND BenchWindow;
double CaseStarted;
FILE* Results;

std::atomic<int> ClockDay{0};
std::tm ClockTimes[CLOCK_DAYS];

bool ReadBenchClock(std::tm* local)
{
    *local = ClockTimes[ClockDay.load()];
    return true;
}

void Report(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(Results, format, arguments);
    va_end(arguments);
    std::fflush(Results);
}

// The window's thread may be busy for good: the process ends around it.
[[noreturn]] void EndCase(int code)
{
    std::fclose(Results);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code));
}

// The window is idle when the bench's probe, posted behind everything an
// action caused, is taken from a queue that holds nothing else: no posted
// message, paint, timer or input. The hook runs in the window's thread.
std::atomic<long> ProbesPosted{0};
std::atomic<long> ProbeAnswer{0};  // the probe's number times two, plus one when nothing was behind it

// The list's own rebuild, timed on the window's thread: into a list
// emptied first (every line composed, measured and put in, and its scroll
// bar back), and with nothing changed (every line composed, wrapped and
// compared, nothing put in); medians in ms. The rebuild after the emptied
// one is not timed: the scroll bar that came back narrows the room, so its
// lines differ once more.
std::atomic<bool> RebuildTimed{false};
double RebuildWhole, RebuildSame;
double Median(std::vector<double> values);

void TimeListRebuilds()
{
    std::vector<double> whole, same;
    HWND list = GetDlgItem(BenchWindow, IDC_EVENT_LIST);
    for (int run = 0; run < REBUILD_RUNS; ++run) {
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        double started = Now();
        RebuildEventList(BenchWindow);
        whole.push_back(Milliseconds(Now() - started));
        RebuildEventList(BenchWindow);
        started = Now();
        RebuildEventList(BenchWindow);
        same.push_back(Milliseconds(Now() - started));
    }
    RebuildWhole = Median(whole);
    RebuildSame = Median(same);
    RebuildTimed.store(true);
}

LRESULT CALLBACK NoteProbe(int code, WPARAM removal, LPARAM message)
{
    const MSG* taken = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && taken->message == WM_NULL && taken->wParam == REBUILD_MARK)
        TimeListRebuilds();
    if (code == HC_ACTION && removal == PM_REMOVE && taken->message == WM_NULL && taken->wParam == PROBE_MARK) {
        bool nothingBehind = HIWORD(GetQueueStatus(QUEUED_WORK)) == 0;
        ProbeAnswer.store(static_cast<long>(taken->lParam) * 2 + (nothingBehind ? 1 : 0));
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

bool WaitUntilIdle(double until)
{
    for (;;) {
        long probe = ++ProbesPosted;
        if (!PostMessageA(BenchWindow, WM_NULL, PROBE_MARK, probe))
            return false;
        long answer = 0;
        if (!WaitUntil([&] { return (answer = ProbeAnswer.load()) / 2 >= probe; }, until))
            return false;
        if (answer % 2 == 1)
            return true;
        Sleep(1);  // let the paint or timer behind it run
    }
}

// The watcher: WM_NULL sent again and again, and the longest wait for an
// answer since the measuring began or was last taken.
struct Watch {
    CRITICAL_SECTION lock;
    double from;
    double longest;
    long pings;
};
Watch Watcher;

DWORD WINAPI WatchWindow(void*)
{
    for (;;) {
        double sent = Now();
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(BenchWindow, WM_NULL, 0, 0, SMTO_NORMAL, PING_LIMIT_MS, &answer);
        double back = Now();
        EnterCriticalSection(&Watcher.lock);
        Watcher.longest = std::max(Watcher.longest, back - std::max(sent, Watcher.from));
        ++Watcher.pings;
        LeaveCriticalSection(&Watcher.lock);
        Sleep(1);
    }
}

long Pings()
{
    EnterCriticalSection(&Watcher.lock);
    long pings = Watcher.pings;
    LeaveCriticalSection(&Watcher.lock);
    return pings;
}

void StartMeasuring()
{
    EnterCriticalSection(&Watcher.lock);
    Watcher.from = Now();
    Watcher.longest = 0;
    LeaveCriticalSection(&Watcher.lock);
}

// The longest wait so far, once a ping sent after this call has come back
// (so that the one waiting now is counted whole); measuring goes on anew.
bool TakeLongest(double until, double* milliseconds)
{
    long wanted = Pings() + 2;
    if (!WaitUntil([&] { return Pings() >= wanted; }, until))
        return false;
    EnterCriticalSection(&Watcher.lock);
    *milliseconds = Milliseconds(Watcher.longest);
    Watcher.longest = 0;
    Watcher.from = Now();
    LeaveCriticalSection(&Watcher.lock);
    return true;
}

// ---- What a person sees and does ----

HWND ShownDialog()
{
    return FindShownWindow("#32770", nullptr, GetCurrentProcessId());
}

// The day's button, found by the date its text names, as a screen reader
// reads it ("Thursday, 16 September 2027, 3 events").
HWND DayButton(int daysAhead)
{
    const std::string words = ", " + DateInWords(DateAfter(daysAhead));
    for (int k = 1; k <= DAY_BUTTON_COUNT; ++k) {
        HWND button = GetDlgItem(BenchWindow, IDC_DAY_BASE + k);
        if (button && IsWindowVisible(button) && TextOf(button).find(words) != std::string::npos)
            return button;
    }
    return nullptr;
}

long ListLines()
{
    DWORD_PTR count = 0;
    HWND list = GetDlgItem(BenchWindow, IDC_EVENT_LIST);
    if (!list || !SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 5000, &count))
        return -1;
    return static_cast<long>(count);
}

// Escape goes to the control with the focus, where the dialog's loop
// turns it into Cancel.
void PressEscape(HWND dialog)
{
    HWND focus = FocusOf(dialog);
    PressKey(focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog, VK_ESCAPE);
}

// ---- The actions: each run caused once, measured until the window is idle ----

struct RunFigures {
    double freeze;  // ms of the longest wait for an answer
    double wall;    // ms from the cause until the window was idle again
    double open;    // for the editor: the longest wait until it was shown and idle
};

enum class Outcome { DONE, TIMED_OUT, FAILED };

Outcome Fail(std::string* why, const std::string& text)
{
    *why = text;
    return Outcome::FAILED;
}

// Ends a run: the window idle, then the longest wait of the last part.
Outcome FinishAtIdle(double started, double until, RunFigures* figures, double* longest)
{
    if (!WaitUntilIdle(until))
        return Outcome::TIMED_OUT;
    figures->wall = Milliseconds(Now() - started);
    return TakeLongest(until, longest) ? Outcome::DONE : Outcome::TIMED_OUT;
}

Outcome EditDay(int daysAhead, const char* added, RunFigures* figures, std::string* why)
{
    HWND day = DayButton(daysAhead);
    if (!day)
        return Fail(why, "no day button names " + DateInWords(DateAfter(daysAhead)));
    const double until = Now() + ACTION_BOUND_S;
    StartMeasuring();
    const double started = Now();
    PostMessageA(day, BM_CLICK, 0, 0);
    HWND editor = nullptr;
    if (!WaitUntil([&] { return (editor = ShownDialog()) != nullptr; }, until) || !WaitUntilIdle(until) ||
        !TakeLongest(until, &figures->open))
        return Outcome::TIMED_OUT;
    if (!GetDlgItem(editor, IDC_EVENT_TEXT))
        return Fail(why, "a box came instead of the editor: " + ControlText(editor, BOX_TEXT_ID));
    if (added) {
        HWND items = GetDlgItem(editor, IDC_EVENT_ITEMS);
        int before = ListCount(items);
        SetText(editor, IDC_EVENT_TEXT, added);
        Click(editor, IDC_EVENT_ADD);
        if (ListCount(items) != before + 1)
            return Fail(why, "the editor's Add listed nothing");
        ClickLater(editor, IDOK);
    } else {
        PressEscape(editor);
    }
    if (!WaitUntil([&] { return !IsWindow(editor); }, until))
        return Outcome::TIMED_OUT;
    double closing = 0;
    Outcome outcome = FinishAtIdle(started, until, figures, &closing);
    figures->freeze = std::max(figures->open, closing);
    return outcome;
}

Outcome ClickAndWait(int id, double until)
{
    PostMessageA(GetDlgItem(BenchWindow, id), BM_CLICK, 0, 0);
    return WaitUntilIdle(until) ? Outcome::DONE : Outcome::TIMED_OUT;
}

Outcome MonthAndBack(RunFigures* figures, std::string* why)
{
    const double until = Now() + ACTION_BOUND_S;
    StartMeasuring();
    const double started = Now();
    if (ClickAndWait(IDC_NEXT_MONTH, until) != Outcome::DONE)
        return Outcome::TIMED_OUT;
    PostMessageA(GetDlgItem(BenchWindow, IDC_PREV_MONTH), BM_CLICK, 0, 0);
    Outcome outcome = FinishAtIdle(started, until, figures, &figures->freeze);
    if (outcome == Outcome::DONE && !DayButton(0))
        return Fail(why, "< did not come back to today's month");
    return outcome;
}

Outcome HomeFromNextMonth(RunFigures* figures, std::string* why)
{
    const double until = Now() + ACTION_BOUND_S;
    if (ClickAndWait(IDC_NEXT_MONTH, until) != Outcome::DONE)
        return Outcome::TIMED_OUT;
    StartMeasuring();
    const double started = Now();
    PostMessageA(GetDlgItem(BenchWindow, IDC_HOME), BM_CLICK, 0, 0);
    Outcome outcome = FinishAtIdle(started, until, figures, &figures->freeze);
    if (outcome == Outcome::DONE && !DayButton(0))
        return Fail(why, "Home did not come back to today's month");
    return outcome;
}

// As a second start hands a file over: WM_COPYDATA, then the import's
// box, answered with OK.
Outcome ImportFile(const CaseJob& job, int run, RunFigures* figures, std::string* why)
{
    const std::string path = job.folder + "\\import-" + std::to_string(run) + ".ics";
    if (!WriteOneEventCalendar(path, run))
        return Fail(why, "could not write " + path);
    COPYDATASTRUCT data = {};
    data.dwData = COPYDATA_IMPORT_CALENDAR;
    data.cbData = static_cast<DWORD>(path.size() + 1);
    data.lpData = const_cast<char*>(path.c_str());
    const double until = Now() + ACTION_BOUND_S;
    StartMeasuring();
    const double started = Now();
    DWORD_PTR taken = 0;
    if (!SendMessageTimeoutA(BenchWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                             static_cast<UINT>(Milliseconds(ACTION_BOUND_S)), &taken))
        return Outcome::TIMED_OUT;
    if (taken != TRUE)
        return Fail(why, "the window did not take the file");
    // The box is read once its loop runs: a window that was busy for
    // seconds counts as hung until it takes its messages again.
    HWND box = nullptr;
    if (!WaitUntil([&] { return (box = ShownDialog()) != nullptr; }, until) || !WaitUntilIdle(until))
        return Outcome::TIMED_OUT;
    const std::string said = ControlText(box, BOX_TEXT_ID);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    if (!WaitUntil([&] { return !IsWindow(box); }, until))
        return Outcome::TIMED_OUT;
    Outcome outcome = FinishAtIdle(started, until, figures, &figures->freeze);
    if (outcome == Outcome::DONE && said.find("Imported 1 event") == std::string::npos)
        return Fail(why, "the import said: " + said);
    return outcome;
}

// The clock moves to the next day and the watch timer's message comes.
Outcome Midnight(RunFigures* figures, std::string* why)
{
    const int day = ClockDay.load() + 1;
    if (day >= CLOCK_DAYS)
        return Fail(why, "the bench's clock has no further day");
    const double until = Now() + ACTION_BOUND_S;
    StartMeasuring();
    const double started = Now();
    ClockDay.store(day);
    PostMessageA(BenchWindow, WM_TIMER, TIMER_ID, 0);
    Outcome outcome = FinishAtIdle(started, until, figures, &figures->freeze);
    HWND today = outcome == Outcome::DONE ? DayButton(day) : nullptr;
    if (outcome == Outcome::DONE && (!today || TextOf(today).find("today") == std::string::npos))
        return Fail(why, "after midnight the grid does not show the new day as today");
    return outcome;
}

Outcome RunOnce(const CaseJob& job, int action, int run, RunFigures* figures, std::string* why)
{
    const std::string added = "Added by the bench " + std::to_string(run);
    switch (action) {
    case ESCAPE_IN_EDITOR: return EditDay(ESCAPE_DAY, nullptr, figures, why);
    case ADD_IN_EDITOR: return EditDay(ADD_DAY, added.c_str(), figures, why);
    case MONTH_AND_BACK: return MonthAndBack(figures, why);
    case HOME_FROM_NEXT_MONTH: return HomeFromNextMonth(figures, why);
    case IMPORT_FILE: return ImportFile(job, run, figures, why);
    case MIDNIGHT:
    case LONG_TEXTS_AT_MIDNIGHT: return Midnight(figures, why);
    }
    return Fail(why, "no such action");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double Longest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A few runs, fewer when they are slow; a run that passes its bound or
// fails ends the case process.
void RunAction(const CaseJob& job, int action)
{
    std::vector<double> freezes, walls, opens;
    const double began = Now();
    for (int run = 0; run < RUNS && (run == 0 || Now() - began < RUNS_BUDGET_S); ++run) {
        RunFigures figures = {};
        std::string why;
        Outcome outcome = RunOnce(job, action, run, &figures, &why);
        if (outcome == Outcome::DONE && ShownDialog())
            outcome = Fail(&why, "a box stayed open: " + ControlText(ShownDialog(), BOX_TEXT_ID));
        if (outcome == Outcome::TIMED_OUT) {
            Report("TIMEOUT %d\n", action);
            EndCase(2);
        }
        if (outcome == Outcome::FAILED) {
            Report("FAILED %d %s\n", action, why.c_str());
            EndCase(3);
        }
        freezes.push_back(figures.freeze);
        walls.push_back(figures.wall);
        opens.push_back(figures.open);
    }
    Report("RESULT %d %d %.2f %.2f %.2f %.2f %.2f\n", action, static_cast<int>(freezes.size()), Median(freezes),
           Longest(freezes), Median(walls), Median(opens), Longest(opens));
}

DWORD WINAPI DriveCase(void* context)
{
    const CaseJob& job = *static_cast<const CaseJob*>(context);
    const double until = CaseStarted + START_BOUND_S;
    auto shown = [] {
        BenchWindow = FindShownWindow(MAIN_CLASS_NAME, nullptr, GetCurrentProcessId());
        return BenchWindow != nullptr;
    };
    if (!WaitUntil(shown, until)) {
        Report("TIMEOUT %d\n", START_UP);
        EndCase(2);
    }
    InitializeCriticalSection(&Watcher.lock);
    if (!CreateThread(nullptr, 0, WatchWindow, nullptr, 0, nullptr)) {
        Report("FAILED %d no watcher thread\n", START_UP);
        EndCase(3);
    }
    if (!WaitUntilIdle(until)) {
        Report("TIMEOUT %d\n", START_UP);
        EndCase(2);
    }
    const double started = Milliseconds(Now() - CaseStarted);
    if (HWND box = ShownDialog()) {
        Report("FAILED %d a box at the start: %s\n", START_UP, ControlText(box, BOX_TEXT_ID).c_str());
        EndCase(3);
    }
    Report("START %.1f %ld\n", started, ListLines());
    for (int action = job.first; action <= job.last; ++action)
        RunAction(job, action);
    if (job.mix == EventMix::LongTexts) {
        PostMessageA(BenchWindow, WM_NULL, REBUILD_MARK, 0);
        if (WaitUntil([] { return RebuildTimed.load(); }, Now() + ACTION_BOUND_S))
            Report("REBUILD %.2f %.2f\n", RebuildWhole, RebuildSame);
    }
    Report("END\n");
    EndCase(0);
}

// --case MIX EVENTS FIRST LAST FOLDER: one profile, the program started on
// it in this process as daymark.exe starts, and the actions run on it.
int RunCaseProcess(char** arguments)
{
    static CaseJob job;
    job.mix = static_cast<EventMix>(std::atoi(arguments[2]));
    job.events = std::atoi(arguments[3]);
    job.first = std::atoi(arguments[4]);
    job.last = std::atoi(arguments[5]);
    job.folder = arguments[6];
    job.profile = job.folder + "\\daymark.ini";
    Results = std::fopen((job.folder + "\\results.txt").c_str(), "w");
    if (!Results)
        return 1;
    if (!WriteBenchProfile(job.profile, job.mix, job.events)) {
        Report("FAILED %d could not write the profile\n", START_UP);
        return 1;
    }
    for (int day = 0; day < CLOCK_DAYS; ++day)
        ClockTimeAfter(day, &ClockTimes[day]);
    ReadLocalClock = ReadBenchClock;
    CaseStarted = Now();
    if (!SetWindowsHookExA(WH_GETMESSAGE, NoteProbe, nullptr, GetCurrentThreadId()) ||
        !CreateThread(nullptr, 0, DriveCase, &job, 0, nullptr)) {
        Report("FAILED %d no hook or thread for the bench\n", START_UP);
        return 1;
    }
    const std::string commandLine = "\"" + job.profile + "\"";
    RunDaymark(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOWNORMAL);
    Report("FAILED %d the program ended by itself\n", job.first);
    std::fclose(Results);
    return 1;
}

// ---- The bench: every case in its child processes, then the tables ----

struct Cell {
    enum State { EMPTY, DONE, TIMED_OUT, FAILED } state;
    double freeze, freezeMax, wall, open, openMax;
    std::string why;
};

struct CaseFigures {
    EventMix mix;
    int events;
    long lines;
    Cell cells[ACTION_COUNT];
    double rebuildWhole = -1, rebuildSame = -1;  // the list's own rebuild, when timed
};

// 100000 as "100,000".
std::string WithCommas(int number)
{
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

const char* MixName(EventMix mix)
{
    switch (mix) {
    case EventMix::Spread: return "spread over the coming years";
    case EventMix::FifthInWeek: return "a fifth in the coming week";
    case EventMix::LongTexts: return "50 texts of 243 characters a day";
    case EventMix::SpreadAndRepeating: return "spread, and 10,000 repeating events";
    }
    return "";
}

// Runs the child; its exit code, or -1 when it had to be ended.
int RunChild(const CaseFigures& figures, int first, int last, const std::string& folder)
{
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    char line[2 * MAX_PATH + 64];
    std::snprintf(line, sizeof line, "\"%s\" --case %d %d %d %d \"%s\"", program, static_cast<int>(figures.mix),
                  figures.events, first, last, folder.c_str());
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION child = {};
    if (!CreateProcessA(program, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &child))
        return -2;
    CloseHandle(child.hThread);
    double bound = START_BOUND_S + (last - first + 1) * (RUNS_BUDGET_S + ACTION_BOUND_S + 10) + 30;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(child.hProcess, static_cast<DWORD>(Milliseconds(bound))) == WAIT_OBJECT_0)
        GetExitCodeProcess(child.hProcess, &code);
    else
        TerminateProcess(child.hProcess, 4);
    WaitForSingleObject(child.hProcess, 10000);
    CloseHandle(child.hProcess);
    return static_cast<int>(code);
}

// Takes in what a child reported; the action to go on with.
int ReadResults(const std::string& path, CaseFigures* figures, int first, int last, int exitCode)
{
    int settled = first - 1;
    FILE* in = std::fopen(path.c_str(), "r");
    char line[1024];
    while (in && std::fgets(line, sizeof line, in)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        int action = 0, runs = 0, used = 0;
        double start = 0;
        long lines = 0;
        Cell cell = {};
        if (std::sscanf(line, "START %lf %ld", &start, &lines) == 2) {
            Cell& startUp = figures->cells[START_UP];
            if (startUp.state == Cell::EMPTY) {
                startUp = Cell{Cell::DONE, start, start, 0, 0, 0, ""};
                figures->lines = lines;
            }
        } else if (std::sscanf(line, "RESULT %d %d %lf %lf %lf %lf %lf", &action, &runs, &cell.freeze,
                               &cell.freezeMax, &cell.wall, &cell.open, &cell.openMax) == 7 &&
                   action > START_UP && action < ACTION_COUNT) {
            cell.state = Cell::DONE;
            figures->cells[action] = cell;
            settled = action;
        } else if (std::sscanf(line, "TIMEOUT %d", &action) == 1 && action >= 0 && action < ACTION_COUNT) {
            figures->cells[action].state = Cell::TIMED_OUT;
            settled = action == START_UP ? last : action;
        } else if (std::sscanf(line, "FAILED %d %n", &action, &used) == 1 && action >= 0 && action < ACTION_COUNT) {
            figures->cells[action].state = Cell::FAILED;
            figures->cells[action].why = line + used;
            settled = action == START_UP ? last : action;
        } else if (std::sscanf(line, "REBUILD %lf %lf", &figures->rebuildWhole, &figures->rebuildSame) == 2) {
            // the list's own rebuild, printed with the long texts
        } else if (std::strcmp(line, "END") == 0) {
            settled = last;
        }
    }
    if (in)
        std::fclose(in);
    if (settled < first) {
        // The child ended without a word: ended at its bound, or broken.
        Cell& cell = figures->cells[first];
        cell.state = exitCode == -1 ? Cell::TIMED_OUT : Cell::FAILED;
        cell.why = "the case process ended with code " + std::to_string(exitCode);
        settled = first;
    }
    return settled + 1;
}

void RunCase(CaseFigures* figures, int first, int last, const std::string& folder)
{
    std::printf("%s events, %s:", WithCommas(figures->events).c_str(), MixName(figures->mix));
    std::fflush(stdout);
    const double began = Now();
    for (int next = first; next <= last;) {
        const std::string results = folder + "\\results.txt";
        DeleteFileA(results.c_str());
        int code = RunChild(*figures, next, last, folder);
        next = ReadResults(results, figures, next, last, code);
        if (next <= last)
            std::printf(" (again from action %d)", next);
        std::fflush(stdout);
    }
    std::printf(" %.0f s\n", Now() - began);
}

// ---- The tables ----

double TargetFor(int events)
{
    return events == 10000 ? TARGET_10K_MS : events == 100000 ? TARGET_100K_MS : 0;
}

void PrintSizeHeadings(const std::vector<const CaseFigures*>& cases)
{
    std::printf("%-42s", "");
    for (const CaseFigures* c : cases) {
        char heading[64];
        double target = TargetFor(c->events);
        if (target > 0)
            std::snprintf(heading, sizeof heading, "%s events, <= %.0f ms", WithCommas(c->events).c_str(), target);
        else
            std::snprintf(heading, sizeof heading, "%s events", WithCommas(c->events).c_str());
        std::printf(" %-24s", heading);
    }
    std::printf("\n%-42s", "");
    for (const CaseFigures* c : cases)
        std::printf(" %-24s", TargetFor(c->events) > 0 ? "  median  longest  ok" : "  median  longest");
    std::printf("\n");
}

// One cell: median and longest, and against the target when there is one.
void PrintCell(const Cell& cell, double median, double longest, double target)
{
    char text[64];
    switch (cell.state) {
    case Cell::EMPTY: std::snprintf(text, sizeof text, "%8s", "-"); break;
    case Cell::TIMED_OUT:
        std::snprintf(text, sizeof text, "> %.0f%s", Milliseconds(ACTION_BOUND_S), target > 0 ? "      no" : "");
        break;
    case Cell::FAILED: std::snprintf(text, sizeof text, "%8s", "failed"); break;
    case Cell::DONE:
        std::snprintf(text, sizeof text, "%8.1f %8.1f%s", median, longest,
                      target <= 0 ? "" : median <= target ? "  yes" : "  no");
        break;
    }
    std::printf(" %-24s", text);
}

void PrintMixTable(EventMix mix, const std::vector<CaseFigures>& all)
{
    std::vector<const CaseFigures*> cases;
    for (const CaseFigures& c : all)
        if (c.mix == mix)
            cases.push_back(&c);
    if (cases.empty())
        return;
    std::printf("\nEvents %s\n", MixName(mix));
    PrintSizeHeadings(cases);
    std::printf("%-42s", "list lines after the start");
    for (const CaseFigures* c : cases)
        std::printf(" %8ld%16s", c->lines, "");
    std::printf("\n%-42s", ACTION_NAMES[START_UP]);
    for (const CaseFigures* c : cases) {
        const Cell& cell = c->cells[START_UP];
        if (cell.state == Cell::TIMED_OUT)
            std::printf(" > %-22.0f", Milliseconds(START_BOUND_S));
        else
            PrintCell(cell, cell.freeze, cell.freeze, 0);
    }
    std::printf("\n");
    for (int action = ESCAPE_IN_EDITOR; action <= MIDNIGHT; ++action) {
        std::printf("%-42s", ACTION_NAMES[action]);
        for (const CaseFigures* c : cases) {
            const Cell& cell = c->cells[action];
            PrintCell(cell, cell.freeze, cell.freezeMax, TargetFor(c->events));
        }
        std::printf("\n");
        if (action == ESCAPE_IN_EDITOR || action == ADD_IN_EDITOR) {
            std::printf("%-42s", "    of which until the editor is shown");
            for (const CaseFigures* c : cases) {
                // A run past its bound tells nothing of where the time went.
                Cell cell = c->cells[action];
                if (cell.state == Cell::TIMED_OUT)
                    cell.state = Cell::EMPTY;
                PrintCell(cell, cell.open, cell.openMax, 0);
            }
            std::printf("\n");
        }
    }
}

void PrintWallTable(const std::vector<CaseFigures>& all)
{
    std::printf("\nWall time from the cause until the window was idle again, ms (median)\n%-42s", "");
    for (const CaseFigures& c : all)
        if (c.mix != EventMix::LongTexts)
            std::printf(" %6d%c", c.events / 1000,
                        c.mix == EventMix::Spread ? 'k' : c.mix == EventMix::FifthInWeek ? 'w' : 'r');
    std::printf("\n");
    for (int action = ESCAPE_IN_EDITOR; action <= MIDNIGHT; ++action) {
        std::printf("%-42s", ACTION_NAMES[action]);
        for (const CaseFigures& c : all) {
            if (c.mix == EventMix::LongTexts)
                continue;
            const Cell& cell = c.cells[action];
            if (cell.state == Cell::DONE)
                std::printf(" %7.0f", cell.wall);
            else
                std::printf(" %7s", cell.state == Cell::TIMED_OUT ? ">bound" : "-");
        }
        std::printf("\n");
    }
    std::printf("(k: spread, w: a fifth in the week, r: spread and 10,000 repeating; thousands of events)\n");
}

void PrintLongTexts(const CaseFigures& c)
{
    const Cell& cell = c.cells[LONG_TEXTS_AT_MIDNIGHT];
    std::printf("\nList rebuilt with 50 events of 243 characters of two-letter words (look-ahead of one day,\n"
                "default font), by the midnight refresh into the next such day, ms:\n%-42s",
                ACTION_NAMES[LONG_TEXTS_AT_MIDNIGHT]);
    PrintCell(cell, cell.freeze, cell.freezeMax, TARGET_LONG_TEXTS_MS);
    std::printf("  (<= %.0f ms; %ld list lines at the start)\n", TARGET_LONG_TEXTS_MS, c.lines);
    if (c.rebuildWhole < 0)
        return;
    std::printf("    of which the list's own rebuild, timed in the window (median of %d):\n", REBUILD_RUNS);
    std::printf("      into an emptied list: %.2f ms  %s;  with nothing changed: %.2f ms\n", c.rebuildWhole,
                c.rebuildWhole <= TARGET_LONG_TEXTS_MS ? "yes" : "no", c.rebuildSame);
}

void PrintFailures(const std::vector<CaseFigures>& all)
{
    for (const CaseFigures& c : all)
        for (int action = 0; action < ACTION_COUNT; ++action)
            if (c.cells[action].state == Cell::FAILED || !c.cells[action].why.empty())
                std::printf("note: %s events, %s, %s: %s\n", WithCommas(c.events).c_str(), MixName(c.mix),
                            ACTION_NAMES[action], c.cells[action].why.c_str());
}

// [--repeating] [EVENTS...]: the profile sizes, 1,000, 10,000 and 100,000
// when none is named; --repeating runs them with 10,000 repeating events
// besides, instead of the other mixes.
int RunBench(int count, char** arguments)
{
    std::vector<int> sizes;
    bool repeating = false;
    for (int i = 1; i < count; ++i) {
        if (std::strcmp(arguments[i], "--repeating") == 0)
            repeating = true;
        else if (std::atoi(arguments[i]) > 0)
            sizes.push_back(std::atoi(arguments[i]));
    }
    if (sizes.empty())
        sizes.assign(std::begin(DEFAULT_SIZES), std::end(DEFAULT_SIZES));

    BenchDate today = DateAfter(0);
    std::printf("refresh_bench: the time the main window did not answer, its clock on %s\n"
                "(up to %d runs of each action, fewer once its runs took %.0f s; a run is abandoned after %.0f s)\n\n",
                DateInWords(today).c_str(), RUNS, RUNS_BUDGET_S, ACTION_BOUND_S);
    TempFolder folder;
    std::vector<CaseFigures> all;
    std::vector<EventMix> mixes = {EventMix::Spread, EventMix::FifthInWeek};
    if (repeating)
        mixes = {EventMix::SpreadAndRepeating};
    for (EventMix mix : mixes)
        for (int events : sizes)
            all.push_back(CaseFigures{mix, events, -1, {}});
    if (!repeating)
        all.push_back(CaseFigures{EventMix::LongTexts, LONG_TEXTS_PER_DAY * LONG_TEXT_DAYS, -1, {}});
    for (CaseFigures& c : all) {
        if (c.mix == EventMix::LongTexts)
            RunCase(&c, LONG_TEXTS_AT_MIDNIGHT, LONG_TEXTS_AT_MIDNIGHT, folder.path());
        else
            RunCase(&c, ESCAPE_IN_EDITOR, MIDNIGHT, folder.path());
    }

    std::printf("\nms the window did not answer: the median and the longest wait of the runs; \"ok\" compares the "
                "median\nwith the target; \"> %.0f\": a run did not end within its bound\n",
                Milliseconds(ACTION_BOUND_S));
    PrintMixTable(EventMix::Spread, all);
    PrintMixTable(EventMix::FifthInWeek, all);
    PrintMixTable(EventMix::SpreadAndRepeating, all);
    if (!repeating)
        PrintLongTexts(all.back());
    PrintWallTable(all);
    PrintFailures(all);
    return 0;
}

}  // namespace

int main(int count, char** arguments)
{
    if (count == 7 && std::strcmp(arguments[1], "--case") == 0)
        return RunCaseProcess(arguments);
    return RunBench(count, arguments);
}
