// Importing a calendar file again in the running window: a meeting the
// file moved (same UID) is moved, not doubled, and the profile keeps what
// it needs to tell so after a restart. Today is 21 December 2026 (the
// fixture's clock).
#include <windows.h>
#include <string>
#include <vector>
#include "app/calendar_file_commands.h"
#include "calendar/event_store.h"
#include "tests/app/app_fixture.h"

namespace {

std::string Meeting(const char* start)
{
    return std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                       "BEGIN:VEVENT\r\nUID:meeting-7@example.org\r\nDTSTART:") +
           start + "\r\nSUMMARY:Planning\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

class Reimport : public MainWindowTest {
protected:
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        RewindEvents(::Events);
        while (EventRecord* record = NextEvent(::Events)) {
            char line[300];
            FormatEventLine(line, sizeof line, record);
            lines.push_back(line);
        }
        return lines;
    }

    void Import(const std::string& file, const std::string& message)
    {
        MessageBoxWatcher box("Daymark");
        ImportCalendarFile(Window(), file.c_str());
        EXPECT_EQ(box.Text(), message + "\n");
    }
};

TEST_F(Reimport, AMovedMeetingReplacesTheOldOneAcrossARestart)
{
    Start("[Events]\r\nItem0=12/28/2026 14:00 Planning\r\n");
    std::string file = folder.file("team.ics");
    WriteWholeFile(file, Meeting("20261228T140000"));
    // The user's own event of the same line is not the file's.
    Import(file, "Imported 0 events from team.ics. Skipped 1: 1 is already in Daymark.");
    WriteWholeFile(file, Meeting("20261229T090000"));
    Import(file, "Imported 1 event from team.ics.");
    WriteWholeFile(file, Meeting("20261229T100000"));
    Import(file, "Imported 1 event from team.ics. 1 event imported before was replaced by its new version.");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12/28/2026 14:00 Planning", "12/29/2026 10:00 Planning"}));

    CloseWindowForNextStart();
    std::string saved = ProfileText();
    EXPECT_NE(saved.find("[Imported Events]\r\nItem0=0 "), std::string::npos) << saved;
    Start(saved);
    WriteWholeFile(file, Meeting("20261229T150000"));
    Import(file, "Imported 1 event from team.ics. 1 event imported before was replaced by its new version.");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12/28/2026 14:00 Planning", "12/29/2026 15:00 Planning"}));
}

}  // namespace
