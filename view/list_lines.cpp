/*
 * Stores lines back to back in one growing text block, with a parallel array of 32-bit offsets to
 * their starts. An append makes room in both before it writes to either, so a failed one leaves
 * the stored lines intact. That failure sticks until the lines are cleared or freed. Comparing two
 * sets trims the equal lines from both ends, and what remains is the changed span.
 */
#include "view/list_lines.h"
#include <cstdlib>
#include <cstring>

namespace {

// Doubles a capacity until it holds `needed`; false when that cannot be had.
bool GrowCapacity(size_t* capacity, size_t needed, size_t first, size_t most)
{
    size_t grown = *capacity ? *capacity : first;
    while (grown < needed) {
        if (grown > most / 2)
            return false;
        grown *= 2;
    }
    *capacity = grown;
    return true;
}

bool RoomForText(ListLines* lines, size_t length)
{
    size_t needed = lines->used + length + 1;
    if (needed <= lines->capacity)
        return true;
    // Starts are 32-bit offsets, so the block stays below 4 GB.
    size_t capacity = lines->capacity;
    if (!GrowCapacity(&capacity, needed, 4096, UINT32_MAX))
        return false;
    char* grown = static_cast<char*>(std::realloc(lines->text, capacity));
    if (!grown)
        return false;
    // The old block is replaced only after realloc succeeds; on failure it is still valid and
    // still owned by lines.
    lines->text = grown;
    lines->capacity = capacity;
    return true;
}

bool RoomForStart(ListLines* lines)
{
    if (lines->count < lines->startCapacity)
        return true;
    size_t capacity = static_cast<size_t>(lines->startCapacity);
    if (!GrowCapacity(&capacity, capacity + 1, 256, INT32_MAX / sizeof(uint32_t)))
        return false;
    void* grown = std::realloc(lines->starts, capacity * sizeof(uint32_t));
    if (!grown)
        return false;
    lines->starts = static_cast<uint32_t*>(grown);
    lines->startCapacity = static_cast<int32_t>(capacity);
    return true;
}

bool SameLine(const ListLines& a, int32_t i, const ListLines& b, int32_t j)
{
    return std::strcmp(ListLineAt(a, i), ListLineAt(b, j)) == 0;
}

}  // namespace

bool AppendListLine(ListLines* lines, const char* line)
{
    size_t length = std::strlen(line);
    // After one failure later lines are refused too, even short ones that would fit, so the stored
    // lines have no gap in the middle.
    if (lines->failed || !RoomForText(lines, length) || !RoomForStart(lines)) {
        lines->failed = true;
        return false;
    }
    lines->starts[lines->count++] = static_cast<uint32_t>(lines->used);
    std::memcpy(lines->text + lines->used, line, length + 1);
    lines->used += length + 1;
    return true;
}

void ClearListLines(ListLines* lines)
{
    lines->used = 0;
    lines->count = 0;
    lines->failed = false;
}

void FreeListLines(ListLines* lines)
{
    std::free(lines->text);
    std::free(lines->starts);
    *lines = ListLines{};
}

ChangedSpan FindChangedSpan(const ListLines& shown, const ListLines& fresh)
{
    int32_t first = 0;
    while (first < shown.count && first < fresh.count && SameLine(shown, first, fresh, first))
        ++first;
    int32_t shownEnd = shown.count;
    int32_t freshEnd = fresh.count;
    // Stopping at first keeps the suffix from overlapping the prefix when lines repeat: shown A A
    // against fresh A gives first 1, shownEnd 2, freshEnd 1, one line removed.
    while (shownEnd > first && freshEnd > first && SameLine(shown, shownEnd - 1, fresh, freshEnd - 1)) {
        --shownEnd;
        --freshEnd;
    }
    return ChangedSpan{first, shownEnd, freshEnd};
}
