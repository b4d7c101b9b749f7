// A calendar file's times in the zones it describes and in UTC, read by
// the real program on a machine in a third zone.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/support/message_boxes.h"
#include "tests/support/processes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows.h"

namespace {

// Berlin's and New York's zones as the file describes them, around their
// changes of 2099, and UTC around the change of the machine's own zone,
// Australia/Sydney; the local times Python's zoneinfo gives for them. A
// weekly series with a day moved stays one series with that day skipped.
const char ZONED_CALENDAR[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:b1\r\nDTSTART;TZID=W. Europe Standard Time:20990329T013000\r\nSUMMARY:B1\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b2\r\nDTSTART;TZID=W. Europe Standard Time:20990329T023000\r\nSUMMARY:B2\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b3\r\nDTSTART;TZID=W. Europe Standard Time:20990329T033000\r\nSUMMARY:B3\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:n1\r\nDTSTART;TZID=America/New_York:20991101T003000\r\nSUMMARY:N1\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:n2\r\nDTSTART;TZID=America/New_York:20991101T013000\r\nSUMMARY:N2\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:n3\r\nDTSTART;TZID=America/New_York:20991101T023000\r\nSUMMARY:N3\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:z1\r\nDTSTART:20990404T155900Z\r\nSUMMARY:Z1\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:z2\r\nDTSTART:20990404T160000Z\r\nSUMMARY:Z2\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:w\r\nDTSTART;VALUE=DATE:20990105\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Class\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:w\r\nRECURRENCE-ID;VALUE=DATE:20990112\r\nDTSTART;VALUE=DATE:20990113\r\n"
    "SUMMARY:Class moved\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

const char* const ZONED_LINES[] = {
    "03/29/2099 11:30 B1", "03/29/2099 12:30 B2", "03/29/2099 12:30 B3", "11/01/2099 15:30 N1",
    "11/01/2099 16:30 N2", "11/01/2099 18:30 N3", "04/05/2099 02:59 Z1", "04/05/2099 02:00 Z2",
    "01/13/2099 Class moved",
};

// The test runs with TZ=Australia/Sydney (see CMakeLists.txt): Wine takes
// a process's zone from TZ, and a started program inherits it.
TEST(ZonedCalendarFile, TimesFollowTheirZonesAndSeriesStaySeries)
{
    TIME_ZONE_INFORMATION zone = {};
    GetTimeZoneInformation(&zone);
    ASSERT_EQ(zone.Bias, -600) << "the machine's zone must be Australia/Sydney";
    TempFolder folder;
    std::string program = folder.file("daymark.exe");
    ASSERT_TRUE(CopyFileA(WinePath(DAYMARK_EXE).c_str(), program.c_str(), FALSE));
    std::string profile = folder.file("daymark.ini");
    WriteWholeFile(profile, "[General]\r\nUseTray=0\r\n");
    std::string calendar = folder.file("birthdays.ics");
    WriteWholeFile(calendar, ZONED_CALENDAR);
    HANDLE daymark = StartProgram(program, calendar + " 3");
    ASSERT_NE(daymark, nullptr);
    EXPECT_EQ(DismissBox(20000), "Imported 10 events (1 of them repeating) from birthdays.ics.");
    EXPECT_EQ(WaitForExit(daymark, 30000), 0);
    std::string text = ReadWholeFile(profile);
    for (const char* line : ZONED_LINES)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(text.find("=01/05/2099 RRULE:FREQ=WEEKLY EXDATE:20990112 Class\r\n"), std::string::npos) << text;
}

}  // namespace
