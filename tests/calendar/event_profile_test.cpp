/*
 * Runs event lists to and from the [Events] section of real profile files in a temporary folder.
 * Loading reads Item0, Item1 and so on until one is missing or empty; saving writes the list back
 * numbered from 0. The tests therefore write a file, load it, change the list, save, and then read
 * the file either whole or through the Windows profile functions. Each list is destroyed by the
 * test that made it.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "calendar/event_profile.h"
#include "tests/support/temp_folder.h"

namespace {

// The walk position is kept in the list itself, so it is rewound first; otherwise an earlier walk
// would decide where this one starts.
std::vector<std::string> Texts(EventList* list)
{
    std::vector<std::string> texts;
    RewindEvents(list);
    while (EventRecord* record = NextEvent(list))
        texts.push_back(record->text);
    return texts;
}

TEST(EventProfile, MissingSectionGivesAnEmptyList)
{
    TempFolder folder;
    std::string profile = folder.file("none.ini");
    EventList* list = CreateEventList(profile.c_str());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->head, nullptr);
    DestroyEventList(list);
}

// Items are only looked for in sequence, so with Item2 absent, Item3 is never reached. An empty
// value ends the load in the same way, and Item2 behind it is not read.
TEST(EventProfile, LoadStopsAtAGapOrAnEmptyValue)
{
    TempFolder folder;
    std::string gap = folder.file("gap.ini");
    WriteWholeFile(gap, "[Events]\r\nItem0=12/25/0000 Christmas\r\nItem1=01/05/1996 Dentist\r\n"
                        "Item3=02/02/0000 lost\r\n");
    EventList* list = CreateEventList(gap.c_str());
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Christmas", "Dentist"}));
    // Months are stored from 0, so December is 11; the year is kept in full.
    EXPECT_EQ(list->head->month, 11);
    EXPECT_EQ(list->tail->year, 1996);

    // Saving renumbers from Item0 and the event behind the gap is gone.
    ASSERT_TRUE(SaveEvents(list, gap.c_str()));
    EXPECT_EQ(ReadWholeFile(gap), "[Events]\r\nItem0=12/25/0000 Christmas\r\nItem1=01/05/1996 Dentist\r\n");
    DestroyEventList(list);

    std::string empty = folder.file("empty.ini");
    WriteWholeFile(empty, "[Events]\r\nItem0=01/01/0000 a\r\nItem1=\r\nItem2=01/03/0000 c\r\n");
    list = CreateEventList(empty.c_str());
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a"}));
    DestroyEventList(list);
}

TEST(EventProfile, SaveRenumbersInListOrderAndKeepsOtherSections)
{
    TempFolder folder;
    std::string profile = folder.file("daymark.ini");
    WriteWholeFile(profile, "[General]\r\nLookAhead=8\r\n[Events]\r\nItem0=01/01/0000 a\r\n"
                            "Item1=01/02/0000 b\r\nItem2=01/03/0000 c\r\n");
    EventList* list = CreateEventList(profile.c_str());
    RewindEvents(list);
    // After a rewind the next event is the head, so this removes a. Then b, c and the picnic
    // become Item0, Item1 and Item2.
    RemoveEvent(list, NextEvent(list));
    AddEvent(list, "07/04/2026 picnic");
    ASSERT_TRUE(SaveEvents(list, profile.c_str()));
    DestroyEventList(list);

    char value[256];
    GetPrivateProfileStringA("Events", "Item0", "", value, 255, profile.c_str());
    EXPECT_STREQ(value, "01/02/0000 b");
    GetPrivateProfileStringA("Events", "Item2", "", value, 255, profile.c_str());
    EXPECT_STREQ(value, "07/04/2026 picnic");
    // A length of 0 shows that no fourth item was written.
    EXPECT_EQ(GetPrivateProfileStringA("Events", "Item3", "", value, 255, profile.c_str()), 0u);
    GetPrivateProfileStringA("General", "LookAhead", "", value, 255, profile.c_str());
    EXPECT_STREQ(value, "8");
}

TEST(EventProfile, EmptiedListLeavesNoSection)
{
    TempFolder folder;
    std::string profile = folder.file("daymark.ini");
    WriteWholeFile(profile, "[Events]\r\nItem0=01/01/0000 a\r\n[General]\r\nUseSound=1\r\n");
    EventList* list = CreateEventList(profile.c_str());
    // With its only event removed the list is empty, and saving must take out the section's
    // heading as well as its items, leaving [General] as it was.
    RemoveEvent(list, list->head);
    ASSERT_TRUE(SaveEvents(list, profile.c_str()));
    DestroyEventList(list);
    std::string text = ReadWholeFile(profile);
    EXPECT_EQ(text.find("[Events]"), std::string::npos) << text;
    EXPECT_NE(text.find("UseSound=1"), std::string::npos) << text;
}

TEST(EventProfile, LongestTextRoundTripsWhole)
{
    TempFolder folder;
    std::string profile = folder.file("daymark.ini");
    // The longest text the store accepts. It must not be cut on the way out or back, so any buffer
    // on either path needs room for the eleven columns in front of it too.
    std::string line = "05/06/0000 " + std::string(EVENT_TEXT_MAX, 'x');
    EventList* list = CreateEmptyEventList();
    AddEvent(list, line.c_str());
    ASSERT_TRUE(SaveEvents(list, profile.c_str()));
    DestroyEventList(list);
    list = CreateEventList(profile.c_str());
    // An assertion that ends the test, because the next line reads through the head, which is null
    // in an empty list.
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(std::string(list->head->text), std::string(EVENT_TEXT_MAX, 'x'));
    DestroyEventList(list);
}

TEST(EventProfile, FailedWriteIsReported)
{
    // A profile in a folder that does not exist cannot be written, even by
    // a user who could write to a read-only file.
    TempFolder folder;
    // The profile functions create a file but not its folder, so the write has to fail, and
    // SaveEvents must pass that on.
    std::string profile = folder.file("missing\\daymark.ini");
    EventList* list = CreateEmptyEventList();
    AddEvent(list, "01/01/0000 a");
    EXPECT_FALSE(SaveEvents(list, profile.c_str()));
    DestroyEventList(list);
}

}  // namespace
