// The event editor driven through its real dialog: what it shows for a day,
// and what OK and Cancel leave in the program's list and dirty flag.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "dll/editor_ids.h"
#include "tests/dll/dialog_placement.h"
#include "tests/dll/editor_fixture.h"
#include "tests/support/dialogs.h"
#include "tests/support/message_boxes.h"

namespace {

// Opens the real event editor on a prepared list and checks both what the dialog shows and what it
// writes back when it closes. A typical test fills the fixture's list, works the controls inside
// the callback given to Edit while the dialog is open, and compares list, count and dirty flag
// after Edit has returned. Changes live in the dialog until OK, so before that only Shown tells
// them. A line reads month/day/year and text, with year 0000 for a yearly event, whereas EditDate
// counts months from 0.
constexpr const char* PAST_NOTE = "One-off events on past days are removed when Daymark next starts.";

// Of the six, only Solstice, which comes every year on that day, and Party, on the exact date, may
// show; the others miss by year, day or month. The field is empty, so the default button is OK.
TEST_F(EventEditor, ShowsOnlyTheDaysEventsWithTheFocusInTheField)
{
    Fill({"12/21/0000 Solstice", "12/21/2026 Party", "12/21/2025 Last year's party", "12/22/2026 Next day",
          "11/21/2026 Month before", "12/21/2027 Next year's party"});
    const std::vector<std::string> before = Lines();
    Edit([&](HWND dialog) {
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Solstice (every year)", "Party"}));
        EXPECT_TRUE(WaitFor([&] { return FocusOf(dialog) == GetDlgItem(dialog, IDC_EVENT_TEXT); }));
        EXPECT_EQ(DefaultButton(dialog), IDOK);
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(state.dirty, 0);
}

// As the main window lists them: all-day events first in their stored
// order, then timed ones by their time; the list itself keeps its order.
TEST_F(EventEditor, ListsTheDaysEventsAllDayFirstThenByTime)
{
    // The two all-day events keep their stored order, which is not alphabetical. 2:00pm has to
    // count as 14:00: taken as 2:00 it would come before 03:12.
    Fill({"12/21/2026 03:14 Later call", "12/21/2026 Solstice walk", "12/21/2026 03:12 Early call",
          "12/21/0000 2:00pm Tea", "12/21/2026 Bins out"});
    const std::vector<std::string> before = Lines();
    Edit([&](HWND dialog) {
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Solstice walk", "Bins out", "03:12 Early call",
                                                           "03:14 Later call", "2:00pm Tea (every year)"}));
        Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Lines(), before);
}

// The third member is 0 in all four rows although the weekdays differ, so the weekday in the
// caption has to come from the date itself. Month 1 with day 29 is 29 February, which exists in
// 2024.
TEST_F(EventEditor, CaptionNamesTheDateInWords)
{
    const struct { EditDate date; const char* caption; } cases[] = {
        {{2024, 1, 0, 29}, "Events of Thursday, 29 February 2024"},
        {{2000, 0, 0, 1}, "Events of Saturday, 1 January 2000"},
        {{1996, 2, 0, 4}, "Events of Monday, 4 March 1996"},
        {{2100, 11, 0, 31}, "Events of Friday, 31 December 2100"},
    };
    for (const auto& c : cases) {
        bool found = false;
        Edit(c.date, c.caption, [&](HWND dialog) {
            // Stays false if the callback is never run, and the check below then names the
            // caption.
            found = true;
            PressKey(GetDlgItem(dialog, IDC_EVENT_TEXT), VK_ESCAPE);
        });
        EXPECT_TRUE(found) << c.caption;
    }
    EXPECT_EQ(state.dirty, 0);
}

TEST_F(EventEditor, AddsOneOffAndYearlyEvents)
{
    Fill({"01/01/0000 New year"});
    Edit([&](HWND dialog) {
        HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
        Type(field, "Dentist at 10");
        Click(dialog, IDC_EVENT_ADD);
        Type(field, "Winter begins");
        Click(dialog, IDC_EVENT_YEARLY);
        Click(dialog, IDC_EVENT_ADD);
        // An add clears the field and the tick, so the next event starts as a one-off again; Call
        // home relies on that.
        EXPECT_EQ(TextOf(field), "");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY), BST_UNCHECKED);
        // Enter adds while the field holds text.
        Type(field, "Call home");
        EXPECT_EQ(DefaultButton(dialog), IDC_EVENT_ADD);
        PressKey(field, VK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return Shown(dialog).size() == 3; }));
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Dentist at 10", "Winter begins (every year)", "Call home"}));
        EXPECT_EQ(DefaultButton(dialog), IDOK);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(Lines(), (std::vector<std::string>{"01/01/0000 New year", "12/21/2026 Dentist at 10",
                                                 "12/21/0000 Winter begins", "12/21/2026 Call home"}));
    EXPECT_EQ(list->count, 4);
    EXPECT_EQ(state.dirty, 1);
}

TEST_F(EventEditor, ChangesAndDeletesEvents)
{
    Fill({"12/21/0000 Solstice", "12/21/2026 Party", "12/22/2026 Next day", "12/21/2026 Dinner",
          "12/21/2025 Last year", "12/21/2026 Walk"});
    Edit([&](HWND dialog) {
        HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
        // The day shows Solstice, Party, Dinner and Walk at 0 to 3; selecting one loads its text
        // and its tick into the controls.
        Select(dialog, IDC_EVENT_ITEMS, 0);
        EXPECT_EQ(TextOf(field), "Solstice");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY), BST_CHECKED);
        Type(field, "Solstice party");
        Click(dialog, IDC_EVENT_YEARLY);
        Click(dialog, IDC_EVENT_CHANGE);
        Select(dialog, IDC_EVENT_ITEMS, 1);
        EXPECT_EQ(TextOf(field), "Party");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY), BST_UNCHECKED);
        Click(dialog, IDC_EVENT_YEARLY);
        Click(dialog, IDC_EVENT_CHANGE);
        Select(dialog, IDC_EVENT_ITEMS, 2);
        Click(dialog, IDC_EVENT_DELETE);
        // The Delete key in the list deletes the selected event too.
        HWND items = GetDlgItem(dialog, IDC_EVENT_ITEMS);
        // Walk moved up from 3 to 2 when Dinner was deleted.
        Select(dialog, IDC_EVENT_ITEMS, 2);
        SendMessageA(items, WM_KEYDOWN, VK_DELETE, 1);
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Solstice party", "Party (every year)"}));
        Click(dialog, IDOK);
    });
    // Changed events are added again, so they follow the untouched ones.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12/22/2026 Next day", "12/21/2025 Last year",
                                                 "12/21/2026 Solstice party", "12/21/0000 Party"}));
    EXPECT_EQ(list->count, 4);
    EXPECT_EQ(state.dirty, 1);
}

// More events than the working copy first has room for: it grows, and every
// event keeps its place and text through deletes and adds.
TEST_F(EventEditor, HoldsManyEventsOfOneDay)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back("12/21/2026 Event " + std::to_string(i));
    for (const std::string& line : lines)
        ASSERT_NE(AddEvent(list, line.c_str()), nullptr);
    Edit([&](HWND dialog) {
        ASSERT_EQ(Shown(dialog).size(), 40u);
        // From the back to the front, so that each index still equals the event's number when it
        // is used.
        for (int index : {39, 20, 0}) {
            Select(dialog, IDC_EVENT_ITEMS, index);
            Click(dialog, IDC_EVENT_DELETE);
        }
        HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
        for (int i = 0; i < 20; ++i) {
            Type(field, ("Added " + std::to_string(i)).c_str());
            Click(dialog, IDC_EVENT_ADD);
        }
        // 40 less 3 deleted plus 20 added.
        EXPECT_EQ(Shown(dialog).size(), 57u);
        // Event 0 is gone, so positions 0 to 18 hold Event 1 to Event 19; Event 20 is gone too,
        // which puts Event 21 at 19.
        EXPECT_EQ(Shown(dialog)[19], "Event 21");
        EXPECT_EQ(Shown(dialog).back(), "Added 19");
        Click(dialog, IDOK);
    });
    std::vector<std::string> expected;
    for (int i = 1; i < 39; ++i)
        if (i != 20)
            expected.push_back("12/21/2026 Event " + std::to_string(i));
    for (int i = 0; i < 20; ++i)
        expected.push_back("12/21/2026 Added " + std::to_string(i));
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(state.dirty, 1);
}

TEST_F(EventEditor, CancelLeavesTheListAsItWas)
{
    Fill({"12/21/0000 Solstice", "12/21/2026 Party", "12/22/2026 Next day"});
    const std::vector<EventRecord*> records = Records();
    const std::vector<std::string> lines = Lines();
    std::string question;
    bool closed = false;
    Edit([&](HWND dialog) {
        HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
        Type(field, "Never kept");
        Click(dialog, IDC_EVENT_ADD);
        Select(dialog, IDC_EVENT_ITEMS, 0);
        Type(field, "Changed");
        Click(dialog, IDC_EVENT_CHANGE);
        // Never kept was added behind Solstice and Party, so 1 is still Party: the test drops an
        // add, a change and a delete together.
        Select(dialog, IDC_EVENT_ITEMS, 1);
        Click(dialog, IDC_EVENT_DELETE);
        PressKey(field, VK_ESCAPE);
        // Asked first, as changes were made; Yes drops them.
        question = ControlText(WaitForDialog("Daymark"), BOX_TEXT_ID);
        PostClick(WaitForDialog("Daymark"), IDYES);
        closed = WaitUntilGone(dialog);
    });
    EXPECT_EQ(question, "Discard your changes?");
    EXPECT_TRUE(closed);
    // The same pointers in the same order: Cancel may not even replace a record by an equal one.
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(state.dirty, 0);
}

TEST_F(EventEditor, OkWithNothingChangedKeepsRecordsAndFlag)
{
    Fill({"12/21/0000 Solstice", "12/21/2026 Party"});
    const std::vector<EventRecord*> records = Records();
    Edit([&](HWND dialog) {
        Select(dialog, IDC_EVENT_ITEMS, 0);
        Click(dialog, IDC_EVENT_CHANGE);  // the same text and flag again
        Click(dialog, IDOK);
    });
    // Taking the event out and adding it again would put its record at the end and show here, even
    // with equal text.
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(state.dirty, 0);
}

TEST_F(EventEditor, RefusesAnEmptyText)
{
    const char* blanks[] = {"", "   "};
    for (const char* blank : blanks) {
        std::string message;
        bool focusBack = false;
        Edit([&](HWND dialog) {
            HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
            Type(field, blank);
            // The click opens a message box that this callback has to dismiss itself, so it must
            // not wait for the click to be dealt with.
            ClickLater(dialog, IDC_EVENT_ADD);
            message = DismissBox(PATIENCE_MS);
            focusBack = WaitFor([&] { return FocusOf(dialog) == field; });
            EXPECT_EQ(ListCount(GetDlgItem(dialog, IDC_EVENT_ITEMS)), 0);
            Click(dialog, IDOK);
        });
        EXPECT_EQ(message, "Please type the event's text first.") << '"' << blank << '"';
        EXPECT_TRUE(focusBack);
    }
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(state.dirty, 0);
}

TEST_F(EventEditor, KeepsTextsUpToTheLimitWhole)
{
    // One text fills the limit exactly and the other is 7 characters longer; of that one the first
    // EVENT_TEXT_MAX characters are expected, in the field and in the list.
    const std::string longest(EVENT_TEXT_MAX, 'a');
    const std::string tooLong = std::string(EVENT_TEXT_MAX, 'b') + "cut off";
    Edit([&](HWND dialog) {
        HWND field = GetDlgItem(dialog, IDC_EVENT_TEXT);
        TypeLimited(field, longest.c_str());
        Click(dialog, IDC_EVENT_ADD);
        TypeLimited(field, tooLong.c_str());
        EXPECT_EQ(GetWindowTextLengthA(field), EVENT_TEXT_MAX);
        Click(dialog, IDC_EVENT_ADD);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->head->text, longest);
    EXPECT_EQ(list->tail->text, std::string(EVENT_TEXT_MAX, 'b'));
    EXPECT_EQ(list->tail->year, 2026);
}

TEST_F(EventEditor, LineBreaksNeverReachTheList)
{
    Edit([&](HWND dialog) {
        Type(GetDlgItem(dialog, IDC_EVENT_TEXT), "first\r\nsecond");
        Click(dialog, IDC_EVENT_ADD);
        Click(dialog, IDOK);
    });
    ASSERT_EQ(list->count, 1);
    const std::string text = list->head->text;
    // What becomes of second is left open: the text must start with first and hold neither of the
    // two break characters.
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("first", 0), 0u) << text;
    EXPECT_EQ(list->head->day, 21);
}

TEST_F(EventEditor, RefusesADayThatCannotExist)
{
    Fill({"12/21/2026 Party"});
    // Months count from 0, so 12 is one past December and {2026, 3, 0, 31} is 31 April. 29
    // February fails for 2023, which is no leap year, and 10000 does not fit the four digits a
    // line gives the year.
    const EditDate dates[] = {{2026, 12, 0, 1}, {2026, -1, 0, 1}, {2026, 1, 0, 30}, {2023, 1, 0, 29},
                              {2026, 3, 0, 31}, {2026, 0, 0, 0}, {10000, 0, 0, 1}};
    for (const EditDate& date : dates) {
        std::string message;
        // No editor is expected for these dates, only the box, so the call is run directly beside
        // a function that dismisses it.
        RunBeside(
            [&] {
                message = DismissBox(PATIENCE_MS);
                return std::string();
            },
            [&] { DMEditEvents(owner, &list->collection, &date, &state); });
        EXPECT_EQ(message, "This day cannot hold events.") << date.year << "-" << date.month << "-" << date.day;
    }
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12/21/2026 Party"}));
    EXPECT_EQ(state.dirty, 0);
}

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

bool FocusIs(HWND dialog, int id)
{
    // Polls, because the focus moves only once the editor has handled the key; false when time
    // runs out.
    return WaitFor([&] { return FocusOf(dialog) == GetDlgItem(dialog, id); });
}

// Keys alone, as someone without a mouse works: after an action takes away
// the focused button, Tab and Escape still work.
TEST_F(EventEditor, KeysKeepWorkingAfterAddAndDelete)
{
    bool closed = false;
    Edit([&](HWND dialog) {
        HWND items = Item(dialog, IDC_EVENT_ITEMS);
        // The keyboard's input goes to the foreground window.
        SetForegroundWindow(dialog);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == dialog; }));
        ASSERT_TRUE(FocusIs(dialog, IDC_EVENT_TEXT));
        TypeKeys("Walk");
        PressKeys({VK_RETURN});
        ASSERT_TRUE(WaitFor([&] { return ListCount(items) == 1; }));
        EXPECT_TRUE(FocusIs(dialog, IDC_EVENT_TEXT));
        TypeKeys("Swim");
        PressKeys({VK_RETURN});
        ASSERT_TRUE(WaitFor([&] { return ListCount(items) == 2; }));

        // To the list, the first event, then along the tab order to Delete.
        PressKeys({VK_SHIFT, VK_TAB});
        ASSERT_TRUE(FocusIs(dialog, IDC_EVENT_ITEMS));
        PressKeys({VK_DOWN});
        ASSERT_TRUE(WaitFor([&] { return SendMessageA(items, LB_GETCURSEL, 0, 0) == 0; }));
        // Five stops from the list to Delete with an event selected; a new control in between
        // changes the count.
        for (int i = 0; i < 5; ++i)
            PressKeys({VK_TAB});
        ASSERT_TRUE(FocusIs(dialog, IDC_EVENT_DELETE));
        PressKeys({VK_SPACE});
        ASSERT_TRUE(WaitFor([&] { return ListCount(items) == 1; }));
        // A disabled button that kept the focus would swallow the keys, so the editor has to move
        // the focus on: to the list while it holds an event, else to the field.
        EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_EVENT_DELETE)));
        EXPECT_TRUE(FocusIs(dialog, IDC_EVENT_ITEMS)) << "the list still holds an event";

        // The last event by the Delete key; the empty list hands on to the field.
        PressKeys({VK_DOWN});
        PressKeys({VK_DELETE});
        ASSERT_TRUE(WaitFor([&] { return ListCount(items) == 0; }));
        EXPECT_TRUE(FocusIs(dialog, IDC_EVENT_TEXT));
        // Both added events were deleted again, so nothing differs and Escape closes without
        // asking.
        PressKeys({VK_ESCAPE});
        closed = WaitUntilGone(dialog);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(state.dirty, 0);
}

// Delete removes at once, but only Save changes keeps it: the buttons say so.
TEST_F(EventEditor, ButtonsSayWhetherTheyKeepOrDropTheChanges)
{
    Edit([&](HWND dialog) {
        EXPECT_EQ(ControlText(dialog, IDOK), "&Save changes");
        EXPECT_EQ(ControlText(dialog, IDCANCEL), "Discard changes");
        Click(dialog, IDCANCEL);
    });
}

TEST_F(EventEditor, OnAPastDaySaysOneOffEventsGoAndOffersEveryYear)
{
    // Today is varied around 21 December 2026. The year decides before month and day: on 1 January
    // 2027 the edited day is past though its month and day are higher, and on 31 December 2025 it
    // is still to come though today's day is higher.
    const struct {
        int year, month, day;  // today, January = 1
        EditDate date;
        bool past;
    } cases[] = {
        {2026, 12, 22, SOLSTICE, true},
        {2027, 1, 1, SOLSTICE, true},
        {2027, 12, 21, SOLSTICE, true},
        {2026, 12, 21, SOLSTICE, false},
        {2026, 12, 20, SOLSTICE, false},
        {2025, 12, 31, SOLSTICE, false},
    };
    for (const auto& c : cases) {
        SetToday(c.year, c.month, c.day);
        bool shown = false, yearly = false;
        std::string note;
        Edit([&](HWND dialog) {
            HWND line = Item(dialog, IDC_EVENT_PAST_NOTE);
            shown = IsWindowVisible(line) != FALSE;
            note = TextOf(line);
            yearly = IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY) == BST_CHECKED;
            Click(dialog, IDCANCEL);
        });
        const std::string today = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                                  std::to_string(c.day);
        EXPECT_EQ(shown, c.past) << today;
        EXPECT_EQ(yearly, c.past) << today;
        EXPECT_EQ(note, PAST_NOTE) << today;
    }
}

TEST_F(EventEditor, OnAPastDayAddsYearlyEventsUnlessTheUserSaysOtherwise)
{
    SetToday(2027, 3, 1);
    Edit([&](HWND dialog) {
        HWND field = Item(dialog, IDC_EVENT_TEXT);
        Type(field, "Anniversary");
        Click(dialog, IDC_EVENT_ADD);
        // On a past day an add leaves the tick set, whereas on a day that is not past it clears
        // it.
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_EVENT_YEARLY), BST_CHECKED) << "ready for the next one";
        Type(field, "Just once");
        Click(dialog, IDC_EVENT_YEARLY);
        Click(dialog, IDC_EVENT_ADD);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12/21/0000 Anniversary", "12/21/2026 Just once"}));
}

// A text wider than the list: the list scrolls sideways over its whole width,
// and selecting it puts the whole text into the field.
TEST_F(EventEditor, LongTextsCanBeReadWhole)
{
    // EVENT_TEXT_MAX - 4 letters and the 4 characters of the ending make a text of exactly the
    // limit, in a wide letter.
    const std::string longText = std::string(EVENT_TEXT_MAX - 4, 'W') + " end";
    Fill({("12/21/2026 " + longText).c_str(), "12/21/2026 Short"});
    Edit([&](HWND dialog) {
        HWND items = Item(dialog, IDC_EVENT_ITEMS);
        RECT client = {};
        GetClientRect(items, &client);
        HDC dc = GetDC(items);
        // A fresh DC has the system font, so the list's own font goes in before measuring; the old
        // one goes back before the DC is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(items, WM_GETFONT, 0, 0)));
        SIZE size = {};
        GetTextExtentPoint32A(dc, longText.c_str(), static_cast<int>(longText.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(items, dc);

        LRESULT extent = SendMessageA(items, LB_GETHORIZONTALEXTENT, 0, 0);
        // A list box does not work out this width itself; the editor has to set it from its texts,
        // and lower it again once the long one is deleted.
        EXPECT_GE(extent, size.cx);
        EXPECT_GT(extent, client.right);
        EXPECT_NE(GetWindowLongA(items, GWL_STYLE) & WS_HSCROLL, 0) << "a scroll bar shows";

        Select(dialog, IDC_EVENT_ITEMS, 0);
        EXPECT_EQ(ControlText(dialog, IDC_EVENT_TEXT), longText);
        Click(dialog, IDC_EVENT_DELETE);
        EXPECT_LT(SendMessageA(items, LB_GETHORIZONTALEXTENT, 0, 0), client.right) << "only short lines left";
        ClickLater(dialog, IDCANCEL);
        PostClick(WaitForDialog("Daymark"), IDYES);  // the delete is dropped
        EXPECT_TRUE(WaitUntilGone(dialog));
    });
}

// The editor opens over the window it belongs to, never past the screen's
// edge, and in the middle of the screen when that window is not shown.
TEST_F(EventEditor, OpensCentredOverItsOwnerInsideTheWorkArea)
{
    const RECT area = WorkArea();
    enum Where { MIDDLE, NEAR_CORNER, HIDDEN, MINIMISED };
    for (Where where : {MIDDLE, NEAR_CORNER, HIDDEN, MINIMISED}) {
        // Undoes the minimising or hiding of the round before, so that MoveWindow sets the
        // rectangle of a normal window.
        ShowWindow(owner, SW_HIDE);
        ShowWindow(owner, SW_RESTORE);
        // In the middle the owner's centre is 400 right of and 300 below the area's corner, so a
        // dialog of up to 800 by 600 fits around it without being pushed. Near the corner the
        // owner reaches 250 past the right edge and 220 past the bottom, with its centre off the
        // area; a dialog centred there has to be moved back in.
        if (where == MIDDLE)
            MoveWindow(owner, area.left + 200, area.top + 150, 400, 300, TRUE);
        else
            MoveWindow(owner, area.right - 150, area.bottom - 80, 400, 300, TRUE);
        ShowWindow(owner, where == HIDDEN ? SW_HIDE : where == MINIMISED ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
        const RECT ownerRect = WindowRectOf(owner);
        RECT placed = {};
        Edit([&](HWND dialog) {
            placed = WindowRectOf(dialog);
            Click(dialog, IDCANCEL);
        });
        EXPECT_TRUE(IsInside(placed, area)) << where;
        if (where == MIDDLE) {
            EXPECT_TRUE(IsCentredOver(placed, ownerRect));
        }
        // The centre of the area is expected although the owner was last placed near the corner.
        if (where == HIDDEN || where == MINIMISED) {
            EXPECT_TRUE(IsCentredOver(placed, area)) << where;
        }
    }
    ShowWindow(owner, SW_HIDE);
}

}  // namespace
