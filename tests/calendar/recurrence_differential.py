"""Daymark's repeat rules against python-dateutil's rrule.

Runs the recurrence tool over the examples of RFC 5545 that Daymark
follows and over several hundred random rules drawn from a fixed seed
(every part: INTERVAL, BYMONTH, BYMONTHDAY with negative days, BYDAY with
and without numbers, BYSETPOS, WKST, COUNT, UNTIL, skipped days), and
compares each occurrence over five years, the next one from the window's
start and the last one with what dateutil's rrulestr and rruleset give.
Exits 77 (skipped) when dateutil is not installed.

    recurrence_differential.py TOOL
"""
import datetime
import itertools
import random
import subprocess
import sys
import warnings

try:
    from dateutil.rrule import rrulestr, rruleset
except ImportError:
    print("SKIPPED: python-dateutil for the system python is missing "
          "(Debian: apt-get install python3-dateutil)")
    sys.exit(77)

SEED = 5545
RANDOM_RULES = 600
WINDOW = (datetime.date(2026, 1, 1), datetime.date(2030, 12, 31))
RFC_WINDOW = (datetime.date(1997, 1, 1), datetime.date(2001, 12, 31))
LAST_YEAR = 2399  # the engine gives no occurrence after this year

# dateutil walks to the year 9999 before it gives up on a rule that never
# matches; nothing after the engine's last year is compared, so it may stop
# there.
datetime.MAXYEAR = LAST_YEAR + 1
warnings.simplefilter("ignore")

WEEKDAYS = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"]

# The examples of RFC 5545 section 3.8.5.3 that Daymark follows, with
# their times of UNTIL taken as local times (dateutil refuses a UTC UNTIL
# with a floating start), and those it refuses.
RFC_EXAMPLES = [
    ("19970902T090000", "FREQ=DAILY;COUNT=10"),
    ("19970902T090000", "FREQ=DAILY;UNTIL=19971224T000000"),
    ("19970902T090000", "FREQ=DAILY;INTERVAL=2"),
    ("19970902T090000", "FREQ=DAILY;INTERVAL=10;COUNT=5"),
    ("19980101T090000", "FREQ=YEARLY;UNTIL=20000131T140000;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA"),
    ("19980101T090000", "FREQ=DAILY;UNTIL=20000131T140000;BYMONTH=1"),
    ("19970902T090000", "FREQ=WEEKLY;COUNT=10"),
    ("19970902T090000", "FREQ=WEEKLY;UNTIL=19971224T000000"),
    ("19970902T090000", "FREQ=WEEKLY;INTERVAL=2;WKST=SU"),
    ("19970902T090000", "FREQ=WEEKLY;UNTIL=19971007T000000;WKST=SU;BYDAY=TU,TH"),
    ("19970902T090000", "FREQ=WEEKLY;COUNT=10;WKST=SU;BYDAY=TU,TH"),
    ("19970901T090000", "FREQ=WEEKLY;INTERVAL=2;UNTIL=19971224T000000;WKST=SU;BYDAY=MO,WE,FR"),
    ("19970902T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH"),
    ("19970905T090000", "FREQ=MONTHLY;COUNT=10;BYDAY=1FR"),
    ("19970905T090000", "FREQ=MONTHLY;UNTIL=19971224T000000;BYDAY=1FR"),
    ("19970907T090000", "FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU"),
    ("19970922T090000", "FREQ=MONTHLY;COUNT=6;BYDAY=-2MO"),
    ("19970928T090000", "FREQ=MONTHLY;BYMONTHDAY=-3"),
    ("19970902T090000", "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15"),
    ("19970930T090000", "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1"),
    ("19970910T090000", "FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15"),
    ("19970902T090000", "FREQ=MONTHLY;INTERVAL=2;BYDAY=TU"),
    ("19970610T090000", "FREQ=YEARLY;COUNT=10;BYMONTH=6,7"),
    ("19970310T090000", "FREQ=YEARLY;INTERVAL=2;COUNT=10;BYMONTH=1,2,3"),
    ("19970101T090000", "FREQ=YEARLY;INTERVAL=3;COUNT=10;BYYEARDAY=1,100,200"),
    ("19970519T090000", "FREQ=YEARLY;BYDAY=20MO"),
    ("19970512T090000", "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO"),
    ("19970313T090000", "FREQ=YEARLY;BYMONTH=3;BYDAY=TH"),
    ("19970605T090000", "FREQ=YEARLY;BYDAY=TH;BYMONTH=6,7,8"),
    ("19970902T090000", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"),
    ("19970913T090000", "FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13"),
    ("19961105T090000", "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8"),
    ("19970904T090000", "FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3"),
    ("19970929T090000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2"),
    ("19970902T090000", "FREQ=HOURLY;INTERVAL=3;UNTIL=19970902T170000"),
    ("19970902T090000", "FREQ=MINUTELY;INTERVAL=15;COUNT=6"),
    ("19970902T090000", "FREQ=DAILY;BYHOUR=9,10,11,12,13,14,15,16;BYMINUTE=0,20,40"),
    ("19970805T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO"),
    ("19970805T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU"),
    ("20070115T090000", "FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5"),
]
REFUSED_PARTS = ("BYYEARDAY", "BYWEEKNO", "HOURLY", "MINUTELY", "BYHOUR")


def parse_start(text):
    if "T" in text:
        return datetime.datetime.strptime(text, "%Y%m%dT%H%M%S")
    return datetime.datetime.strptime(text, "%Y%m%d")


def day_text(value):
    return value.strftime("%Y%m%d")


def limited(iterable):
    """The occurrences up to the engine's last year."""
    return list(itertools.takewhile(lambda d: d.year <= LAST_YEAR, iterable))


def rule_count(rule_text):
    for part in rule_text.upper().split(";"):
        if part.startswith("COUNT="):
            return int(part[6:])
    return None


def expected_last(rule_text, rule, start, shown):
    """What LastOccurrence must give: endless, empty or the last shown day."""
    count = rule_count(rule_text)
    if count is None and "UNTIL=" not in rule_text.upper():
        return "endless" if rule.after(start, inc=True) else "empty"
    if count is not None:
        days = len(limited(rule))
        if 0 < days < count:
            return "endless"  # the count is not reached by the last year
    return day_text(shown[-1]) if shown else "empty"


def expected(start, rule_text, skipped, first, last):
    rule = rrulestr(rule_text, dtstart=start)
    if not rule.after(start, inc=True):
        return "days= next=none last=empty"  # a rule that never matches, found once
    series = rruleset()
    series.rrule(rule)
    for day in skipped:
        series.exdate(datetime.datetime.combine(day, start.time()))
    low = datetime.datetime.combine(first, datetime.time(0, 0))
    high = datetime.datetime.combine(last, datetime.time(23, 59, 59))
    days = [day_text(d) for d in series.between(low, high, inc=True)]
    following = series.after(low, inc=True)
    next_day = day_text(following) if following and following.year <= LAST_YEAR else "none"
    needs_all = "COUNT=" in rule_text.upper() or "UNTIL=" in rule_text.upper()
    shown = limited(series) if needs_all else []
    return "days=%s next=%s last=%s" % (",".join(days), next_day, expected_last(rule_text, rule, start, shown))


def random_start(rng):
    day = datetime.date(2020, 1, 1) + datetime.timedelta(days=rng.randrange(12 * 365))
    if rng.random() < 0.4:
        return datetime.datetime.combine(day, datetime.time(rng.randrange(24), rng.randrange(0, 60, 5)))
    return datetime.datetime.combine(day, datetime.time(0, 0))


def random_weekdays(rng, frequency, has_months):
    if frequency in ("MONTHLY", "YEARLY") and rng.random() < 0.4:
        reach = 5 if frequency == "MONTHLY" or has_months else 53
        numbers = [rng.choice([1, 2, 3, 4, -1, -2, rng.randint(1, reach), -rng.randint(1, reach)])
                   for _ in range(rng.randint(1, 3))]
        return ",".join("%d%s" % (n, rng.choice(WEEKDAYS)) for n in numbers)
    return ",".join(rng.sample(WEEKDAYS, rng.randint(1, 5)))


def random_month_days(rng):
    pool = list(range(1, 32)) + [-d for d in range(1, 32)]
    edges = [1, 15, 28, 29, 30, 31, -1, -2, -3, -28, -31]
    return ",".join(str(rng.choice(edges if rng.random() < 0.5 else pool)) for _ in range(rng.randint(1, 3)))


def random_end(rng, start):
    chance = rng.random()
    if chance < 0.3:
        return "COUNT=%d" % rng.randint(1, 40)
    if chance < 0.6:
        until = start.date() + datetime.timedelta(days=rng.randrange(-30, 16 * 365))
        if start.time() != datetime.time(0, 0):
            # A timed start needs a timed UNTIL (RFC 5545); some before the start's time of day.
            return "UNTIL=%sT%02d%02d00" % (day_text(until), rng.randrange(24), rng.randrange(0, 60, 15))
        return "UNTIL=" + day_text(until)
    return None


def random_rule(rng, start):
    frequency = rng.choice(["DAILY", "WEEKLY", "MONTHLY", "YEARLY"])
    parts = ["FREQ=" + frequency]
    if rng.random() < 0.5:
        parts.append("INTERVAL=%d" % rng.choice([2, 2, 3, 4, 5, 7, 10, 13, 52]))
    has_months = rng.random() < 0.3
    if has_months:
        parts.append("BYMONTH=" + ",".join(str(m) for m in sorted(rng.sample(range(1, 13), rng.randint(1, 4)))))
    if frequency != "WEEKLY" and rng.random() < 0.35:
        parts.append("BYMONTHDAY=" + random_month_days(rng))
    if rng.random() < 0.5:
        parts.append("BYDAY=" + random_weekdays(rng, frequency, has_months))
    if len(parts) > 1 and not parts[-1].startswith("INTERVAL") and rng.random() < 0.35:
        # A daily rule's period is one day: most positions give nothing.
        positions = [1, -1, 1, 2] if frequency == "DAILY" else [1, 2, 3, -1, -2, 5]
        parts.append("BYSETPOS=%d" % rng.choice(positions))
    if rng.random() < 0.3 or (frequency == "WEEKLY" and rng.random() < 0.5):
        parts.append("WKST=" + rng.choice(WEEKDAYS))
    end = random_end(rng, start)
    if end:
        parts.append(end)
    rng.shuffle(parts)
    text = ";".join(parts)
    return text.lower() if rng.random() < 0.1 else text


def random_skipped(rng, start, rule_text):
    rule = rrulestr(rule_text, dtstart=start)
    if rng.random() < 0.6 or not rule.after(start, inc=True):
        return []
    near = [d.date() for d in itertools.islice(rule, 30)]
    near += [d.date() for d in rule.between(datetime.datetime(2026, 1, 1), datetime.datetime(2027, 1, 1))]
    return rng.sample(near, min(len(near), rng.randint(1, 3)))


def run_tool(tool, window, lines):
    text = "".join(line + "\n" for line in lines)
    result = subprocess.run([tool, day_text(window[0]), day_text(window[1])], input=text,
                            capture_output=True, text=True, check=True)
    return result.stdout.splitlines()


def compare(tool, window, cases):
    """cases: (start text, rule, skipped days, expected line or None for refused)."""
    lines = [" ".join([s, r] + ([",".join(day_text(d) for d in k)] if k else [])) for s, r, k, _ in cases]
    got = run_tool(tool, window, lines)
    failures, occurrences = 0, 0
    for line, answer, (_, _, _, want) in zip(lines, got, cases):
        agrees = answer.startswith("refused=") if want is None else answer == want
        if want is not None and agrees:
            days = answer.split(" ")[0][len("days="):]
            occurrences += len(days.split(",")) if days else 0
        if not agrees:
            failures += 1
            print("%s\n  engine:   %s\n  dateutil: %s" % (line, answer, want or "refused"))
    return failures, occurrences


def rfc_cases():
    cases = []
    for start, rule in RFC_EXAMPLES:
        refused = any(part in rule for part in REFUSED_PARTS)
        want = None if refused else expected(parse_start(start), rule, [], *RFC_WINDOW)
        cases.append((start, rule, [], want))
    return cases


def random_cases():
    rng = random.Random(SEED)
    cases = []
    for _ in range(RANDOM_RULES):
        start = random_start(rng)
        rule = random_rule(rng, start)
        skipped = random_skipped(rng, start, rule)
        start_text = start.strftime("%Y%m%dT%H%M%S") if start.time() != datetime.time(0, 0) else day_text(start)
        cases.append((start_text, rule, skipped, expected(start, rule, skipped, *WINDOW)))
    return cases


def main():
    tool = sys.argv[1]
    rfc = rfc_cases()
    random_ones = random_cases()
    rfc_failures, rfc_occurrences = compare(tool, RFC_WINDOW, rfc)
    random_failures, random_occurrences = compare(tool, WINDOW, random_ones)
    failures = rfc_failures + random_failures
    print("%d rules compared (%d RFC 5545 examples, %d random), %d occurrences compared, %d disagree"
          % (len(rfc) + len(random_ones), len(rfc), len(random_ones), rfc_occurrences + random_occurrences,
             failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
