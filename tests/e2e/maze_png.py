#!/usr/bin/env python3
"""Writes a maze image from rows of letters, one letter a pixel, as an RGBA PNG.

Usage: maze_png.py OUT.png ROW [ROW ...]

  #  black wall          .  white grass       R  red start      B  blue floor
  g  green (0, 255, 0)   r  near-red (254, 0, 0)                 t  white, alpha 0
  h  white, alpha 128     Y  yellow goal (255, 255, 0)

Rows must all be as long. Only the standard library is used.
"""
import struct
import sys
import zlib

COLOURS = {
    "#": (0, 0, 0, 255),
    ".": (255, 255, 255, 255),
    "R": (255, 0, 0, 255),
    "B": (0, 0, 255, 255),
    "g": (0, 255, 0, 255),
    "r": (254, 0, 0, 255),
    "t": (255, 255, 255, 0),
    "h": (255, 255, 255, 128),
    "Y": (255, 255, 0, 255),
}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    out, rows = sys.argv[1], sys.argv[2:]
    if not rows or any(len(r) != len(rows[0]) for r in rows):
        sys.exit("rows missing or of different lengths")
    raw = b"".join(b"\0" + b"".join(bytes(COLOURS[c]) for c in row) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
