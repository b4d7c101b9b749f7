// Profile load and save with 0 to 100,000 events, measured inside the
// program under Wine, next to the key-by-key way through the system's
// profile functions. Each size runs in a process of its own, so that its
// peak memory is its own. Run: profile_bench (prints a table).
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "app/app_globals.h"
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/month_grid.h"
#include "settings/settings.h"
#include "tests/settings/profile_reference.h"
#include "view/event_lines.h"

namespace {

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

SIZE_T PrivateBytes(bool peak)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return peak ? counters.PeakPagefileUsage : counters.PagefileUsage;
}

void WriteProfile(const char* path, int count)
{
    std::string text = "[General]\r\nUseTray=0\r\nLookAhead=8\r\n[Events]\r\n";
    char line[96];
    for (int n = 0; n < count; ++n) {
        // Yearly and coming one-off events, and now and then a past one to purge.
        int year = n % 3 == 0 ? 0 : (n % 97 == 0 ? 2020 : 2027);
        std::snprintf(line, sizeof line, "Item%d=%02d/%02d/%04d Event number %d with some text\r\n", n,
                      n % 12 + 1, n % 28 + 1, year, n);
        text += line;
    }
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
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

// One size: prints "count load startup save peakKB refLoad refSave".
int MeasureOne(int count, bool withReference)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::snprintf(ProfilePath, sizeof ProfilePath, "%sdaymark-bench-%d.ini", folder, count);
    WriteProfile(ProfilePath, count);
    ComputeToday();
    SIZE_T baseline = PrivateBytes(false);

    double start = Now();
    LoadSettings();
    double loaded = Now();
    StartUpWork();
    double started = Now();
    AppState.dirty = 1;
    SaveSettings();
    double saved = Now();
    SIZE_T peak = PrivateBytes(true);

    double referenceLoad = -1, referenceSave = -1;
    if (withReference) {
        char reference[MAX_PATH + 32];
        std::snprintf(reference, sizeof reference, "%s.ref", ProfilePath);
        WriteProfile(reference, count);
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
    std::printf("%d %.6f %.6f %.6f %lu %.6f %.6f\n", count, loaded - start, started - loaded, saved - started,
                static_cast<unsigned long>((peak > baseline ? peak - baseline : 0) / 1024), referenceLoad,
                referenceSave);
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
    std::printf("%8s %10s %10s %10s %10s %10s %10s %8s %8s\n", "events", "load s", "startup s", "save s",
                "peak KB", "ref load", "ref save", "load x", "save x");
    for (int count : {0, 1000, 10000, 100000}) {
        char output[512];
        // The key-by-key way takes minutes at 100,000 events; it is measured up to 10,000.
        if (!RunChild(self, count, count <= 10000, output, sizeof output))
            continue;
        int n;
        double load, startup, save, refLoad, refSave;
        unsigned long peak;
        if (std::sscanf(output, "%d %lf %lf %lf %lu %lf %lf", &n, &load, &startup, &save, &peak, &refLoad,
                        &refSave) != 7)
            continue;
        char loadRatio[16] = "-", saveRatio[16] = "-";
        if (refLoad > 0 && load > 0)
            std::snprintf(loadRatio, sizeof loadRatio, "%.0f", refLoad / load);
        if (refSave > 0 && save > 0)
            std::snprintf(saveRatio, sizeof saveRatio, "%.0f", refSave / save);
        std::printf("%8d %10.4f %10.4f %10.4f %10lu %10.3f %10.3f %8s %8s\n", n, load, startup, save, peak,
                    refLoad, refSave, loadRatio, saveRatio);
        std::fflush(stdout);
    }
    return 0;
}
