/*
 * Feeds profile texts to the reader in pieces of many sizes and checks that the outcome does not
 * depend on where a piece ends. Each line goes one of two ways: item lines of the first events
 * section go to the taker, the others stay in the document, and the end mark is dropped. The
 * second half covers that mark, which shows whether a text is whole: how it is recognised and how
 * it is appended.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "settings/profile_end_mark.h"
#include "settings/profile_reader.h"

namespace {

// Notes every line handed over as "number:line".
bool NoteLine(void* context, const ProfileEntry* line, int32_t number)
{
    // The context is the vector passed to StartProfileReader. The line is copied by its length and
    // comes without its line end, though with its outer blanks.
    static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(number) + ":" +
                                                               std::string(line->text, line->length));
    return true;
}

std::string DocumentText(ProfileDocument* document)
{
    ProfileText out = {};
    EXPECT_TRUE(WriteProfileText(document, &out));
    std::string text(out.data ? out.data : "", out.length);
    FreeText(&out);
    return text;
}

// The two ways a line can go: kept is the text written from the document, taken holds what the
// taker was given, in file order.
struct Read {
    std::string kept;
    std::vector<std::string> taken;
};

// Reads the text in pieces of the given size.
Read ReadInPieces(const std::string& text, size_t piece, bool take)
{
    Read read;
    ProfileReader reader;
    StartProfileReader(&reader, take ? NoteLine : nullptr, &read.taken);
    // The last piece may be shorter. An empty text feeds nothing at all, so finishing right after
    // the start has to give an empty document.
    for (size_t at = 0; at < text.size(); at += piece)
        EXPECT_TRUE(FeedProfileReader(&reader, text.data() + at, std::min(piece, text.size() - at)));
    ProfileDocument document;
    EXPECT_TRUE(FinishProfileReader(&reader, &document));
    read.kept = DocumentText(&document);
    FreeProfile(&document);
    return read;
}

TEST(ProfileReader, HandsOnTheItemLinesOfTheFirstEventsSectionWhereverThePiecesEnd)
{
    // Item2 is handed on even without a value, while Item01 is no item key and stays. A second
    // events section is left alone, as is an Item0 that stands before the first one.
    const struct {
        const char* text;
        const char* kept;
        std::vector<std::string> taken;
    } cases[] = {
        {"[General]\r\nA=1\r\n[Events]\r\nItem0=x\r\nNote=y\r\n Item1 = z \r\nItem01=no\r\nItem2\r\n"
         "[events]\r\nItem0=second\r\n",
         "[General]\r\nA=1\r\n[Events]\r\nNote=y\r\nItem01=no\r\n[events]\r\nItem0=second\r\n",
         {"0:Item0=x", "1: Item1 = z ", "2:Item2"}},
        {"[Events]\rItem0=a\rItem1=b", "[Events]\r", {"0:Item0=a", "1:Item1=b"}},  // single CRs
        {"\xEF\xBB\xBF[ Events ]\nItem2=c\n", "\xEF\xBB\xBF[ Events ]\n", {"2:Item2=c"}},
        {"a\rb\nItem0=x\r\n[Events]\nItem0=y\rItem1=z", "a\rb\nItem0=x\r\n[Events]\n", {"0:Item0=y", "1:Item1=z"}},
        {"[General]\r\nA=1\r\n; end of Daymark's profile\r\n", "[General]\r\nA=1\r\n", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        // Pieces of one byte split each CR LF pair and the byte order mark; 100000 passes each of
        // these texts in a single call.
        for (size_t piece : {1, 2, 3, 5, 64, 100000}) {
            Read read = ReadInPieces(c.text, piece, true);
            EXPECT_EQ(read.kept, c.kept) << piece << ": " << c.text;
            EXPECT_EQ(read.taken, c.taken) << piece << ": " << c.text;
        }
    }
}

TEST(ProfileReader, WithoutATakerKeepsEveryLineButTheEndMark)
{
    const std::string text = "[Events]\r\nItem0=12/25/0000 x\r\n; end of Daymark's profile\r\n[General]\rA=1\r";
    for (size_t piece : {1, 4, 1000}) {
        Read read = ReadInPieces(text, piece, false);
        EXPECT_EQ(read.kept, "[Events]\r\nItem0=12/25/0000 x\r\n[General]\rA=1\r") << piece;
        EXPECT_TRUE(read.taken.empty());
    }
}

// The mark counts only as a complete last line, with its line end. When the bytes begin with the
// mark, fromStart decides: at the start of a file it is a line of its own, but in a tail it could
// be the end of a longer line, as in the row with x.
TEST(ProfileEndMark, TellsAWholeTextFromACutOne)
{
    const std::string mark = PROFILE_END_MARK;
    const struct {
        std::string text;
        bool fromStart;
        bool whole;
    } cases[] = {
        {"[General]\r\nA=1\r\n" + mark + "\r\n", true, true},
        {"A=1\n" + mark + "\n", true, true},
        {"A=1\r" + mark + "\r", true, true},
        {mark + "\r\n", true, true},
        {mark + "\r\n", false, false},  // the tail of a file: what stands before is not known
        {"x" + mark + "\r\n", true, false},
        {"A=1\r\n" + mark, true, false},  // cut before its line end
        {"A=1\r\n" + mark.substr(0, 10), true, false},
        {"A=1\r\n", true, false},
        {"", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EndsWithEndMark(c.text.data(), c.text.size(), c.fromStart), c.whole) << c.text;
}

// A line end is put before the mark only if the text is not empty and does not already end with
// the given newline. A lone CR does not count as CR LF, so A=1 CR gets a full CR LF more, but
// nothing when the newline is CR.
TEST(ProfileEndMark, StandsOnALineOfItsOwn)
{
    const struct {
        const char* before;
        const char* newline;
        std::string after;
    } cases[] = {
        {"", "\r\n", std::string(PROFILE_END_MARK) + "\r\n"},
        {"A=1\r\n", "\r\n", std::string("A=1\r\n") + PROFILE_END_MARK + "\r\n"},
        {"A=1", "\r\n", std::string("A=1\r\n") + PROFILE_END_MARK + "\r\n"},
        {"A=1\r", "\r\n", std::string("A=1\r\r\n") + PROFILE_END_MARK + "\r\n"},
        {"A=1\r", "\r", std::string("A=1\r") + PROFILE_END_MARK + "\r"},
    };
    for (const auto& c : cases) {
        ProfileText out = {};
        ASSERT_TRUE(AppendString(&out, c.before));
        ASSERT_TRUE(AppendEndMark(&out, c.newline));
        EXPECT_EQ(std::string(out.data, out.length), c.after);
        EXPECT_TRUE(EndsWithEndMark(out.data, out.length, true));
        FreeText(&out);
    }
}

}  // namespace
