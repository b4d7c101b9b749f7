/*
 * Lets a caller that holds only a table of operations walk, read, add and remove the events of a
 * linked list. OpenRepeatingCollection fills in the adapter, and each operation casts the
 * collection it is given back to that adapter. Rewind starts a walk, Next moves the shared cursor,
 * and LineOf and Remove take the handles it gives out, which are the addresses of the events
 * themselves.
 */
#include "companion/repeating_bridge.h"
#include <cstring>

namespace {

RepeatingListCollection* AdapterOf(RepeatingCollection* collection)
{
    return reinterpret_cast<RepeatingListCollection*>(collection);
}

// A handle from the library is only used once it is found in the list; the
// one Next returned last is there without a walk.
RepeatingEvent* FindEvent(const RepeatingListCollection* adapter, const void* handle)
{
    if (handle && handle == adapter->last)
        return adapter->last;
    for (RepeatingEvent* event = adapter->list->head; event; event = event->next)
        if (event == handle)
            return event;
    return nullptr;
}

// An event that is not understood is passed over when a day is set; only an EVERY_DAY walk hands
// it on.
bool IsHandedOn(const RepeatingListCollection* adapter, const RepeatingEvent* event)
{
    return adapter->day == EVERY_DAY || (event->understood && CoversDay(event->recurrence, adapter->day));
}

void* DM_API AddLine(RepeatingCollection* collection, const char* line)
{
    if (!line)
        return nullptr;
    RepeatingEvent* event = AddRepeatingLine(AdapterOf(collection)->list, line, nullptr);
    if (event)
        ++EventChangeCount;
    return event;
}

void DM_API Rewind(RepeatingCollection* collection)
{
    RepeatingListCollection* adapter = AdapterOf(collection);
    adapter->cursor = adapter->list->head;
    adapter->last = nullptr;
}

void* DM_API Next(RepeatingCollection* collection)
{
    RepeatingListCollection* adapter = AdapterOf(collection);
    RepeatingEvent* event = adapter->cursor;
    while (event && !IsHandedOn(adapter, event))
        event = event->next;
    // The cursor moves past the event before it is returned, so the caller may remove that event
    // and go on walking.
    adapter->cursor = event ? event->next : nullptr;
    adapter->last = event;
    return event;
}

int32_t DM_API LineOf(RepeatingCollection* collection, void* handle, char* buffer, int32_t size)
{
    RepeatingEvent* event = FindEvent(AdapterOf(collection), handle);
    // The size is tested before the cast, as a negative one would turn into a huge size_t.
    if (!event || !buffer || size <= 0 || !FormatRepeatingLine(buffer, static_cast<size_t>(size), *event))
        return -1;
    return static_cast<int32_t>(std::strlen(buffer));
}

void DM_API Remove(RepeatingCollection* collection, void* handle)
{
    RepeatingListCollection* adapter = AdapterOf(collection);
    RepeatingEvent* event = FindEvent(adapter, handle);
    if (!event)
        return;
    // Cursor and last must both let go of the event first, or the walk would go on from one no
    // longer in the list.
    if (adapter->cursor == event)
        adapter->cursor = event->next;
    if (adapter->last == event)
        adapter->last = nullptr;
    RemoveRepeatingEvent(adapter->list, event);  // counts the change itself
}

const RepeatingOperations OPERATIONS = {AddLine, Rewind, Next, LineOf, Remove};

}  // namespace

void OpenRepeatingCollection(RepeatingListCollection* adapter, RepeatingList* list, int32_t day)
{
    adapter->collection.operations = &OPERATIONS;
    adapter->list = list;
    adapter->cursor = list->head;
    adapter->last = nullptr;
    adapter->day = day;
}
