#!/usr/bin/env python3
"""Draws the start-up pictures: the splash (bitmap 364, 400 x 260) into splash_364.png beside this
script, and the start page's two guide pictures (200 x 150) into data/pictures/avdragsboken.bmp and
data/pictures/deklarationsteknik.bmp.

Run it after changing a picture: python3 start_pictures.py.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
from pixelart import Cell  # noqa: E402

PICTURES = os.path.join(HERE, "..", "..", "data", "pictures")

NAVY = (24, 40, 78)
BLUE = (40, 64, 118)
CREAM = (248, 242, 226)
RED = (165, 8, 41)
DARKRED = (112, 14, 40)
GOLD = (222, 176, 60)
GREY = (150, 150, 160)
LINE = (60, 60, 70)
WHITE = (255, 255, 255)
GREEN = (40, 140, 60)

# A 5 x 7 face for the few letters the splash writes.
GLYPHS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "0": ["01110", "10011", "10101", "10101", "10101", "11001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    " ": ["00000"] * 7,
}


class Canvas(Cell):
    """A picture of w x h pixels on a background colour."""

    def __init__(self, w, h, background):
        super().__init__(w, h)
        self.w, self.h = w, h
        self.px = [[background] * w for _ in range(h)]

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(math.ceil(a), math.floor(b) + 1):
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale):
        for ch in s:
            rows = GLYPHS[ch]
            for r, row in enumerate(rows):
                for k, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + k * scale, y + r * scale, x + (k + 1) * scale - 1, y + (r + 1) * scale - 1, c)
            x += 6 * scale

    def write_png(self, path):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)

    def write_bmp(self, path):
        # 24 bits, bottom-up rows padded to four bytes.
        stride = (self.w * 3 + 3) & ~3
        body = b""
        for row in reversed(self.px):
            line = b"".join(bytes((p[2], p[1], p[0])) for p in row)
            body += line + b"\x00" * (stride - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + body)


def form_sheet(c, x, y, w, h):
    """A return form: a header box, rows of labels with their boxes, a tick in the last box."""
    c.rect(x + 4, y + 4, x + w + 4, y + h + 4, (0, 0, 0) if False else (200, 195, 180))
    c.rect(x, y, x + w, y + h, WHITE)
    c.rect(x, y, x + w, y + h, LINE, fill=False)
    c.rect(x + 6, y + 6, x + w // 3, y + 16, BLUE)
    c.rect(x + w // 3 + 6, y + 8, x + w - 6, y + 14, GREY)
    rows = (h - 30) // 12
    for i in range(rows):
        ry = y + 26 + i * 12
        c.line(x + 6, ry + 4, x + w * 5 // 9, ry + 4, GREY)
        c.rect(x + w * 2 // 3, ry, x + w - 6, ry + 8, CREAM)
        c.rect(x + w * 2 // 3, ry, x + w - 6, ry + 8, LINE, fill=False)
    return rows


def splash():
    W, H = 400, 260
    c = Canvas(W, H, NAVY)
    # A light band for the title with the red rule under it, as on the start page.
    c.rect(0, 0, W - 1, 120, CREAM)
    c.rect(0, 121, W - 1, 126, RED)
    c.text(24, 30, "VELTORAN", RED, 6)
    c.text(26, 86, "2007", DARKRED, 3)
    # A form with a pen over it, and a calculator.
    form_sheet(c, 40, 146, 120, 96)
    c.line(140, 228, 182, 168, GOLD, 4)
    c.polygon([(136, 236), (140, 226), (146, 230)], LINE)
    c.rect(220, 150, 300, 240, (210, 210, 215))
    c.rect(220, 150, 300, 240, LINE, fill=False)
    c.rect(228, 158, 292, 176, (190, 220, 190))
    for r in range(4):
        for k in range(4):
            kx, ky = 229 + k * 16, 184 + r * 14
            c.rect(kx, ky, kx + 10, ky + 9, WHITE if k < 3 else GOLD)
    # Coins.
    for i, (cx, cy) in enumerate(((340, 222), (356, 206), (332, 196))):
        c.disc(cx, cy, 14, GOLD)
        c.ring(cx, cy, 14, (170, 120, 30), 2)
        c.rect(cx - 1, cy - 7, cx + 1, cy + 7, (170, 120, 30))
    c.write_png(os.path.join(HERE, "splash_364.png"))


def deduction_book():
    W, H = 200, 150
    c = Canvas(W, H, CREAM)
    c.rect(0, H - 24, W - 1, H - 1, (226, 214, 190))
    # The book, standing slightly open: its cover, its pages and a ribbon.
    c.polygon([(40, 20), (120, 14), (126, 130), (46, 136)], DARKRED)
    c.polygon([(46, 24), (118, 19), (123, 126), (51, 131)], RED)
    c.polygon([(120, 14), (140, 24), (146, 138), (126, 130)], (250, 248, 240))
    for i in range(6):
        c.line(124 + i * 3, 18 + i * 2, 130 + i * 3, 133 - i, (200, 196, 186))
    # Gold title bars and a per-cent sign on the cover.
    c.polygon([(58, 36), (108, 32), (109, 42), (59, 46)], GOLD)
    c.polygon([(60, 52), (100, 49), (101, 55), (61, 58)], GOLD)
    c.disc(70, 82, 6, GOLD)
    c.disc(98, 108, 6, GOLD)
    c.line(100, 74, 70, 116, GOLD, 3)
    c.line(84, 131, 82, 146, (40, 90, 160), 3)
    # Coins beside the book.
    for cx, cy in ((166, 128), (178, 116), (160, 108)):
        c.disc(cx, cy, 11, GOLD)
        c.ring(cx, cy, 11, (170, 120, 30), 2)
    c.write_bmp(os.path.join(PICTURES, "avdragsboken.bmp"))


def return_technique():
    W, H = 200, 150
    c = Canvas(W, H, (226, 234, 246))
    form_sheet(c, 24, 12, 110, 126)
    c.line(120, 116, 124, 122, GREEN, 2)
    c.line(124, 122, 130, 110, GREEN, 2)
    # A magnifying glass over the form, and a pen.
    c.ring(92, 62, 26, LINE, 4)
    c.line(110, 82, 134, 108, LINE, 5)
    c.line(150, 136, 186, 40, BLUE, 5)
    c.polygon([(146, 146), (149, 134), (156, 138)], LINE)
    c.rect(180, 36, 190, 46, GOLD)
    c.write_bmp(os.path.join(PICTURES, "deklarationsteknik.bmp"))


splash()
deduction_book()
return_technique()
