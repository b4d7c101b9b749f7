/*
 * Pins down how a date picture loses its year and how month and weekday names are stored and
 * looked up. Most picture tests hand over a buffer with old text in it and check both the result
 * and the buffer, so a refusal has to leave an empty string behind, not leftovers. The name tests
 * fill a record with the English names and probe lookups just outside their range.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "calendar/date_names.h"
#include "calendar/date_picture.h"

namespace {

TEST(DatePicture, TheYearGoesWithTheSeparatorThatJoinedIt)
{
    // The year takes one neighbouring separator with it: MM/yyyy/dd keeps a single slash, and
    // "yyyy. MM. dd." loses its first dot and blank. Text behind a trailing year goes as well.
    const struct { const char* picture; const char* dayAndMonth; } cases[] = {
        {"M/d/yyyy", "M/d"},           {"dd.MM.yyyy", "dd.MM"},     {"dd/MM/yy", "dd/MM"},
        {"yyyy-MM-dd", "MM-dd"},       {"yyyy. MM. dd.", "MM. dd."}, {"yyyy/M/d", "M/d"},
        {"MM/yyyy/dd", "MM/dd"},       {"d.M.yyyy 'г.'", "d.M"},     {"gg y/M/d", "M/d"},
        {"dd'.'MM'.'yyyy", "dd'.'MM"}, {"'y' dd.MM.yyyy", "'y' dd.MM"},
    };
    for (const auto& c : cases) {
        char out[32] = "unchanged";
        EXPECT_TRUE(PictureWithoutYear(c.picture, out, sizeof out)) << c.picture;
        EXPECT_STREQ(out, c.dayAndMonth) << c.picture;
    }
}

TEST(DatePicture, PicturesWithoutAYearOrADayOrAMonthAreRefused)
{
    // Quoted letters are text: an unclosed quote runs to the end.
    const char* const refused[] = {"", "dd.MM", "yyyy", "MM.yyyy", "dd yyyy", "'dd.MM.'yyyy", "d/M/'yyyy"};
    for (const char* picture : refused) {
        char out[32] = "unchanged";
        EXPECT_FALSE(PictureWithoutYear(picture, out, sizeof out)) << picture;
        EXPECT_STREQ(out, "") << picture;
    }
    char out[32] = "x";
    EXPECT_FALSE(PictureWithoutYear(nullptr, out, sizeof out));
}

TEST(DatePicture, AResultThatDoesNotFitIsRefusedWhole)
{
    // The result dd.MM needs five characters and a terminator, so five bytes are one too few and
    // six are just enough.
    char out[5] = "xxxx";
    EXPECT_FALSE(PictureWithoutYear("dd.MM.yyyy", out, sizeof out));
    EXPECT_STREQ(out, "");
    char fits[6];
    EXPECT_TRUE(PictureWithoutYear("dd.MM.yyyy", fits, sizeof fits));
    EXPECT_STREQ(fits, "dd.MM");
    // More pieces than the picture may hold: refused, nothing overrun.
    std::string many;
    // The picture comes to 206 characters, so the 512 bytes of output can't be the reason for the
    // refusal.
    for (int i = 0; i < 100; ++i)
        many += "d.";
    many += "M.yyyy";
    char big[512];
    EXPECT_FALSE(PictureWithoutYear(many.c_str(), big, sizeof big));
}

TEST(DateNames, EnglishNamesAndNamesCutToTheirField)
{
    DateNamesRecord names;
    // Filled with x so that a name without its terminator, or a flag left unset, shows up.
    std::memset(&names, 'x', sizeof names);
    SetEnglishNames(&names);
    EXPECT_FALSE(names.regional);
    EXPECT_STREQ(names.months[0], "January");
    EXPECT_STREQ(names.months[11], "December");
    EXPECT_STREQ(names.weekdays[0], "Sunday");
    EXPECT_STREQ(names.shortWeekdays[3], "Wed");

    char field[DATE_NAME_SIZE];
    const std::string longName(100, 'n');
    CopyDateName(field, longName.c_str());
    EXPECT_EQ(std::strlen(field), DATE_NAME_SIZE - 1);
    CopyDateName(field, nullptr);
    EXPECT_STREQ(field, "");

    EXPECT_STREQ(ShownMonthName(12), "");
    EXPECT_STREQ(ShownWeekdayName(-1), "");
    EXPECT_STREQ(ShownShortWeekdayName(7), "");
}

}  // namespace
