"""Daymark's times of calendar files against Python's zoneinfo.

Writes a calendar file with the zones Europe/Berlin (as Windows programs
describe it) and America/New_York (with its rules before and after 2007)
and events every quarter of an hour around both changes of the year in
2006, 2007, 2026 and 2027, and events in UTC around the changes of a third
zone, Australia/Sydney, which is the local zone. The time-zone tool reads
it as the import does; each event's local date and time must be what
zoneinfo gives (a time the change skips read with the offset before it, a
repeated one as the first). Windows describes the local zone by the rules
of this year only, and Sydney's were others in 2007, so the events of 2006
and 2007 are read with Asia/Tokyo as the local zone, which has no daylight
time. Exits 77 (skipped) without zoneinfo's data.

    time_zone_differential.py TOOL
"""
import datetime
import os
import subprocess
import sys
import tempfile

try:
    from zoneinfo import ZoneInfo
    BERLIN = ZoneInfo("Europe/Berlin")
    NEW_YORK = ZoneInfo("America/New_York")
    SYDNEY = ZoneInfo("Australia/Sydney")
    TOKYO = ZoneInfo("Asia/Tokyo")
except Exception:  # no zoneinfo module or no time-zone data
    print("SKIPPED: Python's zoneinfo or the system's time-zone data is missing")
    sys.exit(77)

# Australia/Sydney as Windows describes it: bias, standard and daylight
# bias, then the end of daylight time (April, Sunday, first, 3:00) and its
# start (October, Sunday, first, 2:00).
SYDNEY_AS_WINDOWS = "-600 0 -60 4 0 1 3 10 0 1 2"
TOKYO_AS_WINDOWS = "-540 0 0 0 0 0 0 0 0 0 0"

ZONES = """BEGIN:VTIMEZONE
TZID:W. Europe Standard Time
BEGIN:STANDARD
DTSTART:16010101T030000
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:16010101T020000
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:DAYLIGHT
DTSTART:19870405T020000
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:19671029T020000
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20070311T020000
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:20071104T020000
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
"""


def change_days(zone, year):
    """The days of the year on which the zone's offset changes."""
    days = []
    day = datetime.datetime(year, 1, 1, 12)
    while day.year == year:
        before = day.replace(tzinfo=zone).utcoffset()
        after = (day + datetime.timedelta(days=1)).replace(tzinfo=zone).utcoffset()
        if before != after:
            days.append((day + datetime.timedelta(days=1)).date())
        day += datetime.timedelta(days=1)
    return days


def quarters(day, first_hour, last_hour):
    moment = datetime.datetime.combine(day, datetime.time(first_hour))
    while moment.hour < last_hour or (moment.hour == last_hour and moment.minute == 0):
        yield moment
        moment += datetime.timedelta(minutes=15)


def local_line(utc, text, local_zone):
    local = utc.astimezone(local_zone)
    return "%02d/%02d/%04d %02d:%02d %s" % (local.month, local.day, local.year, local.hour, local.minute, text)


def cases(years, local_zone):
    """(DTSTART line, expected event line)"""
    found = []
    for zone, zone_id in ((BERLIN, "W. Europe Standard Time"), (NEW_YORK, "America/New_York")):
        for year in years:
            for day in change_days(zone, year):
                for wall in quarters(day, 0, 4):
                    text = "E%d" % len(found)
                    utc = wall.replace(tzinfo=zone, fold=0).astimezone(datetime.timezone.utc)
                    found.append(("DTSTART;TZID=%s:%s" % (zone_id, wall.strftime("%Y%m%dT%H%M%S")),
                                  local_line(utc, text, local_zone)))
    if local_zone is not SYDNEY:
        return found
    for year in years:
        for day in change_days(SYDNEY, year):
            # The change happens at 2:00 or 3:00 local time: 15:00 or 16:00 UTC the day before.
            for moment in quarters(day - datetime.timedelta(days=1), 14, 17):
                text = "E%d" % len(found)
                utc = moment.replace(tzinfo=datetime.timezone.utc)
                found.append(("DTSTART:%sZ" % moment.strftime("%Y%m%dT%H%M%S"), local_line(utc, text, SYDNEY)))
    return found


def compare(tool, all_cases, local_zone_as_windows):
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Daymark tests//EN"] + ZONES.strip().split("\n")
    for number, (start, _) in enumerate(all_cases):
        lines += ["BEGIN:VEVENT", "UID:e%d" % number, start, "SUMMARY:E%d" % number, "END:VEVENT"]
    lines.append("END:VCALENDAR")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "zones.ics")
        with open(path, "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
        result = subprocess.run([tool, local_zone_as_windows, path], capture_output=True, text=True, check=True)
    got = set(result.stdout.splitlines())
    want = set(line for _, line in all_cases)
    wrong = sorted(want - got)
    for (start, line) in all_cases:
        if line in wrong[:20]:
            text = line.split(" ")[-1]
            given = [g for g in got if g.endswith(" " + text)]
            print("%s\n  zoneinfo: %s\n  Daymark:  %s" % (start, line, given[0] if given else "none"))
    print("%d times compared, %d differ, %s" % (len(want), len(wrong), result.stderr.strip()))
    return 1 if wrong or got != want else 0


def main():
    tool = sys.argv[1]
    failed = compare(tool, cases((2026, 2027), SYDNEY), SYDNEY_AS_WINDOWS)
    failed |= compare(tool, cases((2006, 2007), TOKYO), TOKYO_AS_WINDOWS)
    return failed


if __name__ == "__main__":
    sys.exit(main())
