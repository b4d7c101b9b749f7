// The event editor with the program's repeating events: the day's series
// listed among its other events, the whole series changed, one day of it
// skipped, a series deleted, one-off events and series turned into each
// other, and the Repeat fields checked, all only on Save changes.
#include <gtest/gtest.h>
#include "calendar/dates.h"
#include <cstring>
#include <string>
#include <vector>
#include "dll/editor_ids.h"
#include "tests/dll/editor_fixture.h"
#include "tests/support/dialogs.h"
#include "tests/support/message_boxes.h"

namespace {

// The kinds in the Repeat list's order.
constexpr int NEVER = 0, DAILY = 1, WEEKLY = 2, MONTHLY = 3;
constexpr DWORD BOX_MS = 5000;

// SOLSTICE is Monday 21 December 2026, the month's third Monday.
const char MEETING[] = "12/07/2026 RRULE:FREQ=WEEKLY;BYDAY=MO 10:00 Team meeting";
// Runs daily from 1 December, so it covers the 21st too. It has no time, which puts it among the
// untimed events of the day.
const char WALK[] = "12/01/2026 RRULE:FREQ=DAILY Walk";
// Falls on Tuesdays only, so it has no occurrence on Monday the 21st and must be absent from the
// editor's list.
const char TUESDAYS[] = "12/01/2026 RRULE:FREQ=WEEKLY;BYDAY=TU Not today";
// A rule the controls cannot show: the third Monday by BYSETPOS.
const char BOOK_CLUB[] = "12/21/2026 RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=3 Book club";

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(Item(dialog, id)) != FALSE; }
int Chosen(HWND dialog, int combo) { return static_cast<int>(SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0)); }

// Reads a combo box line by line. A failed CB_GETCOUNT gives CB_ERR, which is negative, so the
// loop does not run and the result is empty.
std::vector<std::string> ComboLines(HWND dialog, int combo)
{
    std::vector<std::string> lines;
    LRESULT count = SendDlgItemMessageA(dialog, combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char line[128] = "";
        // CB_GETLBTEXTLEN leaves out the terminating null, so only a length below 128 fits. A
        // longer line is not copied and enters the result as an empty string, which keeps the
        // indices in step with the combo box.
        if (SendDlgItemMessageA(dialog, combo, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof line))
            SendDlgItemMessageA(dialog, combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(line));
        lines.push_back(line);
    }
    return lines;
}

// Presses Save changes and comes back once the dialog is gone, so callers may compare the
// program's lists right after the edit. If the editor stays open, for instance because it refuses
// a field, the expectation here fails.
void Save(HWND dialog)
{
    ClickLater(dialog, IDOK);
    EXPECT_TRUE(WaitUntilGone(dialog));
}

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class RepeatingInEditor : public EventEditor {};

// Walks the selection from nothing to a series and on to a one-off event, checking which controls
// follow it. It ends with Cancel, so the lists must come out as they went in.
TEST_F(RepeatingInEditor, ListsTheDaysSeriesInTheDaysOrderAndShowsTheirRule)
{
    Fill({"12/21/2026 Party", "12/21/2026 09:00 Call"});
    FillSeries({MEETING, WALK, TUESDAYS});
    // Taken before the editor opens, for the comparison after Cancel.
    const std::vector<std::string> events = Lines(), series = SeriesLines();
    EditWithSeries([&](HWND dialog) {
        // Untimed events come first, the one-off Party ahead of the repeating Walk, then the timed
        // ones by the clock, whichever list they come from.
        EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"Party", "Walk (repeats)", "09:00 Call",
                                                           "10:00 Team meeting (repeats)"}));
        // The monthly choices are made from the editor's day: 21 December is day 21, and as the
        // Mondays fall on 7, 14 and 21 it is the third Monday.
        EXPECT_EQ(ComboLines(dialog, IDC_REPEAT_MONTHLY),
                  (std::vector<std::string>{"On day 21", "On the third Monday"}));
        // Nothing is selected yet, so there is no rule to show and no day to skip.
        EXPECT_EQ(Chosen(dialog, IDC_REPEAT_KIND), NEVER);
        EXPECT_FALSE(Enabled(dialog, IDC_EVENT_SKIP));
        Select(dialog, IDC_EVENT_ITEMS, 3);
        // The field holds only the time and the text. The date, the rule and the "(repeats)" mark
        // of the list line stay out of it.
        EXPECT_EQ(ControlText(dialog, IDC_EVENT_TEXT), "10:00 Team meeting");
        EXPECT_EQ(Chosen(dialog, IDC_REPEAT_KIND), WEEKLY);
        // BYDAY=MO ticks the box at offset 1 and leaves Tuesday's at offset 2 clear, so both a
        // lost tick and a tick on the wrong day would show.
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_REPEAT_DAY_BASE + 1), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_REPEAT_DAY_BASE + 2), BST_UNCHECKED);
        EXPECT_EQ(ControlText(dialog, IDC_EVENT_CHANGE), "&Change the whole series");
        EXPECT_EQ(ControlText(dialog, IDC_EVENT_DELETE), "&Delete the whole series");
        EXPECT_TRUE(Enabled(dialog, IDC_EVENT_SKIP));
        EXPECT_FALSE(Enabled(dialog, IDC_EVENT_YEARLY)) << "a series has its own rule for the years";
        // The controls can show a plain weekly rule completely, so the note about a kept rule
        // stays hidden.
        EXPECT_FALSE(IsWindowVisible(Item(dialog, IDC_REPEAT_KEPT_NOTE)));
        // Back on the one-off Party the button text, the repeat kind and the yearly box must all
        // return. State left over from the series would turn the next Change into an edit of the
        // wrong kind.
        Select(dialog, IDC_EVENT_ITEMS, 0);
        EXPECT_EQ(ControlText(dialog, IDC_EVENT_CHANGE), "&Change");
        EXPECT_EQ(Chosen(dialog, IDC_REPEAT_KIND), NEVER);
        EXPECT_TRUE(Enabled(dialog, IDC_EVENT_YEARLY));
        Click(dialog, IDCANCEL);
    });
    // Selecting items changes nothing by itself: both lists match their copies and the program is
    // not told of a change.
    EXPECT_EQ(Lines(), events);
    EXPECT_EQ(SeriesLines(), series);
    EXPECT_EQ(state.dirty, 0);
}

// Each change reaches the program's lists only on Save changes.
struct SeriesCase {
    const char* name;
    // Works on the open dialog and stops before saving. The test presses Save changes itself after
    // checking that the program's series is still untouched.
    std::function<void(HWND)> steps;
    // The program's one-off lines expected after saving.
    std::vector<std::string> events;
    // The program's series lines expected after saving, in list order.
    std::vector<std::string> series;
};

// Every case starts from the untimed Party as item 0 and the weekly meeting as item 1, so the
// steps can select by fixed index. Shown reads the editor's working copy, while Lines and
// SeriesLines read the program's lists.
TEST_F(RepeatingInEditor, ChangesTheWholeSeriesSkipsADayDeletesAndTurnsEventsIntoEachOther)
{
    const SeriesCase cases[] = {
        {"the whole series changed",
         [](HWND dialog) {
             Select(dialog, IDC_EVENT_ITEMS, 1);
             Type(Item(dialog, IDC_EVENT_TEXT), "11:00 Team meeting");
             // Only the interval changes. The ticked Monday and the first day, 7 December, are
             // carried into the new line, which gains INTERVAL=2.
             SetText(dialog, IDC_REPEAT_EVERY, "2");
             Click(dialog, IDC_EVENT_CHANGE);
             EXPECT_EQ(Shown(dialog)[1], "11:00 Team meeting (repeats)");
         },
         {"12/21/2026 Party"},
         {"12/07/2026 RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO 11:00 Team meeting"}},
        {"this day skipped",
         [](HWND dialog) {
             Select(dialog, IDC_EVENT_ITEMS, 1);
             Click(dialog, IDC_EVENT_SKIP);
             // A skipped day stays in the list with a mark, because the series itself goes on.
             // Saving writes the day as EXDATE:20261221, and Skip goes grey since the day cannot
             // be skipped twice.
             EXPECT_EQ(Shown(dialog)[1], "10:00 Team meeting (repeats, skipped on this day)");
             EXPECT_FALSE(Enabled(dialog, IDC_EVENT_SKIP));
         },
         {"12/21/2026 Party"},
         {"12/07/2026 RRULE:FREQ=WEEKLY;BYDAY=MO EXDATE:20261221 10:00 Team meeting"}},
        {"the series deleted",
         [](HWND dialog) {
             Select(dialog, IDC_EVENT_ITEMS, 1);
             Click(dialog, IDC_EVENT_DELETE);
         },
         {"12/21/2026 Party"},
         {}},
        {"the one-off event made monthly",
         [](HWND dialog) {
             Select(dialog, IDC_EVENT_ITEMS, 0);
             ChooseItem(dialog, IDC_REPEAT_KIND, MONTHLY);
             // Entry 1 is "On the third Monday", which is saved as BYDAY=3MO. Entry 0 would have
             // meant day 21 of the month.
             ChooseItem(dialog, IDC_REPEAT_MONTHLY, 1);
             // Choosing a repeat already disables the yearly box, before Change is pressed.
             EXPECT_FALSE(Enabled(dialog, IDC_EVENT_YEARLY));
             Click(dialog, IDC_EVENT_CHANGE);
             // The event keeps its place in the list but moves between the program's lists on
             // saving: the one-off list ends empty and the series list gains a line starting on 21
             // December.
             EXPECT_EQ(Shown(dialog)[0], "Party (repeats)");
         },
         {},
         {MEETING, "12/21/2026 RRULE:FREQ=MONTHLY;BYDAY=3MO Party"}},
        {"the series made a one-off event",
         [](HWND dialog) {
             Select(dialog, IDC_EVENT_ITEMS, 1);
             // The one-off event that results is dated 21 December, the day being edited, and not
             // 7 December, the first day of the series. The series itself goes as a whole.
             ChooseItem(dialog, IDC_REPEAT_KIND, NEVER);
             Click(dialog, IDC_EVENT_CHANGE);
             EXPECT_EQ(Shown(dialog)[1], "10:00 Team meeting");
         },
         {"12/21/2026 Party", "12/21/2026 10:00 Team meeting"},
         {}},
        {"a new series added, daily three times",
         [](HWND dialog) {
             // Nothing is selected, so the typed text and the Repeat fields describe a new event,
             // and the two existing ones must come through unchanged.
             Type(Item(dialog, IDC_EVENT_TEXT), "Advent");
             ChooseItem(dialog, IDC_REPEAT_KIND, DAILY);
             // Ending after 3 times becomes COUNT=3 in the saved rule.
             SetCheck(dialog, IDC_REPEAT_ENDS_AFTER, true);
             SetText(dialog, IDC_REPEAT_COUNT, "3");
             Click(dialog, IDC_EVENT_ADD);
             EXPECT_EQ(Chosen(dialog, IDC_REPEAT_KIND), NEVER) << "ready for the next event";
         },
         {"12/21/2026 Party"},
         {MEETING, "12/21/2026 RRULE:FREQ=DAILY;COUNT=3 Advent"}},
    };
    for (const SeriesCase& c : cases) {
        // Every case gets fresh lists and a cleared state, or the lines and the dirty mark saved
        // by one case would be counted in the next.
        DestroyEventList(list);
        list = CreateEmptyEventList();
        ClearRepeatingEvents(&repeating);
        Fill({"12/21/2026 Party"});
        FillSeries({MEETING});
        state = {};
        EditWithSeries([&](HWND dialog) {
            c.steps(dialog);
            // The steps have already changed the working copy, yet the program's list must still
            // hold the original line. The check has to come before Save, which is where the change
            // is carried over.
            EXPECT_EQ(SeriesLines(), std::vector<std::string>{MEETING}) << c.name << ": nothing before saving";
            Save(dialog);
        });
        EXPECT_EQ(Lines(), c.events) << c.name;
        EXPECT_EQ(SeriesLines(), c.series) << c.name;
        // Saving marks the program's events as changed in each case, also where the one-off lines
        // stay as they were and only a series differs.
        EXPECT_EQ(state.dirty, 1) << c.name;
    }
}

// A rule the controls cannot show: listed, its note shown, its rule kept
// through a change of its text.
TEST_F(RepeatingInEditor, KeepsARuleItsControlsCannotShow)
{
    FillSeries({BOOK_CLUB});
    // Set while the dialog is open and checked afterwards, because the window can no longer be
    // asked once it has closed.
    bool noteShown = false;
    EditWithSeries([&](HWND dialog) {
        ASSERT_EQ(Shown(dialog), std::vector<std::string>{"Book club (repeats)"});
        Select(dialog, IDC_EVENT_ITEMS, 0);
        noteShown = IsWindowVisible(Item(dialog, IDC_REPEAT_KEPT_NOTE)) != FALSE;
        // The kind can still be shown from FREQ=MONTHLY. Only BYSETPOS=3 has no control of its
        // own.
        EXPECT_EQ(Chosen(dialog, IDC_REPEAT_KIND), MONTHLY);
        Type(Item(dialog, IDC_EVENT_TEXT), "Book club at Ann's");
        // No Repeat control was touched, so the change replaces the text alone. Had the rule been
        // rebuilt from the controls, the third Monday would be saved as BYDAY=3MO and the BYSETPOS
        // form would be lost.
        Click(dialog, IDC_EVENT_CHANGE);
        Save(dialog);
    });
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(SeriesLines(), std::vector<std::string>{"12/21/2026 RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=3 Book club at Ann's"});
}

struct ProblemCase {
    const char* name;
    // Runs after the text "Gym" has been typed, so the Repeat fields are the only thing wrong with
    // the event.
    std::function<void(HWND)> fill;
    const char* message;
    int focus;  // the field to put right
};

// Each case is refused twice with the same message, first by Add and then by Save changes, and
// then left with Cancel. No events are filled in, so anything in the lists afterwards would come
// from a refused entry.
TEST_F(RepeatingInEditor, SaysWhatIsWrongWithTheRepeatFields)
{
    const auto weekly = [](HWND dialog) { ChooseItem(dialog, IDC_REPEAT_KIND, WEEKLY); };
    const ProblemCase cases[] = {
        {"every 0 weeks",
         [&](HWND dialog) {
             weekly(dialog);
             SetText(dialog, IDC_REPEAT_EVERY, "0");
         },
         "Every: please type a number from 1 to 99.", IDC_REPEAT_EVERY},
        {"no weekday",
         [&](HWND dialog) {
             weekly(dialog);
             // Choosing Weekly ticks the weekday of the editor's day, here Monday, so clearing
             // that one box leaves none. The focus is expected on the first weekday box, not on
             // the one just cleared.
             SetCheck(dialog, IDC_REPEAT_DAY_BASE + 1, false);
         },
         "Please tick at least one weekday on which the event repeats.", IDC_REPEAT_DAY_BASE},
        {"no such date",
         [&](HWND dialog) {
             weekly(dialog);
             // Well formed but not in the calendar, since February 2027 has 28 days. The check
             // must go beyond the shape of the text.
             SetText(dialog, IDC_REPEAT_UNTIL, "02/30/2027");
         },
         "Until: please type the last day as month/day/year, for example 03/31/2027.", IDC_REPEAT_UNTIL},
        {"an end before the start",
         [&](HWND dialog) {
             weekly(dialog);
             // One day before the event's first day, 21 December, and so the nearest date that
             // must be refused.
             SetText(dialog, IDC_REPEAT_UNTIL, "12/20/2026");
         },
         "Until: the last day must not lie before the event's first day.", IDC_REPEAT_UNTIL},
        {"after 0 times",
         [&](HWND dialog) {
             weekly(dialog);
             // Neither this case nor the Until ones choose the matching kind of end first: typing
             // into the field is enough for it to be checked.
             SetText(dialog, IDC_REPEAT_COUNT, "0");
         },
         "Times: please type a number from 1 to 999.", IDC_REPEAT_COUNT},
    };
    for (const ProblemCase& c : cases) {
        std::string message;
        bool focused = false;
        EditWithSeries([&](HWND dialog) {
            Type(Item(dialog, IDC_EVENT_TEXT), "Gym");
            c.fill(dialog);
            // The refusal is a modal message box, so the click is not finished until the box is
            // answered. It has to be sent off without waiting, leaving this code free to dismiss
            // the box.
            ClickLater(dialog, IDC_EVENT_ADD);
            message = DismissBox(BOX_MS);
            // The focus may reach the field only after the box has closed, so it is waited for and
            // not read once.
            focused = WaitFor([&] { return FocusOf(dialog) == Item(dialog, c.focus); });
            EXPECT_EQ(ListCount(Item(dialog, IDC_EVENT_ITEMS)), 0) << c.name;
            // Save changes stops at the same field and keeps the editor open.
            ClickLater(dialog, IDOK);
            // "Gym" is still in the field as an edit not yet added, and Save changes takes it up
            // too and meets the same refusal.
            EXPECT_EQ(DismissBox(BOX_MS), c.message) << c.name;
            EXPECT_TRUE(IsWindow(dialog)) << c.name;
            // Cancel with an unsaved edit asks first. Yes closes the editor and drops the edit, as
            // the empty series list at the end confirms.
            ClickLater(dialog, IDCANCEL);
            PostClick(WaitForDialog("Daymark"), IDYES);
            EXPECT_TRUE(WaitUntilGone(dialog)) << c.name;
        });
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_TRUE(focused) << c.name;
    }
    EXPECT_TRUE(SeriesLines().empty());
    EXPECT_EQ(state.dirty, 0);
}

// Through the entry point of old, the editor never sees a series and
// offers no Repeat choice.
TEST_F(RepeatingInEditor, TheOlderEntryPointOffersNoRepeat)
{
    Fill({"12/21/2026 Party"});
    // Edit is the counterpart of EditWithSeries without a series collection. The Repeat controls
    // exist but are disabled, while the yearly box works as before.
    Edit([&](HWND dialog) {
        EXPECT_FALSE(Enabled(dialog, IDC_REPEAT_KIND));
        EXPECT_FALSE(Enabled(dialog, IDC_REPEAT_EVERY));
        EXPECT_FALSE(Enabled(dialog, IDC_EVENT_SKIP));
        EXPECT_TRUE(Enabled(dialog, IDC_EVENT_YEARLY));
        Click(dialog, IDCANCEL);
    });
}

// The program's side of the interface: handles are looked up before use,
// and what is added or removed counts as a change of the events.
TEST(RepeatingAdapter, UsesOnlyHandlesOfItsListAndCountsItsChanges)
{
    // Calls the adapter through its operations table, always with the collection as first
    // argument, the way the editor reaches it. EventChangeCount is shared by the whole program, so
    // only its difference from the starting value is compared.
    RepeatingList events = {};
    RepeatingListCollection adapter;
    OpenRepeatingCollection(&adapter, &events);
    RepeatingCollection* collection = &adapter.collection;
    const RepeatingOperations* table = collection->operations;
    const uint32_t changesBefore = EventChangeCount;
    void* walk = table->AddLine(collection, WALK);
    ASSERT_NE(walk, nullptr);
    // A rule that cannot be followed and a null line both give no handle. Neither counts as a
    // change, so three calls raise the counter by one.
    EXPECT_EQ(table->AddLine(collection, "12/01/2026 RRULE:FREQ=SECONDLY Too often"), nullptr);
    EXPECT_EQ(table->AddLine(collection, nullptr), nullptr);
    EXPECT_EQ(EventChangeCount, changesBefore + 1);

    char line[REPEATING_LINE_MAX];
    // The length returned leaves out the terminating null: 32 for this line, which therefore needs
    // 33 bytes.
    EXPECT_EQ(table->LineOf(collection, walk, line, sizeof line), static_cast<int32_t>(std::strlen(WALK)));
    EXPECT_STREQ(line, WALK);
    EXPECT_EQ(table->LineOf(collection, walk, line, 8), -1) << "does not fit";
    // The address of a plain int, not of an event. It must be recognised by comparing it with the
    // list's own events, as reading through it would treat the int as an event.
    int stranger = 0;
    EXPECT_EQ(table->LineOf(collection, &stranger, line, sizeof line), -1);
    // Removing an unknown handle does nothing: the count stays at 1 and, as the last check shows,
    // no change is counted.
    table->Remove(collection, &stranger);
    EXPECT_EQ(events.count, 1);

    table->Rewind(collection);
    EXPECT_EQ(table->Next(collection), walk);
    EXPECT_EQ(table->Next(collection), nullptr);
    table->Rewind(collection);
    // Removed while the walk stands just before it. Next must then report the end and not hand out
    // an event that is gone.
    table->Remove(collection, walk);
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(table->Next(collection), nullptr) << "the walk does not reach a removed event";
    // One line added and one removed make two. The refused lines and the unknown handle add
    // nothing.
    EXPECT_EQ(EventChangeCount, changesBefore + 2);
}

// Opened for a day, the adapter hands on only the series that cover it (and
// none it cannot follow), so that an editor over thousands opens at once.
TEST(RepeatingAdapter, HandsOnOnlyTheSeriesOfTheEditorsDay)
{
    RepeatingList events = {};
    ASSERT_NE(AddRepeatingLine(&events, "12/07/2026 RRULE:FREQ=WEEKLY;BYDAY=MO Mondays", nullptr), nullptr);
    RepeatingEvent* tuesdays = AddRepeatingLine(&events, "12/08/2026 RRULE:FREQ=WEEKLY;BYDAY=TU Tuesdays", nullptr);
    // Stays in the list although its rule cannot be followed, so the adapter has to pass over it
    // when it walks the list.
    ASSERT_NE(KeepRepeatingLine(&events, "12/08/2026 RRULE:FREQ=SECONDLY Too often"), nullptr);
    // One occurrence of three days, 14 to 16 December. The 15th is not a start, so a test of start
    // days alone would miss it.
    RepeatingEvent* fair = AddRepeatingLine(&events, "12/14/2026 RRULE:FREQ=DAILY;COUNT=1 DURATION:P3D Fair", nullptr);
    RepeatingListCollection adapter;
    // 15 December 2026 is a Tuesday, which leaves out the Monday series. The optional last
    // argument limits the walk to this day.
    OpenRepeatingCollection(&adapter, &events, static_cast<int32_t>(DayNumber(2026, 12, 15)));
    RepeatingCollection* collection = &adapter.collection;
    const RepeatingOperations* table = collection->operations;
    table->Rewind(collection);
    // The series come in the order of the list, and the pointers are the program's own events, not
    // copies.
    EXPECT_EQ(table->Next(collection), tuesdays);
    EXPECT_EQ(table->Next(collection), fair) << "a lasting event on its second day";
    EXPECT_EQ(table->Next(collection), nullptr);
    ClearRepeatingEvents(&events);
}

}  // namespace
