// The answered reminders in the profile's [Reminders] section, so that a
// reminder answered once is not shown again at the next start.
#pragma once
#include "calendar/reminder_schedule.h"
#include "settings/profile_document.h"

// Fills the book with the answers the section holds; lines that do not
// read as answers are left out (and dropped at the next save).
void ReadReminderBook(ProfileDocument* document, ReminderBook* book);
// Writes the book's answers as Answered0, Answered1, ... and the answered
// reach; a book with nothing to keep adds no section. False when out of
// memory.
bool PutReminderBook(ProfileDocument* document, const ReminderBook& book);
