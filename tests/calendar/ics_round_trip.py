"""Calendar files with rules, through Daymark's import and export.

Writes calendar files of repeating events (the common kinds written out,
and random rules from a fixed seed, with skipped days, events of several
days and events standing in for one day of a series), has the round-trip
tool import each into empty lists and export them again, and reads the
file given and the file written with python-icalendar and
recurring-ical-events: every day an event covers over the two years from
the tool's today must be the same, with the same text (a timed event's
time goes before its text in Daymark). Exits 77 (skipped) when the
libraries are not installed.

    ics_round_trip.py TOOL
"""
import datetime
import os
import random
import subprocess
import sys
import tempfile

try:
    import icalendar
    import recurring_ical_events
except ImportError:
    print("SKIPPED: python3-icalendar or python3-recurring-ical-events for the system python is missing")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recurrence_differential as rules  # noqa: E402  the random rules of the engine's own test

TODAY = datetime.date(2026, 3, 10)
END = datetime.date(2028, 3, 10)
SEED = 2445
RANDOM_EVENTS = 300

# (DTSTART, RRULE or None, other lines)
WRITTEN_OUT = [
    ("20260302", "FREQ=WEEKLY;BYDAY=MO", ["EXDATE;VALUE=DATE:20260316,20260406"]),
    ("20260311", "FREQ=WEEKLY;INTERVAL=2;BYDAY=WE", []),
    ("20260101", "FREQ=MONTHLY;BYDAY=2WE", []),
    ("20260130", "FREQ=MONTHLY;BYDAY=-1FR", []),
    ("20260131", "FREQ=MONTHLY;BYMONTHDAY=-1", []),
    ("20260227", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", []),
    ("20260302T083000", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20270101T000000", []),
    ("20260310", "FREQ=WEEKLY;BYDAY=MO;UNTIL=20260413", []),
    ("20250801", "FREQ=YEARLY;COUNT=4", ["DTEND;VALUE=DATE:20250804"]),
    ("19800704", "FREQ=YEARLY", ["EXDATE;VALUE=DATE:20270704"]),
    ("20260401", None, ["DTEND;VALUE=DATE:20260405"]),
    ("20260320T220000", None, ["DTEND:20260321T013000"]),
    ("20260315T190000", "FREQ=WEEKLY;COUNT=10", ["DURATION:PT2H"]),
]


def date_text(day):
    return day.strftime("%Y%m%d")


def event_lines(uid, start, rule, extra, summary):
    lines = ["BEGIN:VEVENT", "UID:" + uid, "DTSTAMP:20260101T000000Z"]
    lines.append(("DTSTART:" if "T" in start else "DTSTART;VALUE=DATE:") + start)
    if rule:
        lines.append("RRULE:" + rule)
    return lines + extra + ["SUMMARY:" + summary, "END:VEVENT"]


def stand_in(uid, day, start_text, summary):
    """An event standing in for the series' day, moved to the next day."""
    if "T" in start_text:
        time = start_text[8:]
        moved = day + datetime.timedelta(days=1)
        return ["BEGIN:VEVENT", "UID:" + uid, "RECURRENCE-ID:%s%s" % (date_text(day), time),
                "DTSTART:%s%s" % (date_text(moved), time), "SUMMARY:" + summary, "END:VEVENT"]
    return ["BEGIN:VEVENT", "UID:" + uid, "RECURRENCE-ID;VALUE=DATE:" + date_text(day),
            "DTSTART;VALUE=DATE:" + date_text(day + datetime.timedelta(days=1)), "SUMMARY:" + summary,
            "END:VEVENT"]


def kept_rules(tool, candidates):
    result = subprocess.run([tool, "--rules"], input="".join(r + "\n" for r in candidates), capture_output=True,
                            text=True, check=True)
    return [answer == "kept" for answer in result.stdout.splitlines()]


def synchronized(start, rule):
    """A start the rule gives where it counts its days: RFC 5545 leaves the
    days of a COUNT rule whose start it does not give undefined, and
    recurring-ical-events and Daymark read them differently (Daymark counts
    the start, as the RFC does where it is given)."""
    if "COUNT" not in rule.upper():
        return start
    first = rules.rrulestr(rule, dtstart=start).after(start, inc=True)
    return first if first is not None else start


def random_events(tool):
    rng = random.Random(SEED)
    drawn = []
    for _ in range(RANDOM_EVENTS):
        start = rules.random_start(rng)
        rule = rules.random_rule(rng, start)
        drawn.append((synchronized(start, rule), rule))
    kept = kept_rules(tool, [r for _, r in drawn])
    events = []
    for number, ((start, rule), keep) in enumerate(zip(drawn, kept)):
        if not keep:
            continue
        timed = start.time() != datetime.time(0, 0)
        start_text = start.strftime("%Y%m%dT%H%M%S") if timed else date_text(start)
        extra = []
        skipped = rules.random_skipped(rng, start, rule)
        if skipped:
            extra.append("EXDATE:" + ",".join(date_text(d) + start_text[8:] for d in skipped) if timed
                         else "EXDATE;VALUE=DATE:" + ",".join(date_text(d) for d in skipped))
        if not timed and rng.random() < 0.25:
            extra.append("DTEND;VALUE=DATE:" + date_text(start.date() + datetime.timedelta(days=rng.randint(2, 4))))
        uid = "random-%d" % number
        lines = event_lines(uid, start_text, rule, extra, "Random %d" % number)
        if rng.random() < 0.2:
            inside = list(rules.rrulestr(rule, dtstart=start).between(
                datetime.datetime.combine(TODAY, datetime.time()), datetime.datetime(2027, 12, 1), inc=True))
            inside = [d.date() for d in inside if d.date() not in skipped]
            if inside:
                lines += stand_in(uid, rng.choice(inside), start_text, "Moved %d" % number)
        events.append(lines)
    return events


def written_out_events():
    events = []
    for number, (start, rule, extra) in enumerate(WRITTEN_OUT):
        uid = "written-%d" % number
        lines = event_lines(uid, start, rule, extra, "Written %d" % number)
        if number == 0:
            lines += stand_in(uid, datetime.date(2026, 3, 23), start, "Class moved")
        events.append(lines)
    return events


def calendar_text(events):
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Daymark tests//EN"]
    for event in events:
        lines += event
    return "\r\n".join(lines + ["END:VCALENDAR"]) + "\r\n"


def as_date(value):
    return value.date() if isinstance(value, datetime.datetime) else value


def covered_days(component):
    """(day, text) for each day the occurrence covers within the window."""
    start = component["DTSTART"].dt
    timed = isinstance(start, datetime.datetime)
    text = str(component.get("SUMMARY"))
    if timed:
        text = "%02d:%02d %s" % (start.hour, start.minute, text)
    end = component.get("DTEND")
    end = end.dt if end is not None else None
    if end is None and component.get("DURATION") is not None:
        end = start + component["DURATION"].dt
    first = as_date(start)
    if end is None:
        last = first
    elif timed and isinstance(end, datetime.datetime):
        last = end.date() if end.time() != datetime.time(0, 0) else end.date() - datetime.timedelta(days=1)
    else:
        last = as_date(end) - datetime.timedelta(days=1)
    last = max(first, last)
    days = []
    day = first
    while day <= last:
        if TODAY <= day < END:
            days.append((day, text))
        day += datetime.timedelta(days=1)
    return days


def occurrences(text):
    calendar = icalendar.Calendar.from_ical(text)
    begin = TODAY - datetime.timedelta(days=400)
    found = []
    for component in recurring_ical_events.of(calendar).between(begin, END):
        found += covered_days(component)
    return sorted(found)


def main():
    tool = sys.argv[1]
    events = written_out_events() + random_events(tool)
    given = calendar_text(events)
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "given.ics")
        written = os.path.join(folder, "written.ics")
        with open(source, "w", newline="") as f:
            f.write(given)
        result = subprocess.run([tool, date_text(TODAY), source, written], capture_output=True, text=True)
        if result.returncode != 0:
            print("the tool failed:", result.stdout, result.stderr)
            return 1
        with open(written, "rb") as f:
            exported = f.read()
    want = occurrences(given)
    got = occurrences(exported)
    missing = sorted(set(want) - set(got))
    extra = sorted(set(got) - set(want))
    print("%d events, import: %s; %d days compared, %d missing, %d extra"
          % (len(events), result.stdout.strip(), len(want), len(missing), len(extra)))
    for day, text in missing[:20]:
        print("  missing:", day, text)
    for day, text in extra[:20]:
        print("  extra:  ", day, text)
    return 0 if want == got else 1


if __name__ == "__main__":
    sys.exit(main())
