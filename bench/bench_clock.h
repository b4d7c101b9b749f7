// The benchmarks' clock: seconds from a fixed start, as finely as the
// system counts (the performance counter on Win32), and the median of
// timed runs.
#pragma once
#include <cstdlib>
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

// The median of count times; the times are sorted in place.
inline double Median(double* times, int count)
{
    std::qsort(times, static_cast<size_t>(count), sizeof *times, [](const void* a, const void* b) {
        double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
        return x < y ? -1 : x > y ? 1 : 0;
    });
    return times[count / 2];
}
