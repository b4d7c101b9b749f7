// The benchmarks' clock: seconds from a fixed start, as finely as the
// system counts (the performance counter on Win32).
#pragma once
#if defined(_WIN32)
#include <windows.h>
#else
#include <chrono>
#endif

inline double Now()
{
#if defined(_WIN32)
    static LARGE_INTEGER frequency;
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
#else
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
#endif
}
