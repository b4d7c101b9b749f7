// A stable sort without recursion (a bottom-up merge sort), for lists that
// must keep their stored order among equals: a day's events, the events
// Find lists. Plain arrays, no allocation: the caller hands scratch room
// for count items. before(a, b) is true when a goes strictly before b.
#pragma once
#include <cstdint>

template <class Item, class Before>
void StableSort(Item* items, int32_t count, Item* scratch, Before before)
{
    Item* from = items;
    Item* to = scratch;
    for (int32_t width = 1; width < count; width *= 2) {
        for (int32_t start = 0; start < count; start += 2 * width) {
            int32_t i = start;
            int32_t middle = start + width < count ? start + width : count;
            int32_t j = middle;
            int32_t end = start + 2 * width < count ? start + 2 * width : count;
            int32_t k = start;
            while (i < middle && j < end)
                to[k++] = before(from[j], from[i]) ? from[j++] : from[i++];
            while (i < middle)
                to[k++] = from[i++];
            while (j < end)
                to[k++] = from[j++];
        }
        Item* swap = from;
        from = to;
        to = swap;
    }
    if (from != items) {
        for (int32_t i = 0; i < count; ++i)
            items[i] = from[i];
    }
}
