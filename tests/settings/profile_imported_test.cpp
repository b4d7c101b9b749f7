// [Imported Events] through a profile document: read back as written,
// lines that are no entries dropped, and no section for an empty table.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "base/format_text.h"
#include "settings/profile_imported.h"
#include "settings/subscriptions.h"

namespace {

// Builds a document from a text; the caller has to end it with FreeProfile. The text is copied
// into a malloc buffer that is handed to ParseProfile and not freed here. The extra byte keeps the
// request above zero for an empty text and is not counted in the length passed.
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
    // When nothing was written, data may still be null, so an empty literal takes its place.
    std::string text(out.data ? out.data : "", out.length);
    FreeText(&out);
    return text;
}

TEST(ProfileImported, RoundTrip)
{
    ProfileDocument document = Parse("[General]\r\nUseTray=0\r\n[Imported Events]\r\n"
                                     "Item0=0 00000000000000ab - 0000cdef E\r\n"
                                     "Item1=not an entry\r\n"
                                     "Item2=2 fedcba9876543210 20535 12345678 S\r\n");
    ImportedEventTable table = {};
    ReadImportedSection(&document, &table);
    // The line that is no entry takes no place in the table, so Item2 becomes entries[1] and is
    // written back as Item1. The hash is hexadecimal: 00000000000000ab is read as 0xab and is
    // padded to sixteen digits again on the way out.
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.entries[0].uidHash, 0xabu);
    EXPECT_EQ(table.entries[1].recurrenceDay, 20535);
    ASSERT_TRUE(PutImportedSection(&document, &table));
    EXPECT_EQ(Text(document), "[General]\r\nUseTray=0\r\n[Imported Events]\r\n"
                              "Item0=0 00000000000000ab - 0000cdef E\r\n"
                              "Item1=2 fedcba9876543210 20535 12345678 S\r\n");
    // Emptied, the section goes; a profile without it stays as it was.
    ClearImportedEvents(&table);
    ASSERT_TRUE(PutImportedSection(&document, &table));
    EXPECT_EQ(Text(document), "[General]\r\nUseTray=0\r\n");
    FreeProfile(&document);

    ProfileDocument plain = Parse("[General]\r\nUseTray=0\r\n");
    ReadImportedSection(&plain, &table);
    EXPECT_EQ(table.count, 0);
    ASSERT_TRUE(PutImportedSection(&plain, &table));
    EXPECT_EQ(Text(plain), "[General]\r\nUseTray=0\r\n");
    FreeProfile(&plain);
}

}  // namespace

namespace {

TEST(Subscriptions, WhatIsFollowed)
{
    const struct {
        const char* address;
        bool taken;
        SourceKind kind;
    } cases[] = {
        {"http://127.0.0.1:8080/cal.ics", true, SOURCE_WEB},
        {"HTTPS://example.org/a.ics", true, SOURCE_WEB},
        {"webcal://example.org/a.ics", true, SOURCE_WEB},
        {"C:\\Calendars\\team.ics", true, SOURCE_FILE},
        {"\\\\server\\share\\team.ics", true, SOURCE_FILE},
        {"team.ics", true, SOURCE_FILE},
        {"ftp://example.org/a.ics", false, SOURCE_FILE},
        {"file:///C:/a.ics", false, SOURCE_FILE},
        {"javascript:alert(1)", false, SOURCE_FILE},
        {"http://", false, SOURCE_FILE},
        {"http:///a.ics", false, SOURCE_FILE},
        {"", false, SOURCE_FILE},
        {"C:\\a\tb.ics", false, SOURCE_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        SourceKind kind = SOURCE_FILE;
        const char* refusal = nullptr;
        EXPECT_EQ(ClassifySource(c.address, &kind, &refusal), c.taken);
        EXPECT_EQ(refusal == nullptr, c.taken);
        // The kind counts only for an address that was taken; in the refused rows it is a filler.
        if (c.taken) {
            EXPECT_EQ(kind, c.kind);
        }
    }
    char address[64];
    // A webcal address is fetched over http: only the scheme is exchanged, the rest stays.
    ASSERT_TRUE(DownloadAddress("webcal://example.org/a.ics", address, sizeof address));
    EXPECT_STREQ(address, "http://example.org/a.ics");
}

TEST(Subscriptions, NumbersStayWithTheirSources)
{
    SubscriptionList list = {};
    const char* refusal = nullptr;
    ASSERT_NE(AddSubscription(&list, "http://a.example/1.ics", &refusal), nullptr);
    ASSERT_NE(AddSubscription(&list, "C:\\b.ics", &refusal), nullptr);
    // The same path in other letter case counts as a duplicate and adds nothing.
    EXPECT_EQ(AddSubscription(&list, "c:\\B.ICS", &refusal), nullptr);
    EXPECT_STREQ(refusal, "Daymark follows that calendar already.");
    // The argument is a place in the list, not a source number. b moves to place 0 but keeps
    // source 2, and the next one added gets 3. Imported entries name their calendar by this
    // number, so a number given out again would tie old entries to the wrong calendar.
    RemoveSubscription(&list, 0);
    Subscription* third = AddSubscription(&list, "webcal://c.example/3.ics", &refusal);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(list.items[0].source, 2);
    EXPECT_EQ(third->source, 3);
    // Fills the list up to the limit, so that the last call is refused for want of room and not as
    // a duplicate.
    for (int i = list.count; i < SUBSCRIPTION_LIMIT; ++i) {
        std::string address = "C:\\" + std::to_string(i) + ".ics";
        ASSERT_NE(AddSubscription(&list, address.c_str(), &refusal), nullptr);
    }
    EXPECT_EQ(AddSubscription(&list, "C:\\more.ics", &refusal), nullptr);
}

TEST(Subscriptions, ProfileRoundTrip)
{
    const std::string before = "[General]\r\nUseTray=0\r\n[Subscriptions]\r\n"
                               "Item2=webcal://example.org/h.ics\r\nRefreshed2=12/26/2026 10:15\r\n"
                               "Error2=The server did not answer.\r\nItem0=C:\\zero.ics\r\nItem5=ftp://x/y.ics\r\n"
                               "Item7=C:\\team.ics\r\n";
    ProfileDocument document = Parse(before);
    SubscriptionList list = {};
    int32_t hours = 0;
    ReadSubscriptions(&document, &list, &hours);
    EXPECT_EQ(hours, SUBSCRIPTION_HOURS_DEFAULT);
    // Two of the four items are left: Item0 is not taken as a subscription, and the ftp address of
    // Item5 is refused. Items 2 and 7 keep their numbers as sources although they now stand at
    // places 0 and 1.
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.items[0].source, 2);
    EXPECT_STREQ(list.items[0].refreshed, "12/26/2026 10:15");
    EXPECT_STREQ(list.items[0].error, "The server did not answer.");
    EXPECT_EQ(list.items[1].source, 7);
    EXPECT_STREQ(list.items[1].address, "C:\\team.ics");

    // Entries of a source no longer followed go.
    ImportedEventTable table = {};
    // The entries differ in nothing but their source. Only 5 is forgotten; 0 stays although no
    // subscription has that number, so three remain and 7 moves to place 2.
    for (uint16_t source : {0, 2, 5, 7})
        AddImportedEvent(&table, ImportedEvent{1, NO_RECURRENCE_ID, 1, source, IMPORTED_ONE_OFF, 0});
    ForgetUnfollowedSources(&table, list);
    ASSERT_EQ(table.count, 3);
    EXPECT_EQ(table.entries[2].source, 7);
    ClearImportedEvents(&table);

    list.items[1].error[0] = '\0';
    FormatBounded(list.items[1].refreshed, sizeof list.items[1].refreshed, "12/26/2026 11:00");
    // Zero hours differs from the default and is therefore written, into [General]. The lines of
    // Item0 and Item5 disappear, and source 7 gains its time and an Error7 line with an empty
    // value.
    ASSERT_TRUE(PutSubscriptions(&document, list, 0));
    EXPECT_EQ(Text(document), "[General]\r\nUseTray=0\r\nSubscriptionHours=0\r\n[Subscriptions]\r\n"
                              "Item2=webcal://example.org/h.ics\r\nRefreshed2=12/26/2026 10:15\r\n"
                              "Error2=The server did not answer.\r\n"
                              "Item7=C:\\team.ics\r\nRefreshed7=12/26/2026 11:00\r\nError7=\r\n");
    FreeProfile(&document);

    // Without subscriptions and with the default period, a profile stays as it was.
    ProfileDocument plain = Parse("[General]\r\nUseTray=0\r\n");
    // The list still holds two subscriptions here, and the reading has to empty it. hours receives
    // the default again and is passed on as it is, so no SubscriptionHours line appears.
    ReadSubscriptions(&plain, &list, &hours);
    EXPECT_EQ(list.count, 0);
    ASSERT_TRUE(PutSubscriptions(&plain, list, hours));
    EXPECT_EQ(Text(plain), "[General]\r\nUseTray=0\r\n");
    FreeProfile(&plain);
}

}  // namespace
