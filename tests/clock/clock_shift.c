/* Moves the wall clock of a process, and of the Wine processes it starts,
   by DAYMARK_CLOCK_SHIFT seconds (signed), so that the tests can run the
   real program at any date and time. Loaded through LD_PRELOAD by the
   tests only; it shifts the realtime clocks and leaves the monotonic ones
   (timers, tick counts) alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>

/* The system's headers are left out: their declarations of these calls
   say the records are never null, which would let the compiler drop the
   checks below. */
typedef int ClockId;
enum { CLOCK_REALTIME = 0, CLOCK_REALTIME_COARSE = 5, CLOCK_REALTIME_ALARM = 8, CLOCK_TAI = 11 };
/* The native records: seconds as a long (32 bits on i386, 64 on x86_64). */
struct NativeTime {
    long seconds;
    long fraction;
};

static int64_t Shift(void)
{
    static int read;
    static int64_t shift;
    if (!read) {
        const char* text = getenv("DAYMARK_CLOCK_SHIFT");
        shift = text ? strtoll(text, NULL, 10) : 0;
        read = 1;
    }
    return shift;
}

static int IsRealtime(ClockId clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE || clock == CLOCK_REALTIME_ALARM ||
           clock == CLOCK_TAI;
}

static void* Next(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

/* The 64-bit time calls of 32-bit glibc take records that begin with a
   64-bit count of seconds. */
struct Seconds64 {
    int64_t seconds;
};

int __clock_gettime64(ClockId clock, void* time)
{
    static int (*next)(ClockId, void*);
    if (!next)
        next = (int (*)(ClockId, void*))Next("__clock_gettime64");
    int result = next(clock, time);
    if (result == 0 && time && IsRealtime(clock))
        ((struct Seconds64*)time)->seconds += Shift();
    return result;
}

int __gettimeofday64(void* time, void* zone)
{
    static int (*next)(void*, void*);
    if (!next)
        next = (int (*)(void*, void*))Next("__gettimeofday64");
    int result = next(time, zone);
    if (result == 0 && time)
        ((struct Seconds64*)time)->seconds += Shift();
    return result;
}

int64_t __time64(int64_t* out)
{
    static int64_t (*next)(int64_t*);
    if (!next)
        next = (int64_t (*)(int64_t*))Next("__time64");
    int64_t now = next(NULL) + Shift();
    if (out)
        *out = now;
    return now;
}

int clock_gettime(ClockId clock, struct NativeTime* time)
{
    static int (*next)(ClockId, struct NativeTime*);
    if (!next)
        next = (int (*)(ClockId, struct NativeTime*))Next("clock_gettime");
    int result = next(clock, time);
    if (result == 0 && time && IsRealtime(clock))
        time->seconds += (long)Shift();
    return result;
}

int gettimeofday(struct NativeTime* time, void* zone)
{
    static int (*next)(struct NativeTime*, void*);
    if (!next)
        next = (int (*)(struct NativeTime*, void*))Next("gettimeofday");
    int result = next(time, zone);
    if (result == 0 && time)
        time->seconds += (long)Shift();
    return result;
}

long time(long* out)
{
    static long (*next)(long*);
    if (!next)
        next = (long (*)(long*))Next("time");
    long now = next(NULL) + (long)Shift();
    if (out)
        *out = now;
    return now;
}
