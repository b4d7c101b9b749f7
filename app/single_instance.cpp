#include "app/single_instance.h"
#include "base/messages.h"
#include "base/proc_address.h"

// No "Global\" or "Local\" prefix: older systems refuse a backslash, and a
// name without one is already per session where there are sessions.
static const char INSTANCE_MUTEX_NAME[] = "Daymark.SingleInstance";
static constexpr DWORD POLL_INTERVAL = 50;  // ms

static HANDLE InstanceMutex = nullptr;

static InstanceClaim FirstCopy()
{
    return InstanceClaim{true, nullptr};
}

// The mutex stays open: should the running copy refuse the hand-over, this
// copy waits on it.
static InstanceClaim LaterCopy(HWND runningWindow)
{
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

bool WaitForEndingCopy(DWORD milliseconds)
{
    // Without the mutex there is nothing to wait on; the window decides.
    if (!InstanceMutex)
        return FindWindowA(MAIN_CLASS_NAME, nullptr) == nullptr;
    return TakeMutex(milliseconds);
}

void ReleaseSingleInstance()
{
    if (!InstanceMutex)
        return;
    // Fails harmlessly in a later copy, which never owned it.
    ReleaseMutex(InstanceMutex);
    CloseHandle(InstanceMutex);
    InstanceMutex = nullptr;
}

using SendTimeoutFunction = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);

bool ShowRunningCopy(HWND runningWindow)
{
    // Win32s may lack the call; there the request is posted, as before.
    auto sendWithTimeout =
        ProcAs<SendTimeoutFunction>(GetProcAddress(GetModuleHandleA("USER32.DLL"), "SendMessageTimeoutA"));
    if (!sendWithTimeout) {
        PostMessageA(runningWindow, MSG_SHOW_INSTANCE, 0, 0);
        return true;
    }
    DWORD_PTR answer = 0;
    if (sendWithTimeout(runningWindow, MSG_SHOW_INSTANCE, 0, 0, SMTO_NORMAL, SHOW_ANSWER_WAIT, &answer))
        return static_cast<LRESULT>(answer) != SHOW_REFUSED_ENDING;
    // A window that went meanwhile belonged to a copy that ended.
    if (!IsWindow(runningWindow))
        return false;
    // Too busy to answer in time: it shows itself when it gets to it.
    PostMessageA(runningWindow, MSG_SHOW_INSTANCE, 0, 0);
    return true;
}
