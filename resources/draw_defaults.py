#!/usr/bin/env python3
"""Makes the files the default profile names: the background bitmap
wood.bmp and the seven reminder and click sounds. Python's standard library
only; the results are committed under resources/defaults/."""
import math
import os
import random
import struct
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "defaults")
RATE = 22050


def write_wood(path, width=96, height=96):
    """A warm wood grain that tiles seamlessly: rings follow the columns,
    knots and fibres repeat with the tile's size."""
    rng = random.Random(7)
    fibres = [rng.uniform(0, 2 * math.pi) for _ in range(6)]
    row = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        line = bytearray()
        for x in range(width):
            u = x / width
            v = y / height
            wave_ = sum(math.sin(2 * math.pi * (k + 1) * v + fibres[k]) / (k + 2) for k in range(6))
            rings = math.sin(2 * math.pi * (6 * u + 0.35 * wave_))
            grain = 0.5 + 0.5 * rings
            fine = 0.08 * math.sin(2 * math.pi * (40 * u + 3 * wave_))
            shade = max(0.0, min(1.0, 0.55 + 0.3 * grain + fine))
            r = int(150 * shade + 60)
            g = int(95 * shade + 38)
            b = int(50 * shade + 18)
            line += bytes((min(b, 255), min(g, 255), min(r, 255)))
        line += b"\0" * (row - len(line))
        pixels += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def write_sound(path, notes, volume=0.45):
    """notes: (frequency, seconds, decay) played one after another; a
    frequency of 0 is noise, for clicks and clunks."""
    rng = random.Random(3)
    samples = []
    for frequency, seconds, decay in notes:
        for i in range(int(RATE * seconds)):
            t = i / RATE
            envelope = math.exp(-decay * t) * min(1.0, t * 400)
            if frequency:
                value = math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)
            else:
                value = rng.uniform(-1, 1)
            samples.append(int(32767 * volume * envelope * value / 1.3))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, s))) for s in samples))


SOUNDS = {
    "today.wav": [(784, 0.18, 6), (988, 0.18, 6), (1175, 0.45, 5)],   # rising chime
    "tomorrow.wav": [(784, 0.18, 6), (988, 0.45, 5)],
    "other.wav": [(784, 0.4, 5)],
    "click.wav": [(0, 0.03, 120)],
    "rachet.wav": [(0, 0.02, 150), (0, 0.02, 150), (0, 0.02, 150), (0, 0.03, 150)],
    "hollow.wav": [(220, 0.25, 14)],
    "clunk.wav": [(110, 0.12, 30), (0, 0.05, 80)],
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_wood(os.path.join(OUT, "wood.bmp"))
    for name, notes in SOUNDS.items():
        write_sound(os.path.join(OUT, name), notes)
