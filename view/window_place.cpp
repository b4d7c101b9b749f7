#include "view/window_place.h"
#include "base/proc_address.h"

WorkAreaFunction WorkAreaFor = SystemWorkAreaFor;

namespace {

// MONITORINFO and the calls of systems with several monitors (Windows 98
// and 2000 on), looked up so that the program starts where they are missing.
struct MonitorRecord {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
constexpr DWORD NEAREST_MONITOR = 2;  // MONITOR_DEFAULTTONEAREST

using MonitorFromRectFunction = HANDLE(WINAPI*)(const RECT*, DWORD);
using GetMonitorInfoFunction = BOOL(WINAPI*)(HANDLE, MonitorRecord*);

bool MonitorWorkArea(const RECT& frame, RECT* area)
{
    HMODULE user = GetModuleHandleA("USER32.DLL");
    auto fromRect = user ? ProcAs<MonitorFromRectFunction>(GetProcAddress(user, "MonitorFromRect")) : nullptr;
    auto info = user ? ProcAs<GetMonitorInfoFunction>(GetProcAddress(user, "GetMonitorInfoA")) : nullptr;
    if (!fromRect || !info)
        return false;
    HANDLE monitor = fromRect(&frame, NEAREST_MONITOR);
    MonitorRecord record = {};
    record.cbSize = sizeof record;
    if (!monitor || !info(monitor, &record))
        return false;
    *area = record.rcWork;
    return true;
}

// The start of a span of the given length moved, only as far as needed,
// into [areaStart, areaEnd); a span longer than the area starts with it.
LONG StartInside(LONG start, LONG length, LONG areaStart, LONG areaEnd)
{
    if (start + length > areaEnd)
        start = areaEnd - length;
    if (start < areaStart)
        start = areaStart;
    return start;
}

}  // namespace

bool SystemWorkAreaFor(const RECT& frame, RECT* area)
{
    return MonitorWorkArea(frame, area) || SystemParametersInfoA(SPI_GETWORKAREA, 0, area, 0);
}

void KeepInsideWorkArea(HWND window)
{
    RECT work, frame;
    if (!GetWindowRect(window, &frame) || !WorkAreaFor(frame, &work))
        return;
    LONG left = StartInside(frame.left, frame.right - frame.left, work.left, work.right);
    LONG top = StartInside(frame.top, frame.bottom - frame.top, work.top, work.bottom);
    if (left != frame.left || top != frame.top)
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
