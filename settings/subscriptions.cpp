/*
 * Keeps the list of followed calendars, checks their addresses and stores the list in the profile.
 * A source number identifies each item: it ties the item to its imported events and forms the
 * names of its keys. Items enter by AddSubscription or ReadSubscriptions, and both run
 * ClassifySource and Followed before AppendSubscription, which checks nothing itself. Removing an
 * item leaves its imported events in their table until ForgetUnfollowedSources is run.
 */
#include "settings/subscriptions.h"
#include <cstring>
#include "base/format_text.h"
#include "settings/profile_events.h"
#include "settings/profile_keys.h"
#include "settings/setting_text.h"

SubscriptionList Subscriptions;
int32_t SubscriptionHours = SUBSCRIPTION_HOURS_DEFAULT;

static const char SUBSCRIPTIONS_SECTION[] = "Subscriptions";
static const char HOURS_KEY[] = "SubscriptionHours";

namespace {

// The length is tested first so that the comparison never reads past the end of a short text.
bool StartsWithName(const char* text, const char* prefix)
{
    size_t length = std::strlen(prefix);
    return std::strlen(text) >= length && SameName(text, length, prefix, length);
}

// The length of a scheme ("http" of "http://..."), 0 when the text has none:
// letters, digits, '+', '-' and '.', beginning with a letter, then ':'.
size_t SchemeLength(const char* text)
{
    size_t n = 0;
    while ((text[n] >= 'a' && text[n] <= 'z') || (text[n] >= 'A' && text[n] <= 'Z') ||
           (n > 0 && ((text[n] >= '0' && text[n] <= '9') || text[n] == '+' || text[n] == '-' || text[n] == '.')))
        ++n;
    return text[n] == ':' ? n : 0;
}

}  // namespace

// The kind is set only when the answer is true. On false, refusal points to a literal that the
// caller can show and must not free.
bool ClassifySource(const char* address, SourceKind* kind, const char** refusal)
{
    *refusal = nullptr;
    size_t length = std::strlen(address);
    if (length == 0) {
        *refusal = "Type a web address or choose a calendar file.";
        return false;
    }
    // Refused here because AppendSubscription would cut the address to the field and so follow a
    // different one.
    if (length >= SUBSCRIPTION_ADDRESS_SIZE) {
        *refusal = "The address is longer than the 254 characters Daymark keeps.";
        return false;
    }
    // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then count
    // as below a blank.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(address); *p; ++p) {
        if (*p < ' ') {
            *refusal = "The address holds a control character.";
            return false;
        }
    }
    if (StartsWithName(address, "http://") || StartsWithName(address, "https://") ||
        StartsWithName(address, "webcal://")) {
        size_t scheme = SchemeLength(address);
        if (address[scheme + 3] == '\0' || address[scheme + 3] == '/') {
            *refusal = "The web address names no server.";
            return false;
        }
        *kind = SOURCE_WEB;
        return true;
    }
    // A drive letter ("C:") is a path; any other name before a ':' is a kind
    // of address Daymark does not read.
    if (SchemeLength(address) > 1) {
        *refusal = "Daymark follows only web addresses beginning with http://, https:// or webcal://, "
                   "and calendar files on a disk.";
        return false;
    }
    *kind = SOURCE_FILE;
    return true;
}

bool DownloadAddress(const char* address, char* out, size_t size)
{
    if (StartsWithName(address, "webcal://"))
        return FormatBounded(out, size, "http://%s", address + 9) < static_cast<int>(size);
    return FormatBounded(out, size, "%s", address) < static_cast<int>(size);
}

// The pointer leads into the list's own array. RemoveSubscription shifts later items down, so a
// pointer kept across a removal may show another calendar.
Subscription* FindSubscription(SubscriptionList* list, int32_t source)
{
    for (int32_t i = 0; i < list->count; ++i) {
        if (list->items[i].source == source)
            return &list->items[i];
    }
    return nullptr;
}

namespace {

// The caller must have made sure that the list has room, that the number is unused and that the
// address fits. Clearing the slot matters because a removed item may have left its state there.
Subscription* AppendSubscription(SubscriptionList* list, int32_t source, const char* address)
{
    Subscription* item = &list->items[list->count++];
    *item = Subscription{};
    item->source = source;
    FormatBounded(item->address, sizeof item->address, "%s", address);
    return item;
}

bool Followed(const SubscriptionList& list, const char* address)
{
    for (int32_t i = 0; i < list.count; ++i) {
        size_t length = std::strlen(address);
        if (std::strlen(list.items[i].address) == length && SameName(list.items[i].address, length, address, length))
            return true;
    }
    return false;
}

}  // namespace

Subscription* AddSubscription(SubscriptionList* list, const char* address, const char** refusal)
{
    SourceKind kind;
    if (!ClassifySource(address, &kind, refusal))
        return nullptr;
    if (Followed(*list, address)) {
        *refusal = "Daymark follows that calendar already.";
        return nullptr;
    }
    // Numbers 1, 2 and 5 make the next one 6; the gaps at 3 and 4 stay unused while higher numbers
    // remain.
    int32_t highest = 0;
    for (int32_t i = 0; i < list->count; ++i)
        highest = list->items[i].source > highest ? list->items[i].source : highest;
    // The next number after the highest, or the lowest free one once the numbers run out.
    int32_t source = highest + 1;
    // Does nothing unless the highest number is already IMPORTED_SOURCE_MAX, and ends at the first
    // free number, which brings source back within range.
    for (int32_t n = 1; source > IMPORTED_SOURCE_MAX && n <= IMPORTED_SOURCE_MAX; ++n) {
        if (!FindSubscription(list, n))
            source = n;
    }
    if (list->count >= SUBSCRIPTION_LIMIT || source > IMPORTED_SOURCE_MAX) {
        *refusal = "Daymark follows at most 32 calendars. Remove one first.";
        return nullptr;
    }
    return AppendSubscription(list, source, address);
}

void RemoveSubscription(SubscriptionList* list, int32_t index)
{
    if (index < 0 || index >= list->count)
        return;
    // The ranges overlap, which memmove allows and memcpy does not. For the last item the size is
    // 0 and only the count changes.
    std::memmove(&list->items[index], &list->items[index + 1],
                 static_cast<size_t>(list->count - index - 1) * sizeof(Subscription));
    --list->count;
}

int32_t ClampSubscriptionHours(int32_t hours)
{
    return hours < 0 ? 0 : hours > SUBSCRIPTION_HOURS_MAX ? SUBSCRIPTION_HOURS_MAX : hours;
}

namespace {

void StateKey(char* key, size_t size, const char* name, int32_t source)
{
    FormatBounded(key, size, "%s%ld", name, static_cast<long>(source));
}

}  // namespace

void ReadSubscriptions(ProfileDocument* document, SubscriptionList* list, int32_t* hours)
{
    list->count = 0;
    char value[VALUE_BUFFER_SIZE];
    ReadProfileString(document, GENERAL_SECTION, HOURS_KEY, "", value, VALUE_LIMIT);
    *hours = SUBSCRIPTION_HOURS_DEFAULT;
    // An empty or missing value keeps the default, and so does text without a number, while "0" is
    // a real setting and is kept.
    if (value[0] != '\0') {
        ReadDecimal(value, hours);
        *hours = ClampSubscriptionHours(*hours);
    }
    int section = FindSection(document, SUBSCRIPTIONS_SECTION);
    if (section == NO_SECTION)
        return;
    const ProfileSection& lines = document->sections[section];
    for (uint32_t i = 0; i < lines.count && list->count < SUBSCRIPTION_LIMIT; ++i) {
        const ProfileEntry& entry = lines.entries[i];
        int32_t source = entry.kind == ENTRY_KEY && entry.hasValue
                             ? ItemKeyNumber(entry.text + entry.nameOffset, entry.nameLength)
                             : -1;
        // The first line with a given number wins; later ones are skipped, because the number must
        // identify a single item.
        if (source < 1 || source > IMPORTED_SOURCE_MAX || FindSubscription(list, source))
            continue;
        CopyEntryValue(&entry, value, VALUE_LIMIT);
        SourceKind kind;
        const char* refusal;
        // A line refused here never reaches the list, so it is also gone from the profile once
        // PutSubscriptions has rewritten the section.
        if (!ClassifySource(value, &kind, &refusal) || Followed(*list, value))
            continue;
        Subscription* item = AppendSubscription(list, source, value);
        char key[32];
        StateKey(key, sizeof key, "Refreshed", source);
        // The state is looked up by key name, so these lines may stand anywhere in the section,
        // even before their item.
        ReadProfileString(document, SUBSCRIPTIONS_SECTION, key, "", item->refreshed, sizeof item->refreshed);
        StateKey(key, sizeof key, "Error", source);
        ReadProfileString(document, SUBSCRIPTIONS_SECTION, key, "", item->error, sizeof item->error);
    }
}

bool PutSubscriptions(ProfileDocument* document, const SubscriptionList& list, int32_t hours)
{
    bool ok = true;
    char value[VALUE_BUFFER_SIZE];
    char present[2];
    // Two bytes are enough, as only a length above 0 matters. A key with an empty value counts as
    // absent.
    bool hoursThere = ReadProfileString(document, GENERAL_SECTION, HOURS_KEY, "", present, sizeof present) > 0;
    if (hoursThere || hours != SUBSCRIPTION_HOURS_DEFAULT) {
        FormatBounded(value, sizeof value, "%ld", static_cast<long>(ClampSubscriptionHours(hours)));
        ok &= WriteProfileString(document, GENERAL_SECTION, HOURS_KEY, value);
    }
    // Repeated because a profile may hold the section more than once. Deleting it all before
    // writing also clears the keys of removed calendars, and an empty list leaves no section.
    while (DeleteProfileSection(document, SUBSCRIPTIONS_SECTION)) {
    }
    char key[32];
    for (int32_t i = 0; i < list.count; ++i) {
        const Subscription& item = list.items[i];
        StateKey(key, sizeof key, "Item", item.source);
        ok &= WriteProfileString(document, SUBSCRIPTIONS_SECTION, key, item.address);
        StateKey(key, sizeof key, "Refreshed", item.source);
        ok &= WriteProfileString(document, SUBSCRIPTIONS_SECTION, key, item.refreshed);
        StateKey(key, sizeof key, "Error", item.source);
        ok &= WriteProfileString(document, SUBSCRIPTIONS_SECTION, key, item.error);
    }
    return ok;
}

void ForgetUnfollowedSources(ImportedEventTable* table, const SubscriptionList& list)
{
    // Packs the table in place and keeps its order. kept never passes i, so no entry is
    // overwritten before it is read: if only the second of three is dropped, the third moves to
    // index 1 and the count becomes 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < table->count; ++i) {
        int32_t source = table->entries[i].source;
        // Plain imports belong to no subscription, so they stay whatever the list holds.
        bool followed = source == PLAIN_IMPORT_SOURCE;
        for (int32_t n = 0; n < list.count && !followed; ++n)
            followed = list.items[n].source == source;
        if (followed)
            table->entries[kept++] = table->entries[i];
    }
    table->count = kept;
}
