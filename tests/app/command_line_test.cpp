/*
 * Feeds literal texts to the command-line parser and to two path checks, and compares the results
 * with tables of expected values; no window or file is involved. The parser returns a status and
 * fills a path buffer and two integers that the caller owns, so its tests look at both. The path
 * checks take a path alone and answer yes or no from its text.
 */
#include <gtest/gtest.h>
#include <string>
#include "app/command_line.h"

namespace {

// A leading number is the time-out and ends the parse: "12 my.ini" gives 12 and no profile.
// Otherwise an unquoted path runs to the first blank, so "my file.ini 10" gives "my", and the
// rest, not being a number, counts as 0. A minus sign needs a digit to be a number, hence "-" as a
// path in "- 5". Too large a number stops at 2147483647.
TEST(CommandLine, GrammarOfProfileAndTimeout)
{
    const struct { const char* line; const char* profile; int seconds; } cases[] = {
        {"", "", 0},
        {"30", "", 30},
        {"my.ini", "my.ini", 0},
        {"my.ini 45", "my.ini", 45},
        {"12 my.ini", "", 12},
        {"my.ini abc", "my.ini", 0},
        {"my file.ini 10", "my", 0},
        {"my.ini -1", "my.ini", -1},
        {"-3", "", -3},
        {" abc", "", 0},
        {"   42", "", 42},
        {"   ", "", 0},
        {"\t7", "", 7},
        {"C:\\cal\\work.ini 5", "C:\\cal\\work.ini", 5},
        {"- 5", "-", 5},
        {"99999999999", "", 2147483647},
        {"\"C:\\My Files\\my calendar.ini\"", "C:\\My Files\\my calendar.ini", 0},
        {"\"my file.ini\" 10", "my file.ini", 10},
        {"\"my.ini\"7", "my.ini", 7},
        {"\"my.ini\" abc", "my.ini", 0},
        {"\"\" 5", "", 5},
        {"-hx.ini", "-hx.ini", 0},
        {"/?.ini 3", "/?.ini", 3},
    };
    for (const auto& c : cases) {
        // The old text and the 77 below show that a line without a path or time-out still
        // overwrites both with empty and 0.
        char profile[255] = "stale";
        int32_t seconds = 0;
        int32_t active = 77;
        ASSERT_EQ(ParseCommandLine(c.line, profile, sizeof profile, &seconds, &active), COMMAND_LINE_OK)
            << "[" << c.line << "]";
        EXPECT_STREQ(profile, c.profile) << "[" << c.line << "]";
        EXPECT_EQ(seconds, c.seconds) << "[" << c.line << "]";
        // Both integers start at the same value; only the countdown's ticks make them differ
        // later.
        EXPECT_EQ(active, c.seconds) << "[" << c.line << "]";
    }
}

TEST(CommandLine, HelpAndAnOpenQuoteAskForTheUsage)
{
    // A help switch counts only when a blank, a tab or the end follows it; "-hx.ini" is a path in
    // the table above. The last line never closes its quote.
    for (const char* line : {"/?", "-?", "-h", "-h 30", "/?\tx", "\"C:\\My Files\\my.ini 30"}) {
        char profile[255] = "stale";
        int32_t seconds = 0, active = 0;
        EXPECT_EQ(ParseCommandLine(line, profile, sizeof profile, &seconds, &active), COMMAND_LINE_USAGE) << line;
    }
}

TEST(CommandLine, RefusesAProfilePathThatDoesNotFit)
{
    char profile[255];
    int32_t seconds = 0, active = 0;
    // The longest path that fits: 254 characters and the ending null fill the 255 bytes.
    std::string fits(254, 'a');
    EXPECT_EQ(ParseCommandLine((fits + " 9").c_str(), profile, sizeof profile, &seconds, &active),
              COMMAND_LINE_OK);
    EXPECT_EQ(std::string(profile), fits);
    EXPECT_EQ(seconds, 9);

    std::string tooLong(255, 'a');
    EXPECT_EQ(ParseCommandLine(tooLong.c_str(), profile, sizeof profile, &seconds, &active),
              COMMAND_LINE_PATH_TOO_LONG);
    // A long time-out text after a short path is fine.
    std::string longTail = "x.ini " + std::string(400, '1');
    EXPECT_EQ(ParseCommandLine(longTail.c_str(), profile, sizeof profile, &seconds, &active),
              COMMAND_LINE_OK);
    EXPECT_STREQ(profile, "x.ini");

    // The quotes are not part of the stored path, so 254 characters between them still fit.
    EXPECT_EQ(ParseCommandLine(("\"" + fits + "\" 9").c_str(), profile, sizeof profile, &seconds, &active),
              COMMAND_LINE_OK);
    EXPECT_EQ(std::string(profile), fits);
    EXPECT_EQ(ParseCommandLine(("\"" + tooLong + "\"").c_str(), profile, sizeof profile, &seconds, &active),
              COMMAND_LINE_PATH_TOO_LONG);
}

TEST(CommandLine, ReservedDeviceNamesAreNoProfile)
{
    // What counts is the last part of the path up to its first dot, in either case and without
    // blanks at its end: "aux.txt.ini" is a device, "C:\nul\my.ini" is not. COM and LPT need
    // exactly one digit from 1 to 9.
    const struct { const char* path; bool device; } cases[] = {
        {"nul.ics", true},   {"NUL", true},          {"con", true},           {"Prn.ini", true},
        {"aux.txt.ini", true}, {"com1", true},       {"COM9.ini", true},      {"lpt1.ics", true},
        {"LpT9", true},      {"C:\\cal\\nul.ini", true}, {"..\\CON.ini", true}, {"C:nul", true},
        {"dir/aux", true},   {"nul .ini", true},     {"NUL:", true},          {"com0", false},
        {"com10", false},    {"lpt", false},         {"nul1.ini", false},     {"null.ini", false},
        {"anul.ini", false}, {"C:\\nul\\my.ini", false}, {"my.ini", false}, {"", false},
        {"conx", false},     {".nul", false},        {"com1x.ini", false},    {"\\\\.\\NUL", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesReservedDevice(c.path), c.device) << "[" << c.path << "]";
}

TEST(CommandLine, ABareNameHasNoFolderOrDrive)
{
    // A backslash, a slash or a drive's colon makes a name not bare, and so does an empty text;
    // blanks do not matter.
    const struct { const char* path; bool bare; } cases[] = {
        {"my.ini", true},     {"my calendar.ini", true}, {".\\my.ini", false}, {"C:my.ini", false},
        {"C:\\my.ini", false}, {"cal/my.ini", false},   {"\\my.ini", false},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBareFileName(c.path), c.bare) << "[" << c.path << "]";
}

}  // namespace
