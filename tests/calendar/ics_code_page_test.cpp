// The platform's ANSI code page as the calendar files use it: characters
// it has convert both ways, a look-alike is never taken for a missing one.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "calendar/ics_code_page.h"

namespace {

TEST(SystemCodePage, ConvertsWhatTheCodePageHasAndNothingElse)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the cases are those of code page 1252; this system has " << GetACP();
    const struct {
        uint32_t codePoint;
        int byte;  // -1: the code page lacks it
    } cases[] = {
        {'A', 'A'}, {0xE9, 0xE9}, {0x20AC, 0x80}, {0x2019, 0x92},
        {0x0101, -1},  // a with macron: best fit would give 'a'
        {0x0416, -1}, {0x1F382, -1},
    };
    for (const auto& c : cases) {
        char out[8];
        int count = SYSTEM_CODE_PAGE.fromUnicode(c.codePoint, out, sizeof out);
        if (c.byte < 0) {
            EXPECT_EQ(count, 0) << std::hex << c.codePoint;
            continue;
        }
        ASSERT_EQ(count, 1) << std::hex << c.codePoint;
        EXPECT_EQ(static_cast<unsigned char>(out[0]), c.byte);
        uint32_t back = 0;
        EXPECT_EQ(SYSTEM_CODE_PAGE.toUnicode(out, 1, &back), 1);
        EXPECT_EQ(back, c.codePoint);
    }
    char text[32];
    Utf8ToAnsi("Caf\xC3\xA9 \xE2\x82\xAC" "5 \xC4\x81", text, sizeof text, SYSTEM_CODE_PAGE);
    EXPECT_STREQ(text, "Caf\xE9 \x80" "5 ?");
}

}  // namespace
