// What the event editor does with work the user has not yet added to its
// list: Save changes keeps it, Escape and the caption's close button ask
// before they drop any change, and Enter acts on the selected event.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "dll/editor_ids.h"
#include "tests/dll/editor_fixture.h"
#include "tests/support/dialogs.h"
#include "tests/support/message_boxes.h"

namespace {

// Runs the event editor on a list of known events and checks how unsaved work ends: kept, dropped
// after a question, or dropped without one because nothing differs. The table tests refill the
// fixture's list and state for each case, act on the open dialog inside the callback given to
// Edit, and compare list and dirty flag once Edit is back. Lines compares dates and texts; Records
// compares the record pointers, so it also notices an event that was removed and added again with
// the same text.
const std::vector<const char*> PARTY_AND_NEXT_DAY = {"12/21/2026 Party", "12/22/2026 Next day"};
// The limit in milliseconds both for the question to appear and for an editor with nothing to ask
// about to close.
constexpr DWORD QUESTION_MS = 5000;

HWND Field(HWND dialog) { return GetDlgItem(dialog, IDC_EVENT_TEXT); }

// A fresh list for the next case of a table.
void Refill(EventList** list, AppStateRecord* state, const std::vector<const char*>& lines)
{
    // The old records go with the old list, so pointers from Records must be fetched after this
    // call, not carried over from the case before.
    DestroyEventList(*list);
    *list = CreateEmptyEventList();
    ASSERT_NE(*list, nullptr);
    for (const char* line : lines)
        ASSERT_NE(AddEvent(*list, line), nullptr) << line;
    *state = {};
}

// One row: what is done in the editor before Save changes, and the whole list expected afterwards.
// A changed event is expected at the end, as it is taken out and added again: Party with the new
// text Big party follows Next day.
struct TypedCase {
    const char* name;
    int selected;        // the event selected first; -1 for none
    const char* typed;   // into the field; null leaves it as it is
    bool toggleYearly;   // "Every year" clicked
    std::vector<std::string> lines;
};

// Year 0000 in a line means every year: Winter begins typed with the box ticked becomes
// 12/21/0000, while Dentist without it gets the edited day's own year, 12/21/2026. Blanks count as
// no text, so the editor has to close without adding an event.
TEST_F(EventEditor, SaveChangesKeepsWhatWasTypedButNotAdded)
{
    const TypedCase cases[] = {
        {"a new text, every year", -1, "Winter begins", true,
         {"12/21/2026 Party", "12/22/2026 Next day", "12/21/0000 Winter begins"}},
        {"a new one-off text", -1, "Dentist", false,
         {"12/21/2026 Party", "12/22/2026 Next day", "12/21/2026 Dentist"}},
        {"the selected event's new text", 0, "Big party", false, {"12/22/2026 Next day", "12/21/2026 Big party"}},
        {"the selected event made yearly", 0, nullptr, true, {"12/22/2026 Next day", "12/21/0000 Party"}},
        {"the selected event as it was", 0, nullptr, false, {"12/21/2026 Party", "12/22/2026 Next day"}},
        {"blanks only", -1, "   ", false, {"12/21/2026 Party", "12/22/2026 Next day"}},
    };
    for (const TypedCase& c : cases) {
        Refill(&list, &state, PARTY_AND_NEXT_DAY);
        const std::vector<std::string> before = Lines();
        bool closed = false;
        Edit([&](HWND dialog) {
            // The index counts the events of the edited day only, so 0 is Party and Next day has
            // none.
            if (c.selected >= 0)
                Select(dialog, IDC_EVENT_ITEMS, c.selected);
            if (c.typed)
                Type(Field(dialog), c.typed);
            if (c.toggleYearly)
                Click(dialog, IDC_EVENT_YEARLY);
            ClickLater(dialog, IDOK);
            // Has to come true while the callback runs: an editor held open by a message box would
            // leave it false.
            closed = WaitUntilGone(dialog);
        });
        EXPECT_TRUE(closed) << c.name;
        EXPECT_EQ(Lines(), c.lines) << c.name;
        EXPECT_EQ(state.dirty, c.lines != before ? 1 : 0) << c.name;
    }
}

enum CloseBy { BY_ESCAPE, BY_CLOSE_BUTTON, BY_DISCARD_BUTTON };

// None of the three may wait for the editor, which can be held up in its question until Answer
// presses a button from this same callback.
void AskToClose(HWND dialog, CloseBy by)
{
    switch (by) {
    case BY_ESCAPE: PressKey(Field(dialog), VK_ESCAPE); break;
    // SC_CLOSE is the command the caption's close button sends.
    case BY_CLOSE_BUTTON: PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case BY_DISCARD_BUTTON: ClickLater(dialog, IDCANCEL); break;
    }
}

struct Question {
    bool came = false;
    bool yesAndNo = false;  // its buttons
    std::string text;
};

// Waits for the editor's question and answers it with the button.
Question Answer(int button)
{
    // Stays all false with an empty text when no box comes in time, so the caller's checks fail on
    // it.
    Question question;
    HWND box = WaitForDialog("Daymark", QUESTION_MS);
    if (!box)
        return question;
    question.came = true;
    question.yesAndNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && !GetDlgItem(box, IDCANCEL);
    // Read before the click, as the box and its text are gone after it.
    question.text = ControlText(box, BOX_TEXT_ID);
    PostClick(box, button);
    WaitUntilGone(box);
    return question;
}

// One row: a change, a way to close and the answer to give. Answer 0 also says that no question
// may come.
struct CloseCase {
    const char* name;
    std::function<void(HWND)> change;
    CloseBy by;
    int answer;  // IDYES or IDNO; 0 where nothing changed and the editor closes at once
};

void AddWalk(HWND dialog)
{
    Type(Field(dialog), "Walk");
    Click(dialog, IDC_EVENT_ADD);
}

// Works on the first shown event. That stays the same one after a rename, since a changed event
// keeps its place on the screen, and so two renames in a row reach the same event.
void RenameParty(HWND dialog, const char* text)
{
    Select(dialog, IDC_EVENT_ITEMS, 0);
    Type(Field(dialog), text);
    Click(dialog, IDC_EVENT_CHANGE);
}

TEST_F(EventEditor, EscapeAndTheCloseButtonAskBeforeDroppingChanges)
{
    const auto nothing = [](HWND) {};
    const auto added = [](HWND dialog) { AddWalk(dialog); };
    const auto typed = [](HWND dialog) { Type(Field(dialog), "Dentist"); };
    const auto deleted = [](HWND dialog) {
        Select(dialog, IDC_EVENT_ITEMS, 0);
        Click(dialog, IDC_EVENT_DELETE);
    };
    const auto changed = [](HWND dialog) { RenameParty(dialog, "Big party"); };
    // Ends with the text it began with, so the editor has to compare contents and not merely note
    // that Change was pressed.
    const auto changedBack = [](HWND dialog) {
        RenameParty(dialog, "Big party");
        RenameParty(dialog, "Party");
    };
    // Party is at 0, so the added Walk is at 1 and deleting it restores the day.
    const auto addedAndDeleted = [](HWND dialog) {
        AddWalk(dialog);
        Select(dialog, IDC_EVENT_ITEMS, 1);
        Click(dialog, IDC_EVENT_DELETE);
    };
    const auto selectedOnly = [](HWND dialog) { Select(dialog, IDC_EVENT_ITEMS, 0); };
    const CloseCase cases[] = {
        {"nothing, Escape", nothing, BY_ESCAPE, 0},
        {"nothing, close button", nothing, BY_CLOSE_BUTTON, 0},
        {"nothing, Discard changes", nothing, BY_DISCARD_BUTTON, 0},
        {"an event added, Escape", added, BY_ESCAPE, IDNO},
        {"an event added, close button", added, BY_CLOSE_BUTTON, IDYES},
        {"a text typed, Escape", typed, BY_ESCAPE, IDYES},
        {"a text typed, close button", typed, BY_CLOSE_BUTTON, IDNO},
        {"an event deleted, Discard changes", deleted, BY_DISCARD_BUTTON, IDYES},
        {"an event deleted, Escape", deleted, BY_ESCAPE, IDNO},
        {"an event changed, close button", changed, BY_CLOSE_BUTTON, IDYES},
        {"a change taken back, Escape", changedBack, BY_ESCAPE, 0},
        {"an event added and deleted, close button", addedAndDeleted, BY_CLOSE_BUTTON, 0},
        {"an event selected only, Escape", selectedOnly, BY_ESCAPE, 0},
    };
    for (const CloseCase& c : cases) {
        Refill(&list, &state, PARTY_AND_NEXT_DAY);
        const std::vector<std::string> before = Lines();
        const std::vector<EventRecord*> records = Records();
        Question question;
        bool closedAtOnce = false, openAfterNo = false, closedAfterYes = false;
        Edit([&](HWND dialog) {
            c.change(dialog);
            AskToClose(dialog, c.by);
            if (c.answer == 0) {
                // A question would keep the editor open past the limit and leave this false.
                closedAtOnce = WaitUntilGone(dialog, QUESTION_MS);
                return;
            }
            question = Answer(c.answer);
            if (c.answer == IDYES) {
                closedAfterYes = WaitUntilGone(dialog);
                return;
            }
            Sleep(200);  // time to close, were it to
            openAfterNo = IsWindow(dialog) && IsWindowVisible(dialog);
            // What was kept on the screen is kept by Save changes.
            ClickLater(dialog, IDOK);
            WaitUntilGone(dialog);
        });
        if (c.answer == 0) {
            EXPECT_TRUE(closedAtOnce) << c.name;
            EXPECT_EQ(Records(), records) << c.name;
            EXPECT_EQ(state.dirty, 0) << c.name;
            continue;
        }
        EXPECT_TRUE(question.came) << c.name;
        EXPECT_EQ(question.text, "Discard your changes?") << c.name;
        EXPECT_TRUE(question.yesAndNo) << c.name;
        if (c.answer == IDYES) {
            EXPECT_TRUE(closedAfterYes) << c.name;
            EXPECT_EQ(Records(), records) << c.name;
            EXPECT_EQ(Lines(), before) << c.name;
            EXPECT_EQ(state.dirty, 0) << c.name;
        } else {
            EXPECT_TRUE(openAfterNo) << c.name;
            EXPECT_NE(Lines(), before) << c.name;
            EXPECT_EQ(state.dirty, 1) << c.name;
        }
    }
}

// The default button follows the selection: Enter changes the selected
// event rather than adding it a second time.
TEST_F(EventEditor, EnterChangesTheSelectedEventAndAddsOtherwise)
{
    Fill({"12/21/2026 Party", "12/21/2026 Walk"});
    Edit([&](HWND dialog) {
        HWND field = Field(dialog);
        Select(dialog, IDC_EVENT_ITEMS, 0);
        EXPECT_EQ(DefaultButton(dialog), IDC_EVENT_CHANGE);
        Type(field, "Big party");
        EXPECT_EQ(DefaultButton(dialog), IDC_EVENT_CHANGE);
        PressKey(field, VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return Shown(dialog) == std::vector<std::string>{"Big party", "Walk"}; }));
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Big party", "Walk"}));

        // With nothing selected, Enter adds a typed text and else saves.
        Select(dialog, IDC_EVENT_ITEMS, 1);
        Click(dialog, IDC_EVENT_DELETE);
        EXPECT_EQ(DefaultButton(dialog), IDOK);
        Type(field, "Swim");
        EXPECT_EQ(DefaultButton(dialog), IDC_EVENT_ADD);
        PressKey(field, VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return Shown(dialog).size() == 2u; }));
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Big party", "Swim"}));
        EXPECT_EQ(DefaultButton(dialog), IDOK);
        PressKey(field, VK_RETURN);
        EXPECT_TRUE(WaitUntilGone(dialog));
    });
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12/21/2026 Big party", "12/21/2026 Swim"}));
    EXPECT_EQ(state.dirty, 1);
}

TEST_F(EventEditor, CtrlASelectsTheWholeTextOfTheField)
{
    // Starting values that cannot pass for the expected selection of 0 to 9, the nine characters
    // of walk home.
    DWORD start = 1, end = 0;
    std::string afterTyping;
    Edit([&](HWND dialog) {
        HWND field = Field(dialog);
        // The keyboard's input goes to the foreground window.
        SetForegroundWindow(dialog);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == dialog; }));
        ASSERT_TRUE(WaitForFocus(field));
        TypeKeys("walk home");
        // Moves the caret off the end, so a selection that only ran up to the caret would end at
        // 8.
        PressKeys({VK_LEFT});
        PressKeys({VK_CONTROL, 'A'});
        SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        TypeKeys("swim");
        afterTyping = TextOf(field);
        ClickLater(dialog, IDOK);
        WaitUntilGone(dialog);
    });
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u);
    EXPECT_EQ(afterTyping, "swim");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12/21/2026 swim"}));
}

}  // namespace
