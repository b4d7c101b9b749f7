// Profile load and save with 0 to 3.4 million events, measured inside the
// program under Wine, next to the key-by-key way through the system's
// profile functions. Each size runs in a process of its own, so that its
// peak memory is its own. Run: profile_bench (prints a table).
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/bench_clock.h"
#include "app/app_globals.h"
#include "app/system_clock.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "settings/settings.h"
#include "tests/settings/profile_reference.h"
#include "view/event_lines.h"

namespace {

// The memory the process has touched, now or at its peak. Wine keeps no peak
// of the private bytes (its PeakPagefileUsage is the current value), but its
// peak working set is a true one, as Windows' is.
SIZE_T MemoryInUse(bool peak)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

// Written a megabyte at a time, so that making the file sets no peak of its own.
void WriteProfile(const char* path, int count, const char* tail)
{
    std::string text = "[General]\r\nUseTray=0\r\nLookAhead=8\r\n[Events]\r\n";
    char line[128];
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written;
    for (int n = 0; n <= count; ++n) {
        if (n == count || text.size() > (1u << 20)) {
            WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
            text.clear();
        }
        if (n == count)
            break;
        // Yearly and coming one-off events, and now and then a past one to purge.
        int year = n % 3 == 0 ? 0 : (n % 97 == 0 ? 2020 : 2027);
        std::snprintf(line, sizeof line, "Item%d=%02d/%02d/%04d Event number %d with some text%s\r\n", n,
                      n % 12 + 1, n % 28 + 1, year, n, tail);
        text += line;
    }
    CloseHandle(file);
}

int CountWidth(const char*, int length, void*) { return length * 6; }
void DropLine(const char*, void* context) { ++*static_cast<int*>(context); }

// The start-up work after the load: the grid and the list's lines.
void StartUpWork()
{
    BuildMonthGrid();
    int lines = 0;
    LineSink sink = {CountWidth, DropLine, &lines, 1200};
    ComposeEventLines(sink, Events, Today, LookAheadTable, GeneralSettings.LookAhead, GeneralSettings.BulletChar);
}

constexpr int LARGE_COUNT = 3400000;

// One size: prints "count load startup save peakKB refLoad refSave".
int MeasureOne(int count, bool withReference)
{
    // The largest case is a diary of decades: 3.4 million events in a 263 MB file.
    const char* tail = count >= LARGE_COUNT ? " at the town hall." : "";
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::snprintf(ProfilePath, sizeof ProfilePath, "%sdaymark-bench-%d.ini", folder, count);
    WriteProfile(ProfilePath, count, tail);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(ProfilePath, GetFileExInfoStandard, &data);
    ReadLocalClock = ReadSystemClock;
    ComputeToday();
    SIZE_T baseline = MemoryInUse(false);

    double start = Now();
    LoadSettings();
    double loaded = Now();
    StartUpWork();
    double started = Now();
    AppState.dirty = 1;
    SaveSettings();
    double saved = Now();
    SIZE_T peak = MemoryInUse(true);

    double referenceLoad = -1, referenceSave = -1;
    if (withReference) {
        char reference[MAX_PATH + 32];
        std::snprintf(reference, sizeof reference, "%s.ref", ProfilePath);
        WriteProfile(reference, count, tail);
        double t0 = Now();
        EventList* list = ReferenceLoad(reference);
        double t1 = Now();
        ReferenceSave(list, reference);
        double t2 = Now();
        referenceLoad = t1 - t0;
        referenceSave = t2 - t1;
        DestroyEventList(list);
        DeleteFileA(reference);
    }
    std::printf("%d %.6f %.6f %.6f %lu %.6f %.6f %lu\n", count, loaded - start, started - loaded, saved - started,
                static_cast<unsigned long>((peak > baseline ? peak - baseline : 0) / 1024), referenceLoad,
                referenceSave, static_cast<unsigned long>(data.nFileSizeLow / 1024));
    DeleteFileA(ProfilePath);
    for (const char* suffix : {".bak", ".tmp"}) {
        char side[MAX_PATH + 8];
        std::snprintf(side, sizeof side, "%s%s", ProfilePath, suffix);
        DeleteFileA(side);
    }
    return 0;
}

bool RunChild(const char* self, int count, bool withReference, char* output, size_t size)
{
    char command[MAX_PATH + 64];
    std::snprintf(command, sizeof command, "\"%s\" %d %d", self, count, withReference ? 1 : 0);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    bool started = CreateProcessA(self, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    DWORD total = 0, got = 0;
    while (started && total + 1 < size && ReadFile(readEnd, output + total, DWORD(size - 1 - total), &got, nullptr) && got)
        total += got;
    output[total] = '\0';
    CloseHandle(readEnd);
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    return started;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return MeasureOne(std::atoi(argv[1]), argv[2][0] == '1');
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::printf("%8s %10s %10s %10s %10s %10s %10s %8s %8s %10s\n", "events", "load s", "startup s", "save s",
                "peak KB", "ref load", "ref save", "load x", "save x", "file KB");
    for (int count : {0, 1000, 10000, 100000, LARGE_COUNT}) {
        char output[512];
        // The key-by-key way takes minutes at 100,000 events; it is measured up to 10,000.
        if (!RunChild(self, count, count <= 10000, output, sizeof output))
            continue;
        int n;
        double load, startup, save, refLoad, refSave;
        unsigned long peak, fileSize;
        if (std::sscanf(output, "%d %lf %lf %lf %lu %lf %lf %lu", &n, &load, &startup, &save, &peak, &refLoad,
                        &refSave, &fileSize) != 8)
            continue;
        char loadRatio[16] = "-", saveRatio[16] = "-";
        if (refLoad > 0 && load > 0)
            std::snprintf(loadRatio, sizeof loadRatio, "%.0f", refLoad / load);
        if (refSave > 0 && save > 0)
            std::snprintf(saveRatio, sizeof saveRatio, "%.0f", refSave / save);
        std::printf("%8d %10.4f %10.4f %10.4f %10lu %10.3f %10.3f %8s %8s %10lu\n", n, load, startup, save, peak,
                    refLoad, refSave, loadRatio, saveRatio, fileSize);
        std::fflush(stdout);
    }
    return 0;
}
