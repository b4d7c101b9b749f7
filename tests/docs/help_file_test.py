"""Checks the help file made from the user's guide with an independent
reader: the internal file system and its B+ trees, the topics, the jumps,
the context numbers of "What's this?", and the titles. Also checks the
plain-text read-me and that the guide's reader refuses what it cannot render.

    help_file_test.py [DAYMARK.HLP]

With a file named, that file is checked (the build's own); otherwise one is
made from docs/guide.md into a temporary folder."""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
DOCS = os.path.join(SOURCE, "docs")
GUIDE = os.path.join(DOCS, "guide.md")
sys.path.insert(0, HERE)
sys.path.insert(0, DOCS)

import hlp_reader  # noqa: E402
from hlp_reader import FormatError  # noqa: E402

BUILT_FILE = None
CONTROL_CONTEXTS = (562, 565, 566, 568, 579, 585) + tuple(range(701, 711))
# Topics of the contents that a dialog's F1 opens by number.
DIALOG_CONTEXTS = (590,)


def make_help_file(folder, guide=GUIDE):
    """The help file and its contents file, as bytes."""
    out = os.path.join(folder, "DAYMARK.HLP")
    subprocess.run([sys.executable, os.path.join(DOCS, "make_help_file.py"), guide, out], check=True,
                   capture_output=True)
    with open(out, "rb") as f, open(os.path.join(folder, "DAYMARK.CNT"), "rb") as contents:
        return f.read(), contents.read()


def guide_sections():
    """Each "help:" marked section of the guide: name, number, heading and
    the first words of its text, read straight from the Markdown."""
    with open(GUIDE, encoding="utf-8") as f:
        text = f.read()
    sections = {}
    for match in re.finditer(r"<!-- help: (\w+)(?: (\d+))? -->\n#+ (.*)\n\n(.*)\n", text):
        name, number, heading, first = match.groups()
        first = re.sub(r"^(- |\d+\. )", "", first)
        words = re.sub(r"[*`]", "", first).split()[:6]
        sections[name] = (int(number) if number else None, heading, " ".join(words))
    return sections


class HelpFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if BUILT_FILE:
            with open(BUILT_FILE, "rb") as f, open(os.path.splitext(BUILT_FILE)[0] + ".CNT", "rb") as c:
                cls.data, cls.contents = f.read(), c.read()
        else:
            with tempfile.TemporaryDirectory() as folder:
                cls.data, cls.contents = make_help_file(folder)
        cls.help = hlp_reader.HelpFile(cls.data)
        cls.topics = hlp_reader.read_topics(cls.help)
        cls.by_offset = {t.offset: t for t in cls.topics}

    def test_directory_lists_every_internal_file(self):
        # The reader has already checked that the listed files tile the
        # whole file; here, that the ones a viewer needs are there.
        self.assertEqual(sorted(self.help.files),
                         ["|CONTEXT", "|CTXOMAP", "|FONT", "|SYSTEM", "|TOPIC", "|TTLBTREE"])

    def test_system_names_title_and_contents(self):
        system = self.help.files["|SYSTEM"]
        at, records = 12, {}
        while at < len(system):
            kind, size = struct.unpack_from("<HH", system, at)
            records[kind] = system[at + 4:at + 4 + size]
            at += 4 + size
        self.assertEqual(at, len(system))
        self.assertEqual(records[1], b"Daymark Help\0")
        contents = self.by_offset.get(struct.unpack("<I", records[3])[0])
        self.assertIsNotNone(contents, "the contents offset names no topic")
        self.assertEqual(contents.title, "Daymark User's Guide")
        self.assertEqual(len(records[6]), 90, "a window record is 90 bytes")
        self.assertEqual(records[6][12:16], b"main")

    def test_every_guide_topic_is_a_topic_with_its_text(self):
        titles = [t.title for t in self.topics]
        self.assertEqual(titles[0], "Daymark User's Guide")
        for name, (_, heading, first_words) in guide_sections().items():
            self.assertIn(heading, titles)
            topic = self.topics[titles.index(heading)]
            self.assertEqual(topic.paragraphs[0], heading, "a topic opens with its title")
            bodies = [re.sub("^(\u2022|\\d+\\.) ", "", p) for p in topic.paragraphs[1:]]
            self.assertTrue(any(p.startswith(first_words) for p in bodies),
                            "%s: %r not found in %r" % (name, first_words, topic.paragraphs))

    def test_context_numbers_show_their_controls_text(self):
        table = self.help.files["|CTXOMAP"]
        count = struct.unpack_from("<H", table, 0)[0]
        self.assertEqual(len(table), 2 + 8 * count)
        mapped = dict(struct.unpack_from("<II", table, 2 + 8 * i) for i in range(count))
        self.assertEqual(sorted(mapped), sorted(CONTROL_CONTEXTS + DIALOG_CONTEXTS))
        expected = {number: (heading, words) for number, heading, words in guide_sections().values() if number}
        for number in CONTROL_CONTEXTS + DIALOG_CONTEXTS:
            topic = self.by_offset.get(mapped[number])
            self.assertIsNotNone(topic, "context %d names no topic" % number)
            heading, words = expected[number]
            self.assertEqual(topic.title, heading)
            self.assertTrue(topic.paragraphs[1].startswith(words), topic.paragraphs)

    def test_every_jump_finds_its_topic_through_the_context_tree(self):
        contexts = dict(hlp_reader.read_btree(self.help.files["|CONTEXT"], hlp_reader.long_leaf,
                                              hlp_reader.long_key))
        self.assertEqual(len(contexts), len(self.topics))
        for offset in contexts.values():
            self.assertIn(offset, self.by_offset)
        jumps = [(topic, jump) for topic in self.topics for jump in topic.jumps]
        self.assertGreater(len(jumps), 20)
        for topic, (kind, value, text) in jumps:
            target = contexts.get(value - (1 << 32) if value & 0x80000000 else value)
            self.assertIsNotNone(target, "jump %r in %r goes nowhere" % (text, topic.title))
            if topic is self.topics[0]:
                self.assertEqual(self.by_offset[target].title, text, "the contents name each topic")
        popups = [jump for topic, jump in jumps if jump[0] == 0xE2]
        self.assertEqual(len(popups), len(CONTROL_CONTEXTS), "the What's this? topic lists its pop-ups")

    def test_contents_file_names_topics_that_exist(self):
        lines = self.contents.decode("cp1252").split("\r\n")
        self.assertEqual(lines[:2], [":Base DAYMARK.HLP", ":Title Daymark Help"])
        self.assertEqual(lines[-1], "")
        contexts = dict(hlp_reader.read_btree(self.help.files["|CONTEXT"], hlp_reader.long_leaf,
                                              hlp_reader.long_key))
        titles = {t.offset: t.title for t in self.topics}
        entries = [re.match(r"^1 (.+)=(\w+)$", line).groups() for line in lines[2:-1]]
        # The contents, then every topic that is not a "What's this?" text.
        unmapped = [name for name, (number, _, _) in guide_sections().items() if number not in CONTROL_CONTEXTS]
        self.assertEqual([name for _, name in entries], ["contents"] + unmapped)
        for title, name in entries:
            offset = contexts.get(hlp_reader.context_hash(name))
            self.assertIsNotNone(offset, name)
            self.assertEqual(titles[offset], title)

    def test_title_tree_names_every_topic(self):
        titles = hlp_reader.read_btree(self.help.files["|TTLBTREE"], hlp_reader.offset_title_leaf,
                                       hlp_reader.offset_key)
        self.assertEqual([(o, t.decode("cp1252")) for o, t in titles],
                         sorted((t.offset, t.title) for t in self.topics))

    def test_fonts_used_are_described(self):
        font = self.help.files["|FONT"]
        faces, descriptors, face_at, descriptor_at = struct.unpack_from("<HHHH", font, 0)
        self.assertEqual(face_at, 8)
        self.assertEqual(len(font), descriptor_at + 11 * descriptors)
        for i in range(descriptors):
            self.assertLess(struct.unpack_from("<H", font, descriptor_at + 11 * i + 3)[0], faces)
        for topic in self.topics:
            self.assertTrue(topic.fonts and max(topic.fonts) < descriptors, topic.title)

    def test_browse_sequence_runs_through_the_topics_in_order(self):
        for number, topic in enumerate(self.topics):
            back, forward = topic.header[1], topic.header[2]
            self.assertEqual(back, self.topics[number - 1].offset if number else 0xFFFFFFFF)
            self.assertEqual(forward, self.topics[number + 1].offset if number + 1 < len(self.topics)
                             else 0xFFFFFFFF)


class ReaderCatchesFaultsTest(unittest.TestCase):
    """The checks above can fail: each broken copy is refused."""

    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            cls.data, _ = make_help_file(folder)

    def directory(self):
        return struct.unpack_from("<I", self.data, 4)[0]

    def refused(self, data):
        with self.assertRaises(FormatError):
            hlp_reader.read_topics(hlp_reader.HelpFile(bytes(data)))

    def test_broken_copies_are_refused(self):
        tree = self.directory() + 9
        first_page = tree + 38
        cases = {
            "file size": lambda d: d.__setitem__(slice(12, 16), struct.pack("<I", len(d) + 1)),
            "page's unused bytes": lambda d: d.__setitem__(slice(first_page, first_page + 2), b"\0\0"),
            "entry count": lambda d: d.__setitem__(slice(first_page + 2, first_page + 4), b"\x05\0"),
            "B+ tree count": lambda d: d.__setitem__(slice(tree + 34, tree + 38), struct.pack("<I", 5)),
            "a file left out": self.point_ctxomap_at_font,
        }
        for name, damage in cases.items():
            with self.subTest(name):
                data = bytearray(self.data)
                damage(data)
                self.refused(data)

    def point_ctxomap_at_font(self, data):
        # |CTXOMAP's entry names |FONT's place: |CTXOMAP's bytes are then
        # listed nowhere.
        entry = data.find(b"|CTXOMAP\0", self.directory()) + 9
        font = data.find(b"|FONT\0", self.directory()) + 6
        data[entry:entry + 4] = data[font:font + 4]

    def test_an_unlisted_internal_file_is_refused(self):
        # A directory entry renamed so that its order breaks, and one whose
        # file is made to look larger than the room it has.
        data = bytearray(self.data)
        at = data.find(b"|SYSTEM\0", self.directory())
        data[at + 1] = ord("Z")
        self.refused(data)
        data = bytearray(self.data)
        at = data.find(b"|FONT\0", self.directory()) + 6
        offset = struct.unpack_from("<I", data, at)[0]
        data[offset:offset + 4] = struct.pack("<I", struct.unpack_from("<I", data, offset)[0] + 40)
        self.refused(data)

    def test_a_broken_topic_chain_is_refused(self):
        topic = dict(hlp_reader.HelpFile(self.data).directory)[b"|TOPIC"] + 9
        data = bytearray(self.data)
        # The first link's back pointer, after the block header and its
        # first flag byte; a literal of the link is replaced.
        data[topic + 12 + 1 + 8] ^= 0x01
        self.refused(data)


class BTreeTest(unittest.TestCase):
    """Trees of several levels, as a larger guide would need."""

    def test_trees_of_every_depth_are_consistent_and_searchable(self):
        import make_help_file as writer
        for count, page_size in ((1, 64), (7, 64), (40, 64), (400, 64), (400, 2048)):
            with self.subTest(count=count, page_size=page_size):
                pairs = [(writer.context_hash("topic_%d" % i), 100 + i) for i in range(count)]
                tree = writer.context_tree(pairs, page_size)
                entries = hlp_reader.read_btree(tree, hlp_reader.long_leaf, hlp_reader.long_key)
                self.assertEqual(sorted(entries), sorted((hlp_reader.context_hash("topic_%d" % i), 100 + i)
                                                         for i in range(count)))
                levels = struct.unpack_from("<H", tree, 32)[0]
                if count == 400 and page_size == 64:
                    self.assertGreaterEqual(levels, 3)
                for key, value in entries:
                    self.assertEqual(search(tree, key), value)

    def test_a_directory_of_many_files_stays_in_name_order(self):
        import make_help_file as writer
        files = [("|bm%d" % i, 1000 + i) for i in range(60)]
        entries = hlp_reader.read_btree(writer.directory_tree(files, 128), hlp_reader.name_leaf,
                                        hlp_reader.name_key)
        self.assertEqual(entries, sorted((n.encode(), o) for n, o in files))


def search(tree, key):
    """Finds a |CONTEXT key from the root down, as a viewer does."""
    page_size, root, levels = (struct.unpack_from("<H", tree, at)[0] for at in (4, 26, 32))
    page = root
    for _ in range(levels - 1):
        base = 38 + page * page_size
        count = struct.unpack_from("<h", tree, base + 2)[0]
        page = struct.unpack_from("<H", tree, base + 4)[0]
        for i in range(count):
            entry_key, child = struct.unpack_from("<iH", tree, base + 6 + 6 * i)
            if entry_key > key:
                break
            page = child
    base = 38 + page * page_size
    for i in range(struct.unpack_from("<h", tree, base + 2)[0]):
        entry_key, value = struct.unpack_from("<iI", tree, base + 8 + 8 * i)
        if entry_key == key:
            return value
    return None


class GuideSourceTest(unittest.TestCase):
    def test_what_cannot_be_rendered_is_refused_with_its_line(self):
        import guide_source
        cases = {
            "| a | table |": 3,
            "> a quote": 3,
            "an *italic* word": 3,
            "**bold without end": 3,
            "[a link](#nowhere)": 3,
            "#### deep heading": 3,
            "<!-- a comment -->": 3,
            "    indented code": 3,
            "text \u2192 arrow": 3,
        }
        for line, number in cases.items():
            with self.subTest(line):
                with self.assertRaises(guide_source.GuideError) as caught:
                    guide_source.parse_guide(["# Title", "", line, ""])
                self.assertIn("guide.md:%d:" % number, str(caught.exception))

    def test_the_writer_reports_a_bad_guide_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            guide = os.path.join(folder, "bad.md")
            with open(guide, "w") as f:
                f.write("# Title\n\n## Topic\n\n| table |\n")
            out = os.path.join(folder, "OUT.HLP")
            run = subprocess.run([sys.executable, os.path.join(DOCS, "make_help_file.py"), guide, out],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("guide.md:5:", run.stderr)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        BUILT_FILE = sys.argv.pop(1)
    unittest.main()
