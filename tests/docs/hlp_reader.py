"""An independent reader of WinHelp 3.1 files for the tests: it walks the
internal file system and the topics the way a help viewer does and raises
FormatError at the first thing a viewer could not follow. It shares no code
with the writer."""
import struct


class FormatError(Exception):
    pass


def need(condition, message):
    if not condition:
        raise FormatError(message)


def number(layout, data, at):
    """One little-endian number at `at`, in struct's layout."""
    need(at + struct.calcsize(layout) <= len(data), "read past the end at %d" % at)
    return struct.unpack_from(layout, data, at)[0]


def u16(data, at):
    return number("<H", data, at)


def s16(data, at):
    return number("<h", data, at)


def u32(data, at):
    return number("<I", data, at)


def s32(data, at):
    return number("<i", data, at)


def zstring(data, at, end=None):
    end = len(data) if end is None else end
    stop = data.find(b"\0", at, end)
    need(stop >= 0, "string at %d is not terminated" % at)
    return data[at:stop], stop + 1


# --- B+ trees ---------------------------------------------------------------

BTREE_HEADER = 38


def read_btree(data, leaf_entry, index_key):
    """Checks every page of the B+ tree in `data` and returns its leaf entries
    in order. leaf_entry(page, at) -> (key, value, next) and
    index_key(page, at) -> (key, next) read one entry."""
    need(len(data) >= BTREE_HEADER, "B+ tree header is cut")
    need(u16(data, 0) == 0x293B, "B+ tree magic is 0x%04x" % u16(data, 0))
    page_size = u16(data, 4)
    root = u16(data, 26)
    total_pages = u16(data, 30)
    levels = u16(data, 32)
    total_entries = u32(data, 34)
    need(u16(data, 22) == 0 and u16(data, 28) == 0xFFFF, "B+ tree header fields that are fixed are wrong")
    need(len(data) == BTREE_HEADER + total_pages * page_size,
         "B+ tree of %d pages of %d bytes is %d bytes long" % (total_pages, page_size, len(data)))
    need(root < total_pages and levels >= 1, "root page %d or %d levels is wrong" % (root, levels))

    def page(number):
        need(0 <= number < total_pages, "page number %d is out of range" % number)
        return data[BTREE_HEADER + number * page_size:BTREE_HEADER + (number + 1) * page_size]

    seen = set()
    leaves = []  # leaf page numbers, left to right, as the index finds them

    def visit(number, level, low, high):
        """Checks a page whose keys must lie in [low, high)."""
        need(number not in seen, "page %d is reached twice" % number)
        seen.add(number)
        body = page(number)
        entries = s16(body, 2)
        need(entries >= 0, "page %d has %d entries" % (number, entries))
        if level == 1:
            at = 8
            keys = []
            for _ in range(entries):
                key, _, at = leaf_entry(body, at)
                keys.append(key)
            need(u16(body, 0) == page_size - at, "leaf page %d says %d bytes unused, %d are" %
                 (number, u16(body, 0), page_size - at))
            check_keys(keys, low, high, number)
            leaves.append(number)
            return entries
        at = 6
        children = [u16(body, 4)]
        keys = []
        for _ in range(entries):
            key, at = index_key(body, at)
            keys.append(key)
            children.append(u16(body, at))
            at += 2
        need(u16(body, 0) == page_size - at, "index page %d says %d bytes unused, %d are" %
             (number, u16(body, 0), page_size - at))
        check_keys(keys, low, high, number)
        bounds = [low] + keys + [high]
        count = 0
        for child, child_low, child_high in zip(children, bounds, bounds[1:]):
            count += visit(child, level - 1, child_low, child_high)
        return count

    count = visit(root, levels, None, None)
    need(count == total_entries, "B+ tree says %d entries and holds %d" % (total_entries, count))
    need(len(seen) == total_pages, "%d of %d pages are reachable" % (len(seen), total_pages))

    # The leaves form a list in the order the index gives them.
    result = []
    for position, number in enumerate(leaves):
        body = page(number)
        previous = leaves[position - 1] if position else 0xFFFF
        following = leaves[position + 1] if position + 1 < len(leaves) else 0xFFFF
        need(u16(body, 4) == previous and u16(body, 6) == following,
             "leaf page %d links to %d and %d, not %d and %d" %
             (number, u16(body, 4), u16(body, 6), previous, following))
        at = 8
        for _ in range(s16(body, 2)):
            key, value, at = leaf_entry(body, at)
            result.append((key, value))
    return result


def check_keys(keys, low, high, number):
    for key in keys:
        need(low is None or key >= low, "page %d holds a key below its range" % number)
        need(high is None or key < high, "page %d holds a key above its range" % number)
    need(all(a < b for a, b in zip(keys, keys[1:])), "keys of page %d are not in order" % number)


def name_leaf(page, at):
    name, at = zstring(page, at)
    return name, u32(page, at), at + 4


def name_key(page, at):
    return zstring(page, at)


def long_leaf(page, at):
    return s32(page, at), u32(page, at + 4), at + 8


def long_key(page, at):
    return s32(page, at), at + 4


def offset_title_leaf(page, at):
    title, end = zstring(page, at + 4)
    return u32(page, at), title, end


def offset_key(page, at):
    return u32(page, at), at + 4


# --- The file system --------------------------------------------------------

class HelpFile:
    def __init__(self, data):
        self.data = data
        need(len(data) >= 16 and u32(data, 0) == 0x00035F3F, "not a help file")
        need(u32(data, 12) == len(data), "header says %d bytes, file has %d" % (u32(data, 12), len(data)))
        need(u32(data, 8) == 0xFFFFFFFF, "a free list is not expected")
        directory_at = u32(data, 4)
        self.directory = read_btree(self.content(directory_at), name_leaf, name_key)
        self.files = {}
        regions = [(0, 16), (directory_at, directory_at + u32(data, directory_at))]
        for name, offset in self.directory:
            self.files[name.decode("ascii")] = self.content(offset)
            regions.append((offset, offset + u32(data, offset)))
        regions.sort()
        position = 0
        for start, end in regions:
            need(start == position, "bytes %d to %d belong to no listed internal file" % (position, start)
                 if start > position else "internal files overlap at %d" % start)
            position = end
        need(position == len(data), "bytes after %d belong to no listed internal file" % position)

    def content(self, offset):
        data = self.data
        need(offset + 9 <= len(data), "internal file at %d is cut" % offset)
        reserved, used = u32(data, offset), u32(data, offset + 4)
        need(reserved >= used + 9, "internal file at %d reserves less than it uses" % offset)
        need(offset + reserved <= len(data), "internal file at %d runs past the end" % offset)
        return data[offset + 9:offset + 9 + used]


# --- Topics -----------------------------------------------------------------

def lz77(data):
    out = bytearray()
    at = 0
    while at < len(data):
        flags = data[at]
        at += 1
        for bit in range(8):
            if at >= len(data):
                break
            if flags & (1 << bit):
                code = u16(data, at)
                at += 2
                start = len(out) - (code & 0xFFF) - 1
                need(start >= 0, "LZ77 reference before the start")
                for k in range(3 + (code >> 12)):
                    out.append(out[start + k])
            else:
                out.append(data[at])
                at += 1
    return bytes(out)


def compressed_ushort(data, at):
    if data[at] & 1:
        return u16(data, at) // 2, at + 2
    return data[at] // 2, at + 1


def compressed_short(data, at):
    if data[at] & 1:
        return u16(data, at) // 2 - 0x4000, at + 2
    return data[at] // 2 - 0x40, at + 1


def compressed_long(data, at):
    if data[at] & 1:
        return u32(data, at) // 2 - 0x40000000, at + 4
    return u16(data, at) // 2 - 0x4000, at + 2


class Topic:
    def __init__(self, position, offset, number, title):
        self.position = position
        self.offset = offset
        self.number = number
        self.title = title
        self.paragraphs = []  # text of each paragraph
        self.jumps = []  # (kind, hash, text)
        self.fonts = set()


def read_topics(help_file):
    system = help_file.files["|SYSTEM"]
    need(u16(system, 0) == 0x036C and u16(system, 4) == 1, "|SYSTEM header is wrong")
    need(u16(system, 2) == 21 and u16(system, 10) == 4, "expected a 3.1 file with 4 KB LZ77 blocks")
    raw = help_file.files["|TOPIC"]
    block_size = 0x1000
    blocks = []
    for start in range(0, len(raw), block_size):
        block = raw[start:start + block_size]
        need(len(block) >= 12, "a topic block is shorter than its header")
        decoded = lz77(block[12:])
        need(len(decoded) <= 0x4000, "a topic block decodes to more than 16 KB")
        blocks.append((block[:12], decoded))

    topics = []
    position, previous = 12, 0xFFFFFFFF
    counted = {}
    first_in_block = {}
    visited = set()
    while position != 0xFFFFFFFF:
        need(position not in visited, "topic links loop at %d" % position)
        visited.add(position)
        block, offset = (position - 12) // 0x4000, (position - 12) % 0x4000
        need(position >= 12 and block < len(blocks), "TOPICPOS %d points to no block" % position)
        data = blocks[block][1]
        need(offset + 21 <= len(data), "topic link at %d is cut" % position)
        first_in_block.setdefault(block, position)
        size, length2, back, forward, length1, kind = struct.unpack_from("<IIIIIB", data, offset)
        need(offset + size <= len(data), "topic link at %d runs past its block" % position)
        need(back == previous, "topic link at %d points back to %d, not %d" % (position, back, previous))
        need(21 <= length1 <= size and size - length1 == length2,
             "topic link at %d has sizes %d, %d, %d" % (position, size, length1, length2))
        data1 = data[offset + 21:offset + length1]
        data2 = data[offset + length1:offset + size]
        if kind == 0x02:
            need(len(data1) == 28, "topic header at %d has %d bytes" % (position, len(data1)))
            title, _ = zstring(data2, 0)
            topic = Topic(position, block * 0x8000 + counted.get(block, 0), u32(data1, 12), title.decode("cp1252"))
            topic.header = struct.unpack_from("<IIIIIII", data1, 0)
            topics.append(topic)
        elif kind == 0x20:
            need(topics, "text before the first topic header")
            counted[block] = counted.get(block, 0) + read_text(data1, data2, topics[-1])
        else:
            raise FormatError("unknown topic record type 0x%02x at %d" % (kind, position))
        previous, position = position, forward

    for block, (header, _) in enumerate(blocks):
        need(u32(header, 4) == first_in_block.get(block), "block %d names %d as its first link, not %d" %
             (block, u32(header, 4), first_in_block.get(block)))
    for number, topic in enumerate(topics):
        following = topics[number + 1].position if number + 1 < len(topics) else 0xFFFFFFFF
        need(topic.header[6] == following, "topic %r does not name the next topic" % topic.title)
        need(topic.header[3] == number, "topic %r has number %d" % (topic.title, topic.header[3]))
    return topics


def read_text(data1, data2, topic):
    """Reads one text record into the topic; returns its character count."""
    _, at = compressed_long(data1, 0)
    length, at = compressed_ushort(data1, at)
    need(length == len(data2), "text record counts %d characters for %d" % (length, len(data2)))
    at += 4  # two bytes, then the paragraph's id
    bits = u16(data1, at)
    at += 2
    need(bits & ~0x0256 == 0, "paragraph settings 0x%04x are not expected" % bits)
    for flag in (0x0002, 0x0004, 0x0010, 0x0040):
        if bits & flag:
            _, at = compressed_short(data1, at)
    if bits & 0x0200:
        stops, at = compressed_short(data1, at)
        for _ in range(stops):
            stop, at = compressed_ushort(data1, at)
            need(not stop & 0x4000, "tab kinds are not expected")
    strings = data2.split(b"\0")
    need(strings[-1] == b"", "text of a record does not end with its terminator")
    strings = strings[:-1]
    text = []
    jump = None
    for index, string in enumerate(strings):
        text.append(string.decode("cp1252"))
        if jump is not None:
            jump[2] += string.decode("cp1252")
        need(at < len(data1), "a record has more strings than commands")
        command = data1[at]
        if command == 0xFF:
            need(index == len(strings) - 1, "a record has more strings than commands")
            at += 1
            break
        if command == 0x80:
            topic.fonts.add(u16(data1, at + 1))
            at += 3
        elif command in (0x81, 0x83):
            text.append(" ")
            at += 1
        elif command == 0x82:
            topic.paragraphs.append("".join(text).strip())
            text = []
            at += 1
        elif command in (0xE2, 0xE3):
            need(jump is None, "a jump starts inside another")
            jump = [command, u32(data1, at + 1), ""]
            at += 5
        elif command == 0x89:
            need(jump is not None, "a jump ends that did not start")
            topic.jumps.append(tuple(jump))
            jump = None
            at += 1
        else:
            raise FormatError("formatting command 0x%02x is not expected" % command)
    need(at == len(data1), "a record has commands after its end")
    need(jump is None, "a jump is not ended")
    need("".join(text).strip() == "", "text after the last paragraph end")
    return length


def context_hash(name):
    table = {c: i + 17 for i, c in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ")}
    table.update({str(d): d for d in range(1, 10)})
    table.update({"0": 10, ".": 12, "_": 13})
    value = 0
    for c in name.upper():
        value = (value * 43 + table[c]) & 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value
