/*
 * Checks the growing array of text lines and the comparison that finds which part of a shown list
 * differs from a fresh one. A span is given by a common start and one end in each list, and
 * everything outside it is the same in both. Arrays start zeroed, are filled with AppendListLine,
 * may be cleared and filled again, and are released with FreeListLines.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "view/list_lines.h"

namespace {

struct KeptLines {
    ListLines lines{};
    explicit KeptLines(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            EXPECT_TRUE(AppendListLine(&lines, text.c_str()));
    }
    ~KeptLines() { FreeListLines(&lines); }
};

TEST(ListLines, KeepsEveryLineThroughGrowthAndClearing)
{
    ListLines lines{};
    // The second round reuses the array after clearing it. A count of 5000 instead of 10000 shows
    // that the old lines are gone.
    for (int round = 0; round < 2; ++round) {
        ClearListLines(&lines);
        for (int i = 0; i < 5000; ++i)
            ASSERT_TRUE(AppendListLine(&lines, ("3- event " + std::to_string(i)).c_str()));
        ASSERT_EQ(lines.count, 5000);
        EXPECT_STREQ(ListLineAt(lines, 0), "3- event 0");
        EXPECT_STREQ(ListLineAt(lines, 4999), "3- event 4999");
        EXPECT_FALSE(lines.failed);
    }
    FreeListLines(&lines);
    EXPECT_EQ(lines.count, 0);
}

TEST(ListLines, FindsTheOneSpanThatDiffers)
{
    // In {2, 2, 3} two lines match at the start and shown[2] begins the common end, so fresh[2] is
    // inserted there. With repeated lines both shown ones are used up from the start, and matching
    // from the end must stop at first or the span would turn negative.
    const struct {
        const char* name;
        std::vector<std::string> shown, fresh;
        ChangedSpan expected;
    } cases[] = {
        {"the same lines", {"0Today -", "3- a", "3- b"}, {"0Today -", "3- a", "3- b"}, {3, 3, 3}},
        {"nothing shown yet", {}, {"0Today -", "3- a"}, {0, 0, 2}},
        {"all lines gone", {"0Today -", "3- a"}, {}, {0, 2, 0}},
        {"one line added in the middle", {"0Today -", "3- a", "1Tomorrow -", "3- c"},
         {"0Today -", "3- a", "3- b", "1Tomorrow -", "3- c"}, {2, 2, 3}},
        {"one line taken out at the end", {"0Today -", "3- a", "3- b"}, {"0Today -", "3- a"}, {2, 3, 2}},
        {"one line changed at the start", {"0Today -", "3- a"}, {"1Tomorrow -", "3- a"}, {0, 1, 1}},
        {"a repeated line is matched once from each end", {"3- x", "3- x"}, {"3- x", "3- x", "3- x"},
         {2, 2, 3}},
        {"every line differs", {"3- a", "3- b"}, {"3- c", "3- d", "3- e"}, {0, 2, 3}},
    };
    for (const auto& c : cases) {
        KeptLines shown(c.shown), fresh(c.fresh);
        ChangedSpan span = FindChangedSpan(shown.lines, fresh.lines);
        EXPECT_EQ(span.first, c.expected.first) << c.name;
        EXPECT_EQ(span.shownEnd, c.expected.shownEnd) << c.name;
        EXPECT_EQ(span.freshEnd, c.expected.freshEnd) << c.name;
        // The span is empty exactly when both lists are equal, however many lines they share.
        EXPECT_EQ(SpanIsEmpty(span), c.shown == c.fresh) << c.name;
        // Shown lines outside the span, put around the fresh span, give the fresh lines.
        std::vector<std::string> rebuilt(c.shown.begin(), c.shown.begin() + span.first);
        rebuilt.insert(rebuilt.end(), c.fresh.begin() + span.first, c.fresh.begin() + span.freshEnd);
        rebuilt.insert(rebuilt.end(), c.shown.begin() + span.shownEnd, c.shown.end());
        EXPECT_EQ(rebuilt, c.fresh) << c.name;
    }
}

}  // namespace
