#include "app/subscriptions.h"
#include <wininet.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "app/app_globals.h"
#include "app/calendar_refresh.h"
#include "app/program_end.h"
#include "app/system_clock.h"
#include "app/system_time_zone.h"
#include "base/format_text.h"
#include "base/messages.h"
#include "base/proc_address.h"
#include "base/program.h"
#include "calendar/event_store.h"
#include "calendar/ics_code_page.h"
#include "calendar/ics_import.h"
#include "calendar/ics_reader.h"
#include "calendar/imported_events.h"
#include "calendar/repeating_events.h"
#include "companion/companion_bridge.h"
#include "settings/settings.h"
#include "settings/subscriptions.h"

namespace {

// One read of one source: filled on its thread, read on the window's.
struct SourceFetch {
    int32_t source;
    char address[SUBSCRIPTION_ADDRESS_SIZE];
    SourceKind kind;
    char* data;  // malloc'd; null when the read failed
    DWORD size;
    char error[SUBSCRIPTION_ERROR_SIZE];
    HWND window;  // the window that started it
    SourceFetch* next;  // waiting while a companion dialog has the events
    int slot;           // in the table of reads in flight, below
    LONG number;
};

bool Started;  // the first window read every source; a re-created one does not again
// The open Subscriptions dialog, or null when nobody is to be told of a change.
HWND Watcher;
// Head of the parked reads, linked through next. It belongs to no window, so the reads outlive a
// window that is made anew.
SourceFetch* Waiting;

// The reads on their way back. Their message carries a slot of this table
// and the read's number, never a pointer, so a message posted from another
// program cannot hand the window memory. Whoever first swaps a slot's
// number for 0 owns the read: the window for the message, or the thread
// whose message could not be posted.
constexpr int READS_IN_FLIGHT_MAX = 64;
struct ReadInFlight {
    SourceFetch* read;
    volatile LONG number;  // 0 for a free slot
};
ReadInFlight InFlight[READS_IN_FLIGHT_MAX];
LONG LastReadNumber;

// Frees the block together with its bytes; null is accepted.
void FreeRead(SourceFetch* read)
{
    if (read) {
        std::free(read->data);
        std::free(read);
    }
}

// The text goes in as an argument, not as the format, so a percent sign in it is harmless.
void SetError(SourceFetch* read, const char* text)
{
    FormatBounded(read->error, sizeof read->error, "%s", text);
}

// Grows a buffer to hold `needed` bytes, doubling; false at the limit or out of memory.
bool Grow(SourceFetch* read, DWORD* capacity, DWORD needed)
{
    // The capacity belongs to the caller and starts at 0, so the first call allocates even for a
    // single byte.
    if (needed <= *capacity)
        return true;
    if (needed > ICS_FILE_SIZE_LIMIT) {
        SetError(read, "The calendar is larger than 64 MB, more than any calendar, so Daymark did not read it.");
        return false;
    }
    // Starts at 64 KB and doubles: 200000 bytes needed from nothing goes 65536, 131072, 262144.
    // The step to the limit replaces a doubling that would pass it, and the loop ends because
    // needed is already known to be within the limit.
    DWORD grown = *capacity ? *capacity : 65536;
    while (grown < needed)
        grown = grown > ICS_FILE_SIZE_LIMIT / 2 ? ICS_FILE_SIZE_LIMIT : grown * 2;
    char* bigger = static_cast<char*>(std::realloc(read->data, grown));
    // A failed realloc leaves the old block in read->data, still owned by the read and freed by
    // DropData or FreeRead.
    if (!bigger) {
        SetError(read, "Daymark has not enough memory to read the calendar.");
        return false;
    }
    read->data = bigger;
    *capacity = grown;
    return true;
}

// TakeRead takes non-null data as success, so a partial read has to be dropped for its error to be
// shown.
void DropData(SourceFetch* read)
{
    std::free(read->data);
    read->data = nullptr;
    read->size = 0;
}

// ---- A file on a disk ----

void ReadSourceFile(SourceFetch* read)
{
    // Sharing for writing lets the file be read while another program has it open for changes.
    HANDLE file = CreateFileA(read->address, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        SetError(read, "Daymark could not open the file. It may have been moved or deleted.");
        return;
    }
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    DWORD capacity = 0;
    // INVALID_FILE_SIZE can also be the true low half of a huge size, so the last error decides.
    // With no error the next test turns the file away as too large.
    if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        SetError(read, "Daymark could not read the size of the file.");
    } else if (high != 0 || size > ICS_FILE_SIZE_LIMIT) {
        // One byte is asked for when the file is empty, so that data is not null and the empty
        // text reaches the calendar reader instead of counting as a failed read.
        SetError(read, "The file is larger than 64 MB, more than any calendar file, so Daymark did not read it.");
    } else if (Grow(read, &capacity, size > 0 ? size : 1)) {
        DWORD got = 0;
        // Fewer bytes than the size taken before, as when the file was cut short meanwhile, count
        // as a failure, so a part is not taken for the whole.
        if (!ReadFile(file, read->data, size, &got, nullptr) || got != size) {
            SetError(read, "Reading the file failed.");
            DropData(read);
        } else {
            read->size = got;
        }
    }
    CloseHandle(file);
}

// ---- A web address, through the system's internet library ----

using InternetOpenFunction = HINTERNET(WINAPI*)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD);
using InternetOpenUrlFunction = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR);
using InternetReadFileFunction = BOOL(WINAPI*)(HINTERNET, LPVOID, DWORD, LPDWORD);
using InternetSetOptionFunction = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, DWORD);
using InternetCloseHandleFunction = BOOL(WINAPI*)(HINTERNET);
using HttpQueryInfoFunction = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, LPDWORD, LPDWORD);

// WININET's functions, looked up at run time so that the program starts without the library. After
// a successful LoadInternet, setOption and queryInfo may still be null and must be tested before
// use; the other four are present. The caller frees the library.
struct Internet {
    HMODULE library;
    InternetOpenFunction open;
    InternetOpenUrlFunction openUrl;
    InternetReadFileFunction readFile;
    InternetSetOptionFunction setOption;
    InternetCloseHandleFunction close;
    HttpQueryInfoFunction queryInfo;
};

// WININET.DLL from the system folder; false where there is none (Win32s, a
// bare Windows 95).
bool LoadInternet(Internet* net)
{
    *net = Internet{};
    // The directory is at most 259 characters here, and the name adds 12 and a null: 272 bytes of
    // the 276.
    char path[MAX_PATH + 16];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    lstrcpynA(path + length, "\\WININET.DLL", static_cast<int>(sizeof path - length));
    // The full path keeps the loader from searching other folders for the name.
    net->library = LoadLibraryA(path);
    if (!net->library)
        return false;
    net->open = ProcAs<InternetOpenFunction>(GetProcAddress(net->library, "InternetOpenA"));
    net->openUrl = ProcAs<InternetOpenUrlFunction>(GetProcAddress(net->library, "InternetOpenUrlA"));
    net->readFile = ProcAs<InternetReadFileFunction>(GetProcAddress(net->library, "InternetReadFile"));
    net->setOption = ProcAs<InternetSetOptionFunction>(GetProcAddress(net->library, "InternetSetOptionA"));
    net->close = ProcAs<InternetCloseHandleFunction>(GetProcAddress(net->library, "InternetCloseHandle"));
    net->queryInfo = ProcAs<HttpQueryInfoFunction>(GetProcAddress(net->library, "HttpQueryInfoA"));
    // Without one of these four there is no download, so the library is given back and the result
    // is the same as if it were missing.
    if (net->open && net->openUrl && net->readFile && net->close)
        return true;
    FreeLibrary(net->library);
    net->library = nullptr;
    return false;
}

const char NO_INTERNET[] = "This system has no internet library (WININET.DLL), so Daymark cannot read calendars "
                           "from the web. Calendar files on a disk can still be followed.";

// The caller passes GetLastError's value straight after the failing call, before another call can
// replace it.
void TellNetError(SourceFetch* read, DWORD error)
{
    switch (error) {
    case ERROR_INTERNET_TIMEOUT: SetError(read, "The server did not answer in time."); break;
    case ERROR_INTERNET_NAME_NOT_RESOLVED: SetError(read, "The server's name was not found."); break;
    case ERROR_INTERNET_CANNOT_CONNECT: SetError(read, "Daymark could not connect to the server."); break;
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET: SetError(read, "The server broke off the connection."); break;
    default:
        FormatBounded(read->error, sizeof read->error, "The download failed (error %lu).",
                      static_cast<unsigned long>(error));
    }
}

// Set on the session before the address is opened, because handles opened from a session take over
// its time-outs. Without setOption the library's own defaults stay.
void SetTimeouts(const Internet& net, HINTERNET session)
{
    if (!net.setOption)
        return;
    DWORD wait = SUBSCRIPTION_NET_TIMEOUT;
    net.setOption(session, INTERNET_OPTION_CONNECT_TIMEOUT, &wait, sizeof wait);
    net.setOption(session, INTERNET_OPTION_SEND_TIMEOUT, &wait, sizeof wait);
    net.setOption(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &wait, sizeof wait);
}

// An answer other than 200 is the server's refusal.
bool AnsweredOk(const Internet& net, HINTERNET url, SourceFetch* read)
{
    DWORD status = 0, length = sizeof status;
    // When the status cannot be asked for, the answer is let through and the calendar reader
    // judges the content.
    if (!net.queryInfo || !net.queryInfo(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
        return true;
    if (status == 200)
        return true;
    FormatBounded(read->error, sizeof read->error, "The server answered with status %lu instead of the calendar.",
                  static_cast<unsigned long>(status));
    return false;
}

// Appends blocks of up to 32768 bytes until the server has no more. The return inside the loop is
// the one way out that keeps the bytes; each break sets an error first and falls to DropData, so
// half a download is not handed on.
void ReadBody(const Internet& net, HINTERNET url, SourceFetch* read)
{
    DWORD started = GetTickCount();
    DWORD capacity = 0;
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps to 0. The test runs between
        // blocks, so a block being waited for may overrun the limit by its own time-out.
        if (GetTickCount() - started > SUBSCRIPTION_TOTAL_TIMEOUT) {
            SetError(read, "The download took longer than 2 minutes, so Daymark gave it up.");
            break;
        }
        // Room for a full block is made before each read. This also gives an empty answer a
        // non-null buffer, so it goes to the calendar reader as an empty text.
        if (!Grow(read, &capacity, read->size + 32768))
            break;
        DWORD got = 0;
        if (!net.readFile(url, read->data + read->size, 32768, &got)) {
            TellNetError(read, GetLastError());
            break;
        }
        // A successful read of no bytes is the library's sign for the end of the data.
        if (got == 0)
            return;
        read->size += got;
    }
    DropData(read);
}

// Each failure leaves its text in read->error and data null. Execution then runs through one
// clean-up at the end, whose tests fit however far it got.
void DownloadSource(SourceFetch* read)
{
    Internet net;
    if (!LoadInternet(&net)) {
        SetError(read, NO_INTERNET);
        return;
    }
    char address[SUBSCRIPTION_ADDRESS_SIZE + 8];
    HINTERNET session = nullptr, url = nullptr;
    if (!DownloadAddress(read->address, address, sizeof address)) {
        SetError(read, "The address is too long.");
    } else if (!(session = net.open("Daymark", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0))) {
        TellNetError(read, GetLastError());
    } else {
        SetTimeouts(net, session);
        // A refresh has to see the server's present calendar, so the cache is neither used nor
        // filled. No dialogs are allowed, as this runs on a worker thread behind the user's back.
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                      INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_PRAGMA_NOCACHE;
        url = net.openUrl(session, address, nullptr, 0, flags, 0);
        if (!url)
            TellNetError(read, GetLastError());
        else if (AnsweredOk(net, url, read))
            ReadBody(net, url, read);
    }
    // Children before parents: the address handle, the session, and last the library that holds
    // the code of close.
    if (url)
        net.close(url);
    if (session)
        net.close(session);
    FreeLibrary(net.library);
}

void ReadSourceBytes(SourceFetch* read)
{
    if (read->kind == SOURCE_WEB)
        DownloadSource(read);
    else
        ReadSourceFile(read);
}

// Takes a free slot for a read; false when every slot is taken.
bool PutInFlight(SourceFetch* read)
{
    for (int slot = 0; slot < READS_IN_FLIGHT_MAX; ++slot) {
        if (InFlight[slot].number == 0) {
            LONG number = ++LastReadNumber;
            if (number <= 0)
                number = LastReadNumber = 1;
            read->slot = slot;
            read->number = number;
            InFlight[slot].read = read;
            InterlockedExchange(&InFlight[slot].number, number);
            return true;
        }
    }
    return false;
}

// The read of a slot and number, now owned by the caller; null when there
// is none (a message from outside) or it is owned already.
SourceFetch* TakeFromFlight(WPARAM slot, LPARAM number)
{
    if (slot >= static_cast<WPARAM>(READS_IN_FLIGHT_MAX) || number <= 0 || number > LONG_MAX)
        return nullptr;
    SourceFetch* read = InFlight[slot].read;
    LONG expected = static_cast<LONG>(number);
    if (InterlockedCompareExchange(&InFlight[slot].number, 0, expected) != expected)
        return nullptr;
    return read;
}

// Hands the read to the window; where no message can be posted, the read
// is dropped here, unless the window took it meanwhile. False when not posted.
bool PostRead(HWND window, SourceFetch* read)
{
    if (PostMessageA(window, MSG_SUBSCRIPTION_READ, static_cast<WPARAM>(read->slot), read->number))
        return true;
    if (TakeFromFlight(static_cast<WPARAM>(read->slot), read->number) == read)
        FreeRead(read);
    return false;
}

DWORD WINAPI ReadSourceThread(void* context)
{
    SourceFetch* read = static_cast<SourceFetch*>(context);
    ReadSourceBytes(read);
    // The window of this moment: the options may have made it anew
    // meanwhile. The first reads start while it is being made.
    HWND window = AppState.mainWindow ? static_cast<HWND>(AppState.mainWindow) : read->window;
    PostRead(window, read);
    return 0;
}

// ---- Back on the window thread ----

void TellWatcher()
{
    // Posted rather than sent, so the dialog redraws after the present change is finished.
    if (Watcher)
        PostMessageA(Watcher, MSG_SUBSCRIPTION_STATE, 0, 0);
}

void NowText(char* out, size_t size)
{
    std::tm now{};
    if (!ReadLocalClock(&now)) {
        if (size)
            out[0] = '\0';
        return;
    }
    FormatBounded(out, size, "%02d/%02d/%04d %02d:%02d", now.tm_mon + 1, now.tm_mday, now.tm_year + 1900, now.tm_hour,
                  now.tm_min);
}

// Reads the bytes into the lists as the source's events; true when they changed.
bool TakeSourceEvents(SourceFetch* read, Subscription* item)
{
    ReadSystemTimeZone();
    ImportTarget target = {};
    IcsReadOptions options = {Today, &SYSTEM_CODE_PAGE, LocalFromUtcBySystemZone, nullptr, nullptr, true,
                              nullptr, nullptr};
    // The target must be set up before SetImportSinks ties it to the options, and both before
    // ReadIcsText starts to deliver events.
    BeginImport(&target, Events);
    BeginSeriesImport(&target, &RepeatingEvents);
    BeginSourceImport(&target, &ImportedEvents, read->source);
    SetImportSinks(&options, &target);
    IcsReadSummary summary = {};
    // Compared at the end, this count covers both the events the text brought and those
    // FinishSourceImport removed, so a refresh with nothing new causes no redraw.
    uint32_t before = EventChangeCount;
    bool taken = ReadIcsText(read->data, read->size, options, &summary);
    // Only a whole calendar drops what the source no longer has.
    bool whole = taken && summary.sawCalendar && !summary.endedEarly;
    // Called after a failed or broken read too, with whole false, so that the import is closed and
    // the source's missing events stay.
    FinishSourceImport(&target, whole);
    EndImport(&target);
    char now[SUBSCRIPTION_REFRESHED_SIZE];
    NowText(now, sizeof now);
    if (!taken)
        FormatBounded(item->error, sizeof item->error, "%s: Daymark had not enough memory to read the calendar.", now);
    else if (!summary.sawCalendar)
        FormatBounded(item->error, sizeof item->error, "%s: What came is no calendar (iCalendar).", now);
    else if (summary.endedEarly)
        FormatBounded(item->error, sizeof item->error, "%s: The calendar broke off before its end.", now);
    else
        item->error[0] = '\0';
    // A calendar that broke off gets both a time here and an error above. The dialog uses that
    // pair to say that the last read failed but events are kept.
    if (summary.sawCalendar)
        FormatBounded(item->refreshed, sizeof item->refreshed, "%s", now);
    return EventChangeCount != before;
}

// Takes over the read and frees it on both paths.
void TakeRead(HWND window, SourceFetch* read)
{
    Subscription* item = FindSubscription(&Subscriptions, read->source);
    // Removed, or another source under that number, meanwhile.
    if (!item || std::strcmp(item->address, read->address) != 0) {
        FreeRead(read);
        return;
    }
    // Cleared before the outcome is known, so a failed read can be tried again at the next
    // refresh.
    item->busy = false;
    bool changed = false;
    if (read->data && Events) {
        changed = TakeSourceEvents(read, item);
    } else {
        char now[SUBSCRIPTION_REFRESHED_SIZE];
        NowText(now, sizeof now);
        FormatBounded(item->error, sizeof item->error, "%s: %s", now, read->error);
    }
    FreeRead(read);
    // The state is kept too, so the profile is written at the next save.
    AppState.dirty = 1;
    if (changed)
        ShowCalendarChange(window, SHOW_EVENTS);
    // Told even when no event changed, because the time, the error or the busy mark did.
    TellWatcher();
}

void StartRead(HWND window, Subscription* item)
{
    SourceKind kind;
    const char* refusal;
    // A read whose answer never came (its window was made anew meanwhile)
    // does not hold the source back for ever.
    DWORD longest = SUBSCRIPTION_TOTAL_TIMEOUT + 2 * SUBSCRIPTION_NET_TIMEOUT;
    if ((item->busy && GetTickCount() - item->busySince < longest) || !ClassifySource(item->address, &kind, &refusal))
        return;
    SourceFetch* read = static_cast<SourceFetch*>(std::calloc(1, sizeof(SourceFetch)));
    if (!read)
        return;
    if (!PutInFlight(read)) {
        std::free(read);
        return;
    }
    read->source = item->source;
    read->kind = kind;
    read->window = window;
    FormatBounded(read->address, sizeof read->address, "%s", item->address);
    item->busy = true;
    item->busySince = GetTickCount();
    // Win32s has no threads: a file is read at once, and the web not at all.
    HANDLE thread = nullptr;
    if (!IsWin32s) {
        DWORD id = 0;
        thread = CreateThread(nullptr, 0, ReadSourceThread, read, 0, &id);
    }
    if (thread) {
        CloseHandle(thread);
        return;
    }
    if (kind == SOURCE_WEB)
        SetError(read, NO_INTERNET);
    else
        ReadSourceFile(read);
    if (!PostRead(window, read))
        item->busy = false;
}

// A read back from its thread, or from waiting for a companion dialog.
void TakeArrivedRead(HWND window, SourceFetch* read)
{
    if (!read)
        return;
    // After the last save nothing changes any more.
    if (ProgramEnding()) {
        FreeRead(read);
        return;
    }
    // A companion dialog borrows the event list: the read waits for it.
    if (CompanionCallActive) {
        read->next = Waiting;
        Waiting = read;
        SetTimer(window, SUBSCRIPTION_RETRY_TIMER_ID, SUBSCRIPTION_RETRY_DELAY, nullptr);
        return;
    }
    TakeRead(window, read);
}

// Hours to milliseconds for SetTimer: 6 hours give 21600000. Zero hours is handled by
// RestartSubscriptionTimer, which then sets no timer.
UINT PeriodMilliseconds()
{
    return static_cast<UINT>(ClampSubscriptionHours(SubscriptionHours)) * 3600u * 1000u;
}

}  // namespace

bool WebSourcesAvailable()
{
    // The system does not gain or lose its library while the program runs.
    static int available = -1;
    // -1 means not tried yet. The library is loaded just for the test and released again; on
    // Win32s it is not tried.
    if (available < 0) {
        Internet net;
        available = !IsWin32s && LoadInternet(&net);
        if (available)
            FreeLibrary(net.library);
    }
    return available != 0;
}

void RestartSubscriptionTimer(HWND window)
{
    // Stopped first, so that a period of 0 leaves no timer running.
    KillTimer(window, SUBSCRIPTION_TIMER_ID);
    if (SubscriptionHours > 0)
        SetTimer(window, SUBSCRIPTION_TIMER_ID, PeriodMilliseconds(), nullptr);
}

void StartSubscriptions(HWND window)
{
    // Timers belong to a window, so a window made anew needs its own.
    RestartSubscriptionTimer(window);
    // Reads that waited for a companion dialog when the window was made anew.
    if (Waiting)
        SetTimer(window, SUBSCRIPTION_RETRY_TIMER_ID, SUBSCRIPTION_RETRY_DELAY, nullptr);
    if (Started)
        return;
    Started = true;
    RefreshSubscriptions(window, 0);
}

// Reads under way go on, and parked ones stay in Waiting for the next StartSubscriptions.
void StopSubscriptionTimers(HWND window)
{
    KillTimer(window, SUBSCRIPTION_TIMER_ID);
    KillTimer(window, SUBSCRIPTION_RETRY_TIMER_ID);
}

void RefreshSubscriptions(HWND window, int32_t source)
{
    for (int32_t i = 0; i < Subscriptions.count; ++i) {
        if (source == 0 || Subscriptions.items[i].source == source)
            StartRead(window, &Subscriptions.items[i]);
    }
    // After the loop, once the sources are marked busy, so the dialog can show that they are being
    // read.
    TellWatcher();
}

bool OnSubscriptionTimer(HWND window, WPARAM timer)
{
    if (timer == SUBSCRIPTION_TIMER_ID) {
        RefreshSubscriptions(window, 0);
        return true;
    }
    if (timer != SUBSCRIPTION_RETRY_TIMER_ID)
        return false;
    KillTimer(window, SUBSCRIPTION_RETRY_TIMER_ID);
    SourceFetch* waiting = Waiting;
    Waiting = nullptr;
    while (waiting) {
        SourceFetch* next = waiting->next;
        waiting->next = nullptr;
        TakeArrivedRead(window, waiting);
        waiting = next;
    }
    return true;
}

LRESULT OnSubscriptionRead(HWND window, WPARAM slot, LPARAM number)
{
    TakeArrivedRead(window, TakeFromFlight(slot, number));
    return 0;
}


void UnsubscribeAt(HWND window, int32_t index)
{
    if (index < 0 || index >= Subscriptions.count)
        return;
    // A read of nothing, whole: every event the source brought goes.
    ImportTarget target = {};
    BeginImport(&target, Events);
    BeginSeriesImport(&target, &RepeatingEvents);
    BeginSourceImport(&target, &ImportedEvents, Subscriptions.items[index].source);
    int32_t removed = FinishSourceImport(&target, true);
    EndImport(&target);
    ForgetImportedSource(&ImportedEvents, Subscriptions.items[index].source);
    // Must come last: the calls above still look up the source number at this index, which
    // afterwards holds another entry or none.
    RemoveSubscription(&Subscriptions, index);
    AppState.dirty = 1;
    if (removed > 0)
        ShowCalendarChange(window, SHOW_EVENTS);
    TellWatcher();
}

// The dialog has to pass null before it closes, or later changes would be posted to a window that
// is gone.
void SetSubscriptionWatcher(HWND dialog)
{
    Watcher = dialog;
}
