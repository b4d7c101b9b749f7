#include "companion/repeating_bridge.h"
#include <cstring>

namespace {

RepeatingListCollection* AdapterOf(RepeatingCollection* collection)
{
    return reinterpret_cast<RepeatingListCollection*>(collection);
}

// A handle from the library is only used once it is found in the list.
RepeatingEvent* FindEvent(const RepeatingList* list, const void* handle)
{
    for (RepeatingEvent* event = list->head; event; event = event->next)
        if (event == handle)
            return event;
    return nullptr;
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
}

void* DM_API Next(RepeatingCollection* collection)
{
    RepeatingListCollection* adapter = AdapterOf(collection);
    RepeatingEvent* event = adapter->cursor;
    if (event)
        adapter->cursor = event->next;
    return event;
}

int32_t DM_API LineOf(RepeatingCollection* collection, void* handle, char* buffer, int32_t size)
{
    RepeatingEvent* event = FindEvent(AdapterOf(collection)->list, handle);
    if (!event || !buffer || size <= 0 || !FormatRepeatingLine(buffer, static_cast<size_t>(size), *event))
        return -1;
    return static_cast<int32_t>(std::strlen(buffer));
}

void DM_API Remove(RepeatingCollection* collection, void* handle)
{
    RepeatingListCollection* adapter = AdapterOf(collection);
    RepeatingEvent* event = FindEvent(adapter->list, handle);
    if (!event)
        return;
    if (adapter->cursor == event)
        adapter->cursor = event->next;
    RemoveRepeatingEvent(adapter->list, event);  // counts the change itself
}

const RepeatingOperations OPERATIONS = {AddLine, Rewind, Next, LineOf, Remove};

}  // namespace

void OpenRepeatingCollection(RepeatingListCollection* adapter, RepeatingList* list)
{
    adapter->collection.operations = &OPERATIONS;
    adapter->list = list;
    adapter->cursor = list->head;
}
