#!/usr/bin/env python3
"""Draws the program's icons and logo and writes them as .ico and .bmp files.

Run it from anywhere with python3 alone (standard library only); it rewrites
adaymark.ico, daymark.ico, ico_ul.ico, ico_ur.ico, bmp_logo1.bmp and
bmp_mask1.bmp beside itself. Every picture uses the sixteen standard VGA
colours, so it looks the same on a 16-colour display.

Shapes are described as functions of a point and sampled 4 x 4 times per
pixel; a pixel takes the colour when at least half its samples fall inside,
which gives clean curves without needing more than sixteen colours.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard VGA palette as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
CLEAR = None  # transparent in icons

SAMPLES = 4


class Canvas:
    """A picture of palette indices, row 0 at the top."""

    def __init__(self, width, height, fill=CLEAR):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def shape(self, inside, colour):
        """Paints every pixel that is at least half covered by inside(x, y)."""
        step = 1.0 / SAMPLES
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits * 2 >= SAMPLES * SAMPLES:
                    self.pixels[y][x] = colour

    def rect(self, left, top, right, bottom, colour):
        """Fills whole pixels, right and bottom exclusive."""
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.rect(left, top, right, top + 1, colour)
        self.rect(left, bottom - 1, right, bottom, colour)
        self.rect(left, top, left + 1, bottom, colour)
        self.rect(right - 1, top, right, bottom, colour)

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def mirrored(self):
        copy = Canvas(self.width, self.height)
        copy.pixels = [list(reversed(row)) for row in self.pixels]
        return copy


# Shapes: each returns a test of a point.

def disc(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, rx, ry, thickness, keep=lambda x, y: True):
    outer = disc(cx, cy, rx, ry)
    inner = disc(cx, cy, rx - thickness, ry - thickness)
    return lambda x, y: outer(x, y) and not inner(x, y) and keep(x, y)


def box(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def stroke(x0, y0, x1, y1, width):
    """A straight stroke with flat ends, like a pen held square to it."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)

    def inside(x, y):
        along = ((x - x0) * dx + (y - y0) * dy) / length
        across = ((x - x0) * dy - (y - y0) * dx) / length
        return 0.0 <= along <= length and abs(across) <= width / 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


# Small pixel digits, 3 x 5, scaled up when drawn.
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
}


def digit(canvas, char, left, top, scale, colour):
    for row, line in enumerate(DIGITS[char]):
        for col, mark in enumerate(line):
            if mark == "#":
                canvas.rect(left + col * scale, top + row * scale,
                            left + (col + 1) * scale, top + (row + 1) * scale, colour)


# Pictures.

def calendar_leaf(with_grid):
    """A wall-calendar leaf: red band, two rings, and a day number or a grid."""
    c = Canvas(32, 32)
    c.rect(4, 7, 29, 31, GRAY)             # shadow behind the page
    c.rect(2, 5, 28, 29, BLACK)            # page outline
    c.rect(3, 6, 27, 28, WHITE)
    c.rect(3, 6, 27, 12, RED)              # the month band
    c.rect(3, 12, 27, 13, MAROON)
    c.rect(25, 13, 27, 28, SILVER)         # a little depth on the page's edge
    c.rect(3, 26, 25, 28, SILVER)
    for ring_x in (8, 20):                 # binding rings over the band
        c.rect(ring_x, 2, ring_x + 4, 9, BLACK)
        c.rect(ring_x + 1, 3, ring_x + 3, 8, SILVER)
        c.rect(ring_x + 1, 7, ring_x + 3, 8, GRAY)
    if with_grid:
        for row in range(3):
            for col in range(5):
                x, y = 5 + col * 4, 15 + row * 4
                colour = RED if (row, col) == (1, 3) else GRAY
                c.rect(x, y, x + 3, y + 3, colour)
    else:
        digit(c, "1", 6, 14, 2, NAVY)
        digit(c, "7", 14, 14, 2, NAVY)
    return c


def alarm_clock():
    """A round alarm clock with two bells, its hands at ten past ten."""
    c = Canvas(32, 32)
    c.shape(stroke(8, 27, 5, 31, 2.2), BLACK)   # feet
    c.shape(stroke(24, 27, 27, 31, 2.2), BLACK)
    c.shape(disc(7.5, 6.5, 5.5, 5), BLACK)       # bells
    c.shape(disc(24.5, 6.5, 5.5, 5), BLACK)
    c.shape(disc(7.5, 6.5, 4.3, 3.8), YELLOW)
    c.shape(disc(24.5, 6.5, 4.3, 3.8), YELLOW)
    c.shape(disc(16, 18, 13, 13), BLACK)         # case
    c.shape(disc(16, 18, 11.6, 11.6), RED)
    c.shape(disc(16, 18, 9.6, 9.6), WHITE)       # face
    for hour in range(12):
        angle = hour * math.pi / 6
        x = 16 + 8 * math.sin(angle)
        y = 18 - 8 * math.cos(angle)
        c.dot(int(x), int(y), BLACK if hour % 3 == 0 else GRAY)
    c.shape(stroke(16, 18, 11, 14.5, 1.6), BLACK)   # hour hand
    c.shape(stroke(16, 18, 22.5, 13, 1.3), NAVY)   # minute hand
    c.rect(15, 17, 17, 19, RED)
    c.rect(10, 4, 12, 6, WHITE)                    # glints
    c.rect(22, 4, 24, 6, WHITE)
    return c


def bell():
    """A reminder bell with its clapper and a ribbon bow."""
    c = Canvas(32, 32)
    body = union(
        disc(16, 11, 8, 7.5),
        lambda x, y: 11 <= y <= 24 and abs(x - 16) <= 8 + (y - 11) * 0.35,
        disc(16, 24, 13, 3),
    )
    c.shape(shifted(body, 1, 1), GRAY)
    c.shape(body, BLACK)
    inner = union(
        disc(16, 11, 6.8, 6.3),
        lambda x, y: 11 <= y <= 23.5 and abs(x - 16) <= 6.8 + (y - 11) * 0.35,
        disc(16, 24, 11.8, 1.9),
    )
    c.shape(inner, YELLOW)
    c.shape(lambda x, y: inner(x, y) and x > 19 + (y - 11) * 0.3, OLIVE)  # shade
    c.shape(stroke(11.5, 10, 10.5, 20, 1.6), WHITE)                       # glint
    c.shape(disc(16, 28, 3, 2.5), BLACK)                                  # clapper
    c.shape(disc(16, 28, 1.8, 1.4), OLIVE)
    c.shape(disc(16, 3, 3, 2.5), BLACK)                                   # crown
    c.shape(disc(16, 3, 1.6, 1.2), YELLOW)
    return c


# The word "Daymark" in bold strokes: cap height 20, x-height 13, baseline 26.
STEM = 3.8
TOP, XTOP, BASE, DESC = 6, 13, 26, 31


def within(shape, top, bottom):
    return lambda x, y: top <= y < bottom and shape(x, y)


def letter_D(x):
    mid = (TOP + BASE) / 2
    bowl = ring(x + 3, mid, 11.5, (BASE - TOP) / 2, STEM + 0.4, keep=lambda px, py: px >= x + 3)
    return union(box(x, TOP, x + STEM, BASE), bowl), 14.5


def letter_a(x):
    mid = (XTOP + BASE) / 2
    return union(ring(x + 6, mid, 6, (BASE - XTOP) / 2, STEM - 0.4),
                 box(x + 12.4 - STEM, XTOP, x + 12.4, BASE)), 12.4


def letter_y(x):
    return union(stroke(x + 1.9, XTOP, x + 7.4, BASE, STEM),
                 stroke(x + 11.3, XTOP, x + 3.3, DESC, STEM)), 13


def letter_m(x):
    top_arch = XTOP + 5.5
    def arch(cx):
        return ring(cx, top_arch, 5.6, 5.5, STEM - 0.2, keep=lambda px, py: py <= top_arch)
    return union(box(x, XTOP, x + STEM, BASE),
                 arch(x + 5.6), box(x + 11.2 - STEM, top_arch, x + 11.2, BASE),
                 arch(x + 13.2), box(x + 18.8 - STEM, top_arch, x + 18.8, BASE)), 18.8


def letter_r(x):
    top_arch = XTOP + 6
    return union(box(x, XTOP, x + STEM, BASE),
                 ring(x + 7, top_arch, 6, 6, STEM - 0.4,
                      keep=lambda px, py: py <= top_arch - 1 and px <= x + 10.5)), 10.5


def letter_k(x):
    arms = union(stroke(x + 11.8, XTOP - 1, x + 2.5, BASE - 4.5, STEM - 0.3),
                 stroke(x + 5.2, BASE - 8, x + 12.2, BASE + 1, STEM))
    return union(box(x, TOP, x + STEM, BASE), within(arms, XTOP, BASE)), 12


def word_shape():
    letters = [letter_D, letter_a, letter_y, letter_m, letter_a, letter_r, letter_k]
    gaps = [2.2, 0.8, 0.8, 2.2, 2.2, 1.2]
    shapes, x = [], 0.0
    for i, make in enumerate(letters):
        shape, width = make(x)
        shapes.append(shape)
        x += width + (gaps[i] if i < len(gaps) else 0)
    left = (117 - x) / 2   # centred, leaving room for the outline and shadow
    return shifted(union(*shapes), left, 0)


def dilated(canvas, colour):
    """The pixels that touch a painted pixel, including diagonally."""
    around = set()
    for y in range(canvas.height):
        for x in range(canvas.width):
            if canvas.pixels[y][x] == colour:
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        around.add((x + dx, y + dy))
    return around


def logo_and_mask():
    """White letters with a navy outline and a black shadow; the logo is
    black wherever its mask is black, as the masked copy needs."""
    letters = Canvas(120, 32, BLACK)
    letters.shape(shifted(word_shape(), 1, 0), WHITE)
    logo = Canvas(120, 32, BLACK)
    mask = Canvas(120, 32, 0)
    outline = dilated(letters, WHITE)
    for x, y in outline:
        mask.dot(x + 1, y + 1, 1)          # the shadow shows as black
    for x, y in outline:
        logo.dot(x, y, NAVY)
        mask.dot(x, y, 1)
    for y in range(32):
        for x in range(120):
            if letters.pixels[y][x] == WHITE:
                logo.pixels[y][x] = WHITE
    return logo, mask


# File writers.

def palette_bytes(colours):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)


def rows_4bit(canvas, clear_index=BLACK):
    stride = ((canvas.width * 4 + 31) // 32) * 4
    data = b""
    for row in reversed(canvas.pixels):
        indices = [clear_index if p is None else p for p in row]
        packed = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, canvas.width, 2))
        data += packed.ljust(stride, b"\0")
    return data


def rows_1bit(canvas, is_set):
    stride = ((canvas.width + 31) // 32) * 4
    data = b""
    for row in reversed(canvas.pixels):
        bits = 0
        packed = bytearray()
        for i, p in enumerate(row):
            bits = (bits << 1) | (1 if is_set(p) else 0)
            if i % 8 == 7:
                packed.append(bits)
                bits = 0
        data += bytes(packed).ljust(stride, b"\0")
    return data


def info_header(width, height, bits, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size,
                       0, 0, colours, 0)


def write_icon(name, canvas):
    """One 32 x 32 image of 16 colours; clear pixels are black in the colour
    part and set in the AND mask, so the background shows through."""
    xor = rows_4bit(canvas)
    andmask = rows_1bit(canvas, lambda p: p is None)
    image = (info_header(32, 64, 4, len(xor) + len(andmask), 16)
             + palette_bytes(PALETTE) + xor + andmask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(directory + image)


def write_bitmap(name, canvas, bits):
    if bits == 4:
        colours, data = PALETTE, rows_4bit(canvas)
    else:
        colours, data = [(0, 0, 0), (0xFF, 0xFF, 0xFF)], rows_1bit(canvas, lambda p: p == 1)
    header = info_header(canvas.width, canvas.height, bits, len(data), len(colours))
    table = palette_bytes(colours)
    offset = 14 + len(header) + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(file_header + header + table + data)


def main():
    write_icon("adaymark.ico", calendar_leaf(with_grid=True))
    write_icon("daymark.ico", calendar_leaf(with_grid=False))
    write_icon("ico_ul.ico", alarm_clock())
    write_icon("ico_ur.ico", bell())
    logo, mask = logo_and_mask()
    write_bitmap("bmp_logo1.bmp", logo, 4)
    write_bitmap("bmp_mask1.bmp", mask, 1)


if __name__ == "__main__":
    main()
