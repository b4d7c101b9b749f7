// [Imported Events] through a profile document: read back as written,
// lines that are no entries dropped, and no section for an empty table.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "settings/profile_imported.h"

namespace {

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
