/*
 * Checks how the reminder book is stored in the [Reminders] section of a parsed profile and read
 * back. Each test parses a text, puts or reads a book, compares the result and frees the document.
 * The exact output text is compared, so key order and number formats count too.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "calendar/dates.h"
#include "settings/profile_reminders.h"

namespace {

// The parser gets a malloc copy and its length, without a closing zero; the copy is not freed
// here, and each test ends its document with FreeProfile.
ProfileDocument Parse(const std::string& text)
{
    ProfileDocument document;
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    EXPECT_TRUE(ParseProfile(&document, copy, text.size()));
    return document;
}

std::string Text(const ProfileDocument& document)
{
    ProfileText out = {};
    EXPECT_TRUE(WriteProfileText(&document, &out));
    // Data may be null when nothing was written, and a string cannot be built from null.
    std::string text(out.data ? out.data : "", out.length);
    FreeText(&out);
    return text;
}

ReminderOccurrence On(int day, int minute, uint32_t hash)
{
    return {static_cast<int32_t>(DayNumber(2026, 12, day)), minute, hash};
}

TEST(ProfileReminders, AnswersAreKeptAcrossASaveAndShownOnesAreNot)
{
    ReminderBook book;
    ClearReminderBook(&book);
    book.marks[0] = {On(26, 600, 0xabc), MARK_DONE, 0};
    // The shown mark sits between two answered ones, so the third mark must be saved as Answered1,
    // without a gap in the numbers.
    book.marks[1] = {On(26, 610, 0xdef), MARK_SHOWN, 0};
    book.marks[2] = {On(27, 0, 1), MARK_SNOOZED,
                     static_cast<LocalMoment>(DayNumber(2026, 12, 26)) * SECONDS_PER_DAY + 23 * 3600 + 59 * 60};
    book.count = 3;
    book.answeredThrough = On(26, 590, 0x10);

    // Four old answers against two new ones: the surplus keys have to go as well, not just be
    // overwritten.
    ProfileDocument document = Parse("[General]\r\nUseTray=0\r\n[Reminders]\r\nAnswered0=x\r\nAnswered1=y\r\n"
                                     "Answered2=z\r\nAnswered3=old\r\n");
    ASSERT_TRUE(PutReminderBook(&document, book));
    EXPECT_EQ(Text(document), "[General]\r\nUseTray=0\r\n[Reminders]\r\n"
                              "Answered0=12/26/2026 10:00 00000abc OK\r\n"
                              "Answered1=12/27/2026 00:00 00000001 Again 12/26/2026 23:59:00\r\n"
                              "AnsweredThrough=12/26/2026 09:50 00000010\r\n");

    ReminderBook read;
    ReadReminderBook(&document, &read);
    ASSERT_EQ(read.count, 2);
    EXPECT_EQ(read.marks[0].occurrence.textHash, 0xabcu);
    EXPECT_EQ(read.marks[0].state, MARK_DONE);
    EXPECT_EQ(read.marks[1].state, MARK_SNOOZED);
    EXPECT_EQ(read.marks[1].againAt, book.marks[2].againAt);
    EXPECT_EQ(read.answeredThrough.minuteOfDay, 590);
    FreeProfile(&document);
}

TEST(ProfileReminders, NothingToKeepAddsNothingAndOddLinesAreLeftOut)
{
    ReminderBook book;
    ClearReminderBook(&book);
    ProfileDocument plain = Parse("[General]\r\nUseTray=0\r\n");
    ASSERT_TRUE(PutReminderBook(&plain, book));
    EXPECT_EQ(Text(plain), "[General]\r\nUseTray=0\r\n");
    FreeProfile(&plain);

    ProfileDocument odd = Parse("[Reminders]\r\nAnswered0=garbage\r\nAnswered1=12/26/2026 10:00 00000abc OK\r\n"
                                "AnsweredThrough=soon\r\n");
    // The unreadable Answered0 is skipped without ending the read, so Answered1 lands in marks[0];
    // its 10:00 is minute 600.
    ReadReminderBook(&odd, &book);
    ASSERT_EQ(book.count, 1);
    EXPECT_EQ(book.marks[0].occurrence.minuteOfDay, 600);
    EXPECT_EQ(book.answeredThrough.day, NO_ANSWERED_DAY);
    FreeProfile(&odd);
}

}  // namespace
