"""The calendar files Daymark writes, read by an independent reader.

Runs the export tool over sets of events and parses every file it writes
with the icalendar package; each event must come back with its date, its
text and, for a yearly event, its yearly rule; a timed event with its
time in its start and the rest of its text as the summary. Exits 77 (skipped) when the
icalendar package is not installed.
"""
import datetime
import os
import re
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    print("SKIPPED: the icalendar package for the system python is missing "
          "(Debian: apt-get install python3-icalendar)")
    sys.exit(77)

TODAY = datetime.date(2026, 3, 10)

CASES = {
    "plain": ["04/01/2026 Dentist", "12/25/0000 Christmas", "01/05/0000 New year's walk"],
    "escapes": ["05/02/2026 Dinner; bring wine, cheese \\ bread", "06/01/2026 a,b;c\\d"],
    "latin1": ["07/14/0000 F\xeate nationale", "08/15/2026 Caf\xe9 \xa3" "5 \xbd price"],
    "long": ["09/09/2026 " + ("\xe9" + "x" * 9) * 24],
    "leap": ["02/29/0000 Leap day", "03/10/2026 Today", "03/09/0000 Yesterday's birthday"],
    "empty": [],
    "timed": ["04/02/2026 10:00 Dentist", "07/04/0000 9:30 Parade", "05/05/2026 2:15pm Tea",
              "05/06/2026 12:05 AM Late", "05/07/2026 10:00"],
}

# A time of day and a blank, as the program reads one: H:MM or HH:MM, or
# 1-12 with am or pm.
TIME = re.compile(r"^(\d{1,2}):(\d{2})(?: ?([aApP][mM]))? (.*)$")


def split_time(text):
    """The time as (hour, minute) or None, and the rest of the text."""
    match = TIME.match(text)
    if not match or not match.group(4):
        return None, text
    hour, minute, half = int(match.group(1)), int(match.group(2)), match.group(3)
    if half:
        hour = hour % 12 + (12 if half.lower() == "pm" else 0)
    return (hour, minute), match.group(4)


def expected_event(line):
    month, day, year = int(line[0:2]), int(line[3:5]), int(line[6:10])
    text = line[11:]
    yearly = year == 0
    if yearly:
        year = TODAY.year if (month, day) >= (TODAY.month, TODAY.day) else TODAY.year + 1
        while True:
            try:
                datetime.date(year, month, day)
                break
            except ValueError:
                year += 1
    time, rest = split_time(text)
    if time:
        return (datetime.datetime(year, month, day, *time), rest, yearly)
    return (datetime.date(year, month, day), text, yearly)


def read_back(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data.endswith(b"\r\n"), "lines end in CRLF"
    for raw in data.split(b"\r\n"):
        assert len(raw) <= 75, "folded at 75 octets: %r" % raw
    calendar = icalendar.Calendar.from_ical(data)
    assert str(calendar["VERSION"]) == "2.0"
    assert "Daymark" in str(calendar["PRODID"])
    events = []
    uids = set()
    for component in calendar.walk("VEVENT"):
        start = component.decoded("DTSTART")
        if isinstance(start, datetime.datetime):
            assert start.tzinfo is None, "a local time, as the program's times are: %r" % start
        assert component.get("DTSTAMP") is not None
        uids.add(str(component["UID"]))
        rule = component.get("RRULE")
        yearly = rule is not None
        if yearly:
            assert dict(rule) == {"FREQ": ["YEARLY"]}, rule
        events.append((start, str(component["SUMMARY"]), yearly))
    assert len(uids) == len(events), "every event has its own UID"
    return events


def main():
    tool = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, lines in CASES.items():
            source = os.path.join(folder, name + ".txt")
            output = os.path.join(folder, name + ".ics")
            with open(source, "w", encoding="latin-1", newline="\n") as f:
                f.write("".join(line + "\n" for line in lines))
            subprocess.run([tool, TODAY.strftime("%Y%m%d"), source, output], check=True)
            got = read_back(output)
            want = [expected_event(line) for line in lines]
            if got != want:
                failures += 1
                print("%s: read back %r\n  expected %r" % (name, got, want))
            else:
                print("%s: %d events read back" % (name, len(got)))
    print("%d passed, %d failed" % (len(CASES) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
