#!/usr/bin/env python3
"""Makes the plain-text read-me README.TXT from the user's guide: the same
text as the help file, wrapped for a text editor, with Windows line ends and
no Markdown marks. Python's standard library only.

    make_read_me.py GUIDE.md OUTPUT.TXT"""
import os
import sys
import textwrap

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import guide_source  # noqa: E402

WIDTH = 76


def plain(spans):
    return "".join(span.text for span in spans)


def wrapped(text, first_indent="", indent=""):
    return textwrap.wrap(text, WIDTH, initial_indent=first_indent, subsequent_indent=indent,
                         break_long_words=False, break_on_hyphens=False)


def underlined(title, mark):
    return [title, mark * len(title)]


def block_lines(block):
    lines = []
    if block.kind == "code":
        return ["    " + line for line in block.items]
    for number, spans in enumerate(block.items):
        text = plain(spans)
        if block.kind == "subheading":
            lines += underlined(text, "~")
        elif block.kind == "paragraph":
            lines += wrapped(text)
        elif block.kind == "bullets":
            lines += wrapped(text, "  - ", "    ")
        else:
            mark = "%d. " % (number + 1)
            lines += wrapped(text, "  " + mark, " " * (2 + len(mark)))
    return lines


def read_me(guide):
    out = underlined(guide.title.upper(), "=") + [""]
    for block in guide.intro:
        out += block_lines(block) + [""]
    for topic in guide.topics:
        out += [""] + underlined(topic.title, "-" if topic.level == 2 else "~") + [""]
        for block in topic.blocks:
            # List items stay together; other blocks are set apart.
            out += block_lines(block) + [""]
    while out and not out[-1]:
        out.pop()
    return "\r\n".join(out) + "\r\n"


def main(argv):
    if len(argv) != 3:
        print("usage: make_read_me.py GUIDE.md OUTPUT.TXT", file=sys.stderr)
        return 2
    try:
        text = read_me(guide_source.read_guide(argv[1]))
    except guide_source.GuideError as error:
        print("make_read_me: %s" % error, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    temporary = argv[2] + ".tmp"
    with open(temporary, "wb") as out:
        out.write(text.encode(guide_source.ENCODING))
    os.replace(temporary, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
