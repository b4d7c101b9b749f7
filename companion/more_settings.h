// The record of the settings beyond the general table that DMConfigureMore
// hands over, apart from the entry points so that the library's options
// code can take it without the program's declarations.
#pragma once
#include <cstddef>
#include <cstdint>

// Settings beyond the general table. `size` is sizeof the record as the caller
// knows it; a library reads and writes only the fields that lie within it,
// so later fields can be added at the end.
struct MoreSettings {
    int32_t size;
    int32_t remindBefore;   // as DMConfigureEx's table
    int32_t weekStart;      // 0 Sunday, 1 Monday, 2 regional
    int32_t useRegional;    // 0 or 1
    int32_t keepPastEvents; // 0 or 1: no past one-off event is removed at start-up
};

// Whether a record of `size` bytes holds the field at `offset`.
inline bool MoreSettingsHold(int32_t size, size_t offset)
{
    return size >= 0 && static_cast<size_t>(size) >= offset + sizeof(int32_t);
}
static_assert(sizeof(MoreSettings) == 20, "five 32-bit words");
