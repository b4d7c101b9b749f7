/*
 * Carries the reminder book to and from numbered keys plus one key for the answered reach. Reading
 * stops at the first number without a value, so writing numbers the answers without gaps and then
 * deletes the leftovers of a longer earlier list.
 */
#include "settings/profile_reminders.h"
#include "base/format_text.h"
#include "settings/profile_keys.h"

static const char REMINDERS_SECTION[] = "Reminders";
static const char ANSWERED_THROUGH_KEY[] = "AnsweredThrough";

static void AnsweredKey(char* buffer, size_t size, int index)
{
    FormatBounded(buffer, size, "Answered%d", index);
}

void ReadReminderBook(ProfileDocument* document, ReminderBook* book)
{
    ClearReminderBook(book);
    if (FindSection(document, REMINDERS_SECTION) == NO_SECTION)
        return;
    char key[32];
    char value[VALUE_BUFFER_SIZE];
    // The keys are read in their order until one is missing, as the
    // events are; at most the book's worth.
    for (int n = 0; n < REMINDER_MARK_COUNT; ++n) {
        AnsweredKey(key, sizeof key, n);
        if (ReadProfileString(document, REMINDERS_SECTION, key, "", value, VALUE_LIMIT) == 0)
            break;
        ReminderMark mark;
        // An unreadable answer uses up its key number but no place in the book, so the marks stay
        // packed.
        if (ReadReminderMark(value, &mark))
            book->marks[book->count++] = mark;
    }
    ReadProfileString(document, REMINDERS_SECTION, ANSWERED_THROUGH_KEY, "", value, VALUE_LIMIT);
    const char* end;
    ReminderOccurrence through;
    // The value must be used up to its end; with anything after it, the reach stays as the
    // clearing left it.
    if (ReadReminderOccurrence(value, &through, &end) && *end == '\0')
        book->answeredThrough = through;
}

bool PutReminderBook(ProfileDocument* document, const ReminderBook& book)
{
    bool ok = true;
    char key[32];
    char value[VALUE_BUFFER_SIZE];
    int written = 0;
    for (int i = 0; i < book.count; ++i) {
        if (!FormatReminderMark(value, sizeof value, book.marks[i]))
            continue;
        // The number advances only for an answer that could be formatted: if the second of three
        // fails, the others become Answered0 and Answered1.
        AnsweredKey(key, sizeof key, written++);
        ok &= WriteProfileString(document, REMINDERS_SECTION, key, value);
    }
    // Answers of an earlier save beyond this one's go.
    for (int n = written;; ++n) {
        AnsweredKey(key, sizeof key, n);
        if (!DeleteProfileKey(document, REMINDERS_SECTION, key))
            break;
    }
    if (FormatReminderOccurrence(value, sizeof value, book.answeredThrough))
        ok &= WriteProfileString(document, REMINDERS_SECTION, ANSWERED_THROUGH_KEY, value);
    else
        DeleteProfileKey(document, REMINDERS_SECTION, ANSWERED_THROUGH_KEY);
    return ok;
}
