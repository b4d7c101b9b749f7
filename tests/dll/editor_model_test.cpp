// The event editor's working copy without its dialog: what the field holds
// that the list does not, whether closing would drop a change, what Enter
// does, and the copy's own bookkeeping.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include "dll/editor_model.h"

namespace {

// A day with two of the program's events: "Party" once, "Solstice" yearly.
class EditorModelTest : public ::testing::Test {
protected:
    // Fixes the positions that the cases rely on: "Party" is item 0 and "Solstice" item 1. Both
    // have an original record, which marks them as events that existed before editing. The records
    // themselves stay empty, so the texts come from the arguments.
    void SetUp() override
    {
        ASSERT_NE(AppendItem(model, "Party", false, &party), nullptr);
        ASSERT_NE(AppendItem(model, "Solstice", true, &solstice), nullptr);
    }
    void TearDown() override { FreeEditorModel(model); }

    EventRecord party = {};
    EventRecord solstice = {};
    EditorModel model = {};
};

TEST_F(EditorModelTest, PendingEditIsWhatTheFieldHoldsAndTheListNot)
{
    // An input is the field's text, the yearly choice and the selected index, with -1 for no
    // selection. With a valid selection the text and the choice are compared with that item, and a
    // difference in either one is a change. Blank text is no pending edit in both situations.
    // Index 2 lies past the two items, so "Dentist" counts as an addition.
    const struct {
        const char* name;
        EditorInput input;
        PendingEdit pending;
    } cases[] = {
        {"an empty field", {"", false, -1}, PENDING_NONE},
        {"blanks only", {" \t ", true, -1}, PENDING_NONE},
        {"a typed text", {"Dentist", false, -1}, PENDING_ADD},
        {"a typed yearly text", {"Winter begins", true, -1}, PENDING_ADD},
        {"the selected event as it is", {"Party", false, 0}, PENDING_NONE},
        {"the selected event's text changed", {"Big party", false, 0}, PENDING_CHANGE},
        {"the selected event made yearly", {"Party", true, 0}, PENDING_CHANGE},
        {"the selected event made one-off", {"Solstice", false, 1}, PENDING_CHANGE},
        {"the selected event's text blanked", {"  ", false, 1}, PENDING_NONE},
        {"a selection past the list", {"Dentist", false, 2}, PENDING_ADD},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PendingEditOf(model, c.input), c.pending) << c.name;
}

TEST_F(EditorModelTest, UnsavedChangesAreWhatClosingWouldDrop)
{
    // A change can sit in two places, the working copy or the field, and either alone is enough.
    // The steps alter the copy; the last two cases leave it alone and differ only in the input.
    const EditorInput empty = {"", false, -1};
    const struct {
        const char* name;
        std::function<void(EditorModel&)> steps;
        EditorInput input;
        bool unsaved;
    } cases[] = {
        {"nothing done", [](EditorModel&) {}, empty, false},
        {"an event selected", [](EditorModel&) {}, {"Party", false, 0}, false},
        {"an event added", [](EditorModel& m) { AppendItem(m, "Walk", false, nullptr); }, empty, true},
        {"an event deleted", [](EditorModel& m) { DeleteItem(m, 1); }, empty, true},
        {"an added event deleted",
         [](EditorModel& m) {
             // "Walk" lands at index 2, after the two originals. Removing it again leaves nothing
             // to save, since it had no original record.
             AppendItem(m, "Walk", false, nullptr);
             DeleteItem(m, 2);
         },
         empty, false},
        {"an event changed", [](EditorModel& m) { ChangeItem(m, 0, "Big party", false); }, empty, true},
        {"an event made yearly", [](EditorModel& m) { ChangeItem(m, 0, "Party", true); }, empty, true},
        {"a change taken back",
         [](EditorModel& m) {
             // Text and yearly choice both return to their first values, so the result depends on
             // comparison with the original and not on whether a change was ever made.
             ChangeItem(m, 0, "Big party", true);
             ChangeItem(m, 0, "Party", false);
         },
         empty, false},
        {"a text typed", [](EditorModel&) {}, {"Dentist", false, -1}, true},
        {"the selected event edited", [](EditorModel&) {}, {"Party at eight", false, 0}, true},
    };
    for (const auto& c : cases) {
        // Each case gets its own copy, so its steps cannot reach the next one. Passing on the
        // original pointers matters: with null the items would count as added, and "nothing done"
        // would already be unsaved.
        EditorModel copy = {};
        for (int i = 0; i < model.itemCount; ++i)
            AppendItem(copy, model.items[i].text, model.items[i].yearly, model.items[i].original);
        c.steps(copy);
        EXPECT_EQ(HasUnsavedChanges(copy, c.input), c.unsaved) << c.name;
        FreeEditorModel(copy);
    }
}

TEST(EditorInputTest, EnterChangesTheSelectionAddsATextAndElseSaves)
{
    // The decision needs no model, so a selection of 3 works without a list. Any selection wins
    // over the text, even an empty one; without a selection a single blank is enough to choose
    // adding, although it is not a pending edit.
    const struct {
        EditorInput input;
        EnterAction action;
    } cases[] = {
        {{"", false, -1}, ENTER_SAVES},
        {{"Dentist", false, -1}, ENTER_ADDS},
        {{" ", false, -1}, ENTER_ADDS},  // Add then asks for a text
        {{"Party", false, 0}, ENTER_CHANGES},
        {{"", true, 3}, ENTER_CHANGES},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnterActionOf(c.input), c.action) << '"' << c.input.text << "\", " << c.input.selected;
}

TEST(EditorInputTest, LineBreaksBecomeBlanksAndBlanksAreNoText)
{
    // Carriage return and line feed each become one blank, so the length stays the same and
    // "first\r\nsecond" ends up with two blanks in the middle.
    const struct {
        const char* typed;
        const char* flat;
        bool blank;
    } cases[] = {
        {"first\r\nsecond", "first  second", false},
        {"\r\n", "  ", true},
        {"", "", true},
        {" \t", " \t", true},
        {" x ", " x ", false},
    };
    for (const auto& c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.typed);
        // Works in place, hence the writable copy of the literal. The blank test below gets the
        // text as typed, so it has to accept line breaks as blanks itself.
        FlattenText(text);
        EXPECT_STREQ(text, c.flat);
        EXPECT_EQ(IsBlankText(c.typed), c.blank) << '"' << c.typed << '"';
    }
}

TEST_F(EditorModelTest, DeletedOriginalsAreRememberedAndAddedEventsForgotten)
{
    ASSERT_NE(AppendItem(model, "Walk", false, nullptr), nullptr);
    EXPECT_TRUE(DeleteItem(model, 2));
    EXPECT_EQ(model.deletedCount, 0);
    EXPECT_TRUE(DeleteItem(model, 0));
    // Only the deletion of "Party" is recorded, by the address of its record. "Solstice" then
    // moves down to index 0, which makes index 1 invalid for the next call.
    ASSERT_EQ(model.deletedCount, 1);
    EXPECT_EQ(model.deleted[0], &party);
    ASSERT_EQ(model.itemCount, 1);
    EXPECT_STREQ(model.items[0].text, "Solstice");
    EXPECT_FALSE(DeleteItem(model, 1));
    EXPECT_FALSE(ChangeItem(model, -1, "x", false));
    EXPECT_EQ(model.itemCount, 1);
}

TEST_F(EditorModelTest, GrowsAndCutsTextsToWhatAnEventHolds)
{
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(AppendItem(model, ("Event " + std::to_string(i)).c_str(), false, nullptr), nullptr);
    // Two items from the setup and 40 new ones make 42, so "Event 39" sits at index 41 and the
    // earlier items keep their places.
    ASSERT_EQ(model.itemCount, 42);
    EXPECT_STREQ(model.items[0].text, "Party");
    EXPECT_STREQ(model.items[41].text, "Event 39");
    // 20 characters over the limit: both appending and changing succeed and cut the text instead
    // of refusing it.
    const std::string tooLong(EVENT_TEXT_MAX + 20, 'x');
    ASSERT_NE(AppendItem(model, tooLong.c_str(), false, nullptr), nullptr);
    EXPECT_EQ(std::string(model.items[42].text), std::string(EVENT_TEXT_MAX, 'x'));
    ASSERT_TRUE(ChangeItem(model, 1, tooLong.c_str(), true));
    EXPECT_EQ(std::string(model.items[1].text).size(), static_cast<size_t>(EVENT_TEXT_MAX));
    // Changing an item leaves its original text alone, which is what a later comparison for
    // unsaved changes needs.
    EXPECT_STREQ(model.items[1].originalText, "Solstice");
}

}  // namespace
