#include "app/single_instance.h"
#include "base/messages.h"

// No "Global\" or "Local\" prefix: older systems refuse a backslash, and a
// name without one is already per session where there are sessions.
static const char INSTANCE_MUTEX_NAME[] = "Daymark.SingleInstance";
static constexpr DWORD POLL_INTERVAL = 50;  // ms

static HANDLE InstanceMutex = nullptr;

static InstanceClaim FirstCopy()
{
    return InstanceClaim{true, nullptr};
}

// A later copy has no use for the mutex once it knows who runs.
static InstanceClaim LaterCopy(HWND runningWindow)
{
    if (InstanceMutex) {
        CloseHandle(InstanceMutex);
        InstanceMutex = nullptr;
    }
    return InstanceClaim{false, runningWindow};
}

// Where there are no named mutexes (Win32s), the window class alone decides,
// as it did before; there one copy starts at a time anyway.
static InstanceClaim ClaimByWindowOnly()
{
    HWND running = FindWindowA(MAIN_CLASS_NAME, nullptr);
    return running ? LaterCopy(running) : FirstCopy();
}

// A copy that ended without releasing the mutex leaves it abandoned; it is
// ours all the same.
static bool TakeMutex(DWORD milliseconds)
{
    DWORD result = WaitForSingleObject(InstanceMutex, milliseconds);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

InstanceClaim ClaimSingleInstance(DWORD waitMilliseconds)
{
    if (!InstanceMutex)
        InstanceMutex = CreateMutexA(nullptr, FALSE, INSTANCE_MUTEX_NAME);
    if (!InstanceMutex)
        return ClaimByWindowOnly();
    if (TakeMutex(0))
        return FirstCopy();
    // The holder may still be creating its window, or be about to end.
    DWORD started = GetTickCount();
    for (;;) {
        if (HWND running = FindWindowA(MAIN_CLASS_NAME, nullptr))
            return LaterCopy(running);
        if (GetTickCount() - started >= waitMilliseconds)
            break;
        if (TakeMutex(POLL_INTERVAL))
            return FirstCopy();
    }
    return LaterCopy(nullptr);
}

void ReleaseSingleInstance()
{
    if (!InstanceMutex)
        return;
    ReleaseMutex(InstanceMutex);
    CloseHandle(InstanceMutex);
    InstanceMutex = nullptr;
}

void ShowRunningCopy(HWND runningWindow)
{
    PostMessageA(runningWindow, MSG_SHOW_INSTANCE, 0, 0);
}
