// The working copy's repeating events: every change to a series is a new
// line, what is saved is that line, and the program's series goes only
// where the user deleted it or made it a one-off event.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "calendar/dates.h"
#include "dll/editor_model.h"

namespace {

// 28 December 2026 is a Monday, so the series starts on one of its own days and the next ones are
// 4 and 11 January 2027.
const char MEETING[] = "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO 10:00 Team meeting";

int32_t Day(int32_t year, int32_t month, int32_t day) { return static_cast<int32_t>(DayNumber(year, month, day)); }

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A text that does not
// parse is reported with its wording and the rule is returned all the same.
RecurrenceRule Rule(const char* text)
{
    RecurrenceRule rule;
    EXPECT_TRUE(ParseRecurrenceRule(text, &rule, nullptr)) << text;
    return rule;
}

// A day with the program's one-off "Party" and the program's weekly series.
class EditorSeriesTest : public ::testing::Test {
protected:
    // Puts Party at index 0 and the meeting at index 1, which the tests rely on. It is also called
    // again inside a test, after the model has been freed, to start a case afresh.
    void SetUp() override
    {
        ASSERT_NE(AppendItem(model, "Party", false, &party), nullptr);
        ASSERT_NE(AppendSeriesItem(model, MEETING, &meeting), nullptr);
    }
    void TearDown() override { FreeEditorModel(model); }

    // Only its address matters: it is the handle that must turn up among the deleted events.
    EventRecord party = {};
    int meeting = 0;  // stands for the program's handle
    EditorModel model = {};
};

// Each step acts on a fresh model and is judged by its result, the line then held for item 1 and
// whether that line has to be added on saving.
TEST_F(EditorSeriesTest, EachChangeIsTheSeriesNewLine)
{
    const RecurrenceRule daily = Rule("FREQ=DAILY;COUNT=3");
    const struct {
        const char* name;
        std::function<SeriesEdit(EditorModel&)> step;
        SeriesEdit result;
        const char* line;
        // True where the line no longer equals the program's. With no edit pending, it is also the
        // expected answer to whether there are unsaved changes.
        bool needsAdding;
    } cases[] = {
        {"a day skipped", [](EditorModel& m) { return SkipSeriesDay(m, 1, Day(2027, 1, 4)); }, SERIES_DONE,
         "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20270104 10:00 Team meeting", true},
        {"a day that is none of its days", [](EditorModel& m) { return SkipSeriesDay(m, 1, Day(2027, 1, 5)); },
         SERIES_REFUSED, MEETING, false},
        {"a new text", [](EditorModel& m) { return ChangeSeries(m, 1, "11:00 Team meeting", nullptr); },
         SERIES_DONE, "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO 11:00 Team meeting", true},
        {"a new rule", [&](EditorModel& m) { return ChangeSeries(m, 1, "10:00 Team meeting", &daily); },
         SERIES_DONE, "12/28/2026 RRULE:FREQ=DAILY;COUNT=3 10:00 Team meeting", true},
        {"the same text", [](EditorModel& m) { return ChangeSeries(m, 1, "10:00 Team meeting", nullptr); },
         SERIES_DONE, MEETING, false},
        {"the one-off event's own text", [](EditorModel& m) { return ChangeSeries(m, 0, "x", nullptr); },
         SERIES_NOT_A_SERIES, MEETING, false},
    };
    for (const auto& c : cases) {
        // Frees the last case's items before SetUp appends the same two again, so the indices stay
        // valid and no change carries over.
        FreeEditorModel(model);
        SetUp();
        EXPECT_EQ(c.step(model), c.result) << c.name;
        EXPECT_STREQ(SeriesLineOf(model.items[1]), c.line) << c.name;
        EXPECT_EQ(NeedsAdding(model.items[1]), c.needsAdding) << c.name;
        // An empty text, no yearly tick and no selection leave nothing pending in the fields, so
        // only changes already made in the model can count.
        EXPECT_EQ(HasUnsavedChanges(model, {"", false, -1}), c.needsAdding) << c.name;
        // A changed series is not listed as deleted, and its new line takes the place of the old
        // one, so the model still holds one series.
        EXPECT_EQ(model.deletedSeriesCount, 0) << c.name;
        EXPECT_EQ(model.series.count, 1) << c.name;
    }
}

TEST_F(EditorSeriesTest, OneOffAndSeriesTurnIntoEachOther)
{
    // The item keeps index 0, but the program's one-off event behind it is noted for deletion,
    // since the new series replaces it on saving.
    ASSERT_EQ(MakeSeries(model, 0, Day(2026, 12, 21), "Party", Rule("FREQ=MONTHLY;BYMONTHDAY=21")), SERIES_DONE);
    EXPECT_STREQ(SeriesLineOf(model.items[0]), "12/21/2026 RRULE:FREQ=MONTHLY;BYMONTHDAY=21 Party");
    EXPECT_TRUE(NeedsAdding(model.items[0]));
    ASSERT_EQ(model.deletedCount, 1);
    EXPECT_EQ(model.deleted[0], &party);

    // The last argument asks for a yearly event. The item lets go of its series, must be added as
    // a new event, and the program's series is noted for deletion.
    ASSERT_EQ(MakeOneOff(model, 1, "10:00 Team meeting", true), SERIES_DONE);
    EXPECT_EQ(model.items[1].series, nullptr);
    EXPECT_TRUE(model.items[1].yearly);
    EXPECT_TRUE(NeedsAdding(model.items[1]));
    ASSERT_EQ(model.deletedSeriesCount, 1);
    EXPECT_EQ(model.deletedSeries[0], &meeting);
    // The count went from 1 to 2 when Party became a series and back to 1 when the meeting stopped
    // being one.
    EXPECT_EQ(model.series.count, 1);
}

TEST_F(EditorSeriesTest, DeletingASeriesDeletesItWhole)
{
    ASSERT_NE(AppendNewSeries(model, Day(2026, 12, 28), "Walk", Rule("FREQ=DAILY")), nullptr);
    ASSERT_EQ(model.series.count, 2);
    // The later item goes first so that index 1 still means the meeting. The new series has no
    // handle in the program, so there is nothing to delete there.
    EXPECT_TRUE(DeleteItem(model, 2));
    EXPECT_EQ(model.deletedSeriesCount, 0) << "a new series is only forgotten";
    EXPECT_TRUE(DeleteItem(model, 1));
    ASSERT_EQ(model.deletedSeriesCount, 1);
    EXPECT_EQ(model.deletedSeries[0], &meeting);
    EXPECT_EQ(model.series.count, 0);
    EXPECT_EQ(model.itemCount, 1);
    // The deletion alone is an unsaved change, even though the remaining item is as it was.
    EXPECT_TRUE(HasUnsavedChanges(model, {"", false, -1}));
}

// A text longer than the field holds stays whole while it is not retyped.
TEST_F(EditorSeriesTest, ALongTextIsKeptWholeThroughOtherChanges)
{
    // 40 characters more than the item's text field can hold.
    const std::string text(EVENT_TEXT_MAX + 40, 'w');
    const std::string line = "12/28/2026 RRULE:FREQ=WEEKLY;BYDAY=MO " + text;
    ASSERT_NE(AppendSeriesItem(model, line.c_str(), &meeting), nullptr);
    EditorItem& item = model.items[2];
    EXPECT_EQ(std::string(item.text), text.substr(0, EVENT_TEXT_MAX));
    const RecurrenceRule daily = Rule("FREQ=DAILY");
    // Passes back the shortened text exactly as the field shows it, which counts as not retyped.
    // Only the rule may change, and the 40 characters beyond the field must still be in the new
    // line.
    ASSERT_EQ(ChangeSeries(model, 2, item.text, &daily), SERIES_DONE);
    EXPECT_EQ(std::string(SeriesLineOf(model.items[2])), "12/28/2026 RRULE:FREQ=DAILY " + text);
}

// A lasting occurrence is skipped by its start, whichever of its days the
// editor opened on.
TEST_F(EditorSeriesTest, SkippingADayOfALastingOccurrenceSkipsTheOccurrence)
{
    ASSERT_NE(AppendSeriesItem(model, "08/03/2027 RRULE:FREQ=YEARLY DURATION:P3D Summer camp", &meeting), nullptr);
    // The camp of 2028 runs from 3 to 5 August, so the 4th is its second day. The exception must
    // name the 3rd, the start by which the occurrence is known: EXDATE:20280803.
    ASSERT_EQ(SkipSeriesDay(model, 2, Day(2028, 8, 4)), SERIES_DONE);
    EXPECT_STREQ(SeriesLineOf(model.items[2]), "08/03/2027 RRULE:FREQ=YEARLY EXDATE:20280803 DURATION:P3D Summer camp");
}

// What the field and the Repeat controls hold against a selected series:
// "Every year" means nothing to it, a repeat chosen anew is a change.
TEST_F(EditorSeriesTest, APendingEditOfASeriesIsItsTextOrANewRepeat)
{
    // The inputs give the text, the yearly tick, the selected index and whether a repeat was
    // chosen anew. Index 1 is the meeting and index 0 is Party.
    const struct {
        const char* name;
        EditorInput input;
        PendingEdit pending;
    } cases[] = {
        {"as it is", {"10:00 Team meeting", false, 1, false}, PENDING_NONE},
        {"the box ticked", {"10:00 Team meeting", true, 1, false}, PENDING_NONE},
        {"a repeat chosen", {"10:00 Team meeting", false, 1, true}, PENDING_CHANGE},
        {"a new text", {"10:30 Team meeting", false, 1, false}, PENDING_CHANGE},
        {"the one-off event with a repeat chosen", {"Party", false, 0, true}, PENDING_CHANGE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PendingEditOf(model, c.input), c.pending) << c.name;
        // An edit still in the fields counts as unsaved although the model itself has not changed.
        EXPECT_EQ(HasUnsavedChanges(model, c.input), c.pending != PENDING_NONE) << c.name;
    }
}

// Covers a rule that reads well but is not supported, and a text that is no event line at all. The
// reason is asked for only in the first call, as that argument may be left out.
TEST(EditorSeriesLines, RefusedLinesMakeNoItem)
{
    EditorModel model = {};
    const char* refusal = nullptr;
    EXPECT_EQ(AppendSeriesItem(model, "12/28/2026 RRULE:FREQ=HOURLY Tea", nullptr, &refusal), nullptr);
    EXPECT_NE(refusal, nullptr);
    EXPECT_EQ(AppendSeriesItem(model, "not a line", nullptr), nullptr);
    // A refused line must leave no trace, neither an item nor a series without an item.
    EXPECT_EQ(model.itemCount, 0);
    EXPECT_EQ(model.series.count, 0);
    FreeEditorModel(model);
}

}  // namespace
