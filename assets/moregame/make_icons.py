#!/usr/bin/env python3
"""Draws the sample catalogue's icons (64 x 64 RGB PNGs of simple shapes) beside this script."""
import math
import os
import struct
import zlib

SIZE = 64


def png(path, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def rocket(x, y):  # an orange disc on deep blue
    inside = (x - 31.5) ** 2 + (y - 31.5) ** 2 < 22 ** 2
    return (250, 140, 40) if inside else (20, 40, 110)


def maze(x, y):  # a green square ring on white
    ring = 10 <= x < 54 and 10 <= y < 54 and not (20 <= x < 44 and 20 <= y < 44)
    return (40, 160, 80) if ring else (245, 245, 240)


def star(x, y):  # a yellow diamond on purple
    return (250, 220, 60) if abs(x - 31.5) + abs(y - 31.5) < 26 else (90, 40, 130)


here = os.path.dirname(os.path.abspath(__file__))
for name, pixel in (("rocket", rocket), ("maze", maze), ("star", star)):
    png(os.path.join(here, "icons", name + ".png"), pixel)
