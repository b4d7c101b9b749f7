// The lines the upcoming-events list shows, kept beside the list box: a
// rebuild composes the new lines here, compares them with the shown ones and
// changes only the span where they differ.
#pragma once
#include <cstddef>
#include <cstdint>

// One block of text, each line ended by its '\0', and where each line starts.
struct ListLines {
    char* text;
    size_t used;
    size_t capacity;
    uint32_t* starts;
    int32_t count;
    int32_t startCapacity;
    bool failed;  // a line could not be stored: the lines are not all here
};

// Adds a copy of line; false (and failed set) when there is no memory.
bool AppendListLine(ListLines* lines, const char* line);
// Empties the lines, keeping their storage for the next rebuild.
void ClearListLines(ListLines* lines);
void FreeListLines(ListLines* lines);

inline const char* ListLineAt(const ListLines& lines, int32_t index)
{
    return lines.text + lines.starts[index];
}

// Where the shown lines and the new ones differ: the new lines
// [first, freshEnd) take the place of the shown lines [first, shownEnd);
// the lines before first and from the ends on are the same in both.
struct ChangedSpan {
    int32_t first;
    int32_t shownEnd;
    int32_t freshEnd;
};
ChangedSpan FindChangedSpan(const ListLines& shown, const ListLines& fresh);

inline bool SpanIsEmpty(const ChangedSpan& span)
{
    return span.first == span.shownEnd && span.first == span.freshEnd;
}
