// Following calendars in the program: each source is read at start-up,
// every SubscriptionHours hours and on demand, on a thread of its own so
// that the window never waits; what was read is handed back to the window
// thread with MSG_SUBSCRIPTION_READ and read there into the event lists.
// A read that fails keeps the source's events and notes its error, which
// the Subscriptions dialog shows; no box ever opens for it.
#pragma once
#include <windows.h>
#include <cstdint>

constexpr UINT SUBSCRIPTION_TIMER_ID = 3;       // the next refresh of every source
constexpr UINT SUBSCRIPTION_RETRY_TIMER_ID = 4; // a read that came while a companion dialog had the events
constexpr UINT SUBSCRIPTION_RETRY_DELAY = 5000;
// A download's own time-outs, and the longest it may take in all.
constexpr DWORD SUBSCRIPTION_NET_TIMEOUT = 30000;  // ms, connecting, sending and each wait for data
constexpr DWORD SUBSCRIPTION_TOTAL_TIMEOUT = 120000;

// At each window creation: the refresh timer; at the first, every source is read.
void StartSubscriptions(HWND window);
void StopSubscriptionTimers(HWND window);
// The period changed: the timer runs anew.
void RestartSubscriptionTimer(HWND window);
// Starts reading one source (by its number), or every one for 0; a source
// being read already is left to finish.
void RefreshSubscriptions(HWND window, int32_t source);
// The timers of this file; false for another.
bool OnSubscriptionTimer(HWND window, WPARAM timer);
// A source's bytes (or its failure) from its thread: the message carries
// the slot and number of a read in flight; any other is ignored.
LRESULT OnSubscriptionRead(HWND window, WPARAM slot, LPARAM number);
// Removes a source and the events it brought; the refresh shows the change.
void UnsubscribeAt(HWND window, int32_t index);
// Where the system has no internet library, web addresses cannot be read.
bool WebSourcesAvailable();

// The dialog to tell when a source's state changes, or null.
void SetSubscriptionWatcher(HWND dialog);
constexpr UINT MSG_SUBSCRIPTION_STATE = WM_APP + 40;  // to the watcher: a state changed
