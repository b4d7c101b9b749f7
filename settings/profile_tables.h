// The settings tables read from and put into a profile document, every key
// with its default and its text form.
#pragma once
#include "settings/profile_document.h"

// Fills every settings table from the document (defaults where keys are
// missing), and the book of answered reminders.
void ReadSettingsTables(ProfileDocument* document);
// Writes every key of every settings section; false when out of memory.
bool PutSettingsTables(ProfileDocument* document);
