// The calendars the program follows: files and web addresses read again
// every few hours, their events replacing what they brought before (see
// calendar/imported_events.h). The profile keeps them in [Subscriptions]:
//
//   [Subscriptions]
//   Item1=webcal://example.org/holidays.ics
//   Refreshed1=12/26/2026 10:15
//   Error1=
//   Item2=C:\Calendars\team.ics
//
// Item<n> is the address; n is the number the source's events are known
// by, so a line removed by hand leaves the others' events with them.
// Refreshed<n> is when it was last read, Error<n> why the last read failed.
// [General] SubscriptionHours is how often they are read while the program
// runs (0: at start-up and on demand only).
#pragma once
#include <cstddef>
#include <cstdint>
#include "calendar/imported_events.h"
#include "settings/profile_document.h"

constexpr int32_t SUBSCRIPTION_LIMIT = 32;
constexpr size_t SUBSCRIPTION_ADDRESS_SIZE = 255;  // a profile value and a terminator
constexpr size_t SUBSCRIPTION_REFRESHED_SIZE = 24;
constexpr size_t SUBSCRIPTION_ERROR_SIZE = 200;
constexpr int32_t SUBSCRIPTION_HOURS_DEFAULT = 6;
constexpr int32_t SUBSCRIPTION_HOURS_MAX = 168;  // a week: the longest a timer of every system waits

enum SourceKind { SOURCE_FILE, SOURCE_WEB };

struct Subscription {
    int32_t source;  // 1..IMPORTED_SOURCE_MAX
    char address[SUBSCRIPTION_ADDRESS_SIZE];
    char refreshed[SUBSCRIPTION_REFRESHED_SIZE];  // local "MM/DD/YYYY HH:MM"; empty: never read
    char error[SUBSCRIPTION_ERROR_SIZE];          // empty when the last read went well
    bool busy;  // a read under way; not kept
    uint32_t busySince;  // when it began, in the system's milliseconds
};

struct SubscriptionList {
    Subscription items[SUBSCRIPTION_LIMIT];
    int32_t count;
};

extern SubscriptionList Subscriptions;
extern int32_t SubscriptionHours;

// A web address (http://, https://, webcal://) or a file path; anything
// else of the form name:// or name: (but a drive letter) is refused, with
// the reason as a sentence.
bool ClassifySource(const char* address, SourceKind* kind, const char** refusal);
// The address a download asks for: webcal:// is plain http://. False when
// it does not fit.
bool DownloadAddress(const char* address, char* out, size_t size);

// Adds a source with the next free number; null with the reason when it is
// refused (not followable, followed already, too many).
Subscription* AddSubscription(SubscriptionList* list, const char* address, const char** refusal);
void RemoveSubscription(SubscriptionList* list, int32_t index);
// By its number; null when none has it.
Subscription* FindSubscription(SubscriptionList* list, int32_t source);
// A well-formed period: 0 to SUBSCRIPTION_HOURS_MAX.
int32_t ClampSubscriptionHours(int32_t hours);

// Fills the list and the period from the document; addresses refused by
// ClassifySource, duplicates and numbers out of range are left out.
void ReadSubscriptions(ProfileDocument* document, SubscriptionList* list, int32_t* hours);
// Writes the section anew; a list that is empty leaves none, and the period
// is written only when it is not the default or was there before. False
// when out of memory.
bool PutSubscriptions(ProfileDocument* document, const SubscriptionList& list, int32_t hours);
// Entries of sources no subscription has (one removed by hand) go; their
// events stay as the user's own.
void ForgetUnfollowedSources(ImportedEventTable* table, const SubscriptionList& list);
