#!/usr/bin/env python3
"""Draws the sample catalogue's icons beside this script: 256 x 256 RGB PNGs of simple shapes,
large enough to be filtered down on any screen rather than enlarged. Edges are smoothed by
sampling each pixel 4 x 4 times."""
import os
import struct
import zlib

SIZE = 256
SAMPLES = 4


def png(path, shape):
    def pixel(x, y):
        total = [0, 0, 0]
        for j in range(SAMPLES):
            for i in range(SAMPLES):
                # The shapes are drawn on a unit square, y down.
                colour = shape((x + (i + 0.5) / SAMPLES) / SIZE, (y + (j + 0.5) / SAMPLES) / SIZE)
                total = [t + c for t, c in zip(total, colour)]
        return bytes(round(t / SAMPLES ** 2) for t in total)

    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rocket(u, v):  # an orange disc on deep blue
    inside = (u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.34 ** 2
    return (250, 140, 40) if inside else (20, 40, 110)


def maze(u, v):  # a green square ring on white
    ring = 0.16 <= u < 0.84 and 0.16 <= v < 0.84 and not (0.31 <= u < 0.69 and 0.31 <= v < 0.69)
    return (40, 160, 80) if ring else (245, 245, 240)


def star(u, v):  # a yellow diamond on purple
    return (250, 220, 60) if abs(u - 0.5) + abs(v - 0.5) < 0.41 else (90, 40, 130)


here = os.path.dirname(os.path.abspath(__file__))
for name, shape in (("rocket", rocket), ("maze", maze), ("star", star)):
    png(os.path.join(here, "icons", name + ".png"), shape)
