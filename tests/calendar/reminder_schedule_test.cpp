/*
 * Checks when timed events are announced, and what happens after the user has seen them. Local
 * times become moments, counted in seconds, and the event list plus a lead in minutes gives the
 * reminders due now and the next moment to wake. The list and the book of marks are the state the
 * fixture's tests share. Due reminders are found first, then marked shown, then answered by
 * finishing or snoozing, and later queries depend on those marks. Further tests cover the saved
 * text of marks, the window and tray wording, the clock and the longest wait.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "calendar/dates.h"
#include "calendar/event_store.h"
#include "calendar/reminder_schedule.h"

namespace {

// Takes the full year and a month from 1, and shifts both to what std::tm holds. Nothing is
// normalised, so second 60 reaches the tested code as it is, and the weekday stays 0.
std::tm Local(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return local;
}

int32_t Day(int year, int month, int day)
{
    return static_cast<int32_t>(DayNumber(year, month, day));
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A refused time fails
// the test and yields the initial 0.
LocalMoment At(int year, int month, int day, int hour, int minute, int second = 0)
{
    LocalMoment moment = 0;
    EXPECT_TRUE(MomentOfLocalTime(Local(year, month, day, hour, minute, second), &moment));
    return moment;
}

// gtest builds a new fixture object for each test, so no test sees the events or marks of another.
class ReminderSchedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = CreateEmptyEventList();
        ASSERT_NE(list, nullptr);
        // The book has no initializer of its own, so it is cleared here before a test reads it.
        ClearReminderBook(&book);
    }
    void TearDown() override { DestroyEventList(list); }

    void Add(const std::vector<const char*>& lines)
    {
        // A refused line ends Add but not the test that called it, which goes on with the failure
        // recorded.
        for (const char* line : lines)
            ASSERT_NE(AddEvent(list, line), nullptr) << line;
    }

    // Only asks and marks nothing, so repeated calls do not influence each other. At most eight
    // reminders come back, and their texts are copied into strings, which stay valid if the list
    // changes.
    std::vector<std::string> DueTexts(LocalMoment now, int32_t lead = 10)
    {
        DueReminder due[8];
        int count = FindDueReminders(list, book, now, lead, due, 8);
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i)
            texts.push_back(due[i].record->text);
        return texts;
    }

    // Shows whatever is due now, as the reminder window does.
    void ShowDue(LocalMoment now, int32_t lead = 10)
    {
        // Leaves the reminders shown but unanswered. A test then calls FinishShownReminders or
        // SnoozeShownReminders to settle them.
        DueReminder due[8];
        int count = FindDueReminders(list, book, now, lead, due, 8);
        for (int i = 0; i < count; ++i)
            MarkShown(&book, due[i].occurrence);
    }

    EventList* list = nullptr;
    ReminderBook book;
};

TEST(ReminderMoments, TimesTheMomentsCannotHoldAreRefused)
{
    // The edges of the accepted range: all of 1 January 1970 is refused, even noon, and so is
    // everything tried from the start of 2106. The next test uses the first and last days that are
    // accepted.
    const std::tm refused[] = {
        Local(1969, 12, 31, 23, 59, 59), Local(1970, 1, 1, 12, 0, 0), Local(2106, 1, 1, 0, 0, 0),
        Local(2400, 6, 1, 0, 0, 0),
    };
    for (const std::tm& local : refused) {
        // Starts at 7 so that a refusal that wrote to the output would show.
        LocalMoment moment = 7;
        EXPECT_FALSE(MomentOfLocalTime(local, &moment)) << local.tm_year + 1900;
        EXPECT_EQ(moment, 7u);
    }
}

TEST_F(ReminderSchedule, MomentsCountRealDaysAcrossMonthsAndYears)
{
    EXPECT_EQ(At(1970, 1, 2, 0, 0), SECONDS_PER_DAY);
    // 23:59:60 is 23 * 3600 + 59 * 60 + 60 = 86400 seconds after midnight, a full day.
    EXPECT_EQ(At(2105, 12, 31, 23, 59, 60) - At(2105, 12, 31, 0, 0), SECONDS_PER_DAY);
    EXPECT_EQ(At(2026, 3, 1, 0, 0) - At(2026, 2, 28, 0, 0), SECONDS_PER_DAY);
    // 2028 has a 29 February between the two dates, so they lie two days apart, where 2026 gives
    // one.
    EXPECT_EQ(At(2028, 3, 1, 0, 0) - At(2028, 2, 28, 0, 0), 2 * SECONDS_PER_DAY);
    EXPECT_EQ(At(2027, 1, 1, 0, 5) - At(2026, 12, 31, 23, 55), 600);
}

struct NextCase {
    const char* name;
    std::vector<const char*> lines;
    LocalMoment now;
    int32_t lead;
    LocalMoment expected;
};

TEST_F(ReminderSchedule, NextMomentIsTheEarliestTimeLessTheLead)
{
    // The lead is in minutes and is held between 0 and 1440: 5000 acts as one day, so a 09:00
    // train on the 17th is announced at 09:00 on the 16th. Year 0000 marks a yearly event. Only a
    // time at the start of the text, followed by more text, makes an event timed, which is why
    // "Dentist at 10:00" and a bare "10:00" both give NO_MOMENT.
    const NextCase cases[] = {
        {"lead of ten minutes", {"06/15/2026 10:00 Dentist"}, At(2026, 6, 15, 8, 0), 10, At(2026, 6, 15, 9, 50)},
        {"no lead", {"06/15/2026 10:00 Dentist"}, At(2026, 6, 15, 8, 0), 0, At(2026, 6, 15, 10, 0)},
        {"lead of a whole day", {"06/17/2026 09:00 Train"}, At(2026, 6, 15, 12, 0), 1440, At(2026, 6, 16, 9, 0)},
        {"a lead above a day counts as a day", {"06/17/2026 09:00 Train"}, At(2026, 6, 15, 12, 0), 5000,
         At(2026, 6, 16, 9, 0)},
        {"a negative lead counts as none", {"06/15/2026 10:00 Dentist"}, At(2026, 6, 15, 8, 0), -5,
         At(2026, 6, 15, 10, 0)},
        {"12-hour form", {"06/15/2026 2:15pm Tea"}, At(2026, 6, 15, 8, 0), 10, At(2026, 6, 15, 14, 5)},
        {"the earliest of several, in any order",
         {"06/15/2026 16:00 Late", "06/15/2026 Dentist at 9", "06/15/2026 11:30 Early", "06/16/2026 08:00 Next"},
         At(2026, 6, 15, 8, 0), 10, At(2026, 6, 15, 11, 20)},
        {"a time already past gives way to the next", {"06/15/2026 09:00 Gone", "06/15/2026 13:00 Lunch"},
         At(2026, 6, 15, 10, 0), 10, At(2026, 6, 15, 12, 50)},
        {"across midnight", {"06/16/2026 00:05 Night train"}, At(2026, 6, 15, 23, 0), 10,
         At(2026, 6, 15, 23, 55)},
        {"across the new year", {"01/01/2027 00:05 Fireworks"}, At(2026, 12, 31, 22, 0), 10,
         At(2026, 12, 31, 23, 55)},
        {"a yearly event every year", {"06/15/0000 18:00 Party"}, At(2031, 6, 15, 12, 0), 10,
         At(2031, 6, 15, 17, 50)},
        {"a yearly leap day in a leap year", {"02/29/0000 09:00 Leap"}, At(2028, 2, 29, 8, 0), 0,
         At(2028, 2, 29, 9, 0)},
        {"a yearly leap day falls on 28 February in other years", {"02/29/0000 09:00 Leap"},
         At(2027, 2, 28, 8, 0), 0, At(2027, 2, 28, 9, 0)},
        {"a one-off event of another year", {"06/15/2025 10:00 Last year"}, At(2026, 6, 15, 8, 0), 10, NO_MOMENT},
        {"all-day events only", {"06/15/2026 Dentist at 10:00", "06/15/2026 10:00"}, At(2026, 6, 15, 8, 0), 10,
         NO_MOMENT},
        {"no events", {}, At(2026, 6, 15, 8, 0), 10, NO_MOMENT},
    };
    for (const NextCase& c : cases) {
        // Each case gets a new list in the fixture's member, so TearDown frees the last one. The
        // book stays empty throughout, because nothing here is marked.
        DestroyEventList(list);
        list = CreateEmptyEventList();
        ASSERT_NE(list, nullptr);
        Add(c.lines);
        EXPECT_EQ(NextReminderMoment(list, book, c.now, c.lead), c.expected) << c.name;
    }
}

struct DueCase {
    const char* name;
    LocalMoment now;
    std::vector<std::string> expected;
};

TEST_F(ReminderSchedule, DueFromItsMomentForAnHourEarliestEventFirst)
{
    Add({"06/15/2026 10:30 Second", "06/15/2026 10:00 First", "06/15/2026 10:00 Also first",
         "06/15/2026 Dentist", "06/15/0000 23:50 Yearly", "06/16/2026 00:05 After midnight"});
    // With the default lead of ten minutes, the 10:00 events fall due at 09:50 and stay due for an
    // hour from that moment, not from the event: 10:50:00 still counts, 10:50:01 does not. The
    // yearly 23:50 event is due from 23:40 to 00:40, so a query just after midnight must still
    // look at yesterday.
    const DueCase cases[] = {
        {"a second before", At(2026, 6, 15, 9, 49, 59), {}},
        {"at its moment", At(2026, 6, 15, 9, 50), {"First", "Also first"}},
        {"several at once, by their times", At(2026, 6, 15, 10, 20), {"First", "Also first", "Second"}},
        {"an hour late still", At(2026, 6, 15, 10, 50), {"First", "Also first", "Second"}},
        {"more than an hour late no more", At(2026, 6, 15, 10, 50, 1), {"Second"}},
        {"late at night, across midnight", At(2026, 6, 15, 23, 58), {"Yearly", "After midnight"}},
        {"after midnight, yesterday's still due", At(2026, 6, 16, 0, 10), {"Yearly", "After midnight"}},
        {"woken long after", At(2026, 6, 16, 9, 0), {}},
    };
    for (const DueCase& c : cases) {
        std::vector<std::string> texts = DueTexts(c.now);
        // Cuts the leading time off, "10:00 First" becoming "First", so that the expected lists
        // stay short.
        for (std::string& text : texts)
            text = text.substr(text.find(' ') + 1);
        EXPECT_EQ(texts, c.expected) << c.name;
    }
}

TEST_F(ReminderSchedule, DueListKeepsTheEarliestWhenItIsFull)
{
    Add({"06/15/2026 10:03 D", "06/15/2026 10:01 B", "06/15/2026 10:02 C", "06/15/2026 10:00 A",
         "06/15/0000 10:00 A"});
    // All five events are due, but there is room for two. The one-off and the yearly "10:00 A"
    // share day, minute and text and so count as one reminder; otherwise the second place would go
    // to another A instead of B.
    DueReminder due[2];
    ASSERT_EQ(FindDueReminders(list, book, At(2026, 6, 15, 10, 5), 10, due, 2), 2);
    EXPECT_STREQ(due[0].record->text, "10:00 A");
    EXPECT_STREQ(due[1].record->text, "10:01 B");
    // eventAt is the time of the event itself, 10:00, not the 09:50 at which its reminder fell
    // due.
    EXPECT_EQ(due[0].eventAt, At(2026, 6, 15, 10, 0));
    EXPECT_EQ(FindDueReminders(list, book, At(2026, 6, 15, 10, 5), 10, due, 0), 0);
}

TEST_F(ReminderSchedule, ShownOnceAndAfterOkNeverAgain)
{
    Add({"06/15/2026 10:00 Dentist", "06/15/2026 15:00 Call"});
    LocalMoment shownAt = At(2026, 6, 15, 9, 50);
    ShowDue(shownAt);
    // Shown: neither due again nor the next moment, while it is on the screen.
    EXPECT_TRUE(DueTexts(shownAt + 60).empty());
    // The shown dentist is passed over, so the next moment is the call's, 15:00 less ten minutes.
    EXPECT_EQ(NextReminderMoment(list, book, shownAt, 10), At(2026, 6, 15, 14, 50));

    FinishShownReminders(&book);
    EXPECT_TRUE(DueTexts(shownAt + 120).empty());
    // A longer lead moves its moment, but the occurrence was announced.
    EXPECT_TRUE(DueTexts(shownAt + 120, 30).empty());
    EXPECT_EQ(NextReminderMoment(list, book, shownAt + 120, 30), At(2026, 6, 15, 14, 30));
}

TEST_F(ReminderSchedule, SnoozeBringsItBackFiveMinutesLater)
{
    Add({"06/15/2026 10:00 Dentist", "06/15/2026 15:00 Call"});
    LocalMoment shownAt = At(2026, 6, 15, 9, 50);
    ShowDue(shownAt);
    // The answer comes 42 seconds after the reminder was shown. The snooze must count from the
    // answer, so the reminder returns at 09:50:42 plus SNOOZE_SECONDS.
    LocalMoment snoozedAt = shownAt + 42;
    SnoozeShownReminders(&book, snoozedAt);

    // The snoozed reminder now comes before the call's 14:50, and the lead is not taken off its
    // new moment a second time.
    EXPECT_EQ(NextReminderMoment(list, book, snoozedAt, 10), snoozedAt + SNOOZE_SECONDS);
    EXPECT_TRUE(DueTexts(snoozedAt + SNOOZE_SECONDS - 1).empty());
    EXPECT_EQ(DueTexts(snoozedAt + SNOOZE_SECONDS), std::vector<std::string>{"10:00 Dentist"});

    // Shown again, then OK: gone for good, the next one is the call.
    ShowDue(snoozedAt + SNOOZE_SECONDS);
    FinishShownReminders(&book);
    EXPECT_TRUE(DueTexts(snoozedAt + SNOOZE_SECONDS + 1).empty());
    EXPECT_EQ(NextReminderMoment(list, book, snoozedAt + SNOOZE_SECONDS, 10), At(2026, 6, 15, 14, 50));
}

TEST_F(ReminderSchedule, YearlyEventIsRemindedAgainNextYear)
{
    Add({"06/15/0000 18:00 Party"});
    ShowDue(At(2026, 6, 15, 17, 50));
    FinishShownReminders(&book);
    EXPECT_TRUE(DueTexts(At(2026, 6, 15, 17, 55)).empty());
    // A mark belongs to one day's occurrence, so the answer given in 2026 does not silence the
    // event in 2027. By then the old mark is past and leaves the book.
    ForgetPastMarks(&book, At(2027, 6, 15, 17, 50));
    EXPECT_EQ(book.count, 0);
    EXPECT_EQ(DueTexts(At(2027, 6, 15, 17, 50)), std::vector<std::string>{"18:00 Party"});
}

TEST_F(ReminderSchedule, MarksOfPastDaysAreForgottenAndTheBookNeverOverflows)
{
    // An occurrence is a day, a minute of that day and a hash of the text: 600 is 10:00, and the
    // hash 1 is arbitrary.
    ReminderOccurrence yesterday = {Day(2026, 6, 14), 600, 1};
    ReminderOccurrence older = {Day(2026, 6, 13), 600, 1};
    MarkShown(&book, yesterday);
    MarkShown(&book, older);
    // On the 15th the mark of the 14th stays and that of the 13th goes. Yesterday's marks are
    // still needed, because a reminder from late in the evening can be due after midnight and
    // would otherwise be shown again.
    ForgetPastMarks(&book, At(2026, 6, 15, 8, 0));
    ASSERT_EQ(book.count, 1);
    EXPECT_EQ(book.marks[0].occurrence.day, yesterday.day);

    // More shown marks than the book holds: a shown reminder never gives
    // way (its answer would be lost), so the rest waits.
    ClearReminderBook(&book);
    // The minute differs each time, so every mark is an occurrence of its own and fills one place.
    for (int i = 0; i < REMINDER_MARK_COUNT; ++i)
        EXPECT_TRUE(MarkShown(&book, ReminderOccurrence{Day(2026, 6, 15), i, 7}));
    ReminderOccurrence extra = {Day(2026, 6, 15), 500, 7};
    EXPECT_FALSE(HasRoomForMark(book, extra));
    EXPECT_FALSE(MarkShown(&book, extra));
    EXPECT_EQ(book.count, REMINDER_MARK_COUNT);
    // Once answered, the earliest done mark gives way to the new one.
    FinishShownReminders(&book);
    EXPECT_TRUE(MarkShown(&book, extra));
    EXPECT_EQ(book.count, REMINDER_MARK_COUNT);
    // The mark that gave way was the earliest, the one for minute 0, and answeredThrough now names
    // that minute.
    EXPECT_EQ(book.answeredThrough.minuteOfDay, 0);
}

// More reminders due at once than the book holds marks: taken 32 at a time
// as the window takes them, every one is shown once and then none is due.
TEST_F(ReminderSchedule, AnyNumberDueAtOnceIsAnsweredAndStaysAnswered)
{
    // All the events share one day and minute and differ only in their text, so the time alone
    // cannot tell the answered ones from the rest once marks have to give way.
    std::vector<std::string> lines;
    for (int i = 0; i < 3 * REMINDER_MARK_COUNT + 5; ++i)
        lines.push_back("06/15/2026 10:00 Meeting " + std::to_string(i));
    for (const std::string& line : lines)
        ASSERT_NE(AddEvent(list, line.c_str()), nullptr);
    LocalMoment now = At(2026, 6, 15, 9, 55);
    std::vector<std::string> shown;
    // The limit of 100 rounds makes a reminder that keeps coming back fail the test rather than
    // hang it. Each round asks one second later than the one before.
    for (int round = 0; round < 100; ++round) {
        DueReminder due[32];
        int count = FindDueReminders(list, book, now + round, 10, due, 32);
        if (count == 0)
            break;
        // Stops at the first mark the book refuses. That reminder was not recorded as shown, so a
        // later round finds it again.
        for (int i = 0; i < count && MarkShown(&book, due[i].occurrence); ++i)
            shown.push_back(due[i].record->text);
        // Answering turns the shown marks into done ones, which may give way. Without it a full
        // book would refuse the next batch.
        FinishShownReminders(&book);
    }
    // Both lists are sorted because the order among events of the same minute is not under test.
    // Comparing them whole catches a missing text as well as a repeated one.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> expected;
    // Drops the eleven characters of "06/15/2026 ", leaving the text as an event record holds it.
    for (const std::string& line : lines)
        expected.push_back(line.substr(11));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << "each shown exactly once";
    EXPECT_TRUE(DueTexts(now + 600).empty());
    EXPECT_EQ(NextReminderMoment(list, book, now, 10), NO_MOMENT);
}

TEST(ReminderMarkText, AnswersReadBackAsWrittenAndOddLinesAreRefused)
{
    ReminderMark done = {{static_cast<int32_t>(DayNumber(2026, 12, 26)), 600, 0x5f3a09c1u}, MARK_DONE, 0};
    // Minute 23 * 60 + 59 is written as 23:59. The 330 seconds after midnight on 1 January become
    // 00:05:30, so the date to come back on may lie in another year than the event.
    ReminderMark again = {{static_cast<int32_t>(DayNumber(2026, 12, 31)), 23 * 60 + 59, 7}, MARK_SNOOZED,
                          static_cast<LocalMoment>(DayNumber(2027, 1, 1)) * SECONDS_PER_DAY + 330};
    struct Row {
        ReminderMark mark;
        const char* text;
    } rows[] = {
        {done, "12/26/2026 10:00 5f3a09c1 OK"},
        {again, "12/31/2026 23:59 00000007 Again 01/01/2027 00:05:30"},
    };
    for (const Row& row : rows) {
        char text[96];
        ASSERT_TRUE(FormatReminderMark(text, sizeof text, row.mark));
        EXPECT_STREQ(text, row.text);
        ReminderMark read;
        ASSERT_TRUE(ReadReminderMark(text, &read)) << text;
        EXPECT_EQ(read.occurrence.day, row.mark.occurrence.day);
        EXPECT_EQ(read.occurrence.minuteOfDay, row.mark.occurrence.minuteOfDay);
        EXPECT_EQ(read.occurrence.textHash, row.mark.occurrence.textHash);
        EXPECT_EQ(read.state, row.mark.state);
        // A finished mark has no moment in its text, and againAt must read back as 0.
        EXPECT_EQ(read.againAt, row.mark.againAt);
    }
    char text[96];
    ReminderMark shown = done;
    shown.state = MARK_SHOWN;
    EXPECT_FALSE(FormatReminderMark(text, sizeof text, shown)) << "an unanswered reminder is not kept";
    // Reading is strict: the day must exist, the hour must stay below 24, the hash must have its
    // eight hex digits, "Again" needs its moment, and nothing may follow a complete line. A date
    // in 1969 lies before the moments' range.
    for (const char* odd : {"", "garbage", "02/30/2026 10:00 00000001 OK", "12/26/2026 24:00 00000001 OK",
                            "12/26/2026 10:00 00000001", "12/26/2026 10:00 00000001 Maybe",
                            "12/26/2026 10:00 00000001 Again", "12/26/2026 10:00 00000001 OK extra",
                            "12/26/2026 10:00 1 OK", "12/26/1969 10:00 00000001 OK", "12/26/2026 10:00 zz OK"}) {
        ReminderMark read;
        EXPECT_FALSE(ReadReminderMark(odd, &read)) << odd;
    }
}

TEST_F(ReminderSchedule, AnEventRemovedWhileSnoozedIsNotRemindedAgain)
{
    EventRecord* record = AddEvent(list, "06/15/2026 10:00 Dentist");
    ASSERT_NE(record, nullptr);
    ShowDue(At(2026, 6, 15, 9, 50));
    SnoozeShownReminders(&book, At(2026, 6, 15, 9, 51));
    // The snoozed mark is still in the book, but it holds only day, minute, hash and state.
    // Reminders come from the events in the list, so with the record gone the mark brings nothing
    // back.
    RemoveEvent(list, record);
    EXPECT_TRUE(DueTexts(At(2026, 6, 15, 9, 56)).empty());
    EXPECT_EQ(NextReminderMoment(list, book, At(2026, 6, 15, 9, 51), 10), NO_MOMENT);
}

TEST_F(ReminderSchedule, NextTimedEventIsTheNextOneStillToComeAnnouncedOrNot)
{
    Add({"06/15/2026 Dentist", "06/16/2026 08:00 Tomorrow", "06/15/2026 10:00 Today", "06/15/2026 09:00 Past",
         "06/18/2026 09:00 Too far for the tip"});
    DueReminder next;
    // No book is passed, so marks cannot influence the answer. Only events later than now count:
    // at 09:59:59 the 10:00 event is still next, at 10:00 exactly it gives way to tomorrow's.
    ASSERT_TRUE(FindNextTimedEvent(list, At(2026, 6, 15, 9, 30), &next));
    EXPECT_STREQ(next.record->text, "10:00 Today");
    EXPECT_EQ(next.eventAt, At(2026, 6, 15, 10, 0));
    // Announced, it is still the next one until its time has come.
    ShowDue(At(2026, 6, 15, 9, 50));
    FinishShownReminders(&book);
    ASSERT_TRUE(FindNextTimedEvent(list, At(2026, 6, 15, 9, 59, 59), &next));
    EXPECT_STREQ(next.record->text, "10:00 Today");
    ASSERT_TRUE(FindNextTimedEvent(list, At(2026, 6, 15, 10, 0), &next));
    EXPECT_STREQ(next.record->text, "08:00 Tomorrow");
    // From 08:00 on the 16th the only later event is on the 18th, which is too far ahead, so the
    // call reports none.
    EXPECT_FALSE(FindNextTimedEvent(list, At(2026, 6, 16, 8, 0), &next));
}

TEST_F(ReminderSchedule, LinesAndTrayTipsNameTheDayWhenItIsNotToday)
{
    EventRecord* record = AddEvent(list, "06/16/2026 00:05 Night train");
    ASSERT_NE(record, nullptr);
    // Put together by hand instead of being found, so that one reminder can be worded from three
    // different days. Minute 5 and eventAt both stand for 00:05.
    DueReminder reminder = {{Day(2026, 6, 16), 5, 0}, At(2026, 6, 16, 0, 5), record};
    const struct { LocalMoment now; const char* line; const char* tip; } cases[] = {
        {At(2026, 6, 16, 0, 0), "00:05 Night train", "Daymark - 00:05 Night train"},
        {At(2026, 6, 15, 23, 55), "Tomorrow: 00:05 Night train", "Daymark - Tomorrow: 00:05 Night train"},
        {At(2026, 6, 17, 0, 30), "Yesterday: 00:05 Night train", "Daymark - Yesterday: 00:05 Night train"},
    };
    for (const auto& c : cases) {
        char line[300];
        FormatReminderLine(line, sizeof line, reminder, c.now);
        EXPECT_STREQ(line, c.line);
        char tip[64];
        FormatTrayTip(tip, sizeof tip, &reminder, c.now);
        EXPECT_STREQ(tip, c.tip);
    }
    char tip[64];
    FormatTrayTip(tip, sizeof tip, nullptr, At(2026, 6, 16, 0, 0));
    EXPECT_STREQ(tip, "Daymark");

    // A long text is cut to the tip's 63 characters.
    EventRecord* longer = AddEvent(list, ("06/16/2026 10:00 " + std::string(200, 'x')).c_str());
    ASSERT_NE(longer, nullptr);
    // Only the record is swapped and eventAt remains 00:05, yet 10:00 is expected below: the time
    // shown comes from the record's text.
    reminder.record = longer;
    FormatTrayTip(tip, sizeof tip, &reminder, At(2026, 6, 16, 0, 0));
    // The program's name with its dash takes 10 characters and "10:00 " takes 6, so 47 of the x's
    // fit before the terminator in the 64-byte buffer.
    EXPECT_EQ(std::string(tip), "Daymark - 10:00 " + std::string(63 - 16, 'x'));
    // Four bytes hold three characters and the terminator.
    char small[4];
    FormatReminderLine(small, sizeof small, reminder, At(2026, 6, 16, 0, 0));
    EXPECT_STREQ(small, "10:");
}

// A clock function receives only the place to write to, so the time it should report is kept in
// this variable.
std::tm SeamClock;
bool ReadSeamClock(std::tm* local)
{
    *local = SeamClock;
    return true;
}
// Fails without writing anything, standing for a clock that cannot be read.
bool ReadBrokenClock(std::tm*) { return false; }

TEST(ReminderClock, ReadsTheLocalClockThroughItsSeam)
{
    SeamClock = std::tm{};
    SeamClock.tm_year = 126;
    SeamClock.tm_mon = 5;
    SeamClock.tm_mday = 15;
    SeamClock.tm_hour = 9;
    SeamClock.tm_min = 50;
    SeamClock.tm_sec = 30;
    ClockFunction before = ReadLocalClock;
    ReadLocalClock = ReadSeamClock;
    LocalMoment now = 0;
    bool read = ReadLocalMoment(&now);
    ReadLocalClock = ReadBrokenClock;
    bool readBroken = ReadLocalMoment(&now);
    // The real clock is back before the first check, whatever the checks find.
    ReadLocalClock = before;

    EXPECT_TRUE(read);
    // Checked after both reads, so it also shows that the failed one left the earlier moment in
    // place.
    EXPECT_EQ(now, At(2026, 6, 15, 9, 50, 30));
    EXPECT_FALSE(readBroken);
}

}  // namespace

TEST(ReminderClock, TheLongestWaitEndsAtTheNextQuarterHour)
{
    // The wait is 900 seconds less the seconds already gone in the current quarter hour: 02:30:01
    // is one second in, giving 899. On the quarter itself it is the full 900 and not 0, so a
    // caller does not wake again at once. At 01:59:40 it is 20, which ends the wait at 02:00, just
    // when the clock may jump.
    const struct {
        const char* name;
        LocalMoment now;
        LocalMoment wait;
    } cases[] = {
        {"before a change of summer time at 02:00", At(2027, 3, 28, 1, 59, 40), 20},
        {"on a quarter hour itself", At(2027, 3, 28, 2, 0), 900},
        {"a second after one", At(2027, 3, 28, 2, 30, 1), 899},
        {"across midnight", At(2027, 12, 31, 23, 58), 120},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LongestReminderWait(c.now), c.wait) << c.name;
}
