"""Reads the user's guide (docs/guide.md) into topics for the help file and
the plain-text read-me. Python's standard library only.

The guide uses a small part of Markdown, and anything outside it is refused
with the line it stands on, so that neither output silently loses text:

    # Title                       once, first: the guide's title
    <!-- help: name [number] -->  names the topic of the next heading; a
                                  number maps it for context help
    ## Heading                    a topic
    ### Heading                   a subheading, or with a help line above it
                                  a topic of its own inside the topic before
    - item / 1. item              lists; indented lines continue an item
    ```                           a block of lines shown as they are
    **bold**, `code`, [text](#name), [text](file)
"""
import re

ENCODING = "cp1252"

HELP_LINE = re.compile(r"^<!--\s*help:\s*([A-Za-z0-9_]+)(?:\s+(\d+))?\s*-->$")
NUMBERED = re.compile(r"^(\d+)\.\s+(.*)$")


class GuideError(Exception):
    """A line of the guide that the readers cannot render."""

    def __init__(self, line_number, message):
        super().__init__("guide.md:%d: %s" % (line_number, message))


class Span:
    """A piece of text in one style: 'plain', 'bold' or 'code'; `target`
    names the topic that a link jumps to."""

    def __init__(self, style, text, target=None):
        self.style = style
        self.text = text
        self.target = target


class Block:
    """One paragraph-like part of a topic. kind is 'paragraph', 'subheading',
    'bullets', 'numbered' or 'code'; `items` holds lists of spans (one for a
    paragraph or subheading, one per list item) or, for code, plain lines."""

    def __init__(self, kind, items, line_number):
        self.kind = kind
        self.items = items
        self.line_number = line_number


class Topic:
    def __init__(self, name, title, level, map_number, line_number):
        self.name = name
        self.title = title
        self.level = level
        self.map_number = map_number
        self.line_number = line_number
        self.blocks = []
        self.children = []  # topics of their own inside this one (level 3)


class Guide:
    def __init__(self):
        self.title = None
        self.intro = []  # blocks before the first topic
        self.topics = []  # every topic in order, children after their parent

    def topic(self, name):
        for topic in self.topics:
            if topic.name == name:
                return topic
        return None


def parse_inline(text, line_number):
    """Splits one line's worth of text into spans."""
    spans = []
    plain = []

    def flush():
        if plain:
            spans.append(Span("plain", "".join(plain)))
            plain.clear()

    i = 0
    while i < len(text):
        if text.startswith("**", i):
            end = text.find("**", i + 2)
            if end < 0:
                raise GuideError(line_number, "'**' is not closed")
            flush()
            spans.append(Span("bold", text[i + 2:end]))
            i = end + 2
        elif text[i] == "`":
            end = text.find("`", i + 1)
            if end < 0:
                raise GuideError(line_number, "'`' is not closed")
            flush()
            spans.append(Span("code", text[i + 1:end]))
            i = end + 1
        elif text[i] == "[":
            match = re.match(r"\[([^\]]+)\]\(([^)\s]+)\)", text[i:])
            if not match:
                raise GuideError(line_number, "'[' starts no link of the form [text](target)")
            flush()
            target = match.group(2)
            spans.append(Span("plain", match.group(1), target[1:] if target.startswith("#") else None))
            i += match.end()
        else:
            if text[i] == "*" or text.startswith("<!--", i):
                raise GuideError(line_number, "markup %r is not supported" % text[i])
            plain.append(text[i])
            i += 1
    flush()
    for span in spans:
        try:
            span.text.encode(ENCODING)
        except UnicodeEncodeError:
            raise GuideError(line_number, "text %r is not in code page 1252" % span.text)
    return spans


def slug(title):
    return re.sub(r"[^a-z0-9]+", "_", title.lower()).strip("_")


def read_guide(path):
    with open(path, encoding="utf-8") as source:
        lines = source.read().split("\n")
    return parse_guide(lines)


def parse_guide(lines):
    guide = Guide()
    pending_help = None
    current = None  # topic that blocks go to; None before the first
    parent = None  # the level-2 topic that children belong to
    paragraph = []  # (line number, text) of the paragraph being read
    items = None  # (kind, list of item texts, first line) of the list being read
    i = 0

    def blocks():
        return current.blocks if current else guide.intro

    def end_paragraph():
        if paragraph:
            text = " ".join(part for _, part in paragraph)
            blocks().append(Block("paragraph", [parse_inline(text, paragraph[0][0])], paragraph[0][0]))
            paragraph.clear()

    def end_list():
        nonlocal items
        if items:
            kind, texts, first = items
            spans = [parse_inline(" ".join(parts), first) for parts in texts]
            blocks().append(Block(kind, spans, first))
            items = None

    while i < len(lines):
        number = i + 1
        line = lines[i].rstrip()
        i += 1
        help_match = HELP_LINE.match(line)
        if help_match:
            end_paragraph()
            end_list()
            pending_help = (help_match.group(1), int(help_match.group(2)) if help_match.group(2) else None)
            continue
        if line.startswith("<!--"):
            raise GuideError(number, "a comment must be a help line: <!-- help: name [number] -->")
        if line.startswith("```"):
            end_paragraph()
            end_list()
            code = []
            while i < len(lines) and not lines[i].startswith("```"):
                code.append(lines[i].rstrip())
                i += 1
            if i == len(lines):
                raise GuideError(number, "code block is not closed")
            i += 1
            for text in code:
                try:
                    text.encode(ENCODING)
                except UnicodeEncodeError:
                    raise GuideError(number, "code %r is not in code page 1252" % text)
            blocks().append(Block("code", code, number))
            continue
        heading = re.match(r"^(#+)\s+(.*)$", line)
        if heading:
            end_paragraph()
            end_list()
            level = len(heading.group(1))
            title = heading.group(2).strip()
            if level == 1:
                if guide.title is not None or guide.topics or guide.intro:
                    raise GuideError(number, "the title must come first and once")
                guide.title = title
                continue
            if guide.title is None:
                raise GuideError(number, "the guide must start with its '# Title'")
            if level == 2 or (level == 3 and pending_help):
                name, map_number = pending_help if pending_help else (slug(title), None)
                if guide.topic(name) or name == "contents":
                    raise GuideError(number, "topic name %r is used twice" % name)
                if level == 3 and parent is None:
                    raise GuideError(number, "a '###' topic needs a '##' topic before it")
                current = Topic(name, title, level, map_number, number)
                guide.topics.append(current)
                if level == 2:
                    parent = current
                else:
                    parent.children.append(current)
                pending_help = None
                continue
            if level == 3 and current is not None:
                blocks().append(Block("subheading", [parse_inline(title, number)], number))
                continue
            raise GuideError(number, "headings go down to '###' only")
        if pending_help:
            if line.strip():
                raise GuideError(number, "a help line must stand right before a heading")
            continue
        bullet = re.match(r"^- (.*)$", line)
        numbered = NUMBERED.match(line)
        if bullet or numbered:
            end_paragraph()
            kind = "bullets" if bullet else "numbered"
            text = bullet.group(1) if bullet else numbered.group(2)
            if items and items[0] != kind:
                end_list()
            if not items:
                items = (kind, [], number)
            items[1].append([text.strip()])
            continue
        if not line.strip():
            end_paragraph()
            end_list()
            continue
        if items and line.startswith("  "):
            items[1][-1].append(line.strip())
            continue
        if line.lstrip().startswith(("|", ">", "* ", "+ ")) or re.match(r"^ {4}", line):
            raise GuideError(number, "this kind of Markdown is not supported: %r" % line.strip())
        end_list()
        paragraph.append((number, line.strip()))
    end_paragraph()
    end_list()
    if guide.title is None:
        raise GuideError(1, "the guide has no '# Title'")
    check_links(guide)
    return guide


def all_spans(blocks):
    for block in blocks:
        if block.kind == "code":
            continue
        for spans in block.items:
            for span in spans:
                yield block.line_number, span


def check_links(guide):
    for topic in [None] + guide.topics:
        blocks = guide.intro if topic is None else topic.blocks
        for line_number, span in all_spans(blocks):
            if span.target is not None and guide.topic(span.target) is None:
                raise GuideError(line_number, "link to unknown topic %r" % span.target)
