/*
 * Checks the profile document on texts held in memory, with no file involved. A small wrapper
 * parses a copy of a text, and the tests then look up, change or delete entries and write the
 * document out again. Comparing that output with an exact expected text shows what a change did to
 * its own line and that the lines around it stayed as they were. Large sections and output in
 * pieces have tests of their own.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "settings/profile_document.h"

namespace {

// A document over a copy of the text, freed with the test.
struct Document {
    ProfileDocument doc;
    explicit Document(const std::string& text)
    {
        // The extra byte keeps the request above zero for an empty text. It is never filled in, so
        // the length passed to the parser is what marks the end.
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(copy, text.data(), text.size());
        EXPECT_TRUE(ParseProfile(&doc, copy, text.size()));
    }
    ~Document() { FreeProfile(&doc); }
    std::string Text()
    {
        // Zeroed, so no flush function is set and the whole text gathers in out.data. It is copied
        // into a string before FreeText releases it.
        ProfileText out = {};
        EXPECT_TRUE(WriteProfileText(&doc, &out));
        std::string text(out.data, out.length);
        FreeText(&out);
        return text;
    }
    std::string Read(const char* section, const char* key, size_t size = 255)
    {
        char buffer[1024];
        size_t length = ReadProfileString(&doc, section, key, "<none>", buffer, size);
        EXPECT_EQ(length, std::strlen(buffer));
        return buffer;
    }
};

TEST(ProfileDocument, UnchangedDocumentWritesTheFileBackByteForByte)
{
    // Both the kind of line end and its absence on the last line have to survive, along with
    // blanks, comments, the byte-order mark and lines outside any section.
    const char* texts[] = {
        "",
        "[General]\r\nLookAhead=8\r\n",
        "[General]\nLookAhead=8\n",
        "[General]\r\nLookAhead=8",                       // no final line end
        "\xEF\xBB\xBF[General]\r\nLookAhead = 8 \r\n",     // byte-order mark, blanks
        "; a comment\r\n\r\n[Events]\r\n\r\nItem0=01/01/0000 a\r\n;x=y\r\n\r\n",
        "key before any section\r\n[a]\r\nb\r\n",
        "[Mac]\rOld=1\rLine=2\r",                         // line ends of a single CR
        "[Mixed]\r\nA=1\nB=2\r\n\r\n",
        "  [Indented]  ; trailing words\r\n x = \"quoted\" \r\n",
    };
    for (const char* text : texts) {
        Document document(text);
        EXPECT_EQ(document.Text(), text);
    }
}

TEST(ProfileDocument, LookupsFollowTheSystemsRules)
{
    Document document(
        "top=level\r\n"
        "[General]\r\n"
        "  LookAhead  =   12   \r\n"
        "quoted=\"sky.bmp\"\r\n"
        "single='x'\r\n"
        "lonequote=\"\r\n"
        "half=\"open\r\n"
        "noequals\r\n"
        "dup=first\r\n"
        "DUP=second\r\n"
        "empty=\r\n"
        "eq=a=b\r\n"
        "[general]\r\n"
        "onlyInSecond=1\r\n"
        "[ Spaced ]\r\n"
        "in=1\r\n"
        "[\tTabbed\x1a]\r\n"
        "in=2\r\n"
        "[Custom Colors]\r\n"
        "Color0=ff\r\n");
    // Quotes come off only as a pair around the value, so a lone or unclosed one stays. The first
    // '=' ends the key, which leaves "a=b" as the value of eq.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"General", "lookahead", "12"},
        {" GENERAL ", " LookAhead ", "12"},
        {"General", "quoted", "sky.bmp"},
        {"General", "single", "x"},
        {"General", "lonequote", "\""},
        {"General", "half", "\"open"},
        {"General", "noequals", "<none>"},  // a key without '=' has no value
        {"General", "dup", "first"},
        {"General", "empty", ""},
        {"General", "eq", "a=b"},
        {"General", "onlyInSecond", "<none>"},  // only the first of two sections counts
        {"General", "missing", "<none>"},
        {"Spaced", "in", "1"},  // blanks inside the brackets are not part of the name
        {"Tabbed", "in", "2"},
        {"Custom Colors", "color0", "ff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(document.Read(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(ProfileDocument, ValuesAreCutToTheSizeGiven)
{
    Document document("[S]\r\nlong=" + std::string(300, 'v') + "\r\nq=\"abcdef\"\r\n");
    EXPECT_EQ(document.Read("S", "long"), std::string(254, 'v'));
    // The opening quote is gone before the cut: size 4 leaves three characters, and these are
    // "abc" rather than a quote and "ab".
    EXPECT_EQ(document.Read("S", "q", 4), "abc");
    // A quoted value that only just fits loses its closing quote and, as the
    // system's reader does, one more character.
    EXPECT_EQ(document.Read("S", "q", 7), "abcde");
    // The value with its quotes has eight characters. Size 8 has room for seven of them, enough
    // for the six between the quotes to come back whole.
    EXPECT_EQ(document.Read("S", "q", 8), "abcdef");
}

TEST(ProfileDocument, WritesReplaceInPlaceOrAppend)
{
    // The last line has no line end on purpose: adding a key to [Sounds] must first end that line,
    // or the two would run together.
    Document document(
        "[General]\r\n"
        "BitMap = old.bmp\r\n"
        "Keep = as written\r\n"
        "\r\n"
        "[Sounds]\r\n"
        "Close=rachet.wav");
    // The key is found in spite of its different case. The rewritten line loses the blanks around
    // '=', unlike the line of an unchanged value.
    EXPECT_TRUE(WriteProfileString(&document.doc, "General", "bitmap", "new.bmp"));
    EXPECT_TRUE(WriteProfileString(&document.doc, "General", "keep", "as written"));
    // The blanks in front of the value are dropped, so the line reads "Added=1".
    EXPECT_TRUE(WriteProfileString(&document.doc, "General", "Added", "  1"));
    EXPECT_TRUE(WriteProfileString(&document.doc, "Sounds", "Open", "door.wav"));
    // A section that does not exist yet is created at the end of the document.
    EXPECT_TRUE(WriteProfileString(&document.doc, "New Section", "k", "v"));
    EXPECT_EQ(document.Text(),
              "[General]\r\n"
              "BitMap=new.bmp\r\n"      // the key keeps its spelling
              "Keep = as written\r\n"   // an unchanged value keeps its line
              "Added=1\r\n"             // after the last key, before the blank line
              "\r\n"
              "[Sounds]\r\n"
              "Close=rachet.wav\r\n"
              "Open=door.wav\r\n"
              "[New Section]\r\n"
              "k=v\r\n");
    EXPECT_EQ(document.Read("general", "ADDED"), "1");
}

TEST(ProfileDocument, DeletingRemovesTheFirstOfAName)
{
    // Both the section and the key occur twice, so each deletion has to bring the second one into
    // view: "b" in place of "a", and 2 in place of 1.
    Document document("[Events]\nItem0=a\n[General]\nx=1\nX=2\n[Events]\nItem0=b\n");
    EXPECT_TRUE(DeleteProfileSection(&document.doc, "events"));
    EXPECT_EQ(document.Read("Events", "Item0"), "b");
    EXPECT_TRUE(DeleteProfileKey(&document.doc, "General", "X"));
    EXPECT_EQ(document.Read("General", "x"), "2");
    // Deleting a section that is not there reports false, and the text compared below shows that
    // nothing else changed.
    EXPECT_FALSE(DeleteProfileSection(&document.doc, "Nothing"));
    EXPECT_EQ(document.Text(), "[General]\nX=2\n[Events]\nItem0=b\n");
}

TEST(ProfileDocument, LargeSectionsAreLookedUpAndWrittenByName)
{
    std::string text = "[Big]\n";
    char line[64];
    for (int n = 0; n < 100000; ++n) {
        std::snprintf(line, sizeof line, "Key%d=value %d\n", n, n);
        text += line;
    }
    Document document(text);
    char expected[64];
    // Steps of 997 give 101 lookups spread over the whole section, with the key in lower case
    // where the text has "Key".
    for (int n = 0; n < 100000; n += 997) {
        std::snprintf(line, sizeof line, "key%d", n);
        std::snprintf(expected, sizeof expected, "value %d", n);
        EXPECT_EQ(document.Read("Big", line), expected);
    }
    for (int n = 0; n < 1000; ++n) {
        std::snprintf(line, sizeof line, "New%d", n);
        ASSERT_TRUE(WriteProfileString(&document.doc, "Big", line, "x"));
    }
    EXPECT_EQ(document.Read("Big", "new999"), "x");
    EXPECT_EQ(document.Read("Big", "Key99999"), "value 99999");
    // Cuts off as many characters as the original text had. What is left must be just the new
    // lines in the order they were written.
    EXPECT_EQ(document.Text().substr(text.size()), [] {
        std::string added;
        for (int n = 0; n < 1000; ++n)
            added += "New" + std::to_string(n) + "=x\n";
        return added;
    }());
}

// Collects the pieces a flushing text hands over.
bool CollectPiece(void* context, const char* data, size_t length)
{
    // The context is the vector that the test sets in flushContext. Each piece is copied, so it
    // does not depend on the writer's buffer afterwards.
    static_cast<std::vector<std::string>*>(context)->push_back(std::string(data, length));
    return true;
}

TEST(ProfileDocument, AFlushingTextGetsTheWholeTextInBoundedPieces)
{
    std::string text = "[Big]\r\n";
    for (int n = 0; n < 20000; ++n)
        text += "Key" + std::to_string(n) + "=value " + std::to_string(n) + "\r\n";
    Document document(text);
    ASSERT_TRUE(WriteProfileString(&document.doc, "Big", "Added", "at the end"));
    // The same document written without a flush function serves as the yardstick for the joined
    // pieces.
    const std::string whole = document.Text();
    std::vector<std::string> pieces;
    ProfileText out = {};
    out.flush = CollectPiece;
    out.flushContext = &pieces;
    ASSERT_TRUE(WriteProfileText(&document.doc, &out));
    // Hands over what is still held when the writing ends. It has to come before FreeText, or the
    // end of the text could be missing from the pieces.
    ASSERT_TRUE(FlushText(&out));
    FreeText(&out);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), PROFILE_TEXT_PIECE);
        joined += piece;
    }
    // Guards against a text so small that one or two pieces would hold it, which would say little
    // about the splitting.
    EXPECT_GT(pieces.size(), 4u);
    EXPECT_EQ(joined, whole);
}

}  // namespace
