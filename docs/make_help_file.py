#!/usr/bin/env python3
"""Makes the Windows Help file DAYMARK.HLP from the user's guide, in the
WinHelp 3.1 format that WinHelp (Windows 3.1 to XP) and Wine's winhlp32 read.
Python's standard library only.

    make_help_file.py GUIDE.md OUTPUT.HLP

Beside OUTPUT.HLP it writes OUTPUT.CNT, the contents file from which the
Windows 95 viewer fills the Contents page of its Help Topics dialog.

The file is an internal file system: a header, internal files each behind a
small file header, and a directory of them kept as a B+ tree. The internal
files written are |SYSTEM (title, contents topic, main window), |FONT,
|TOPIC (the text), |CONTEXT (topic names by hash, for jumps), |CTXOMAP
(context numbers of "What's this?") and |TTLBTREE (topic titles).

|TOPIC is written in 4 KB blocks marked as LZ77-coded, each coded with
literals only. In a file marked uncompressed, readers disagree on how a
position beyond the first block is counted; with coded blocks every reader
counts 16 KB of decoded text per block."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import guide_source  # noqa: E402

FILE_MAGIC = 0x00035F3F
BTREE_MAGIC = 0x293B
SYSTEM_MAGIC = 0x036C
FORMAT_MINOR = 21  # Windows 3.1 help files
FLAGS_LZ77_4K = 4

TOPIC_BLOCK_SIZE = 0x1000
TOPIC_BLOCK_HEADER = 12
TOPICPOS_BLOCK = 0x4000  # decoded bytes a block stands for in a TOPICPOS
TOPICOFFSET_BLOCK = 0x8000  # characters a block stands for in a TOPICOFFSET
# Literal-only coding spends one flag byte on eight bytes of text.
TOPIC_BLOCK_CAPACITY = (TOPIC_BLOCK_SIZE - TOPIC_BLOCK_HEADER) * 8 // 9
# A reader seen in the wild looks 0x44 bytes into the last block.
TOPIC_LAST_BLOCK_MINIMUM = 0x44

RECORD_TOPIC_HEADER = 0x02
RECORD_TEXT = 0x20
LINK_HEADER_SIZE = 21
NONE = 0xFFFFFFFF

# Formatting commands inside a text record.
CMD_FONT = 0x80
CMD_LINE_BREAK = 0x81
CMD_PARAGRAPH_END = 0x82
CMD_TAB = 0x83
CMD_HOTSPOT_END = 0x89
CMD_POPUP_JUMP = 0xE2
CMD_TOPIC_JUMP = 0xE3
CMD_END = 0xFF

# Paragraph settings that follow in a record's paragraph info.
PARA_SPACE_ABOVE = 0x0002
PARA_SPACE_BELOW = 0x0004
PARA_LEFT_INDENT = 0x0010
PARA_FIRST_LINE_INDENT = 0x0040
PARA_TABS = 0x0200

TITLE = "Daymark Help"
COPYRIGHT = "Copyright (c) 2026 the Daymark authors"
CONTENTS_NAME = "contents"

# Face names, then fonts: (bold, half points, family, face).
FACES = ["Arial", "Courier New"]
FAMILY_MODERN, FAMILY_SWISS = 1, 3
FONT_BODY, FONT_TITLE, FONT_SUBHEADING, FONT_BOLD, FONT_CODE = range(5)
FONTS = [
    (False, 20, FAMILY_SWISS, 0),
    (True, 28, FAMILY_SWISS, 0),
    (True, 22, FAMILY_SWISS, 0),
    (True, 20, FAMILY_SWISS, 0),
    (False, 20, FAMILY_MODERN, 1),
]
FACE_NAME_SIZE = 20


class HelpFileError(Exception):
    pass


def u16(value):
    return struct.pack("<H", value & 0xFFFF)


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def compressed_ushort(value):
    if not 0 <= value < 0x8000:
        raise HelpFileError("value %d does not fit a compressed unsigned short" % value)
    return bytes([value * 2]) if value < 0x80 else u16(value * 2 + 1)


def compressed_short(value):
    if -0x40 <= value < 0x40:
        return bytes([value * 2 + 0x80])
    if not -0x4000 <= value < 0x4000:
        raise HelpFileError("value %d does not fit a compressed short" % value)
    return u16((value + 0x4000) * 2 + 1)


def compressed_long(value):
    if not -0x4000 <= value < 0x4000:
        raise HelpFileError("value %d does not fit a short compressed long" % value)
    return u16((value + 0x4000) * 2)


def context_hash(name):
    """The hash by which jumps and |CONTEXT name a topic."""
    value = 0
    for c in name.upper():
        if "A" <= c <= "Z":
            x = ord(c) - ord("A") + 17
        elif "1" <= c <= "9":
            x = ord(c) - ord("0")
        elif c == "0":
            x = 10
        elif c == ".":
            x = 12
        elif c == "_":
            x = 13
        else:
            raise HelpFileError("topic name %r may hold only letters, digits, '.' and '_'" % name)
        value = (value * 43 + x) & 0xFFFFFFFF
    if value == 0:
        raise HelpFileError("topic name %r hashes to 0, which means the contents" % name)
    return value


def signed(value):
    return value - 0x100000000 if value & 0x80000000 else value


# --- B+ trees ---------------------------------------------------------------

def build_btree(entries, page_size, flags, structure):
    """A B+ tree of (leaf entry, index key) byte pairs, already sorted; the
    index key is what an index page holds before the page number."""
    leaves = []
    page = []
    used = 8
    for leaf, key in entries:
        if len(leaf) + 8 > page_size or len(key) + 2 + 6 > page_size:
            raise HelpFileError("an entry is larger than a B+ tree page")
        if page and used + len(leaf) > page_size:
            leaves.append(page)
            page = []
            used = 8
        page.append((leaf, key))
        used += len(leaf)
    leaves.append(page)

    pages = []  # bytes of every page, by page number
    for number, entries_of_page in enumerate(leaves):
        body = b"".join(leaf for leaf, _ in entries_of_page)
        previous = number - 1 if number > 0 else 0xFFFF
        following = number + 1 if number + 1 < len(leaves) else 0xFFFF
        header = u16(page_size - 8 - len(body)) + u16(len(entries_of_page)) + u16(previous) + u16(following)
        pages.append(header + body + bytes(page_size - 8 - len(body)))

    # Each level above names its children: the first by PreviousPage, every
    # other by its first key.
    level = [(number, entries_of_page[0][1] if entries_of_page else b"") for number, entries_of_page in
             enumerate(leaves)]
    levels = 1
    while len(level) > 1:
        upper = []
        group = []
        used = 6
        for child, key in level:
            if group and used + len(key) + 2 > page_size:
                upper.append(group)
                group = []
                used = 6
            group.append((child, key))
            used += len(key) + 2 if len(group) > 1 else 0
        upper.append(group)
        next_level = []
        for group in upper:
            body = b"".join(key + u16(child) for child, key in group[1:])
            header = u16(page_size - 6 - len(body)) + u16(len(group) - 1) + u16(group[0][0])
            next_level.append((len(pages), group[0][1]))
            pages.append(header + body + bytes(page_size - 6 - len(body)))
        level = next_level
        levels += 1

    name = structure.encode("ascii")
    header = (u16(BTREE_MAGIC) + u16(flags) + u16(page_size) + name + bytes(16 - len(name)) + u16(0) +
              u16(len(pages) - 1) + u16(level[0][0]) + u16(0xFFFF) + u16(len(pages)) + u16(levels) +
              u32(len(entries)))
    return header + b"".join(pages)


def directory_tree(files, page_size=0x400):
    entries = [(name.encode("ascii") + b"\0" + u32(offset), name.encode("ascii") + b"\0")
               for name, offset in sorted(files, key=lambda pair: pair[0].encode("ascii"))]
    return build_btree(entries, page_size, 0x0402, "z4")


def context_tree(pairs, page_size=0x800):
    """|CONTEXT: (hash, topic offset) pairs in order of the signed hash."""
    entries = [(u32(h) + u32(offset), u32(h)) for h, offset in sorted(pairs, key=lambda p: signed(p[0]))]
    return build_btree(entries, page_size, 0x0002, "L4")


def title_tree(pairs, page_size=0x800):
    """|TTLBTREE: (topic offset, title) pairs in order of the offset."""
    entries = [(u32(offset) + title.encode(guide_source.ENCODING) + b"\0", u32(offset))
               for offset, title in sorted(pairs)]
    return build_btree(entries, page_size, 0x0002, "Lz")


# --- Topic text -------------------------------------------------------------

class Paragraph:
    """One text record: its settings and a run of strings and commands."""

    def __init__(self, space_above=0, space_below=0, left_indent=0, first_line_indent=0, tabs=()):
        self.space_above = space_above
        self.space_below = space_below
        self.left_indent = left_indent
        self.first_line_indent = first_line_indent
        self.tabs = tabs
        self.strings = []
        self.commands = []
        self.text = []

    def add_text(self, text):
        self.text.append(text)

    def add_command(self, command):
        self.strings.append("".join(self.text))
        self.text = []
        self.commands.append(command)

    def font(self, number):
        self.add_command(bytes([CMD_FONT]) + u16(number))

    def spans(self, spans, base_font=FONT_BODY):
        current = None
        for span in spans:
            wanted = {"plain": base_font, "bold": FONT_BOLD, "code": FONT_CODE}[span.style]
            if wanted != current:
                self.font(wanted)
                current = wanted
            if span.target:
                kind = CMD_POPUP_JUMP if span.popup else CMD_TOPIC_JUMP
                self.add_command(bytes([kind]) + u32(context_hash(span.target)))
                self.add_text(span.text)
                self.add_command(bytes([CMD_HOTSPOT_END]))
            else:
                self.add_text(span.text)

    def record_data(self):
        """LinkData1 after its sizes, and LinkData2."""
        strings = self.strings + ["".join(self.text)]
        commands = self.commands + [bytes([CMD_END])]
        text = b"".join(s.encode(guide_source.ENCODING) + b"\0" for s in strings)
        bits = 0
        settings = b""
        for flag, value in ((PARA_SPACE_ABOVE, self.space_above), (PARA_SPACE_BELOW, self.space_below),
                            (PARA_LEFT_INDENT, self.left_indent),
                            (PARA_FIRST_LINE_INDENT, self.first_line_indent)):
            if value:
                bits |= flag
                settings += compressed_short(value)
        if self.tabs:
            bits |= PARA_TABS
            settings += compressed_short(len(self.tabs)) + b"".join(compressed_ushort(t) for t in self.tabs)
        info = bytes([0x00, 0x80]) + u16(0) + u16(bits) + settings
        return info + b"".join(commands), text


def span_copy(span, popup=False):
    copy = guide_source.Span(span.style, span.text, span.target)
    copy.popup = popup
    return copy


def render_blocks(blocks, popup_targets=()):
    """The paragraphs of a topic's blocks, in the help file's fonts."""
    paragraphs = []
    for block in blocks:
        if block.kind == "code":
            p = Paragraph(space_above=6, left_indent=16)
            p.font(FONT_CODE)
            for number, line in enumerate(block.items):
                if number:
                    p.add_command(bytes([CMD_LINE_BREAK]))
                p.add_text(line)
            p.add_command(bytes([CMD_PARAGRAPH_END]))
            paragraphs.append(p)
            continue
        for number, spans in enumerate(block.items):
            spans = [span_copy(s, s.target in popup_targets) for s in spans]
            if block.kind == "subheading":
                p = Paragraph(space_above=12)
                p.spans(spans, FONT_SUBHEADING)
            elif block.kind == "paragraph":
                p = Paragraph(space_above=6)
                p.spans(spans)
            else:
                p = Paragraph(space_above=3, left_indent=24, first_line_indent=-16, tabs=(24,))
                p.font(FONT_BODY)
                p.add_text("\u2022" if block.kind == "bullets" else "%d." % (number + 1))
                p.add_command(bytes([CMD_TAB]))
                p.spans(spans)
            p.add_command(bytes([CMD_PARAGRAPH_END]))
            paragraphs.append(p)
    return paragraphs


def title_paragraph(title):
    p = Paragraph(space_below=6)
    p.font(FONT_TITLE)
    p.add_text(title)
    p.add_command(bytes([CMD_PARAGRAPH_END]))
    return p


def link_list(topics, popup):
    block = guide_source.Block("bullets", [[guide_source.Span("plain", t.title, t.name)] for t in topics], 0)
    return render_blocks([block], {t.name for t in topics} if popup else ())


class HelpTopic:
    def __init__(self, name, title, map_number, paragraphs):
        self.name = name
        self.title = title
        self.map_number = map_number
        self.paragraphs = paragraphs


def help_topics(guide):
    """The contents topic first, then every topic of the guide."""
    contents = [title_paragraph(guide.title)] + render_blocks(guide.intro)
    contents += render_blocks([guide_source.Block("subheading", [[guide_source.Span("plain", "Contents")]], 0)])
    contents += link_list([t for t in guide.topics if t.level == 2], popup=False)
    topics = [HelpTopic(CONTENTS_NAME, guide.title, None, contents)]
    for topic in guide.topics:
        children = {c.name for c in topic.children}
        paragraphs = [title_paragraph(topic.title)] + render_blocks(topic.blocks, children)
        if topic.children:
            paragraphs += link_list(topic.children, popup=True)
        topics.append(HelpTopic(topic.name, topic.title, topic.map_number, paragraphs))
    return topics


class Link:
    def __init__(self, record_type, data1, data2, topic_length=0):
        self.record_type = record_type
        self.data1 = data1
        self.data2 = data2
        self.topic_length = topic_length
        self.block = self.offset = 0

    def size(self):
        return LINK_HEADER_SIZE + len(self.data1) + len(self.data2)

    def position(self):
        return TOPIC_BLOCK_HEADER + self.block * TOPICPOS_BLOCK + self.offset


TOPIC_HEADER_SIZE = 28


def text_link(paragraph):
    info, text = paragraph.record_data()
    length = len(text)
    data1 = compressed_long(len(text)) + compressed_ushort(length) + info
    return Link(RECORD_TEXT, data1, text, length)


def lay_out(links):
    """Puts the links into blocks, never across a block's end."""
    block, used = 0, 0
    for link in links:
        if link.size() > TOPIC_BLOCK_CAPACITY:
            raise HelpFileError("a paragraph of %d bytes does not fit a topic block" % link.size())
        if used + link.size() > TOPIC_BLOCK_CAPACITY:
            block, used = block + 1, 0
        link.block, link.offset = block, used
        used += link.size()
    return block + 1


def literal_lz77(data):
    out = bytearray()
    for start in range(0, len(data), 8):
        out.append(0)
        out += data[start:start + 8]
    return bytes(out)


def build_topic_file(topics):
    """|TOPIC, and each topic's TOPICOFFSET by name."""
    links = []
    heads = []  # (topic, its header link, its text links)
    for topic in topics:
        title = topic.title.encode(guide_source.ENCODING) + b"\0"
        head = Link(RECORD_TOPIC_HEADER, bytes(TOPIC_HEADER_SIZE), title)
        texts = [text_link(p) for p in topic.paragraphs]
        heads.append((topic, head, texts))
        links += [head] + texts
    block_count = lay_out(links)

    # A topic's offset counts the characters of the text records before it
    # in its block.
    offsets = {}
    counted = {}
    for link in links:
        if link.record_type == RECORD_TOPIC_HEADER:
            offsets[id(link)] = link.block * TOPICOFFSET_BLOCK + counted.get(link.block, 0)
        else:
            counted[link.block] = counted.get(link.block, 0) + link.topic_length
    for block, count in counted.items():
        if count >= TOPICOFFSET_BLOCK:
            raise HelpFileError("block %d holds too many characters" % block)
    topic_offsets = {topic.name: offsets[id(head)] for topic, head, _ in heads}

    for number, (topic, head, texts) in enumerate(heads):
        previous = offsets[id(heads[number - 1][1])] if number > 0 else NONE
        following = offsets[id(heads[number + 1][1])] if number + 1 < len(heads) else NONE
        next_topic = heads[number + 1][1].position() if number + 1 < len(heads) else NONE
        size = head.size() + sum(t.size() for t in texts)
        head.data1 = (u32(size) + u32(previous) + u32(following) + u32(number) + u32(NONE) +
                      u32(texts[0].position()) + u32(next_topic))

    blocks = [bytearray() for _ in range(block_count)]
    for number, link in enumerate(links):
        previous = links[number - 1].position() if number > 0 else NONE
        following = links[number + 1].position() if number + 1 < len(links) else NONE
        data1_size = LINK_HEADER_SIZE + len(link.data1)
        header = (u32(link.size()) + u32(len(link.data2)) + u32(previous) + u32(following) + u32(data1_size) +
                  bytes([link.record_type]))
        blocks[link.block] += header + link.data1 + link.data2

    topic_file = bytearray()
    for block in range(block_count):
        in_block = [link for link in links if link.block == block]
        before = [link for link in links if link.block < block]
        last_link = before[-1].position() if before else NONE
        last_header = [link for link in before if link.record_type == RECORD_TOPIC_HEADER]
        header = u32(last_link) + u32(in_block[0].position()) + u32(last_header[-1].position() if last_header
                                                                    else NONE)
        coded = header + literal_lz77(bytes(blocks[block]))
        size = TOPIC_BLOCK_SIZE if block + 1 < block_count else max(len(coded), TOPIC_LAST_BLOCK_MINIMUM)
        topic_file += coded + bytes(size - len(coded))
    return bytes(topic_file), topic_offsets


# --- Other internal files ---------------------------------------------------

def system_file(contents_offset):
    records = b""

    def record(kind, data):
        return u16(kind) + u16(len(data)) + data

    records += record(1, TITLE.encode("ascii") + b"\0")
    records += record(2, COPYRIGHT.encode("ascii") + b"\0")
    records += record(3, u32(contents_offset))
    # The main window, so that viewers give it our caption.
    window = u16(0x0002 | 0x0004) + bytes(10) + b"main".ljust(9, b"\0") + TITLE.encode("ascii").ljust(51, b"\0")
    window += bytes(10) + u32(0) + u32(0)
    records += record(6, window)
    header = u16(SYSTEM_MAGIC) + u16(FORMAT_MINOR) + u16(1) + u32(0) + u16(FLAGS_LZ77_4K)
    return header + records


def font_file():
    faces = b"".join(face.encode("ascii").ljust(FACE_NAME_SIZE, b"\0") for face in FACES)
    descriptors = b""
    for bold, half_points, family, face in FONTS:
        descriptors += bytes([1 if bold else 0, half_points, family]) + u16(face) + bytes(3) + bytes([255] * 3)
    header = u16(len(FACES)) + u16(len(FONTS)) + u16(8) + u16(8 + len(faces))
    return header + faces + descriptors


def context_map_file(topics, offsets):
    mapped = sorted((t.map_number, offsets[t.name]) for t in topics if t.map_number is not None)
    return u16(len(mapped)) + b"".join(u32(number) + u32(offset) for number, offset in mapped)


def internal_file(content):
    return u32(len(content) + 9) + u32(len(content)) + bytes([4]) + content


def assemble(files):
    """The whole help file from (name, content) pairs."""
    body = bytearray()
    placed = []
    position = 16
    for name, content in files:
        placed.append((name, position))
        data = internal_file(content)
        body += data
        position += len(data)
    directory = internal_file(directory_tree(placed))
    size = position + len(directory)
    return u32(FILE_MAGIC) + u32(position) + u32(NONE) + u32(size) + bytes(body) + directory


def help_file(guide):
    topics = help_topics(guide)
    topic_file, offsets = build_topic_file(topics)
    hashes = [(context_hash(t.name), offsets[t.name]) for t in topics]
    if len({h for h, _ in hashes}) != len(hashes):
        raise HelpFileError("two topic names share a hash")
    files = [
        ("|SYSTEM", system_file(offsets[CONTENTS_NAME])),
        ("|FONT", font_file()),
        ("|TOPIC", topic_file),
        ("|CONTEXT", context_tree(hashes)),
        ("|CTXOMAP", context_map_file(topics, offsets)),
        ("|TTLBTREE", title_tree([(offsets[t.name], t.title) for t in topics])),
    ]
    return assemble(files)


def contents_file(guide, help_name):
    """The contents file: one line for each topic, with its name."""
    lines = [":Base %s" % help_name, ":Title %s" % TITLE, "1 %s=%s" % (guide.title, CONTENTS_NAME)]
    lines += ["1 %s=%s" % (t.title, t.name) for t in guide.topics if t.level == 2]
    return ("\r\n".join(lines) + "\r\n").encode(guide_source.ENCODING)


def write_whole(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def main(argv):
    if len(argv) != 3:
        print("usage: make_help_file.py GUIDE.md OUTPUT.HLP", file=sys.stderr)
        return 2
    try:
        guide = guide_source.read_guide(argv[1])
        data = help_file(guide)
    except (guide_source.GuideError, HelpFileError) as error:
        print("make_help_file: %s" % error, file=sys.stderr)
        return 1
    write_whole(os.path.splitext(argv[2])[0] + ".CNT", contents_file(guide, os.path.basename(argv[2])))
    write_whole(argv[2], data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
